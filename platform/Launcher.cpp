#include "platform/Launcher.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QUrl>

namespace Platform {
namespace {

// The command of a desktop entry's Exec line with the document put in place of its file field
// code (%f %F %u %U), or appended when the line has none.
QStringList desktopEntryCommand(const QString& entryPath, const QString& document) {
    QFile f(entryPath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QString exec;
    bool inMainGroup = false;
    QTextStream in(&f);
    for (int lines = 0; !in.atEnd() && lines < 10000; ++lines) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inMainGroup && line.startsWith(QLatin1String("Exec="))) {
            exec = line.mid(5);
            break;
        }
    }
    const QStringList parts = QProcess::splitCommand(exec);
    QStringList command;
    bool placed = false;
    for (const QString& part : parts) {
        if (part == "%f" || part == "%F" || part == "%u" || part == "%U") {
            command << document;
            placed = true;
            continue;
        }
        // "%%" is a percent sign; the other field codes (%i, %c, %k, ...) have no value here.
        QString arg;
        for (qsizetype i = 0; i < part.size(); ++i) {
            if (part[i] != '%' || i + 1 >= part.size()) {
                arg += part[i];
            } else if (part[++i] == '%') {
                arg += '%';
            }
        }
        if (!arg.isEmpty() || part.isEmpty()) command << arg;
    }
    if (command.isEmpty()) return {};
    if (!placed) command << document;
    return command;
}

} // namespace

bool Launcher::openDocument(const FolderItem& document) {
    if (document.isNil() || !document.exists()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(document.path()));
}

bool Launcher::openDocumentWith(const FolderItem& application, const FolderItem& document,
                                bool inFront) {
    Q_UNUSED(inFront); // a newly started program comes to the front on its own
    if (application.isNil() || document.isNil() || !application.exists()) return false;
    const QFileInfo app(application.path());
    QStringList command;
    if (app.suffix() == QLatin1String("desktop"))
        command = desktopEntryCommand(app.filePath(), document.path());
    else if (app.isFile() && app.isExecutable())
        command = {app.filePath(), document.path()};
    if (command.isEmpty()) return false;
    const QString program = command.takeFirst();
    return QProcess::startDetached(program, command);
}

bool Launcher::openUrl(const QString& url) {
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid()) return false;
    const QString scheme = u.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    return QDesktopServices::openUrl(u);
}

Launcher& Launcher::own() {
    static Launcher l;
    return l;
}

} // namespace Platform

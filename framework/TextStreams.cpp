/*
 * Reads text files whole through FileRead and writes collected text through QSaveFile; a failed
 * read comes back as nullopt, while an empty file gives an empty list.
 */
#include "framework/TextStreams.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace TextStreams {

std::optional<QString> readAll(const FolderItem& f, qint64 maxBytes) {
    const FileRead::Result r = FileRead::readWhole(f.path(), maxBytes);
    if (!r) return std::nullopt;
    return QString::fromUtf8(*r.bytes);
}

std::optional<QStringList> readLines(const FolderItem& f, qint64 maxBytes) {
    auto all = readAll(f, maxBytes);
    if (!all) return std::nullopt;
    static const QRegularExpression eol("\r\n|\n|\r");
    QStringList lines = all->split(eol);
    // A closing line break adds no line of its own: "a\n\n" splits into "a", "", "" and keeps the
    // first two.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace TextStreams

bool TextOutputStream::commit() {
    QSaveFile f(target_.path());
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray b = text_.toUtf8();
    if (f.write(b) != b.size() || !f.flush()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

#include "platform/SpecialFolders.h"

#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

const char* environmentName(SpecialFolder which) {
    switch (which) {
    case SpecialFolder::Temporary:
        return "KORVESSA_TEMP_DIR";
    case SpecialFolder::Preferences:
        return "KORVESSA_PREFS_DIR";
    case SpecialFolder::Desktop:
        return "KORVESSA_DESKTOP_DIR";
    case SpecialFolder::Music:
        return "KORVESSA_MUSIC_DIR";
    case SpecialFolder::Documents:
        return "KORVESSA_DOCUMENTS_DIR";
    case SpecialFolder::Applications:
        return "KORVESSA_APPLICATIONS_DIR";
    }
    return "";
}

QString redirected(SpecialFolder which) {
    return qEnvironmentVariable(environmentName(which));
}

// A folder we may keep private files in: a real folder (lstat, so a link does not count),
// owned by us, readable and writable by nobody else.
bool isPrivateFolder(const QString& path) {
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0777) == 0700;
}

// Where the private temporary folder may be made, in order: the runtime folder (or, without
// one, the system's temporary folder), then the user's cache folder, which the user can
// always write, for a runtime folder that cannot be written (a read-only or foreign
// XDG_RUNTIME_DIR would otherwise leave the program without working copies at all).
QStringList temporaryBases(const QString& temporaryBase) {
    if (!temporaryBase.isEmpty()) return {temporaryBase};
    QStringList bases;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    bases << (!runtime.isEmpty() && QFileInfo(runtime).isDir() ? runtime : QDir::tempPath());
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) cache = QDir::homePath() + QStringLiteral("/.cache");
    bases << cache;
    return bases;
}

QString makePrivateTemporary(const QString& base) {
    const QString name = QStringLiteral("korvessa-%1").arg(::getuid());
    const QString fixed = base + '/' + name;
    const QByteArray fixedBytes = QFile::encodeName(fixed);
    // mkdir never follows a link or reuses an existing entry; the test after it judges an
    // entry that was already there.
    if (::mkdir(fixedBytes.constData(), 0700) == 0) ::chmod(fixedBytes.constData(), 0700);
    if (isPrivateFolder(fixed)) return fixed;
    // The name is taken by something that is not ours: a fresh, unpredictable folder instead.
    QByteArray templ = QFile::encodeName(fixed + QStringLiteral("-XXXXXX"));
    if (::mkdtemp(templ.data()) != nullptr) {
        const QString made = QFile::decodeName(templ);
        if (isPrivateFolder(made)) return made;
    }
    return {};
}

QString makePrivateTemporary(const QStringList& bases) {
    for (qsizetype i = 0; i < bases.size(); ++i) {
        // The cache folder may not exist yet; the first base is never made.
        if (i > 0) QDir().mkpath(bases[i]);
        const QString made = makePrivateTemporary(bases[i]);
        if (!made.isEmpty()) return made;
    }
    return {};
}

QString standardLocation(QStandardPaths::StandardLocation loc, const QString& fallbackChild) {
    const QString p = QStandardPaths::writableLocation(loc);
    if (!p.isEmpty()) return p;
    return QDir::homePath() + '/' + fallbackChild;
}

class SystemSpecialFolders final : public SpecialFolders {
public:
    explicit SystemSpecialFolders(const QString& temporaryBase) : temporaryBase_(temporaryBase) {}
    FolderItem folder(SpecialFolder which) override;

private:
    FolderItem temporary();
    QString temporaryBase_;
    QString privateTemporaryPath_; // the folder chosen for this run, once made
};

FolderItem SystemSpecialFolders::temporary() {
    const QString r = redirected(SpecialFolder::Temporary);
    if (!r.isEmpty()) {
        QDir().mkpath(r);
        return FolderItem(r);
    }
    // Checked again on every call: the folder may have been removed (a temp cleaner) or
    // replaced since.
    if (privateTemporaryPath_.isEmpty() || !isPrivateFolder(privateTemporaryPath_))
        privateTemporaryPath_ = makePrivateTemporary(temporaryBases(temporaryBase_));
    if (privateTemporaryPath_.isEmpty()) return {};
    return FolderItem(privateTemporaryPath_);
}

FolderItem SystemSpecialFolders::folder(SpecialFolder which) {
    if (which == SpecialFolder::Temporary) return temporary();
    QString path = redirected(which);
    if (path.isEmpty()) {
        switch (which) {
        case SpecialFolder::Preferences:
            path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
            if (path.isEmpty()) path = QDir::homePath() + QStringLiteral("/.config");
            path += QStringLiteral("/Korvessa");
            break;
        case SpecialFolder::Desktop:
            path = standardLocation(QStandardPaths::DesktopLocation, QStringLiteral("Desktop"));
            break;
        case SpecialFolder::Music:
            path = standardLocation(QStandardPaths::MusicLocation, QStringLiteral("Music"));
            break;
        case SpecialFolder::Documents:
            path = standardLocation(QStandardPaths::DocumentsLocation, QStringLiteral("Documents"));
            break;
        case SpecialFolder::Applications:
            // A per-user folder: the program places its own small launchers there (the movie
            // player), which a shared system folder would not let an ordinary user do.
            path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
            if (path.isEmpty()) path = QDir::homePath() + QStringLiteral("/.local/share");
            path += QStringLiteral("/Korvessa/Applications");
            break;
        case SpecialFolder::Temporary:
            break;
        }
    }
    if (which == SpecialFolder::Preferences || which == SpecialFolder::Applications)
        QDir().mkpath(path);
    return FolderItem(path);
}

} // namespace

SpecialFolders& SpecialFolders::own() {
    static SystemSpecialFolders system{QString()};
    return system;
}

std::unique_ptr<SpecialFolders> systemSpecialFolders(const QString& temporaryBase) {
    return std::make_unique<SystemSpecialFolders>(temporaryBase);
}

FolderItem specialFolder(SpecialFolder which) {
    return SpecialFolders::instance().folder(which);
}

} // namespace Platform

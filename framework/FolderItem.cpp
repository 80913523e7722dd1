/*
 * Wraps POSIX and std::filesystem calls around one absolute path held as text. Nearly every
 * operation fetches that path through p(), which is where a nil item turns into an exception, and
 * encodes it with native() just before the system call. Nothing about the file is cached, so two
 * questions in a row may see different states of the disk. Creation, removal, copying and the
 * shared moveTo() record their outcome in lastError_, which is mutable because these methods are
 * const.
 */
#include "framework/FolderItem.h"

#include "framework/Exceptions.h"
#include "framework/FileCopy.h"
#include "framework/NativePath.h"

#include <QDateTime>
#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Every call that hands a path to the system encodes it the one way (NativePath): a name
// with an unpaired surrogate or bytes that are not UTF-8 means the same file for the test of
// its existence as for the copy or the rename that follows.
QByteArray native(const QString& s) { return NativePath::encode(s); }
fs::path toFs(const QString& s) { return fs::path(native(s).toStdString()); }

// Follows links, so a link is judged by its target and a dangling one fails.
bool statOf(const QString& s, struct stat& st) { return ::stat(native(s).constData(), &st) == 0; }

// Nanoseconds are cut to whole milliseconds: 1 s and 999,999,999 ns gives 1999 ms.
QDateTime toDateTime(const struct timespec& t) {
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}
}  // namespace

FolderItem::FolderItem(const QString& absolutePath) {
    // Relative paths are taken from the current directory, and ".." is removed as text without
    // looking at links: "/a/b/../c/" becomes "/a/c". The other methods rely on this form when they
    // search for the last slash.
    QString c = QDir::cleanPath(QDir(absolutePath).absolutePath());
    path_ = c;
}

// The reference points into this item, so it must not outlive it.
const QString& FolderItem::p() const {
    if (!path_) throw NilObjectException("NilObjectException: FolderItem");
    return *path_;
}

QString FolderItem::path() const { return p(); }

QString FolderItem::name() const {
    const QString& s = p();
    if (s == "/") return "/";
    return s.mid(s.lastIndexOf('/') + 1);
}

QString FolderItem::extension() const {
    const QString n = name();
    const int dot = static_cast<int>(n.lastIndexOf('.'));
    // A dot at position 0 marks a hidden file, not an extension: ".profile" gives "", while
    // "a.tar.gz" gives "gz".
    return dot <= 0 ? QString() : n.mid(dot + 1);
}

FolderItem FolderItem::parent() const {
    const QString& s = p();
    if (s == "/") return FolderItem();
    const int slash = static_cast<int>(s.lastIndexOf('/'));
    // For "/music" the slash is at 0 and the cut would leave an empty text, hence "/"; "/a/b"
    // gives "/a".
    return FolderItem(slash <= 0 ? QString("/") : s.left(slash));
}

bool FolderItem::isSafeName(const QString& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains(QChar(0));
}

FolderItem FolderItem::child(const QString& name) const {
    const QString& s = p();
    if (!isSafeName(name)) return FolderItem();
    return FolderItem(s == "/" ? "/" + name : s + "/" + name);
}

bool FolderItem::exists() const {
    struct stat st;
    // lstat looks at the link itself, so a dangling link exists here although isDirectory() and
    // isRegularFile() are both false for it.
    return ::lstat(native(p()).constData(), &st) == 0;
}

bool FolderItem::isDirectory() const {
    struct stat st;
    return statOf(p(), st) && S_ISDIR(st.st_mode);
}

bool FolderItem::isSymlink() const {
    struct stat st;
    return ::lstat(native(p()).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool FolderItem::isRegularFile() const {
    struct stat st;
    return statOf(p(), st) && S_ISREG(st.st_mode);
}

std::optional<QString> FolderItem::canonicalPath() const {
    // With a null buffer realpath allocates the result, which must be released with free once
    // decoded.
    char* resolved = ::realpath(native(p()).constData(), nullptr);
    if (!resolved) return std::nullopt;
    const QString c = NativePath::decode(QByteArray(resolved));
    std::free(resolved);
    return c;
}

bool FolderItem::resolvesInside(const FolderItem& folder) const {
    if (isNil() || folder.isNil()) return false;
    const std::optional<QString> self = canonicalPath();
    const std::optional<QString> top = folder.canonicalPath();
    if (!self || !top) return false;
    if (*self == *top || *top == QLatin1String("/")) return true;
    // The added slash keeps "/music2" from counting as inside "/music". The root is handled above
    // because "//" would match no resolved path.
    return self->startsWith(*top + QLatin1Char('/'));
}

FolderItem FolderItem::resolvedInside(const FolderItem& folder) const {
    if (!resolvesInside(folder)) return {};
    const std::optional<QString> self = canonicalPath();
    return self ? FolderItem(*self) : FolderItem();
}

bool FolderItem::isReadable() const { return ::access(native(p()).constData(), R_OK) == 0; }
bool FolderItem::isWriteable() const { return ::access(native(p()).constData(), W_OK) == 0; }

qint64 FolderItem::length() const {
    struct stat st;
    return statOf(p(), st) && S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
}

Date FolderItem::modificationDate() const {
    struct stat st;
    return Date::fromDateTime(statOf(p(), st) ? toDateTime(st.st_mtim) : QDateTime());
}

Date FolderItem::creationDate() const {
    struct statx sx {};
    if (::statx(AT_FDCWD, native(p()).constData(), 0, STATX_BTIME | STATX_CTIME | STATX_MTIME,
                &sx) != 0)
        return Date::fromDateTime(QDateTime());
    const auto at = [](const struct statx_timestamp& t) {
        return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
    };
    // The file system may not supply a birth time; stx_mask tells which fields were filled, so the
    // status change time and then the modification time stand in.
    if (sx.stx_mask & STATX_BTIME) return Date::fromDateTime(at(sx.stx_btime));
    if (sx.stx_mask & STATX_CTIME) return Date::fromDateTime(at(sx.stx_ctime));
    return Date::fromDateTime(at(sx.stx_mtime));
}

bool FolderItem::setModificationDate(const Date& d) const {
    const qint64 ms = d.toDateTime().toMSecsSinceEpoch();
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time untouched; only times[1], the modification time, is set.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(ms / 1000);
    times[1].tv_nsec = long(ms % 1000) * 1000000;
    // Division truncates toward zero, but tv_nsec may not be negative. For -1500 ms the parts are
    // -1 s and -500,000,000 ns, which become -2 s and 500,000,000 ns.
    if (times[1].tv_nsec < 0) {
        times[1].tv_sec -= 1;
        times[1].tv_nsec += 1000000000;
    }
    return ::utimensat(AT_FDCWD, native(p()).constData(), times, 0) == 0;
}

namespace {
qint64 g_listings = 0;
}  // namespace

qint64 FolderItem::listingsRead() { return g_listings; }

QStringList FolderItem::entryNames() const {
    // Counted before opening, so a folder that cannot be opened counts too; it gives an empty
    // list, just like an empty folder.
    ++g_listings;
    QStringList names;
    DIR* dir = ::opendir(native(p()).constData());
    if (!dir) return names;
    while (const struct dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        names << NativePath::decode(n, qsizetype(std::strlen(n)));
    }
    ::closedir(dir);
    // readdir gives no fixed order, and item() needs a repeatable one. The comparison is by
    // character code, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

int FolderItem::count() const { return static_cast<int>(entryNames().size()); }

FolderItem FolderItem::item(int index1) const {
    const QStringList names = entryNames();
    if (index1 < 1 || index1 > names.size()) return FolderItem();
    return child(names[index1 - 1]);
}

bool FolderItem::createAsFolder() const {
    std::error_code ec;
    fs::create_directories(toFs(p()), ec);
    lastError_ = ec.value();
    // create_directories returns false for a folder that is already there, so success is judged by
    // the error and the final state instead.
    return !ec && isDirectory();
}

bool FolderItem::remove() const {
    std::error_code ec;
    const bool ok = fs::remove(toFs(p()), ec);
    // Removing a missing item returns false without setting ec, so ENOENT is filled in by hand.
    lastError_ = ec ? ec.value() : (ok ? 0 : ENOENT);
    return ok;
}

bool FolderItem::removeRecursively() const {
    std::error_code ec;
    // remove_all does not follow symbolic links: a link is removed, its target is kept.
    fs::remove_all(toFs(p()), ec);
    lastError_ = ec.value();
    return !ec;
}

namespace {
// A destination folder means "into it, under the same name"; anything else is the target.
FolderItem targetFor(const FolderItem& source, const FolderItem& destination) {
    // A nil destination throws here. A nil target arises when the source is "/", whose name
    // child() refuses.
    return destination.isDirectory() ? destination.child(source.name()) : destination;
}
}  // namespace

bool FolderItem::copyFileTo(const FolderItem& destination) const {
    const FolderItem target = targetFor(*this, destination);
    if (target.isNil()) {
        lastError_ = EINVAL;
        return false;
    }
    const bool ok = FileCopy::copyFile(p(), target.path());
    lastError_ = ok ? 0 : errno;
    return ok;
}

bool FolderItem::moveFileTo(const FolderItem& destination) const {
    return moveTo(targetFor(*this, destination));
}

bool FolderItem::renameTo(const QString& newName) const {
    const FolderItem par = parent();
    if (par.isNil()) return false;
    // A name that child() refuses, such as "a/b", arrives as nil and ends as EINVAL.
    return moveTo(par.child(newName));
}

bool FolderItem::moveTo(const FolderItem& target) const {
    if (target.isNil()) {
        lastError_ = EINVAL;
        return false;
    }
    std::error_code ec;
    // An existing file at the target is replaced. A move to another file system fails, with no
    // fallback to copying.
    fs::rename(toFs(p()), toFs(target.path()), ec);
    lastError_ = ec.value();
    return !ec;
}

#include "framework/FolderItem.h"

#include "framework/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {
fs::path toFs(const QString& s) { return fs::path(s.toStdString()); }
}  // namespace

FolderItem::FolderItem(const QString& absolutePath) {
    QString c = QDir::cleanPath(QDir(absolutePath).absolutePath());
    path_ = c;
}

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
    return dot <= 0 ? QString() : n.mid(dot + 1);
}

FolderItem FolderItem::parent() const {
    const QString& s = p();
    if (s == "/") return FolderItem();
    const int slash = static_cast<int>(s.lastIndexOf('/'));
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
    return ::lstat(p().toLocal8Bit().constData(), &st) == 0;
}

bool FolderItem::isDirectory() const {
    std::error_code ec;
    return fs::is_directory(toFs(p()), ec);
}

bool FolderItem::isSymlink() const {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(toFs(p()), ec));
}

bool FolderItem::isReadable() const { return QFileInfo(p()).isReadable(); }
bool FolderItem::isWriteable() const { return QFileInfo(p()).isWritable(); }

qint64 FolderItem::length() const {
    QFileInfo fi(p());
    return fi.exists() && fi.isFile() ? fi.size() : 0;
}

Date FolderItem::modificationDate() const {
    return Date::fromDateTime(QFileInfo(p()).lastModified());
}

Date FolderItem::creationDate() const {
    QFileInfo fi(p());
    QDateTime b = fi.birthTime();
    if (!b.isValid()) b = fi.metadataChangeTime();
    if (!b.isValid()) b = fi.lastModified();
    return Date::fromDateTime(b);
}

bool FolderItem::setModificationDate(const Date& d) const {
    QFile f(p());
    if (!f.open(QIODevice::ReadWrite)) return false;
    return f.setFileTime(d.toDateTime(), QFileDevice::FileModificationTime);
}

QStringList FolderItem::entryNames() const {
    QDir d(p());
    return d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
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
    return !ec && isDirectory();
}

bool FolderItem::remove() const {
    std::error_code ec;
    const bool ok = fs::remove(toFs(p()), ec);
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
    return destination.isDirectory() ? destination.child(source.name()) : destination;
}
}  // namespace

bool FolderItem::copyFileTo(const FolderItem& destination) const {
    const FolderItem target = targetFor(*this, destination);
    if (target.isNil()) {
        lastError_ = EINVAL;
        return false;
    }
    std::error_code ec;
    fs::copy_file(toFs(p()), toFs(target.path()), fs::copy_options::none, ec);
    lastError_ = ec.value();
    return !ec;
}

bool FolderItem::moveFileTo(const FolderItem& destination) const {
    return moveTo(targetFor(*this, destination));
}

bool FolderItem::renameTo(const QString& newName) const {
    const FolderItem par = parent();
    if (par.isNil()) return false;
    return moveTo(par.child(newName));
}

bool FolderItem::moveTo(const FolderItem& target) const {
    if (target.isNil()) {
        lastError_ = EINVAL;
        return false;
    }
    std::error_code ec;
    fs::rename(toFs(p()), toFs(target.path()), ec);
    lastError_ = ec.value();
    return !ec;
}

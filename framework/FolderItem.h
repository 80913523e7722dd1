#pragma once
#include "framework/Date.h"

#include <QString>
#include <QStringList>
#include <optional>

// A file-system item, as the framework's folder item: a value holding an absolute path, or
// nil (default-constructed). Using a nil item throws NilObjectException, as calling a member
// on a missing object does in the framework.
class FolderItem {
public:
    FolderItem() = default;
    explicit FolderItem(const QString& absolutePath);
    static FolderItem fromPath(const QString& path) { return FolderItem(path); }

    bool isNil() const { return !path_.has_value(); }
    explicit operator bool() const { return !isNil(); }

    QString path() const;  // the POSIX path; a folder's has no trailing slash (but "/")
    QString nativePath() const { return path(); }
    QString name() const;
    QString displayName() const { return name(); }
    QString extension() const;  // without the dot; "" when none
    FolderItem parent() const;  // nil for "/"
    // The item called name inside this folder. A name that is empty, "." or "..", or holds
    // "/" or NUL, would leave the folder: such names give nil.
    FolderItem child(const QString& name) const;
    static bool isSafeName(const QString& name);

    bool exists() const;
    bool isDirectory() const;
    bool isSymlink() const;  // the item itself is a symbolic link (not followed)
    bool isRegularFile() const;  // a plain file, links followed (not a FIFO, socket or device)
    // The path with every link followed and "." and ".." resolved; nothing when the item (or
    // a link's target) does not exist.
    std::optional<QString> canonicalPath() const;
    // Whether the item, links followed, is folder itself or lies inside it (folder's links
    // followed too). False when either does not exist.
    bool resolvesInside(const FolderItem& folder) const;
    // The item by its resolved path when it resolves inside folder (as resolvesInside), so
    // that what is opened later is what was checked; nil otherwise.
    FolderItem resolvedInside(const FolderItem& folder) const;
    bool isReadable() const;
    bool isWriteable() const;
    qint64 length() const;  // bytes; 0 when missing or a folder
    Date modificationDate() const;
    Date creationDate() const;
    bool setModificationDate(const Date& d) const;

    // Entries of a folder, sorted by name; count() and item(i) are 1-based as in the
    // framework. Each call reads the folder anew: a loop over a folder takes entryNames()
    // once and makes its items with child(). A name that is not UTF-8 is given as
    // NativePath decodes it, and child() of that name reaches the same entry.
    QStringList entryNames() const;
    int count() const;
    FolderItem item(int index1) const;
    // How many folder listings have been read in this process (by entryNames, count and
    // item): tests check with it that a scan reads each folder once.
    static qint64 listingsRead();

    // Changes; each returns true on success and leaves lastErrorCode() set otherwise.
    bool createAsFolder() const;  // also creates missing parents
    bool remove() const;          // a file, a link (not its target) or an empty folder
    bool removeRecursively() const;  // a folder and its contents; links are not followed
    bool copyFileTo(const FolderItem& destination) const;  // a folder or a file path
    bool moveFileTo(const FolderItem& destination) const;
    bool renameTo(const QString& newName) const;
    int lastErrorCode() const { return lastError_; }

    bool operator==(const FolderItem& o) const { return path_ == o.path_; }
    bool operator!=(const FolderItem& o) const { return !(*this == o); }

private:
    const QString& p() const;
    bool moveTo(const FolderItem& target) const;  // rename(2) onto target
    std::optional<QString> path_;
    mutable int lastError_ = 0;
};

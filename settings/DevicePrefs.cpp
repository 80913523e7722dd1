/*
 * Finds the preference file on a mounted volume, reads it, changes its bytes in memory and puts
 * the result back through a temporary file. The locating functions build on one another, from the
 * volume root down to the file, and a nil folder at one level gives nil at the levels below.
 * Nothing here chains read, rewritten and replaceWhole; a caller passes the bytes from one to the
 * next. The phone transfers stand apart, as one replaceable pair of functions shared by the whole
 * run.
 */
#include "settings/DevicePrefs.h"

#include "framework/FileRead.h"
#include "framework/NativePath.h"
#include "mobiledevice/MobileDeviceState.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace DevicePrefs {

bool isAutomatic(const QByteArray& content) {
    // The size test must come first, since at() may not go past the end: 10 bytes end at offset 9
    // and give false.
    return content.size() > kManualModeOffset && content.at(kManualModeOffset) == 1;
}

bool diskUseOn(const QByteArray& content) {
    return content.size() > kDiskUseOffset && content.at(kDiskUseOffset) != 0;
}

std::optional<QByteArray> rewritten(const QByteArray& content, bool manual,
                                    std::optional<bool> diskUse) {
    // A 20-byte content can be rewritten without `diskUse` (11 bytes needed) but not with it (32
    // needed).
    const int needed = diskUse ? kMinimumMountedLength : kMinimumPhoneLength;
    if (content.size() < needed) return std::nullopt;
    QByteArray out = content;
    // The stored byte is the inverse of `manual`, matching isAutomatic.
    out[kManualModeOffset] = manual ? 0 : 1;
    if (diskUse) out[kDiskUseOffset] = *diskUse ? 1 : 0;
    return out;
}

namespace {
// The folder `name` of `folder` by its resolved path; nil when it is not there as a folder or
// leads off the volume.
FolderItem subfolderOnVolume(const FolderItem& folder, const QString& name,
                             const FolderItem& volumeRoot) {
    if (folder.isNil()) return {};
    const FolderItem sub = folder.child(name);
    // The check is against the volume root, not the parent, so a link to another folder on the
    // same volume is accepted.
    return sub.isDirectory() ? sub.resolvedInside(volumeRoot) : FolderItem();
}
} // namespace

FolderItem controlFolder(const FolderItem& volumeRoot) {
    return subfolderOnVolume(volumeRoot, QStringLiteral("iPod_Control"), volumeRoot);
}

FolderItem iTunesFolder(const FolderItem& volumeRoot) {
    return subfolderOnVolume(controlFolder(volumeRoot), QStringLiteral("iTunes"), volumeRoot);
}

FolderItem mountedTarget(const FolderItem& volumeRoot) {
    const FolderItem iTunes = iTunesFolder(volumeRoot);
    // The last part stays unresolved and need not exist, so a rename onto it replaces a link and
    // not the link's target.
    return iTunes.isNil() ? FolderItem() : iTunes.child(kFileName);
}

FolderItem mountedFile(const FolderItem& volumeRoot) {
    const FolderItem file = mountedTarget(volumeRoot);
    return !file.isNil() && file.exists() ? file.resolvedInside(volumeRoot) : FolderItem();
}

bool isShuffle(const FolderItem& volumeRoot) {
    const FolderItem iTunes = iTunesFolder(volumeRoot);
    return !iTunes.isNil() && iTunes.child(kShuffleMarker).exists();
}

std::optional<QByteArray> read(const FolderItem& file) {
    if (file.isNil()) return std::nullopt;
    FileRead::Result r =
        FileRead::readWhole(file.path(), FileRead::kMaxPrefsBytes, FileRead::LastPart::NoFollow);
    if (!r) return std::nullopt;
    return std::move(*r.bytes);
}

WriteResult replaceWhole(const FolderItem& file, const QByteArray& content) {
    WriteResult result;
    const QByteArray target = NativePath::encode(file.path());
    // Being in the same folder keeps the later rename within one file system, which rename()
    // requires.
    const QByteArray temporary = target + ".korvessa-new";
    // Whatever is left under the temporary name (a link, or a second name of another file)
    // goes first, and the file is made new: nothing is written through it.
    if (::unlink(temporary.constData()) != 0 && errno != ENOENT) {
        result.writeFailed = true; // a folder under that name, say
        result.error = errno;
        return result;
    }
    // O_EXCL makes this fail if something has taken the name again since the unlink.
    const int fd =
        ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        result.writeFailed = true;
        result.error = errno;
        return result;
    }
    qint64 done = 0;
    while (done < content.size()) {
        // write() may take fewer bytes than offered: if 60 of 100 go out, the next pass offers 40
        // from offset 60.
        const ssize_t n = ::write(fd, content.constData() + done,
                                  static_cast<size_t>(content.size() - done));
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 sets no errno, so EIO is recorded to mark the failure.
        if (n <= 0) {
            result.error = n < 0 ? errno : EIO;
            break;
        }
        done += n;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (result.error == 0 && ::fsync(fd) != 0) result.error = errno;
    // The descriptor is closed after a failure too, and the first error is the one kept.
    if (::close(fd) != 0 && result.error == 0) result.error = errno;
    if (result.error != 0) {
        result.writeFailed = true;
        ::unlink(temporary.constData());
        return result;
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        // errno is saved before unlink() can overwrite it; writeFailed stays false to show that
        // the replacing step failed.
        result.error = errno;
        ::unlink(temporary.constData());
        return result;
    }
    result.ok = true;
    return result;
}

namespace {
PhoneTransfers defaultTransfers() {
    return {[](const QString& devicePath, const FolderItem& destination) {
                MobileDevice::getFile(devicePath, destination, false);
            },
            [](const FolderItem& source, const QString& devicePath) {
                MobileDevice::putfile(source, devicePath);
            }};
}
} // namespace

PhoneTransfers& phoneTransfers() {
    // Built on first use and returned by reference, so an assignment through it holds for later
    // callers until resetPhoneTransfers.
    static PhoneTransfers t = defaultTransfers();
    return t;
}

void resetPhoneTransfers() {
    phoneTransfers() = defaultTransfers();
}

} // namespace DevicePrefs

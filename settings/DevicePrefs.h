#pragma once
#include "framework/FolderItem.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The device preference file iTunesPrefs, as far as the program reads and changes it: the
// manual-mode byte and, on a mounted iPod, the disk-use byte. A rewrite changes only those
// bytes and never the file's length.
namespace DevicePrefs {

inline constexpr int kManualModeOffset = 10; // exactly 1: managed automatically by iTunes
inline constexpr int kDiskUseOffset = 31;    // 0: disk use off; anything else: on
// A rewrite needs the bytes up to the last one it changes.
inline constexpr int kMinimumMountedLength = kDiskUseOffset + 1;
inline constexpr int kMinimumPhoneLength = kManualModeOffset + 1;

inline const QString kFileName = QStringLiteral("iTunesPrefs");
inline const QString kShuffleMarker = QStringLiteral("iTunesSD");
// The device's own file on an iPhone or iPod touch.
inline const QString kPhonePath = QStringLiteral("/iTunes_Control/iTunes/iTunesPrefs");

// Managed automatically: the manual-mode byte is there and exactly 1.
bool isAutomatic(const QByteArray& content);
// Disk use on: the disk-use byte is there and not 0.
bool diskUseOn(const QByteArray& content);

// The content with its manual-mode byte set (0 manual, 1 automatic) and, when given, its
// disk-use byte (1 on, 0 off); every other byte as it was. Nothing when the content is too
// short for the bytes to be changed in place.
std::optional<QByteArray> rewritten(const QByteArray& content, bool manual,
                                    std::optional<bool> diskUse);

// A mounted iPod's files are only read and written where they lie on its volume: a file or
// folder that is a link leading off the volume (to a file or folder of the user's) is taken
// as missing, as the song paths are (FolderItem::resolvedInside).

// "iPod_Control" of a mounted iPod's root, by its resolved path; nil when it is not there or
// leads off the volume.
FolderItem controlFolder(const FolderItem& volumeRoot);
// "iPod_Control/iTunes" of a mounted iPod's root, by its resolved path; nil when a level is
// not there or leads off the volume.
FolderItem iTunesFolder(const FolderItem& volumeRoot);
// The iTunesPrefs to read: by its resolved path when it is there on the volume; nil when it
// is missing or leads off the volume.
FolderItem mountedFile(const FolderItem& volumeRoot);
// Where a rewrite puts iTunesPrefs: its name in the resolved iTunes folder (a link there is
// replaced, never written through); nil when the folder is missing or off the volume.
FolderItem mountedTarget(const FolderItem& volumeRoot);
// Whether the mounted iPod is a shuffle: its iTunes folder (as iTunesFolder finds it) holds
// the shuffle marker.
bool isShuffle(const FolderItem& volumeRoot);

// The whole file, through the bounded reader of outside files, a link as its last part not
// followed; nothing when it cannot be read.
std::optional<QByteArray> read(const FolderItem& file);

// Replaces `file` with `content`, whole or not at all: the bytes go to a temporary file
// beside it, made new (never one that was there, nor through a link), which is renamed over
// it once complete, so a failed write leaves the old file
// as it was. On failure the temporary file is removed and `error` holds the errno of the
// failing step: making or writing the temporary file (writeFailed), or putting it in place.
struct WriteResult {
    bool ok = false;
    bool writeFailed = false; // the temporary file could not be made or written
    int error = 0;
};
WriteResult replaceWhole(const FolderItem& file, const QByteArray& content);

// How the file travels to and from an iPhone or iPod touch on the direct path: the program's
// own are MobileDevice::getFile and MobileDevice::putfile. Tests replace them to play the
// device.
struct PhoneTransfers {
    std::function<void(const QString& devicePath, const FolderItem& destination)> get;
    std::function<void(const FolderItem& source, const QString& devicePath)> put;
};
PhoneTransfers& phoneTransfers();
void resetPhoneTransfers();

} // namespace DevicePrefs

#pragma once
#include "device/DatabaseBounds.h"
#include "framework/FileRead.h"

#include <QString>

#include <limits>

// How much a copy off a phone may bring, on both ways to a phone (the direct path and the
// helper Tessaly): a file of the device's iTunes folder is bounded by what its reader takes,
// whatever size anyone gave for it, and a song by its size in the database with a little
// room. A copy that would pass its bound is not the file: it is deleted and fails. Header
// only, so that the helpers take the rule without the program.
namespace MobileDevice {

// The folder of the device's database files.
inline const QString kITunesFolder = QStringLiteral("/iTunes_Control/iTunes/");
// A song's file may be a little longer than its database says (tags written since).
constexpr qint64 kSongRoomBytes = 64 * 1024;

// The most a fetch of `devicePath` may bring: for the files of the iTunes folder the bound
// of their reader (the play counts, the On-The-Go lists, the preferences; the database,
// plain or compressed, and any other file there, the largest database read); for any other
// file, `songSize` (a song's size as its database gives it) with kSongRoomBytes, or the
// largest database read when no size is given (a negative `songSize`).
inline qint64 fetchBound(const QString& devicePath, qint64 songSize = -1) {
    if (devicePath.startsWith(kITunesFolder)) {
        const QString name = devicePath.mid(kITunesFolder.size());
        if (name == QLatin1String("Play Counts")) return DatabaseReader::kMaxPlayCountsBytes;
        if (name.startsWith(QLatin1String("OTGPlaylistInfo"))) return DatabaseReader::kMaxOTGBytes;
        if (name == QLatin1String("iTunesPrefs")) return FileRead::kMaxPrefsBytes;
        return DatabaseReader::kMaxDatabaseBytes;
    }
    if (songSize < 0) return DatabaseReader::kMaxDatabaseBytes;
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max();
    return songSize < kLargest - kSongRoomBytes ? songSize + kSongRoomBytes : kLargest;
}

} // namespace MobileDevice

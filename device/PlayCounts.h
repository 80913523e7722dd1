#pragma once
#include "framework/FolderItem.h"

#include <QByteArray>

// The device's "Play Counts" file: what happened to each song since the database was last
// written. Its header gives (little-endian, signed 32-bit) the header length at offset 4,
// the entry length E at 8 and the entry count at 12; entry i describes song-table row
// i + 1: plays at entry offset 0, last played (seconds since 1904, 0 = never) at 4, rating
// (20 per star) at 12.
//
// The song-table load calls PlayCounts::ReadPlayCounts() once the song table is complete.
namespace PlayCounts {

// The file to merge: "Play Counts" in the mounted iPod's iTunes folder
// (DatabaseReader::selectediPodITunesFolder) while Module1.iPodFound, else, for an iPhone or
// iPod touch (MobileDevice.connected or Module1.MobileDeviceFound), the working copy "Play
// Counts" in the temporary folder; nil with no device. The item may not exist.
FolderItem playCountsFile();

// Merges file (the whole "Play Counts" file) into the song table, for rows 1 to the last
// song at most:
//   plays > 0        Play Count cell := its old number + plays
//   rating           Rating cell := rating / 20 ("2.5"; 0 empties it) — only when the
//                    entries are at least 16 bytes long, since a shorter entry holds no
//                    rating (offset 12 would be the next entry's play count)
//   last played != 0 Last Played cell and SongModule.aSongDateAML(row, 2)
// A field whose four bytes lie outside the file is not applied. A file shorter than 16
// bytes merges nothing. Returns the number of entries looked at. Yields after each entry.
int mergePlayCounts(const QByteArray& file);

// Picks the file and merges it; a missing or empty file changes nothing. Failures
// (NilObjectException, OutOfBoundsException) pass to the caller.
void ReadPlayCounts();

} // namespace PlayCounts

#pragma once
#include "framework/CheckedArray.h"
#include "framework/Date.h"
#include "framework/FolderItem.h"

#include <QString>

// The per-song arrays that go with the song table, the iTunes locations, the song module's
// column indexes and its dialog switches. Plain globals, like the rest of the shared state.
namespace SongModule {

// One element per song-table row.
extern Array<int> aSongsNum;  // the row number
extern Array<int> aSongsSize; // bytes
extern Array<int> aSongsTime; // milliseconds
extern Array<QString> aSongsName;
extern Array<bool> isAlreadyIniTunes;
extern Array2D<Date> aSongDateAML; // [row, 0 added / 1 modified / 2 last played]

// The iTunes library comparison's view of the library, parallel arrays.
extern Array<QString> aSongNamesiTunes;
extern Array<QString> aSongArtistiTunes;
extern Array<QString> aSongAlbumiTunes;
extern Array<QString> aSongKindiTunes;
extern Array<int> aSongTimesiTunes;
extern Array<int> aSongTrackNumiTunes;
extern Array<int> aSongBitRateiTunes;

extern FolderItem iTunesXMLLocation;
extern FolderItem iTunesMusicFolder;

// Column indexes of Date Added, Date Modified, Last Played and Play Count, set at start-up.
extern int addedCol;
extern int modCol;
extern int lastPlayedCol;
extern int playCountCol;

extern bool DontShowAddDialog;
extern bool DontShowCloneDialog;
extern bool DontShowiPhoneWarning;

} // namespace SongModule

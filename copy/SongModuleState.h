#pragma once
#include "device/SongRow.h"
#include "framework/CheckedArray.h"
#include "framework/FolderItem.h"

#include <QString>

// The song module's iTunes locations. Plain globals, like the rest of the shared state, grouped
// by concern as Module1's are (device/Module1.h); Module1::resetToStartValues() puts them back to
// their start values too. The per-row arrays and the date column indexes that go with the song
// table are the song row's (device/SongRow.h); the dialog switches are with the other options
// (device/Module1.h).
namespace SongModule {

// ---- The iTunes library comparison's view of the library, parallel arrays, and where the
// library lives: set by the prefs readers and by findiTunesXML() / findiTunesMusicFolder()
// (copy/SongModule.cpp) when they ask the user.
struct Library {
    Array<QString> aSongNamesiTunes;
    Array<QString> aSongArtistiTunes;
    Array<QString> aSongAlbumiTunes;
    Array<QString> aSongKindiTunes;
    Array<int> aSongTimesiTunes;
    Array<int> aSongTrackNumiTunes;
    Array<int> aSongBitRateiTunes;
    FolderItem iTunesXMLLocation;
    FolderItem iTunesMusicFolder;
};
extern Library library;
inline Array<QString>& aSongNamesiTunes = library.aSongNamesiTunes;
inline Array<QString>& aSongArtistiTunes = library.aSongArtistiTunes;
inline Array<QString>& aSongAlbumiTunes = library.aSongAlbumiTunes;
inline Array<QString>& aSongKindiTunes = library.aSongKindiTunes;
inline Array<int>& aSongTimesiTunes = library.aSongTimesiTunes;
inline Array<int>& aSongTrackNumiTunes = library.aSongTrackNumiTunes;
inline Array<int>& aSongBitRateiTunes = library.aSongBitRateiTunes;
inline FolderItem& iTunesXMLLocation = library.iTunesXMLLocation;
inline FolderItem& iTunesMusicFolder = library.iTunesMusicFolder;

// Every group above back to its start values; called by Module1::resetToStartValues().
void resetToStartValues();

} // namespace SongModule

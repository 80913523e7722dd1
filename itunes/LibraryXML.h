#pragma once
#include "framework/FileRead.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

// The iTunes library file ("iTunes Music Library.xml") as the songs-not-in-iTunes view reads
// it: not as XML, but by cutting the file's bytes at the marker strings iTunes writes, the
// way the file has always been read here. Every search is a plain, case-sensitive search
// for the first occurrence at or after a start, and every value is looked for only inside
// its own track's piece, so one read of the file and one pass over it are enough.
//
//   <key>Application Version</key><string>7.6.2</string> ...
//   <key>Tracks</key><dict>
//     <key>1</key><dict><key>Name</key><string>…</string> … </dict>     (one piece a track)
//     …
//   </dict>                                                              (two pieces more)
//   <key>Playlists</key> …
//
// Pure functions over bytes; ParseiTunesXMLThread applies them to the program's arrays.
namespace LibraryXML {

// The oldest iTunes whose library file is read.
inline constexpr int kLowestVersion = 7;

// The leading decimal number of a text ("7.6.2" gives 7.6), the fraction dropped and kept
// within 32 bits; 0 when the text does not begin with a number.
int numberOf(QByteArrayView text);

// The number of the text after "<key>Application Version</key>"; 0 when the key, or the
// string element after it, is missing.
int applicationVersion(QByteArrayView file);

// The text between the first "<key>Tracks</key>" and the first "<key>Playlists</key>";
// nothing when there is no Playlists key, or no Tracks key before it.
std::optional<QByteArrayView> trackText(QByteArrayView file);

// The track text cut at every "</dict>" (the cuts left out): one piece per track, in file
// order, then the two pieces of the Tracks dictionary's end. Never fewer than one piece;
// nothing when there would be more than maxPieces (no real library comes near the bound,
// and a file of nothing but cuts must not size the track arrays to hundreds of millions).
std::optional<std::vector<QByteArrayView>> pieces(QByteArrayView trackText, qsizetype maxPieces);

// What one track's piece holds. A key that is missing, or has no value element after it,
// gives "" or 0.
struct TrackValues {
    QString name;   // decoded (SongModule::DecodeiTunesString)
    QString artist; // decoded
    QString album;  // decoded
    int trackNumber = 0;
    int totalTime = 0; // milliseconds
    int bitRate = 0;
    QString kind; // decoded
};

// The values of one piece, looked for after the piece's first key (the track's own key);
// nothing when the piece holds no "<key>" … "</key>" pair, so that it stores nothing.
std::optional<TrackValues> readPiece(QByteArrayView piece);

// The text of the string element after the first "<key>Music Folder</key>" (the markers'
// letters in any case), looked for through the file's window a part at a time, stopping at
// the element's end: the file is never held. Nothing when the file holds no such key or
// element, a part cannot be read, or the text is longer than any folder's address can be.
std::optional<QByteArray> musicFolderValue(FileRead::Window& file);

} // namespace LibraryXML

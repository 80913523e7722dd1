#pragma once
// The song table and the lists filled the way the program fills them, for tests and
// benchmarks: the database built by ITunesDBBuilder and read by the database reader, the
// playlists read by the playlist reader, the artist list filled by the song table load's
// own routine and the song list by a pass of the list engine. A fixture only says which
// songs there are; none fills a table or a list cell by cell.
//
//   TestSupport::readTracks(tracks, {{"Mix", {1, 2}}});
//   TestSupport::showAllSongs(window); // ListBox1 holds every song, as after a read
#include "support/ITunesDBBuilder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class MainWindow;

namespace TestSupport {

// Reads db into the song table (DatabaseReader::loadSongTable) and, when withPlaylists,
// its playlists into the playlist table (the playlist reader, run to its end). Returns the
// number of songs. The column indexes must be set (Module1::setColumnIndexes).
int readDatabase(const QByteArray& db, bool withPlaylists = false);

// The database of `tracks` and `playlists`, built and read as above (the playlists only when
// there are any).
int readTracks(const std::vector<ITunesDBBuilder::TrackSpec>& tracks,
               const std::vector<ITunesDBBuilder::PlaylistSpec>& playlists = {});

// Only the playlist table: `playlists` read by the playlist reader from a database that holds
// no tracks, the song table left as it is.
void readPlaylists(const std::vector<ITunesDBBuilder::PlaylistSpec>& playlists);

// After a read: the artist list as the song table load fills it (DeviceRoad::showArtistList,
// row 0 chosen) and the song list to be built again (Module1::needToBuildList).
void showArtistList(MainWindow& w);

// After a read: the artist list as above, then the list engine's pass that shows every song
// of the table in ListBox1 (the other song lists hidden), as the list timer runs it after a
// read. The device search must not be running (Module1::lookingForiPods).
void showAllSongs(MainWindow& w);

// Where a song file of the device's database lies: ":<control>:Music:<file>", file being
// "F00:ABCD.mp3" below the Music folder of "iPod_Control" (an iPod) or "iTunes_Control".
QString deviceLocation(const QString& control, const QString& file);

// The path of the file at a database location (":iPod_Control:Music:F00:ABCD.mp3") below the
// device folder root.
QString songFilePath(const QString& root, const QString& location);

// Writes bytes as the file at path, making its folders. False when it could not be written.
bool writeFile(const QString& path, const QByteArray& bytes);

// Every cell of the song table, row by row: what two reads are compared by.
QStringList songTableCells();

} // namespace TestSupport

/*
 * Fills the program's global song, playlist and list state through its own readers and list
 * routines. Specs become database bytes, the readers turn those into tables, and the show
 * functions then build the lists from the tables, so a read has to come first.
 */
#include "support/SongTableFill.h"

#include "app/MainWindow.h"
#include "device/DatabaseReader.h"
#include "device/DeviceSearch.h"
#include "device/Module1.h"
#include "device/Playlists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TestSupport {

QStringList songTableCells() {
    QStringList cells;
    // ubound() is the last valid index, hence <= in both loops; row 0 is included.
    for (int r = 0; r <= Module1::aSongs.ubound(1); ++r)
        for (int c = 0; c <= Module1::aSongs.ubound(2); ++c)
            cells << Module1::aSongs(r, c);
    return cells;
}

int readDatabase(const QByteArray& db, bool withPlaylists) {
    const int songs = DatabaseReader::loadSongTable(db);
    if (withPlaylists) {
        ReadPlaylistsThread reader(db, DatabaseReader::playlistPartOffset(db));
        reader.Event_Run();
    }
    return songs;
}

int readTracks(const std::vector<ITunesDBBuilder::TrackSpec>& tracks,
               const std::vector<ITunesDBBuilder::PlaylistSpec>& playlists) {
    return readDatabase(ITunesDBBuilder::buildITunesDB(tracks, playlists), !playlists.empty());
}

void readPlaylists(const std::vector<ITunesDBBuilder::PlaylistSpec>& playlists) {
    const QByteArray db = ITunesDBBuilder::buildITunesDB({}, playlists);
    ReadPlaylistsThread reader(db, DatabaseReader::playlistPartOffset(db));
    reader.Event_Run();
}

// The flag is raised after the list is filled, for the next list pass to find.
void showArtistList(MainWindow& w) {
    DeviceRoad::showArtistList(w);
    Module1::needToBuildList = true;
}

void showAllSongs(MainWindow& w) {
    showArtistList(w);
    Module1::artistChanged = true;
    // Called directly, so no timer has to fire; both flags must be set by then.
    w.ListTimer_Action();
}

QString deviceLocation(const QString& control, const QString& file) {
    return ':' + control + QStringLiteral(":Music:") + file;
}

// Drops the leading colon, then turns the others into slashes: root "/r" and ":A:Music:F00:x.mp3"
// give "/r/A/Music/F00/x.mp3".
QString songFilePath(const QString& root, const QString& location) {
    return root + '/' + QString(location).mid(1).replace(':', '/');
}

// The result of mkpath() is not checked; a missing folder shows up as a failed open. A short write
// also returns false.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace TestSupport

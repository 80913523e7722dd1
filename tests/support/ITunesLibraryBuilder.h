#pragma once
#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// iTunes library files ("iTunes Music Library.xml") written as iTunes writes them: a plist
// with the application version, the Tracks dictionary (one dictionary per track, keyed by
// its id) and the Playlists array after it. Texts are written as UTF-8 with &, < and >
// as entities. For the reader's odd cases, tests write the text by hand or edit this one.
//
//   std::vector<ITunesLibraryBuilder::Track> t(1);
//   t[0].name = "Loser"; t[0].artist = "Beck";
//   QByteArray xml = ITunesLibraryBuilder::library(t);
namespace ITunesLibraryBuilder {

struct Track {
    // A key left unset is left out of the track's dictionary.
    std::optional<QString> name;
    std::optional<QString> artist;
    std::optional<QString> album;
    std::optional<QString> kind = QStringLiteral("MPEG audio file");
    std::optional<int> trackNumber;
    std::optional<int> totalTime; // milliseconds
    std::optional<int> bitRate;
    // Written as is, inside the track's dictionary before its own keys (or after them).
    QByteArray extraXml;
    bool extraAfter = false;
    // The keys in the reverse order (the track's own id key stays first).
    bool reversed = false;
    // The surrounding keys iTunes writes for a real track (Sort Artist, Genre, Size, Year,
    // Date Added, Play Count, Persistent ID, Location, ...), about a kilobyte in all.
    bool realistic = false;
};

// The track iTunes would hold for song-table row `row` (a device song read by the database
// reader): its name, artist and album (none for "Unnamed Artist" and "Unnamed Album"),
// kind, track number, length and bit rate, with the realistic keys around them.
Track fromSongRow(int row);

// "&", "<" and ">" as the entities iTunes writes.
QString escaped(const QString& text);

// The whole file. An unset version leaves the Application Version key out.
QByteArray library(const std::vector<Track>& tracks,
                   const std::optional<QString>& version = QStringLiteral("7.6.2"));

// One track's "<key>id</key><dict>…</dict>" as it stands in the Tracks dictionary.
QByteArray trackEntry(int id, const Track& track);

} // namespace ITunesLibraryBuilder

#pragma once
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// Builders that write a device's database files byte by byte from their record layouts:
// iTunesDB, iTunesCDB, Play Counts and OTGPlaylistInfo. All integers little-endian, texts
// UTF-16LE. Tests use the record helpers to craft damaged files; the benchmark and the
// sample device use the large library.
//
//   std::vector<TrackSpec> tracks(2);
//   tracks[0].title = "One"; tracks[0].artist = "A";
//   QByteArray db = ITunesDBBuilder::buildITunesDB(tracks, {{"Mix", {1, 2}}});
namespace ITunesDBBuilder {

// Seconds since 1904-01-01 00:00 (the database's dates) of a local wall-clock time.
uint32_t macSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

struct TrackSpec {
    // Each non-empty text becomes one string object (title 1, location 2, album 3, artist 4,
    // genre 5, kind 6, comment 8, composer 12, in that order); an empty one is left out.
    QString title;
    QString artist;
    QString album;
    QString composer;
    QString genre;
    QString kind;
    QString comment;
    QString location;    // ":iPod_Control:Music:F00:ABCD.mp3"
    uint32_t size = 0;   // bytes
    int32_t timeMs = 0;  // length in milliseconds
    int32_t bitrate = 0; // kbit/s
    int32_t track = 0;   // track number
    int32_t year = 0;
    uint8_t rating = 0;     // 20 per star
    uint32_t dateAdded = 0; // seconds since 1904
    uint32_t dateModified = 0;
    uint32_t lastPlayed = 0;
    int32_t playCount = 0;
    // The track id; when unset the builder gives the i-th track (0-based) the id i + 1.
    std::optional<int32_t> trackId;
    // Raw data objects appended after the string objects (see dataObject below).
    std::vector<QByteArray> extraObjects;

    // A song with what an iTunes library search compares, the rest left at zero.
    static TrackSpec song(QString title, QString artist, QString album, int32_t track,
                          int32_t timeMs, int32_t bitrate, QString kind) {
        TrackSpec t;
        t.title = std::move(title);
        t.artist = std::move(artist);
        t.album = std::move(album);
        t.track = track;
        t.timeMs = timeMs;
        t.bitrate = bitrate;
        t.kind = std::move(kind);
        return t;
    }
};

struct PlaylistSpec {
    QString name;
    std::vector<int32_t> trackIds; // one playlist item each, in order
};

struct DatabaseOptions {
    QString deviceName = QStringLiteral("Test iPod"); // the master playlist's title
    bool masterPlaylist = true;                       // the first playlist, holding every track
    // A second playlist list (data set type 3, with its own master playlist) after the
    // first, as current devices write it.
    bool podcastSection = false;
    int trackRecordLength = 584; // header length of each track record (at least 112)
};

// The whole database: header, the track data set, the playlist data set(s).
QByteArray buildITunesDB(const std::vector<TrackSpec>& tracks,
                         const std::vector<PlaylistSpec>& playlists = {},
                         const DatabaseOptions& options = {});

// A crafted database of some 237 KB: one track, then bare "mhyp" and "mhip" tags making one
// playlist of `entries` items beside `emptyLists` empty ones. Read into a table of one row
// per entry and one column per list, it would need some 40 million cells.
QByteArray buildPlaylistFlood(int entries = 59999, int emptyLists = 660);

// The compressed form of a plain database: its header (length at offset 4) kept, the rest
// one zlib stream.
QByteArray buildITunesCDB(const QByteArray& plainDatabase);
// A compressed file from a header and the body to compress (for odd header lengths).
QByteArray compressedFile(const QByteArray& header, const QByteArray& body);

struct PlayCountEntry {
    int32_t plays = 0;
    uint32_t lastPlayed = 0; // seconds since 1904; 0 = not played
    uint32_t bookmark = 0;
    int32_t rating = 0; // 20 per star
};
// "Play Counts": "mhdp", header length, entry length, count, then the entries; an entry
// shorter than 16 bytes holds no rating.
QByteArray buildPlayCounts(const std::vector<PlayCountEntry>& entries, int entryLength = 16,
                           int headerLength = 96);

// "OTGPlaylistInfo": "mhpo", header length, entry length 4, count, then one 0-based track
// position per entry.
QByteArray buildOTGPlaylistInfo(const std::vector<int32_t>& positions, int headerLength = 20);

// Record helpers, for hand-made and damaged files.
QByteArray utf16(const QString& s);
// A string data object: 24-byte header + 16-byte string header + text.
QByteArray stringObject(uint32_t type, const QString& text);
// A data object with an explicit 32-bit length field at offset 28 and raw text bytes at 40.
QByteArray dataObject(uint32_t type, uint32_t lengthField, const QByteArray& textBytes);
// One track record and its data objects.
QByteArray trackRecord(const TrackSpec& t, int32_t trackId, int recordLength = 584);
// A playlist: record, title object, one item (with its position object) per track id.
QByteArray playlistRecord(const QString& name, const std::vector<int32_t>& trackIds,
                          bool master = false);
QByteArray playlistItem(int32_t trackId, int32_t position);

// A realistic library: 60000 tracks by default, seven string objects each, over about one
// artist per 20 tracks, one album per 12, 2000 composers and 24 genres, with sizes, times,
// dates, ratings and play counts of real collections. The same every time.
std::vector<TrackSpec> largeLibrary(int trackCount = 60000);

struct LargeDatabase {
    std::vector<TrackSpec> tracks;
    std::vector<PlaylistSpec> playlists; // a few, from 25 to 12000 entries, one empty
    QByteArray db;                       // master playlist, the playlists, podcast section
    QByteArray playCounts;               // one entry per track, some played
    QByteArray otg;                      // an On-The-Go list of 40 songs
};
LargeDatabase buildLargeDatabase(int trackCount = 60000);

// Writes each named file into <root>/iPod_Control/iTunes (created as needed). False when a
// file could not be written.
bool writeITunesFiles(const QString& root, const std::map<QString, QByteArray>& files);

} // namespace ITunesDBBuilder

#pragma once
#include "device/DatabaseBounds.h"
#include "device/SongTable.h"
#include "framework/CheckedArray.h"
#include "framework/FileRead.h"
#include "framework/FolderItem.h"
#include "framework/Seam.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// The track part of a device database ("iTunesDB") and the song table it fills.
//
// The database is cut only by searching for four-byte record tags ("mhit" track, "mhod" data
// object, "mhsd" data set, "mhyp" playlist); no length field of the file is followed, and any
// occurrence of a tag's bytes counts as a tag. The file comes from a device and is never
// trusted: every read is bounded by the bytes held, a text length is clamped to the bytes its
// data object holds, and a damaged file gives fewer or odd rows, never a read outside them.
//
// The song-table load calls, in this order:
//   resetSongTable();                      // empty lists, room for 60000 songs
//   int n = readTracks(file, tags, opts);  // chunk t of the file into row t (0 .. n)
//   finishSongTable(n);                    // per-row arrays cut to 0 .. n, lists completed, sorted
// On bytes held whole, decodeTracks(db, opts) does the middle step and loadSongTable(db, opts)
// all three. Every step yields to the cooperative threads (yieldPoint) and none needs a
// window.
//
// What the decoding writes (row t, through the column-index globals, which must be set):
//   Module1.aSongs        Num, Song (trimmed title), Artist, Album, Genre, Type, Location,
//                         Composer, Comments, Size ("1.0 MB"), Time ("3:07", ":59"),
//                         Bit Rate, Track ("07"), Year, Rating ("2.5"), the three dates
//                         (short date, two spaces, short time), Play Count, SongID.
//   SongModule            aSongsSize, aSongsTime, aSongDateAML(t, 0..2); finishSongTable
//                         adds aSongsNum and isAlreadyIniTunes, and aSongsName, which
//                         reads the titles from the Song cells.
//   Module1.aArtist/aAlbum  distinct names (artists, or composers while
//                         Module1.IsComposerFiltered), compared with textEquals.
namespace DatabaseReader {

// Rows 1 .. kMaxSongs hold songs; the 60001st track is out of bounds.
constexpr int kMaxSongs = 60000;

struct DecodeOptions {
    // After the chunks are counted (the number of chunks, T + 1).
    std::function<void(int chunks)> counted;
    // Before chunk i (1-based, i = 1 .. T + 1) whenever i is a multiple of 100.
    std::function<void(int chunk, int chunks)> progress;
};

// Empties the artist list to one empty element (the "All" row) and the album list, sets the
// rows a load may fill to 0 .. capacity, and empties the per-row arrays (SongModule.
// aSongDateAML, aSongsSize, aSongsTime, aSongsName). The rows of Module1.aSongs stay as they
// are until decodeTracks has counted the tracks; it then makes the table anew (columns
// 0 .. Module1.songIDcol, in the forms SongTable keeps the reader's cells in, every cell
// empty) and the per-row arrays for the rows the database fills, within capacity, and
// decodes into them. It also stops a playlist reader of an earlier read, so that it cannot
// write into the tables of this one. capacity is kMaxSongs except in tests.
void resetSongTable(int capacity = kMaxSongs);

// Cuts db into T + 1 chunks (T = the number of "mhit" tags) and decodes chunk t into row t,
// the tables made for rows 0 .. T (at most the capacity of the last reset). No cell text is
// made: the table keeps the numbers, the distinct names and the texts' code units. Returns T, the
// number of songs. A database with more tracks than the capacity throws OutOfBoundsException when
// the first track past the last row is reached; the rows before it are filled. It is readTracks
// below on bytes held whole, taken as one part: the tables are made for the tracks found, progress
// goes by the track list header's count while that is the larger.
int decodeTracks(const QByteArray& db, const DecodeOptions& options = {});
// The same on the size bytes from db (a buffer read whole).
int decodeTracks(const char* db, qsizetype size, const DecodeOptions& options = {});

// The tags of a database, found in one pass over it (every tag begins with "mh"): what
// decodeTracks cuts the file by, and where the playlists begin. Made after resetSongTable,
// which says how many track positions are worth keeping.
struct Tags {
    std::vector<qsizetype> tracks; // "mhit" positions, as many as rows can be filled (and one)
    qsizetype trackCount = 0;      // all "mhit" tags
    // Every "mhod" position of the chunks while there are not more than the file could hold
    // as records (a crafted file of bare tags), those after the end of the last chunk left
    // out; otherwise (or when a track follows those) each chunk looks for its own.
    std::vector<uint32_t> objects;
    bool objectsKept = true;
    qsizetype lastChunkEnd = -1; // the first "mhsd" after the last "mhit", or the file's end
    qsizetype firstPlaylist = -1, secondPlaylist = -1; // the first two "mhyp" tags
    // The first "mhlp" tag after the second "mhyp" (where the playlist reader's lists end),
    // and the first "mhyp" after that one (where the last of its lists ends).
    qsizetype listsEnd = -1, playlistAfterLists = -1;
};
Tags scanTags(const char* db, qsizetype size);
// The name block from tags found already (as deviceNameBlock below gives it, without a pass
// of its own).
QByteArray deviceNameBlock(const char* db, qsizetype size, const Tags& tags);

// A database file read part by part (FileRead::Window), the whole file never held: the same
// tags as scanTags, and the rows as decodeTracks gives them, in one pass: each part's tags are
// found and the chunks that end in it decoded while it is in the processor's cache. The
// tables are made for the tracks the file's track list header names and grow when there
// are more; tags gets what scanTags finds but the positions (tracks, objects), which are let
// go as their chunks are decoded. Progress gives, as the chunk count, the larger of the
// header's count and the tracks found so far (the count is known only at the end); counted
// comes when the whole file was gone through, before the last chunk. A part the file no
// longer holds (cut short, a device pulled out) throws NilObjectException, as an unreadable
// file does; the rows decoded before it stay until emptyRowsNotRead.
int readTracks(FileRead::Window& file, Tags& tags, const DecodeOptions& options = {});
// The tags alone (the device search's name, before any load).
Tags scanTags(FileRead::Window& file);
QByteArray deviceNameBlock(FileRead::Window& file, const Tags& tags);
// The file's bytes [from, to) (the playlists' part); NilObjectException when unreadable.
QByteArray bytesOf(FileRead::Window& file, qsizetype from, qsizetype to);
qsizetype playlistPartOffset(const Tags& tags, qsizetype size);
// Where the playlist reader's reading of that part ends: the end of the tag of the first
// playlist after the list header that ends its lists (the last list runs up to it). The rest
// of the file (another data set's lists, a second copy of the master playlist) is never
// looked at, so it need not be copied; the file's end when there is no such tag.
qsizetype playlistPartEnd(const Tags& tags, qsizetype size);

// After a load that failed between resetSongTable and finishSongTable: empties the rows of
// Module1.aSongs that still hold the previous load's texts, so that no song of the device
// read before is taken for one of this device.
void emptyRowsNotRead();

// After decodeTracks returned trackCount: SongModule.aSongsNum (element k holds k) and
// isAlreadyIniTunes (all false) are made for rows 0 .. trackCount, every per-row part is cut
// to rows 0 .. trackCount, element 0 of aSongsSize/aSongsTime is reset, aSongsName reads the
// titles of rows 1 .. trackCount from the Song cells (element 0 is empty), "Unnamed
// Album" and "Unnamed Artist" (in composer mode "Unnamed Composer") join the lists, and both
// lists are sorted.
void finishSongTable(int trackCount);

// resetSongTable(), decodeTracks() and finishSongTable() in one. Returns the song count.
int loadSongTable(const QByteArray& db, const DecodeOptions& options = {});
int loadSongTable(const char* db, qsizetype size, const DecodeOptions& options = {});

// The duplicate test of the artist and album lists: appends name unless an element equal
// to it (textEquals) is present; the first element of an empty list.
void addUniqueName(Array<QString>& list, const QString& name);

// Cell texts.
QString sizeText(uint32_t bytes);       // 1048576 -> "1.0 MB"
QString timeText(int32_t milliseconds); // 59999 -> ":59", 61999 -> "1:01"
QString trackText(int32_t trackNumber); // 7 -> "07"
QString ratingText(int stars20);        // 50 -> "2.5", 100 -> "5", 0 -> ""
// Seconds since 1904-01-01 00:00 local time -> short date, two spaces, short time.
QString dateText(uint32_t secondsSince1904);
// The text of a number cell of the song table as the reader stores it (the texts above, and
// plain numbers); texts that recur are made once and shared.
QString cellText(int64_t value, SongTable::Shown shown);
// The same for many dates in a row: the user's locale is looked at once, when it is made.
class DateTexts {
public:
    DateTexts();
    QString text(uint32_t secondsSince1904) const;
};

// Position of the first occurrence of a four-byte tag in data[from, end) (end -1: the
// whole buffer); -1 when there is none. Bytes compare exactly.
qsizetype findTag(const QByteArray& data, const char* tag, qsizetype from = 0, qsizetype end = -1);
// Number of non-overlapping occurrences of a tag in data[from, end).
qsizetype countTags(const QByteArray& data, const char* tag, qsizetype from = 0,
                    qsizetype end = -1);

// The pieces the load hands on: the 1024 bytes from the first "mhyp" tag on (fewer at the
// end of the file) for the device name, and everything from the second "mhyp" tag (the tag
// included) for the playlist reader. Both are empty when the tag is missing.
QByteArray deviceNameBlock(const QByteArray& db);
QByteArray playlistPart(const QByteArray& db);
// Where playlistPart begins: the second "mhyp" tag, or db.size() when there is none.
qsizetype playlistPartOffset(const QByteArray& db);

// The folder "iTunes" inside "iPod_Control" on the volume of the mounted iPod that the
// device list gives for the selected row of the device pop-up (the item may not exist).
// Throws NilObjectException when that volume is not mounted. The volume index is
// SelectedVolume::instance()'s.
FolderItem selectediPodITunesFolder();
// Whether file, links followed, lies on the selected iPod's volume: a device file linked to
// a file of the user's is not the device's, and is read as missing.
bool onSelectediPod(const FolderItem& file);

// Which mounted volume the device's files are read from. SelectedVolume::instance() is the
// program's own (device/SongTableLoad.cpp): Module1.aAvailableiPods of the main window's
// VolumePopup's selected row, Module1.currentiPod without a main window; a test may put
// another in (tests/support/FakeWindowsAndJobs.h).
class SelectedVolume : public Seam<SelectedVolume> {
public:
    virtual ~SelectedVolume() = default;
    static SelectedVolume& own();
    // The volume index (Platform::volume).
    virtual int index() = 0;
};

} // namespace DatabaseReader

#pragma once
#include <algorithm>
#include "framework/FolderItem.h"
#include "framework/Thread.h"

#include <QByteArray>
#include <QString>
#include <memory>

// The device's playlists and On-The-Go lists, read into the playlist table
// Module1.aPlaylists [row, column]: one column per list, row 0 its name, row 1 its number of
// entries, rows 2 .. count + 1 the track ids of its songs (the song table's SongID texts).
// The device's playlists come first, in database order, then one column per On-The-Go list
// ("On-The-Go", and on a mounted iPod "On-The-Go-Saved-1", "-Saved-2", ... for the saved
// files "OTGPlaylistInfo_*"). Module1.numOfLists is the number of list columns plus one.
// When the reader ends the table has rows 0 .. maxNumEntries + 1 and columns
// 0 .. numOfLists (the last two empty).
//
// The song-table load calls, after the song table is filled (tags from readTracks):
//   Module1::ReadPlayLists(bytesOf(file, playlistPartOffset(tags, size),
//                                  playlistPartEnd(tags, size)), 0, size - offset);  // at once
// and, for the device's row of the device list,
//   Module1::ReadiPodName(DatabaseReader::deviceNameBlock(file, tags));
// The main window's MainWindow::ReadPlayLists and MainWindow::ReadiPodName (defined in
// Playlists.cpp) take the same bytes as a MemoryBlock and do the same.
//
// Like the track reader, nothing here trusts the bytes: texts are clamped to their window,
// counts are bounded by the bytes that hold them, and the table never grows beyond what the
// file can fill (at most 59,999 entries a list).

class ReadPlaylistsThread;

namespace Module1 {

// The device name: the title (first data object) of the first playlist, the master
// playlist. block holds the database from its first "mhyp" tag on (1024 bytes suffice).
// The text is at most 472 bytes of UTF-16 (the 512 bytes from the data object's tag); a
// negative length or a block without a playlist or data object gives the empty text.
QString ReadiPodName(const QByteArray& block);

// Starts a new reader on text from offset from on (the database from its second "mhyp" tag
// on), which runs on as a cooperative thread; a reader of an earlier read is stopped first.
// The reader keeps the bytes itself (Module1.playListStringData, a text, is not used for
// them: a copy of several megabytes as UTF-16 would only cost time and memory). When text
// holds only what the reader reads of the playlists' part (DatabaseReader::playlistPartEnd),
// partBytes, the size of the whole part, bounds the table as that part would. A failure
// shows "NilObject in Read Playlists" or "OutOfBounds in Read PlayLists"; then nullptr is
// returned.
std::shared_ptr<ReadPlaylistsThread> ReadPlayLists(const QByteArray& text, qsizetype from = 0,
                                                   qsizetype partBytes = -1);

} // namespace Module1

// The playlist reader. Each read gets a new object; it works on the text it was made with,
// the device list and the device state flags and writes the playlist table,
// Module1.numOfLists and its own maxNumEntries. It yields after every playlist, every item,
// every On-The-Go entry and every folder item. A missing object or a bad index ends it with
// "NilObject in Read Playlist Thread" / "OutOfBounds in Read Playlist Thread" (the lists
// read so far stay, the table is not trimmed).
class ReadPlaylistsThread : public Thread {
public:
    // The text read is data from offset from on: the database from its second "mhyp" tag
    // on (DatabaseReader::playlistPart, or the whole database and playlistPartOffset).
    // partBytes: the size of the part the text was cut from, when it holds only what the
    // reader reads of it (the table is bounded by what the whole part can hold); -1 when the
    // text is the whole part.
    explicit ReadPlaylistsThread(QByteArray data, qsizetype from = 0, qsizetype partBytes = -1);

    // The reader itself (the thread's body); may also be called directly on the main context.
    void Event_Run() override;

    // One On-The-Go file. k is the column counter (the next free column + 2) and moves on
    // when a list is added; suffix follows "On-The-Go" in the list's name. False when the
    // item is nil or does not exist, else true (also for a file that holds no list).
    bool ReadOTG(const FolderItem& item, int& k, const QString& suffix);

    // The largest number of entries stored in any one list so far.
    int maxNumEntries = 0;

    // Stops every reader started so far: each one ends quietly at its next yield point,
    // before it writes anything more. A new database read calls it (through
    // DatabaseReader::resetSongTable and Module1::ReadPlayLists); so should forgetting a
    // device.
    static void stopAll();

    // The playlist table may hold at most this many cells; a database that would need more
    // ends the reader with the out-of-bounds message instead of exhausting memory. It is
    // sized for real devices: a 60,000-song library with some 660 playlists still fits.
    static constexpr long long kMaxCells = 40LL * 1000 * 1000;
    // Within that, the table is bounded by what the file can hold: every entry and every
    // list has its own record in the file, and a real library's records (a track, its
    // texts, its playlist items) take far more than a byte per cell of the table. So a
    // small crafted file of bare tags (one long list beside hundreds of empty ones) cannot
    // make a table of a gigabyte; memory grows with the file, not with a constant.
    static constexpr long long kCellsPerFileByte = 2;
    static constexpr long long kMinCells = 1000LL * 1000; // room for small libraries
    static long long cellBoundFor(qsizetype fileBytes) {
        return std::min(kMaxCells, kMinCells + kCellsPerFileByte * (long long)fileBytes);
    }

private:
    void body();
    void step(); // a yield point; ends the reader once a newer read has started
    void ensureRows(int rowUbound);
    const QByteArray text_;
    const qsizetype from_;
    int generation_;
    long long cellBound_; // cellBoundFor the text; On-The-Go files add their own bytes
};

/*
 * Folds the plays, ratings and last-played dates from the device's file into the loaded song
 * table. ReadPlayCounts picks the file, checks it, reads it whole and passes the bytes to
 * mergePlayCounts, which matches entries to rows by position alone, so the table must still be in
 * database order. Plays are added while ratings and dates are replaced, so merging the same file
 * twice into one table counts its plays twice.
 */
#include "device/PlayCounts.h"

#include "device/DatabaseReader.h"
#include "device/DevicePath.h"
#include "device/Module1.h"
#include "device/SongRow.h"
#include "device/TableNotices.h"
#include "framework/DeviceBytes.h"
#include "framework/FileRead.h"
#include "framework/Text.h"
#include "framework/Thread.h"
#include "platform/SpecialFolders.h"

#include <algorithm>

namespace PlayCounts {

namespace {

// With 16 bytes, offset 12 passes and 13 fails. The 64-bit offset keeps negative or huge header
// values testable.
bool inFile(long long off, qsizetype size) {
    return off >= 0 && off + 4 <= size;
}

} // namespace

FolderItem playCountsFile() {
    if (Module1::iPodFound)
        return DatabaseReader::selectediPodITunesFolder().child(QStringLiteral("Play Counts"));
    if (DevicePath::phone()) {
        const FolderItem temp = Platform::temporaryFolder();
        if (temp.isNil()) throw NilObjectException();
        return temp.child(QStringLiteral("Play Counts"));
    }
    return FolderItem();
}

int mergePlayCounts(const QByteArray& file) {
    const qsizetype size = file.size();
    if (size < 16) return 0;
    const long long headerLength = DeviceBytes::int32LE(file, 4);
    const long long entryLength = DeviceBytes::int32LE(file, 8);
    const long long count = DeviceBytes::int32LE(file, 12);
    const bool hasRating = entryLength >= 16;

    TableNotices::rowsChanging();
    auto& songs = Module1::aSongs;
    int merged = 0;
    for (long long i = 0; i < count; ++i) {
        const long long row = i + 1;
        // The bound is read again on each pass, as other threads run at the yield below; it also
        // caps an oversized count.
        if (row > songs.ubound(1)) break;
        const int r = int(row);
        // With a header of 96 and entries of 16 bytes, i = 2 gives offset 128 for row 3.
        const long long off = headerLength + i * entryLength;

        if (inFile(off, size)) {
            const int32_t plays = DeviceBytes::int32LE(file, off);
            if (plays > 0) {
                const int c = SongModule::playCountCol;
                // The number the cell shows, without making its text where the table keeps it.
                int64_t shown = 0;
                const long long before = songs.number(r, c, shown)
                                             ? static_cast<long long>(shown)
                                             : static_cast<long long>(Val(songs.text(r, c)));
                // 5 shown plus 3 new gives 8; as plays is positive, 0 arises only from a negative
                // old number.
                const long long sum = before + plays;
                // A sum of 0 shows as "0", which the play count column's own form leaves empty.
                if (sum == 0)
                    songs.set(r, c, QStringLiteral("0"));
                else
                    songs.setNumber(r, c, sum, SongTable::Shown::PlainOrEmpty);
            }
        }
        if (hasRating && inFile(off + 12, size)) {
            // A rating of 0 is written too and clears the old one, unlike a zero play count or
            // date.
            const int32_t rating = DeviceBytes::int32LE(file, off + 12);
            songs.setNumber(r, Module1::ratingsCol, rating, SongTable::Shown::Rating);
        }
        if (inFile(off + 4, size)) {
            // Read unsigned, since seconds since 1904 outgrow a signed 32-bit number in 1972.
            const uint32_t lastPlayed = DeviceBytes::le32(file, off + 4);
            if (lastPlayed != 0) {
                SongModule::aSongDateAML(r, 2).setTotalSeconds(lastPlayed);
                songs.setNumber(r, SongModule::lastPlayedCol, lastPlayed,
                                SongTable::Shown::DateOrEmpty);
            }
        }
        ++merged;
        yieldPoint();
    }
    return merged;
}

void ReadPlayCounts() {
    const FolderItem f = playCountsFile();
    if (f.isNil() || !f.exists() || f.length() == 0) return;
    // A mounted iPod's file linked to a file off the device is none of the device's.
    if (Module1::iPodFound && !DatabaseReader::onSelectediPod(f)) return;
    // A FIFO, a device node or an oversized file in its place holds no play counts.
    const FileRead::Result read =
        FileRead::readWhole(f.path(), DatabaseReader::kMaxPlayCountsBytes);
    if (!read) {
        // The file existed above, so Missing means it went away meanwhile; other read failures
        // leave the table unchanged.
        if (read.failure == FileRead::Failure::Missing) throw NilObjectException();
        return;
    }
    yieldPoint();
    mergePlayCounts(*read.bytes);
}

} // namespace PlayCounts

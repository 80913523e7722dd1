// The large built database (60000 songs, as a full device holds them): decoded whole, with
// its playlists and play counts, and through the compressed form.
#include "DatabaseFixture.h"
#include "device/ConvertCDB.h"
#include "device/PlayCounts.h"

using namespace ITunesDBBuilder;

class LargeDatabaseTest : public DatabaseTest {
protected:
    static const LargeDatabase& large() {
        // Built on the first call and then shared by the tests of one process, since building
        // 60000 songs for each would be slow. It is const, so no test can change what the next one
        // sees.
        static const LargeDatabase l = buildLargeDatabase(60000);
        return l;
    }
};

TEST_F(LargeDatabaseTest, EverySongIsRead) {
    const LargeDatabase& l = large();
    ASSERT_EQ(DatabaseReader::loadSongTable(l.db), 60000);
    EXPECT_EQ(Module1::aSongs.ubound(1), 60000);
    for (int row : {1, 2, 12345, 59999, 60000}) {
        SCOPED_TRACE(row);
        // Table rows count from 1 and the vector from 0, so row 60000 is tracks[59999].
        const TrackSpec& t = l.tracks[size_t(row - 1)];
        EXPECT_EQ(cell(row, Module1::songCol), t.title);
        EXPECT_EQ(cell(row, Module1::artCol), t.artist);
        EXPECT_EQ(cell(row, Module1::albCol), t.album);
        EXPECT_EQ(cell(row, Module1::compCol), t.composer);
        EXPECT_EQ(cell(row, Module1::fldCol), t.location);
        EXPECT_EQ(cell(row, Module1::songIDcol), QString::number(row));
        EXPECT_EQ(cell(row, Module1::sizCol), DatabaseReader::sizeText(t.size));
        EXPECT_EQ(cell(row, SongModule::addedCol), DatabaseReader::dateText(t.dateAdded));
        EXPECT_EQ(SongModule::aSongsTime(row), t.timeMs);
    }
    // One artist per 20 songs, one album per 12, plus the unnamed ones and the "All" row.
    EXPECT_EQ(Module1::aArtist.count(), 3000 + 2);
    EXPECT_EQ(Module1::aAlbum.count(), 5000 + 1);
}

TEST_F(LargeDatabaseTest, PlaylistsAndPlayCounts) {
    const LargeDatabase& l = large();
    DatabaseReader::loadSongTable(l.db);
    // The reader gets the whole database and a start offset, not a copied part. Event_Run is
    // called directly, so the table is complete when it returns.
    ReadPlaylistsThread reader(l.db, DatabaseReader::playlistPartOffset(l.db));
    reader.Event_Run();
    // The count runs one above the number of playlists.
    EXPECT_EQ(Module1::numOfLists, int(l.playlists.size()) + 1);
    for (size_t c = 0; c < l.playlists.size(); ++c) {
        EXPECT_EQ(Module1::aPlaylists(0, int(c)), l.playlists[c].name);
        EXPECT_EQ(Module1::aPlaylists(1, int(c)), QString::number(l.playlists[c].trackIds.size()));
    }
    // The entry count of the longest playlist.
    EXPECT_EQ(reader.maxNumEntries, 12000);

    // Kept as text because an unplayed song has an empty cell, which toInt() turns into 0.
    const QString before = cell(1, SongModule::playCountCol);
    EXPECT_EQ(PlayCounts::mergePlayCounts(l.playCounts), 60000);
    // The merge adds the file's plays to the old count; it doesn't replace it.
    EXPECT_EQ(cell(1, SongModule::playCountCol).toInt(), before.toInt() + 1);
}

TEST_F(LargeDatabaseTest, CompressedRoundTrip) {
    const QByteArray& db = large().db;
    const auto plain = Module1::inflateCDB(buildITunesCDB(db));
    ASSERT_TRUE(plain.has_value());
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print two whole databases.
    EXPECT_TRUE(*plain == db);
}

// The track decoder: how the file is cut into rows and how each field becomes a cell.
#include "DatabaseFixture.h"

#include "framework/Text.h"

#include <QRandomGenerator>
#include <QSet>

#include <functional>

using namespace ITunesDBBuilder;
using DatabaseReader::decodeTracks;
using DatabaseReader::loadSongTable;

namespace {

// Gives a track whose texts and dates are known, so that a test changes just the field it is
// about. Fields not set here, such as the comment and the last-played date, keep the defaults of
// TrackSpec. Several expected cells repeat these values, so a change here must be carried over to
// them.
TrackSpec plainTrack() {
    TrackSpec t;
    t.title = "Title";
    t.artist = "Artist";
    t.album = "Album";
    t.composer = "Composer";
    t.genre = "Rock";
    t.kind = "MPEG audio file";
    t.location = ":iPod_Control:Music:F00:ABCD.mp3";
    // The expected cell for this date is "3/14/08  9:30 AM": two spaces before the time, and the 5
    // seconds dropped.
    t.dateAdded = macSeconds(2008, 3, 14, 9, 30, 5);
    t.dateModified = macSeconds(2007, 12, 1, 18, 0, 0);
    return t;
}

// One row of a table-driven test. The change is applied to a fresh plain track, and the column is
// held as a pointer because the column numbers are variables, read when the cell is checked.
struct CellCase {
    const char* name;
    std::function<void(TrackSpec&)> change;
    int* column;
    QString expected;
};

} // namespace

// Tests of single fields. They pass track specs to load, which returns the number of songs, and
// read the text back with cell(row, column), where songs start at row 1.
class TrackCells : public DatabaseTest {};

// Each case changes one plain track, loads it and compares one cell, so a case can be added to the
// table without touching the loop.
TEST_F(TrackCells, EachFieldIsFormattedAsItsCell) {
    using namespace Module1;
    // Worked values: 3565158 / 1048576 is just under 3.4 and rounds to "3.4 MB", and 0xffffffff is
    // so close to 4096 MB that it rounds up to it. A time of 61999 ms is cut to 61 seconds, hence
    // "1:01", and 3723000 ms stays in minutes as "62:03". A rating is divided by 20, so 50 gives
    // "2.5".
    const CellCase cases[] = {
        {"size 1 MiB", [](TrackSpec& t) { t.size = 1048576; }, &sizCol, "1.0 MB"},
        {"size 0", [](TrackSpec& t) { t.size = 0; }, &sizCol, "0.0 MB"},
        {"size rounds", [](TrackSpec& t) { t.size = 3565158; }, &sizCol, "3.4 MB"},
        {"size 2 GiB is not negative", [](TrackSpec& t) { t.size = 0x80000000u; }, &sizCol,
         "2048.0 MB"},
        {"size 4 GiB - 1", [](TrackSpec& t) { t.size = 0xffffffffu; }, &sizCol, "4096.0 MB"},
        {"time under a minute", [](TrackSpec& t) { t.timeMs = 59999; }, &timCol, ":59"},
        {"time one minute", [](TrackSpec& t) { t.timeMs = 60000; }, &timCol, "1:00"},
        {"time drops fractions", [](TrackSpec& t) { t.timeMs = 61999; }, &timCol, "1:01"},
        {"time 0", [](TrackSpec& t) { t.timeMs = 0; }, &timCol, ":00"},
        {"time over an hour", [](TrackSpec& t) { t.timeMs = 3723000; }, &timCol, "62:03"},
        {"track 7", [](TrackSpec& t) { t.track = 7; }, &trackNumCol, "07"},
        {"track 0", [](TrackSpec& t) { t.track = 0; }, &trackNumCol, "00"},
        {"track 123", [](TrackSpec& t) { t.track = 123; }, &trackNumCol, "123"},
        {"year 0 is empty", [](TrackSpec& t) { t.year = 0; }, &yearCol, ""},
        {"year", [](TrackSpec& t) { t.year = 1999; }, &yearCol, "1999"},
        {"bit rate 0 is written", [](TrackSpec& t) { t.bitrate = 0; }, &brateCol, "0"},
        {"bit rate", [](TrackSpec& t) { t.bitrate = 192; }, &brateCol, "192"},
        {"play count 0 is empty", [](TrackSpec& t) { t.playCount = 0; }, &SongModule::playCountCol,
         ""},
        {"play count", [](TrackSpec& t) { t.playCount = 12; }, &SongModule::playCountCol, "12"},
        {"rating 0 is empty", [](TrackSpec& t) { t.rating = 0; }, &ratingsCol, ""},
        {"rating 20", [](TrackSpec& t) { t.rating = 20; }, &ratingsCol, "1"},
        {"rating 50", [](TrackSpec& t) { t.rating = 50; }, &ratingsCol, "2.5"},
        {"rating 100", [](TrackSpec& t) { t.rating = 100; }, &ratingsCol, "5"},
        {"track id", [](TrackSpec& t) { t.trackId = 123456; }, &songIDcol, "123456"},
        {"negative track id", [](TrackSpec& t) { t.trackId = -5; }, &songIDcol, "-5"},
        {"date added", [](TrackSpec&) {}, &SongModule::addedCol, "3/14/08  9:30 AM"},
        {"date added 0 is 1904", [](TrackSpec& t) { t.dateAdded = 0; }, &SongModule::addedCol,
         "1/1/04  12:00 AM"},
        {"date modified", [](TrackSpec&) {}, &SongModule::modCol, "12/1/07  6:00 PM"},
        {"last played 0 is empty", [](TrackSpec& t) { t.lastPlayed = 0; },
         &SongModule::lastPlayedCol, ""},
        {"last played", [](TrackSpec& t) { t.lastPlayed = macSeconds(2009, 7, 4, 23, 59, 59); },
         &SongModule::lastPlayedCol, "7/4/09  11:59 PM"},
        {"title trimmed", [](TrackSpec& t) { t.title = "  Hello World \t"; }, &songCol,
         "Hello World"},
        {"artist keeps its spaces", [](TrackSpec& t) { t.artist = " Spaced "; }, &artCol,
         " Spaced "},
        {"no album object", [](TrackSpec& t) { t.album.clear(); }, &albCol, "Unnamed Album"},
        {"no artist object", [](TrackSpec& t) { t.artist.clear(); }, &artCol, "Unnamed Artist"},
        {"no composer object", [](TrackSpec& t) { t.composer.clear(); }, &compCol,
         "Unnamed Composer"},
        {"no genre object", [](TrackSpec& t) { t.genre.clear(); }, &genCol, ""},
        {"location as stored", [](TrackSpec&) {}, &fldCol, ":iPod_Control:Music:F00:ABCD.mp3"},
        {"kind", [](TrackSpec&) {}, &typeCol, "MPEG audio file"},
        {"comment", [](TrackSpec& t) { t.comment = "Live"; }, &commCol, "Live"},
        {"composer", [](TrackSpec&) {}, &compCol, "Composer"},
        {"non-ASCII title", [](TrackSpec& t) { t.title = QString::fromUtf8("Déjà vu ♫"); },
         &songCol, QString::fromUtf8("Déjà vu ♫")},
        {"type field 257 is a title",
         [](TrackSpec& t) {
             t.title.clear();
             // 257 is 0x0101, so its low byte is 1. The length of 4 bytes covers exactly the two
             // UTF-16 characters of "Hi".
             t.extraObjects = {dataObject(257, 4, utf16("Hi"))};
         },
         &songCol, "Hi"},
        {"text capped at 6000 bytes",
         [](TrackSpec& t) {
             // Clearing the comment here and in the cases below leaves the extra object as the one
             // source of the comment cell.
             t.comment.clear();
             // 3500 characters are 7000 bytes, and the stated length agrees with them. The cap of
             // 6000 bytes leaves 3000 characters.
             t.extraObjects = {dataObject(8, 7000, utf16(QString(3500, 'x')))};
         },
         &commCol, QString(3000, 'x')},
        {"only the low half of the length",
         [](TrackSpec& t) {
             t.comment.clear();
             // The full value would be 65540 bytes, but its low 16 bits are 4, which is two
             // characters. The payload holds four, so "ab" shows that the length was used and not
             // the object's end.
             t.extraObjects = {dataObject(8, 0x00010004, utf16("abcd"))};
         },
         &commCol, "ab"},
        {"negative 16-bit length is empty",
         [](TrackSpec& t) {
             t.comment.clear();
             // Read as a signed 16-bit number 0x8000 is -32768. The text must come out empty,
             // although eight bytes of it are there.
             t.extraObjects = {dataObject(8, 0x8000, utf16("abcd"))};
         },
         &commCol, ""},
        {"odd length drops the last byte",
         [](TrackSpec& t) {
             t.comment.clear();
             // Five bytes hold two whole UTF-16 characters and half of a third. The half must not
             // become a character of its own.
             t.extraObjects = {dataObject(8, 5, utf16("abc"))};
         },
         &commCol, "ab"},
        {"length past the object is clamped to it",
         [](TrackSpec& t) {
             t.comment.clear();
             // The length claims 200 characters, but the object has six bytes of text. Reading on
             // would take in bytes of whatever follows it.
             t.extraObjects = {dataObject(8, 400, utf16("abc"))};
         },
         &commCol, "abc"},
        {"unknown type changes nothing",
         [](TrackSpec& t) { t.extraObjects = {dataObject(7, 4, utf16("zz"))}; }, &songCol, "Title"},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new plain track, so changes don't add up from one case to the
        // next.
        TrackSpec t = plainTrack();
        c.change(t);
        // The changed track goes second, behind an unchanged one, so a value carried over from the
        // row before would show. A wrong row count stops the test, since row 2 might then not
        // exist.
        ASSERT_EQ(load({plainTrack(), t}), 2);
        EXPECT_EQ(cell(2, *c.column), c.expected);
    }
}

// Besides the text cells the decoder fills arrays with one entry per row. This checks that they
// hold the raw numbers where the cells hold formatted text, and that the name array gets the
// trimmed title.
TEST_F(TrackCells, PerRowArraysAndDatesGoWithTheCells) {
    TrackSpec t = plainTrack();
    t.title = "  Padded  ";
    // This is above 0x7fffffff, so a plain conversion to Int32 would turn it negative.
    t.size = 0x90000000u;
    t.timeMs = 215000;
    t.lastPlayed = 0;
    ASSERT_EQ(load({t}), 1);
    EXPECT_EQ(cell(1, Module1::numCol), "1");
    EXPECT_EQ(SongModule::aSongsName(1), "Padded");
    EXPECT_EQ(SongModule::aSongsTime(1), 215000);
    // The Int32 per-row size cannot hold 2.25 GiB; it stays positive.
    EXPECT_GT(SongModule::aSongsSize(1), 0);
    // The second index picks the date: 0 is added, 1 is modified and 2 is last played. Each gives
    // back the seconds stored in the file, without the rounding to minutes seen in the cells.
    EXPECT_EQ(SongModule::aSongDateAML(1, 0).totalSeconds(), t.dateAdded);
    EXPECT_EQ(SongModule::aSongDateAML(1, 1).totalSeconds(), t.dateModified);
    // A zero last-played date still has its date object.
    EXPECT_EQ(SongModule::aSongDateAML(1, 2).totalSeconds(), 0);
}

// Tests of how the file is cut: a track's chunk runs from its "mhit" tag to the next one, or to
// the data set that follows the last track.
class TrackChunks : public DatabaseTest {};

// Three tracks must give rows 1 to 3 in file order, with the arrays sized to match. The playlist
// is there so that something with texts of its own follows the last track.
TEST_F(TrackChunks, RowsFollowTheTrackTags) {
    std::vector<TrackSpec> tracks(3, plainTrack());
    for (int i = 0; i < 3; ++i)
        tracks[size_t(i)].title = QString("Song %1").arg(i + 1);
    ASSERT_EQ(load(tracks, {{"Mix", {1, 2}}}), 3);
    EXPECT_EQ(Module1::aSongs.ubound(1), 3);
    EXPECT_EQ(cell(1, Module1::songCol), "Song 1");
    EXPECT_EQ(cell(3, Module1::songCol), "Song 3");
    // The last track ends at the next data set: the playlists' titles never reach it.
    EXPECT_EQ(cell(3, Module1::songCol), "Song 3");
    EXPECT_EQ(SongModule::aSongsNum.ubound(), 3);
    EXPECT_EQ(SongModule::aSongsNum(2), 2);
    EXPECT_EQ(SongModule::isAlreadyIniTunes.ubound(), 3);
    // Reads the last element through raw() at index 3, which also shows that index 0 takes a place
    // in the storage.
    EXPECT_FALSE(SongModule::isAlreadyIniTunes.raw()[3]);
    // Row 0 is no song: its per-row values are reset.
    EXPECT_EQ(SongModule::aSongsName(0), "");
    EXPECT_EQ(SongModule::aSongsSize(0), 0);
}

// An empty array, a well-formed database without tracks and plain garbage must all end alike: no
// songs, just row 0 in the table, and lists holding only their fixed entries. The artist list
// starts with an empty name, the album list does not.
TEST_F(TrackChunks, DatabasesWithoutTracks) {
    for (const QByteArray& db : {QByteArray(), buildITunesDB({}), QByteArray("garbage")}) {
        SCOPED_TRACE(db.size());
        EXPECT_EQ(loadSongTable(db), 0);
        EXPECT_EQ(Module1::aSongs.ubound(1), 0);
        EXPECT_EQ(list(Module1::aArtist), QStringList({"", "Unnamed Artist"}));
        EXPECT_EQ(list(Module1::aAlbum), QStringList({"Unnamed Album"}));
    }
}

// Tracks are found by searching for the tag bytes, not by following record lengths. The "mhit" in
// the middle of this comment therefore starts a second chunk, and one track gives two rows.
TEST_F(TrackChunks, TagBytesInsideDataSplitTheChunk) {
    TrackSpec t = plainTrack();
    t.comment.clear();
    t.extraObjects = {dataObject(8, 8, QByteArray("xxmhityy"))};
    EXPECT_EQ(load({t}), 2);
}

TEST_F(TrackChunks, LastTrackWithoutDataSetRunsToTheEnd) {
    QByteArray db = buildITunesDB({plainTrack()}, {}, {});
    // Finds the first data set after the first track and cuts the file there, so no tag is left to
    // end the chunk. The object appended next must then be read as part of track 1, up to the end
    // of the buffer.
    db.truncate(db.indexOf("mhsd", db.indexOf("mhit")));
    db += stringObject(8, "tail");
    ASSERT_EQ(loadSongTable(db), 1);
    EXPECT_EQ(cell(1, Module1::commCol), "tail");
}

// Progress is counted in chunks and not in songs: 249 track tags cut the file into 250 pieces, the
// first being what lies before the first track. Reports come at 100 and 200, each with the total
// of 250, and there is none at the end.
TEST_F(TrackChunks, ProgressEveryHundredChunks) {
    std::vector<TrackSpec> tracks(249, plainTrack());
    ReadReports reports;
    // decodeTracks is called directly here, without loadSongTable, so the test itself prepares the
    // table.
    DatabaseReader::resetSongTable();
    EXPECT_EQ(decodeTracks(buildITunesDB(tracks), reports.options()), 249);
    EXPECT_EQ(reports.counted, 250);
    EXPECT_EQ(reports.progress, (std::vector<std::pair<int, int>>{{100, 250}, {200, 250}}));
}

// The row count is fixed before decoding, and the decoder does not grow the table. With room for
// three of five tracks the fourth throws, while the three rows already written stay readable.
TEST_F(TrackChunks, MoreTracksThanRowsIsOutOfBounds) {
    std::vector<TrackSpec> tracks(5, plainTrack());
    for (int i = 0; i < 5; ++i)
        tracks[size_t(i)].title = QString("S%1").arg(i + 1);
    DatabaseReader::resetSongTable(3);
    EXPECT_THROW(decodeTracks(buildITunesDB(tracks)), OutOfBoundsException);
    EXPECT_EQ(Module1::aSongs.ubound(1), 3);
    EXPECT_EQ(cell(3, Module1::songCol), "S3");
}

// The data objects are found in the one pass over the file; a file with more bare tags than
// it could hold as records makes each chunk look for its own, with the same cells.
TEST_F(TrackChunks, TracksReadAlikeWhetherTheirObjectsWereKeptOrNot) {
    std::vector<TrackSpec> tracks(4, plainTrack());
    for (int i = 0; i < 4; ++i) {
        tracks[size_t(i)].title = QString("Song %1").arg(i + 1);
        tracks[size_t(i)].comment = QString(i % 2 ? "" : "Live %1").arg(i);
    }
    // A bare "mhod" inside a comment looks like the start of an object. Both ways of finding
    // objects have to treat it alike.
    tracks[2].extraObjects = {dataObject(8, 8, QByteArray("xxmhodyy"))};
    const QByteArray db = buildITunesDB(tracks, {{"Mix", {1, 2}}});
    // Takes a copy of the whole table as text, row 0 included, so that later loads can be compared
    // with it after they have overwritten the table.
    auto cells = [] {
        QStringList l;
        for (int r = 0; r <= Module1::aSongs.ubound(1); ++r)
            for (int c = 0; c <= Module1::songIDcol; ++c)
                l << cell(r, c);
        return l;
    };
    ASSERT_EQ(loadSongTable(db), 4);
    const QStringList kept = cells();
    const DatabaseReader::Tags tags = DatabaseReader::scanTags(db.constData(), db.size());
    EXPECT_TRUE(tags.objectsKept);
    // The crowd within a track, as objects of no kind the reader knows.
    std::vector<TrackSpec> crowdedTracks = tracks;
    // The 20000 tags are 80000 bytes with no records behind them, enough to make the scan give up
    // its list. They sit inside the fourth track, so they count as objects of a chunk.
    crowdedTracks[3].extraObjects = {dataObject(100, 0, QByteArray("mhod").repeated(20000))};
    const QByteArray crowded = buildITunesDB(crowdedTracks, {{"Mix", {1, 2}}});
    // Without this check the comparison below could pass while both loads took the same path.
    EXPECT_FALSE(DatabaseReader::scanTags(crowded.constData(), crowded.size()).objectsKept);
    ASSERT_EQ(loadSongTable(crowded), 4);
    EXPECT_EQ(cells(), kept);
    // The same crowd of tags is now put after all the tracks. It must neither make the scan drop
    // its list nor add to it, so the list equals that of the file without the crowd.
    EXPECT_EQ(cell(1, Module1::songCol), "Song 1");
    // After the last chunk's end objects belong to no chunk: the playlists' are not kept.
    const QByteArray after = db + QByteArray("mhod").repeated(20000);
    const DatabaseReader::Tags afterTags =
        DatabaseReader::scanTags(after.constData(), after.size());
    EXPECT_TRUE(afterTags.objectsKept);
    EXPECT_EQ(afterTags.objects, tags.objects);
    ASSERT_EQ(loadSongTable(after), 4);
    EXPECT_EQ(cells(), kept);

    // The pieces handed on are the same found by the pass as looked for on their own.
    for (const QByteArray& d : {db, crowded, buildITunesDB(tracks), QByteArray("mhypmhyp"),
                                QByteArray("xmhyp"), QByteArray()}) {
        SCOPED_TRACE(d.left(16).toStdString());
        const DatabaseReader::Tags tags = DatabaseReader::scanTags(d.constData(), d.size());
        // Both functions come in a form that takes the scan's tags and one that searches by
        // itself. The small inputs put the tag at offset 0, at offset 1, twice in a row and
        // nowhere, where an offset is most easily off by one.
        EXPECT_EQ(DatabaseReader::deviceNameBlock(d.constData(), d.size(), tags),
                  DatabaseReader::deviceNameBlock(d));
        EXPECT_EQ(DatabaseReader::playlistPartOffset(tags, d.size()),
                  DatabaseReader::playlistPartOffset(d));
    }
}

// Tests of the artist and album name lists that a load builds next to the table.
class ArtistAlbumLists : public DatabaseTest {};

// Names are sorted and compared without regard to case: the albums B, a, A, c, b become a, B, c.
// The fixed entries for unnamed ones are sorted in with the rest and are present although every
// track has a name.
TEST_F(ArtistAlbumLists, DistinctSortedNamesWithTheUnnamedOnes) {
    std::vector<TrackSpec> tracks(5, plainTrack());
    const char* artists[] = {"Zed", "abba", "ABBA", "Mid", "Zed"};
    const char* albums[] = {"B", "a", "A", "c", "b"};
    for (int i = 0; i < 5; ++i) {
        tracks[size_t(i)].artist = artists[i];
        tracks[size_t(i)].album = albums[i];
    }
    // Both artists of this track enter the list, "Mid" as well as "Later", while its cell can hold
    // just one of them.
    tracks[3].extraObjects = {stringObject(4, "Later")}; // a second artist object
    load(tracks);
    // The first spelling of names that differ only in case stays.
    EXPECT_EQ(list(Module1::aArtist),
              QStringList({"", "abba", "Later", "Mid", "Unnamed Artist", "Zed"}));
    EXPECT_EQ(list(Module1::aAlbum), QStringList({"a", "B", "c", "Unnamed Album"}));
    EXPECT_EQ(cell(4, Module1::artCol), "Later"); // the later object wins in the cell
}

TEST_F(ArtistAlbumLists, ComposerModeListsComposers) {
    // The flag decides which names go into the artist list, so it must be set before the load.
    Module1::IsComposerFiltered = true;
    std::vector<TrackSpec> tracks(2, plainTrack());
    // The file order counts, not the order of these two lines: track 0 is decoded first, so the
    // lower-case spelling is the one that stays. It sorts behind "Unnamed Composer" because ä has
    // a higher code point than u.
    tracks[1].composer = QString::fromUtf8("Ärzte");
    tracks[0].composer = QString::fromUtf8("ärzte");
    load(tracks);
    // Both spellings are one name; the order is the text comparison's (folded code points).
    EXPECT_EQ(list(Module1::aArtist),
              QStringList({"", "Unnamed Composer", QString::fromUtf8("ärzte")}));
    EXPECT_EQ(cell(1, Module1::artCol), "Artist"); // the cell still holds the artist
}

// A name that differs just in case counts as present and is not added, so "ONE" leaves "One" as it
// was.
TEST_F(ArtistAlbumLists, AddUniqueNameIsTheDuplicateTest) {
    Array<QString> l;
    DatabaseReader::addUniqueName(l, "One");
    DatabaseReader::addUniqueName(l, "ONE");
    DatabaseReader::addUniqueName(l, "Two");
    EXPECT_EQ(list(l), QStringList({"One", "Two"}));
}

// Damaged files: every prefix of a real database and random bytes decode without reading
// outside the buffer, and never yield more rows than there are track tags.
class DamagedDatabases : public DatabaseTest {};

// Cuts the file at every length from 0 to its full size, so each record is broken at each of its
// bytes. A track counts once its four tag bytes are complete, even if nothing of it follows.
TEST_F(DamagedDatabases, TruncatedAtEveryByte) {
    std::vector<TrackSpec> tracks(2, plainTrack());
    const QByteArray db = buildITunesDB(tracks, {{"Mix", {1}}}, {});
    for (qsizetype n = 0; n <= db.size(); ++n) {
        // The table is reset for each length, so no row is left from the longer or shorter part
        // before. Four rows are more than the two tracks need.
        DatabaseReader::resetSongTable(4);
        const QByteArray part = db.left(n);
        const int songs = decodeTracks(part);
        ASSERT_EQ(songs, DatabaseReader::countTags(part, "mhit")) << n;
    }
}

TEST_F(DamagedDatabases, RandomBytesAndRandomDamage) {
    // The fixed seed gives the same damage on each run, so a failure can be repeated.
    QRandomGenerator rng(7);
    const QByteArray good = buildITunesDB(std::vector<TrackSpec>(3, plainTrack()));
    for (int round = 0; round < 300; ++round) {
        QByteArray db = good;
        for (int k = 0; k < 20; ++k)
            db[qsizetype(rng.bounded(int(db.size())))] = char(rng.bounded(256));
        // Every third round drops the damaged database for pure noise of 1 to 2000 bytes. Resizing
        // can lengthen the array by bytes with no set value, so the loop after it writes all of
        // them.
        if (round % 3 == 0) {
            db.resize(1 + rng.bounded(2000));
            for (char& c : db)
                c = char(rng.bounded(256));
        }
        DatabaseReader::resetSongTable(8);
        // Damage can create new track tags. The table has eight rows, so running out of bounds is
        // accepted only if more than eight tags are in the file, and any other exception fails the
        // test.
        try {
            const int n = decodeTracks(db);
            EXPECT_EQ(n, DatabaseReader::countTags(db, "mhit"));
        } catch (const OutOfBoundsException&) {
            EXPECT_GT(DatabaseReader::countTags(db, "mhit"), 8);
        }
    }
}

// Loads three tracks with every text and number filled, then two with almost nothing. Cells of the
// second load must be written even when they are empty, or the old values would show through, and
// the table must shrink from three rows to two.
TEST_F(TrackChunks, ASecondLoadRewritesEveryCell) {
    TrackSpec full = plainTrack();
    full.comment = "old comment";
    full.year = 1999;
    full.playCount = 4;
    full.lastPlayed = macSeconds(2009, 1, 1);
    full.rating = 80;
    load({full, full, full});
    TrackSpec bare; // no texts at all, every number 0
    bare.dateAdded = macSeconds(2010, 2, 3);
    ASSERT_EQ(load({bare, bare}), 2);
    EXPECT_EQ(Module1::aSongs.ubound(1), 2);
    for (int c : {Module1::songCol, Module1::fldCol, Module1::genCol, Module1::typeCol,
                  Module1::commCol, Module1::yearCol, Module1::ratingsCol, SongModule::playCountCol,
                  SongModule::lastPlayedCol}) {
        SCOPED_TRACE(c);
        EXPECT_EQ(cell(2, c), "");
    }
    EXPECT_EQ(cell(2, Module1::albCol), "Unnamed Album");
    EXPECT_EQ(SongModule::aSongsName(2), "");
    // "Album" from the first load must be gone too: the list is built anew and not added to.
    EXPECT_EQ(list(Module1::aAlbum), QStringList({"Unnamed Album"}));
}

TEST_F(TrackChunks, AReloadGivesTheCellsOfALoadIntoAnEmptyTable) {
    // A reload leaves a cell as it is only when it holds the new text already; texts of the
    // same length that differ in one character, in case or in surrounding space must not be
    // taken for it.
    struct Case {
        // Holds one pair of tracks that differ in a single respect, or not at all. Each is made
        // from its own plain track.
        const char* name;
        std::function<void(TrackSpec&)> before, after;
    };
    auto none = [](TrackSpec&) {};
    const Case cases[] = {
        {"same song", none, none},
        {"title, last letter", [](TrackSpec& t) { t.title = "Abc"; },
         [](TrackSpec& t) { t.title = "Abd"; }},
        {"title, now padded", [](TrackSpec& t) { t.title = "Hello"; },
         [](TrackSpec& t) { t.title = "  Hello \t"; }},
        {"title, padding moved", [](TrackSpec& t) { t.title = " Hello"; },
         [](TrackSpec& t) { t.title = "Hello "; }},
        {"title gone", none, [](TrackSpec& t) { t.title.clear(); }},
        {"title of spaces", none, [](TrackSpec& t) { t.title = "   "; }},
        {"artist, case", [](TrackSpec& t) { t.artist = "abba"; },
         [](TrackSpec& t) { t.artist = "ABBA"; }},
        {"artist gone", none, [](TrackSpec& t) { t.artist.clear(); }},
        {"album, one letter", [](TrackSpec& t) { t.album = "Mix 1"; },
         [](TrackSpec& t) { t.album = "Mix 2"; }},
        {"location, one letter", none,
         [](TrackSpec& t) { t.location = ":iPod_Control:Music:F00:ABCE.mp3"; }},
        {"comment gone", [](TrackSpec& t) { t.comment = "Live"; }, none},
        {"comment, same length", [](TrackSpec& t) { t.comment = "Live"; },
         [](TrackSpec& t) { t.comment = "Love"; }},
        {"date added, next day", none,
         [](TrackSpec& t) { t.dateAdded = macSeconds(2008, 3, 15, 9, 30, 5); }},
        {"last played, same minute as added",
         [](TrackSpec& t) { t.lastPlayed = macSeconds(2009, 7, 4, 23, 59, 0); },
         [](TrackSpec& t) { t.lastPlayed = t.dateAdded; }},
        {"numbers of the same length",
         [](TrackSpec& t) { t.year = 1999, t.bitrate = 128, t.playCount = 12, t.track = 3; },
         [](TrackSpec& t) { t.year = 2001, t.bitrate = 192, t.playCount = 21, t.track = 4; }},
        {"track id", [](TrackSpec& t) { t.trackId = 7; }, [](TrackSpec& t) { t.trackId = 8; }},
        {"track id past the shared texts", [](TrackSpec& t) { t.trackId = 123456789; },
         [](TrackSpec& t) { t.trackId = 123456788; }},
    };
    // Adds the song's name from its separate array to the cells, since that one must be brought up
    // to date as well.
    auto row = [](int r) {
        QStringList l;
        for (int c = 0; c <= Module1::songIDcol; ++c)
            l << cell(r, c);
        return l << SongModule::aSongsName(r);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackSpec before = plainTrack(), after = plainTrack();
        c.before(before);
        c.after(after);
        // Clearing the table first means there are no old cells to compare with, so this load
        // gives the reference result. The same is done for the swapped order below.
        Module1::aSongs.clear();
        load({before, after});
        const QStringList forward = row(1) + row(2);
        Module1::aSongs.clear();
        load({after, before});
        const QStringList backward = row(1) + row(2);
        // The table now holds the pair in swapped order, so this reload changes row 1 from after
        // to before and row 2 from before to after. The next load goes the other way, so each case
        // is tested in both directions and in both rows.
        load({before, after});
        EXPECT_EQ(row(1) + row(2), forward);
        load({after, before});
        EXPECT_EQ(row(1) + row(2), backward);
    }
}

// Mixes direct repeats, texts that come back after another one, and a name that begins with
// another ("B" and "Bb"). A text reused from an earlier row must be the right one for artist and
// kind separately.
TEST_F(TrackChunks, RepeatedAndAlternatingTextsLandInTheirRows) {
    std::vector<TrackSpec> tracks(6, plainTrack());
    const char* artists[] = {"A", "B", "A", "A", "", "Bb"};
    const char* kinds[] = {"MPEG", "AAC", "MPEG", "AAC", "AAC", "MPEG"};
    for (int i = 0; i < 6; ++i) {
        tracks[size_t(i)].artist = artists[i];
        tracks[size_t(i)].kind = kinds[i];
    }
    // An artist object with no text differs from having no artist object: the cell stays empty and
    // does not become "Unnamed Artist". The empty name is in the list already and is not entered
    // twice.
    tracks[4].extraObjects = {dataObject(4, 0, QByteArray())}; // an empty artist text
    load(tracks);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cell(i + 1, Module1::artCol), i == 4 ? "" : artists[i]);
        EXPECT_EQ(cell(i + 1, Module1::typeCol), kinds[i]);
    }
    EXPECT_EQ(list(Module1::aArtist), QStringList({"", "A", "B", "Bb", "Unnamed Artist"}));
}

TEST_F(TrackChunks, NamesThatDifferInOneCharacterStayApart) {
    // Names of every length from 1 to 40 characters, each next to the same name with one
    // character changed at its start, middle or end: the decoder's name lookup compares
    // texts in blocks, and no block may be left out.
    std::vector<TrackSpec> tracks;
    for (int length = 1; length <= 40; ++length) {
        QString name;
        for (int i = 0; i < length; ++i)
            name += QChar(u'a' + i % 26);
        // For a length of 40 the changed places are 0, 20 and 39. For a length of 1 all three are
        // 0, which merely repeats the same pair.
        for (int at : {0, length / 2, length - 1}) {
            QString other = name;
            // The names consist of the letters a to z, so "#" makes a name that cannot equal the
            // unchanged one, even without regard to case.
            other[at] = QChar(u'#');
            // Alternating the two names puts each next to its near twin, and the second pair makes
            // the decoder find names it has met before.
            for (const QString& album : {name, other, name, other}) {
                TrackSpec t = plainTrack();
                t.album = album;
                t.genre = album;
                tracks.push_back(t);
            }
        }
    }
    load(tracks);
    // Short names occur more than once, so the expected number is counted from the tracks: 2 for
    // length 1, 3 for length 2 and 4 for each longer one, 157 in all.
    QSet<QString> distinct;
    for (size_t i = 0; i < tracks.size(); ++i) {
        SCOPED_TRACE(tracks[i].album.toStdString());
        EXPECT_EQ(cell(int(i) + 1, Module1::albCol), tracks[i].album);
        EXPECT_EQ(cell(int(i) + 1, Module1::genCol), tracks[i].album);
        distinct.insert(tracks[i].album);
    }
    EXPECT_EQ(Module1::aAlbum.count(), distinct.size() + 1); // and "Unnamed Album"
}

// The expected text is computed with Format for every size, so the test holds the decoder to that
// function's rounding, whatever it is.
TEST(CellTexts, SizeTextIsTheOneDecimalMegabytes) {
    // Whatever shortcut the decoder takes, the text is Format(size / 2^20, "0.0") + " MB".
    std::vector<uint32_t> sizes = {0,      1,       52428,   52429,       104857,      262144,
                                   786432, 1048575, 1048576, 0x7fffffffu, 0x80000000u, 0xffffffffu};
    // Adds sizes at growing distances: 0, 7919, 19798 and so on, each step about half as long
    // again as the last. The limit of 400000000 also keeps step * 3 within 32 bits.
    for (uint32_t s = 0, step = 7919; s < 400000000u; s += step, step = step * 3 / 2 + 1)
        sizes.push_back(s);
    for (uint32_t s : sizes) {
        SCOPED_TRACE(s);
        EXPECT_EQ(DatabaseReader::sizeText(s), Format(s / 1024.0 / 1024.0, "0.0") + " MB");
    }
}

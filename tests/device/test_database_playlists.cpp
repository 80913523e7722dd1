// Playlists, On-The-Go lists and the device name.
#include "DatabaseFixture.h"
#include "support/FakeDialogs.h"
#include "support/FakeVolumes.h"

#include <QFile>

using namespace ITunesDBBuilder;

namespace {

// The ids are given by the caller, so a test can keep them apart from the row numbers and notice
// when one is taken for the other.
std::vector<TrackSpec> tracksWithIds(const std::vector<int32_t>& ids) {
    std::vector<TrackSpec> tracks;
    for (int32_t id : ids) {
        TrackSpec t;
        t.title = QString("Song %1").arg(id);
        t.trackId = id;
        tracks.push_back(t);
    }
    return tracks;
}

// A failed open ends this helper but not the test, whose later checks then fail on the missing
// file. Opening with WriteOnly empties an existing file first.
void writeFile(const FolderItem& f, const QByteArray& b) {
    QFile out(f.path());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(b);
}

// A playlist record made only of tags: "mhyp", a title object and n items whose track ids
// count up from firstId.
QByteArray bareList(const QString& name, int n, int32_t firstId = 1) {
    // The tag and 104 zero bytes put the title object at offset 108 of the record.
    QByteArray b = QByteArray("mhyp") + QByteArray(104, '\0') + stringObject(1, name);
    // An item is 28 bytes long, with its tag at 0 and the track id in the last four bytes, from
    // offset 24.
    QByteArray item(28, '\0');
    item.replace(0, 4, QByteArray("mhip", 4));
    for (int i = 0; i < n; ++i) {
        const int32_t id = firstId + i;
        // The id goes in lowest byte first: 300, which is 0x12c, becomes 2c 01 00 00.
        for (int k = 0; k < 4; ++k)
            item[24 + k] = char((id >> (8 * k)) & 0xff);
        b += item;
    }
    return b;
}

} // namespace

class PlaylistReader : public DatabaseTest {
protected:
    // Collects the messages a reader would show, so tests can check both that an error is reported
    // and that a normal read stays silent.
    ScopedFakeDialogs dialogs;

    // Runs a reader on the playlist part of db on the main context; returns its
    // maxNumEntries.
    int readPlaylists(const QByteArray& db) { return readText(DatabaseReader::playlistPart(db)); }
    // Calls Event_Run directly instead of starting the thread, so the read has finished when this
    // returns and the table can be checked without the scheduler.
    int readText(const QByteArray& text) {
        ReadPlaylistsThread reader(text);
        reader.Event_Run();
        return reader.maxNumEntries;
    }
};

TEST_F(PlaylistReader, PlaylistsInDatabaseOrder) {
    const auto tracks = tracksWithIds({1, 2, 3, 4});
    const QByteArray db = buildITunesDB(
        tracks, {{"Three", {3, 1, 4}}, {"Empty", {}}, {QString::fromUtf8("Café ♫"), {2}}});
    DatabaseReader::loadSongTable(db);
    EXPECT_EQ(readPlaylists(db), 3);
    // Three playlists plus one; the master playlist gets no column.
    EXPECT_EQ(Module1::numOfLists, 4);
    // A column holds the name in row 0, the entry count in row 1 and the track ids from row 2 on,
    // in playlist order, not sorted.
    EXPECT_EQ(playlistColumn(0), QStringList({"Three", "3", "3", "1", "4"}));
    EXPECT_EQ(playlistColumn(1), QStringList({"Empty", "0"}));
    EXPECT_EQ(playlistColumn(2), QStringList({QString::fromUtf8("Café ♫"), "1", "2"}));
    // Trimmed: rows 0 .. maxNumEntries + 1, columns 0 .. numOfLists.
    EXPECT_EQ(Module1::aPlaylists.ubound(1), 4);
    EXPECT_EQ(Module1::aPlaylists.ubound(2), 4);
    // The column after the last playlist is a spare one and stays empty.
    EXPECT_EQ(Module1::aPlaylists(0, 3), "");
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PlaylistReader, LastPlaylistRunsIntoTheNextListButCountsItsOwnItems) {
    DatabaseOptions o;
    o.podcastSection = true; // a second list, with its own master playlist of every track
    const QByteArray db =
        buildITunesDB(tracksWithIds({1, 2, 3}), {{"First", {1}}, {"Last", {2, 3}}}, o);
    readPlaylists(db);
    EXPECT_EQ(Module1::numOfLists, 3);
    // The master playlist of the second section lists all three tracks; had its items been added
    // to "Last", the count would be 5.
    EXPECT_EQ(playlistColumn(1), QStringList({"Last", "2", "2", "3"}));
}

TEST_F(PlaylistReader, DatabaseWithoutPlaylistsGivesNone) {
    DatabaseOptions o;
    o.masterPlaylist = false;
    // No playlists at all, just the master playlist, and no bytes: the reader must treat the three
    // alike.
    for (const QByteArray& db : {buildITunesDB(tracksWithIds({1}), {}, o),
                                 buildITunesDB(tracksWithIds({1})), QByteArray()}) {
        EXPECT_EQ(readPlaylists(db), 0);
        EXPECT_EQ(Module1::numOfLists, 1);
        // With no entries the rows still run from 0 to 0 + 1, leaving room for a name and a count.
        EXPECT_EQ(Module1::aPlaylists.ubound(1), 1);
    }
    // A playlist without a title object has an empty name.
    readText(QByteArray("mhypxxxxmhip") + QByteArray(30, '\0'));
    // The 30 zero bytes after "mhip" cover offsets 24 to 27 of the item, so its track id reads as
    // 0.
    EXPECT_EQ(playlistColumn(0), QStringList({"", "1", "0"}));
}

TEST_F(PlaylistReader, AListKeepsAtMost59999Entries) {
    // Ids start at 10 so that an id can't be mistaken for its row or position.
    readText(bareList("Huge", 60001, 10));
    EXPECT_EQ(Module1::aPlaylists(1, 0), "59999");
    EXPECT_EQ(Module1::aPlaylists.ubound(1), 60000);
    // Entry k sits in row k + 1, so row 60000 holds entry 59999, whose id is 10 + 59998 = 60008.
    // The last two items are dropped.
    EXPECT_EQ(Module1::aPlaylists(60000, 0), QString::number(10 + 59998));
}

TEST_F(PlaylistReader, ATableTooLargeForMemoryIsRefused) {
    // 700 playlists and one of 59999 entries would need 60001 x 702 cells.
    QByteArray text;
    for (int i = 0; i < 700; ++i)
        text += bareList(QString("P%1").arg(i), 0);
    // The table is rectangular, so this one long list sets the row count for all 701 columns and
    // the spare one, about 42 million cells.
    text += bareList("Big", 59999);
    readText(text);
    // The reader catches the exception itself and reports it as a message; it doesn't reach the
    // caller.
    EXPECT_EQ(dialogs.messages(), QStringList({"OutOfBounds in Read Playlist Thread"}));
}

TEST_F(PlaylistReader, DeviceNameIsTheMasterPlaylistTitle) {
    struct Case {
        const char* name;
        QByteArray block;
        QString expected;
    };
    // Goes the way a real name takes: it is written as the master playlist's title and then cut
    // out of the whole database by deviceNameBlock.
    auto withName = [](const QString& n) {
        DatabaseOptions o;
        o.deviceName = n;
        return DatabaseReader::deviceNameBlock(buildITunesDB(tracksWithIds({1}), {}, o));
    };
    // 300 characters are 600 bytes of UTF-16. The 236 expected back are 472 bytes, so 40 of the
    // window's 512 go to what precedes the text.
    const QByteArray longName = QByteArray("mhyp") + dataObject(1, 600, utf16(QString(300, 'n')));
    // The length 0xfffffff0 is -16 as a signed 32-bit number. In the "mhypmhyp" case a second
    // playlist tag stands before the title object, so that title must not be taken as the first
    // one's name.
    const Case cases[] = {
        {"plain", withName("Sam's iPod"), "Sam's iPod"},
        {"non-ASCII", withName(QString::fromUtf8("Zoë's ♫ iPod")),
         QString::fromUtf8("Zoë's ♫ iPod")},
        {"clamped to the 512-byte window", longName, QString(236, 'n')},
        {"negative length", QByteArray("mhyp") + dataObject(1, 0xfffffff0u, utf16("abc")), ""},
        {"no data object", QByteArray("mhypmhyp") + stringObject(1, "late"), ""},
        {"no playlist", stringObject(1, "orphan"), ""},
        {"cut short", withName("Sam's iPod").left(50), ""},
        {"empty", QByteArray(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Damaged or missing blocks give an empty name and no exception.
        EXPECT_EQ(Module1::ReadiPodName(c.block), c.expected);
    }
}

class OnTheGoLists : public PlaylistReader {
protected:
    void SetUp() override {
        PlaylistReader::SetUp();
        ipod = volumes.addIPod("iPod");
        folder = ipod.child("iPod_Control").child("iTunes");
        // Ids from 101 on can't be confused with the positions 0 to 4 that On-The-Go files store.
        db = buildITunesDB(tracksWithIds({101, 102, 103, 104, 105}), {{"Mix", {101, 102}}});
        // On-The-Go entries are positions in the song table, so the songs must be loaded before a
        // reader can turn them into track ids.
        DatabaseReader::loadSongTable(db);
    }
    // Not part of SetUp, because the phone test and the test of a lost volume need other device
    // settings.
    void mountedIPod() {
        Module1::iPodFound = true;
        Module1::currentiPod = 1;
    }
    QStringList names() const {
        QStringList l;
        // The last playlist is in column numOfLists - 2, since the count is one above the number
        // of lists and columns start at 0.
        for (int c = 0; c <= Module1::numOfLists - 2; ++c)
            l << Module1::aPlaylists(0, c);
        return l;
    }

    // Volumes are declared before the items that point into them, so they are built first and
    // destroyed last.
    ScopedFakeVolumes volumes;
    FolderItem ipod, folder;
    QByteArray db;
};

TEST_F(OnTheGoLists, MainAndSavedListsOfAMountedIPod) {
    mountedIPod();
    // Of the five positions, 99 and -1 have no song; 0, 2 and 4 give the ids 101, 103 and 105.
    writeFile(folder.child("OTGPlaylistInfo"), buildOTGPlaylistInfo({0, 2, 99, -1, 4}));
    writeFile(folder.child("OTGPlaylistInfo_1"), buildOTGPlaylistInfo({1}));
    // A saved file without entries adds no list and doesn't end the search: number 3 is still
    // read.
    writeFile(folder.child("OTGPlaylistInfo_2"), buildOTGPlaylistInfo({})); // 20 bytes
    writeFile(folder.child("OTGPlaylistInfo_3"), buildOTGPlaylistInfo({3, 3}));
    // Has no underscore and number after the base name, so it isn't taken for a saved list.
    writeFile(folder.child("OTGPlaylistInfoX"), buildOTGPlaylistInfo({1}));
    // On-The-Go lists count towards the longest list too: "Mix" has 2 entries, the main On-The-Go
    // list 3.
    EXPECT_EQ(readPlaylists(db), 3);
    // A saved list is named after the number of its file, not its place among the lists read, so
    // the gap at 2 stays.
    EXPECT_EQ(names(), QStringList({"Mix", "On-The-Go", "On-The-Go-Saved-1", "On-The-Go-Saved-3"}));
    // Entry 0 is the first song; positions outside the song table are skipped.
    EXPECT_EQ(playlistColumn(1), QStringList({"On-The-Go", "3", "101", "103", "105"}));
    EXPECT_EQ(playlistColumn(2), QStringList({"On-The-Go-Saved-1", "1", "102"}));
    // A song listed twice is kept twice.
    EXPECT_EQ(playlistColumn(3), QStringList({"On-The-Go-Saved-3", "2", "104", "104"}));
    // The table is widened for the added lists and still ends with one spare column.
    EXPECT_EQ(Module1::aPlaylists.ubound(2), Module1::numOfLists);
}

// Thousands of saved lists: the iTunes folder's listing is read once for the whole read
// (reading it for every item took minutes for 6,000 files).
TEST_F(OnTheGoLists, SixThousandSavedListsReadTheFolderOnce) {
    mountedIPod();
    writeFile(folder.child("OTGPlaylistInfo"), buildOTGPlaylistInfo({0}));
    const QByteArray one = buildOTGPlaylistInfo({1});
    for (int i = 1; i <= 6000; ++i)
        writeFile(folder.child(QStringLiteral("OTGPlaylistInfo_%1").arg(i)), one);
    // The counter runs on through the whole process, so the test looks at the difference.
    const qint64 before = FolderItem::listingsRead();
    readPlaylists(db);
    EXPECT_LE(FolderItem::listingsRead() - before, 1);
    // 2 stands for "Mix" and the extra one in the count, 1 for the main list and 6000 for the
    // saved ones.
    EXPECT_EQ(Module1::numOfLists, 2 + 1 + 6000);
    // The lists are in order of their numbers; sorted as text, 999 would come last.
    EXPECT_EQ(names().last(), QStringLiteral("On-The-Go-Saved-6000"));
}

TEST_F(OnTheGoLists, AnEmptyMainFileStillLetsTheSavedFilesBeRead) {
    mountedIPod();
    // The file exists but holds no entries: it gives no list of its own, yet its presence is
    // enough for the saved files to be looked at.
    writeFile(folder.child("OTGPlaylistInfo"), buildOTGPlaylistInfo({}));
    writeFile(folder.child("OTGPlaylistInfo_1"), buildOTGPlaylistInfo({0}));
    readPlaylists(db);
    EXPECT_EQ(names(), QStringList({"Mix", "On-The-Go-Saved-1"}));
}

TEST_F(OnTheGoLists, WithoutTheMainFileSavedFilesAreIgnored) {
    mountedIPod();
    // A valid saved list, so the missing main file is the one reason for it not to appear.
    writeFile(folder.child("OTGPlaylistInfo_1"), buildOTGPlaylistInfo({0}));
    readPlaylists(db);
    EXPECT_EQ(names(), QStringList({"Mix"}));
}

TEST_F(OnTheGoLists, APhoneReadsOnlyTheWorkingCopy) {
    ScopedFakeSpecialFolders special;
    // With the phone flag set and no iPod found, the reader takes the file from the temporary
    // folder. A saved file beside it is left alone, although an iPod's would be read.
    Module1::MobileDeviceFound = true;
    writeFile(special.temporary().child("OTGPlaylistInfo"), buildOTGPlaylistInfo({4}));
    writeFile(special.temporary().child("OTGPlaylistInfo_1"), buildOTGPlaylistInfo({0}));
    readPlaylists(db);
    EXPECT_EQ(names(), QStringList({"Mix", "On-The-Go"}));
    EXPECT_EQ(playlistColumn(1), QStringList({"On-The-Go", "1", "105"}));
}

TEST_F(OnTheGoLists, HostileFilesAreBoundedByTheirBytes) {
    mountedIPod();
    struct Case {
        const char* name;
        QByteArray file;
        QStringList expected;
    };
    QByteArray hugeCount = buildOTGPlaylistInfo({0, 1, 2});
    // Sets the count at offset 12 to 0x7fffffff, while the file has bytes for just three entries.
    hugeCount[12] = char(0xff), hugeCount[13] = char(0xff);
    hugeCount[14] = char(0xff), hugeCount[15] = char(0x7f);
    QByteArray headerPastEnd = buildOTGPlaylistInfo({0, 1});
    // Raises the header length at offset 4 to at least 64, beyond the 28 bytes of a 20-byte header
    // and two entries.
    headerPastEnd[4] = char(0x40);
    // A header past the end still gives a list, with 0 entries, but a negative count gives none.
    // An empty expected list stands for that second outcome.
    const Case cases[] = {
        {"count far beyond the file", hugeCount, {"On-The-Go", "3", "101", "102", "103"}},
        {"header length past the end", headerPastEnd, {"On-The-Go", "0"}},
        {"negative count", buildOTGPlaylistInfo({0}).replace(12, 4, "\xff\xff\xff\xff"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(folder.child("OTGPlaylistInfo"), c.file);
        readPlaylists(db);
        // 2 means that "Mix" is the one list, so there is no column 1 to compare.
        if (c.expected.isEmpty())
            EXPECT_EQ(Module1::numOfLists, 2);
        else
            EXPECT_EQ(playlistColumn(1), c.expected);
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(OnTheGoLists, AVolumeThatIsGoneIsAMissingObject) {
    Module1::iPodFound = true;
    Module1::currentiPod = 7;
    readPlaylists(db);
    // The reader turns the missing volume into a message, where PlayCounts::ReadPlayCounts lets
    // the same exception out to its caller.
    EXPECT_EQ(dialogs.messages(), QStringList({"NilObject in Read Playlist Thread"}));
}

class PlaylistThread : public PlaylistReader {
protected:
    void TearDown() override {
        // The scheduler is one shared object, so a slice of 0 set by a test would last into the
        // following ones. Doing this here also covers tests that an ASSERT ends early.
        Scheduler::instance().setSliceMicroseconds(5000);
        PlaylistReader::TearDown();
    }
};

TEST_F(PlaylistThread, RunsBesideTheCallerAndFillsTheTable) {
    const QByteArray db = buildITunesDB(tracksWithIds({1, 2}), {{"Mix", {2, 1}}});
    DatabaseReader::loadSongTable(db);
    const QByteArray text = DatabaseReader::playlistPart(db);
    // ReadPlayLists hands back a reader that runs under the scheduler, so the table may be checked
    // only after runUntilIdle.
    auto reader = Module1::ReadPlayLists(text);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(Scheduler::instance().runUntilIdle());
    EXPECT_EQ(playlistColumn(0), QStringList({"Mix", "2", "2", "1"}));
    EXPECT_EQ(reader->maxNumEntries, 2);
}

TEST_F(PlaylistThread, ANewReadStopsTheEarlierReader) {
    Scheduler::instance().setSliceMicroseconds(0); // switch at every yield point
    QByteArray first;
    // Six lists of 50 items give the first reader many yield points, so it is still at work when
    // the second one starts.
    for (int i = 1; i <= 6; ++i)
        first += bareList(QString("Old %1").arg(i), 50);
    // The wait below checks the table's bounds before it reads a cell, because the table may have
    // no columns until the reader has sized it.
    auto old = Module1::ReadPlayLists(first);
    // Let the first reader get into its playlists.
    ASSERT_TRUE(Scheduler::instance().runUntil(
        [] { return Module1::aPlaylists.ubound(2) >= 0 && Module1::aPlaylists(0, 0) == "Old 1"; }));
    auto fresh = Module1::ReadPlayLists(bareList("New", 2));
    EXPECT_TRUE(Scheduler::instance().runUntilIdle());
    EXPECT_FALSE(old->isRunning());
    EXPECT_EQ(Module1::numOfLists, 2);
    EXPECT_EQ(playlistColumn(0), QStringList({"New", "2", "1", "2"}));
    // The table has the new read's width; none of the six old columns is left.
    EXPECT_EQ(Module1::aPlaylists.ubound(2), 2);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PlaylistReader, ReadingInPlaceEqualsReadingACopy) {
    const QByteArray db = buildITunesDB(tracksWithIds({1, 2, 3}), {{"A", {3}}, {"B", {1, 2}}});
    readPlaylists(db);
    const QStringList a = playlistColumn(0) + playlistColumn(1);
    // Same bytes as above, but read inside the full database from an offset, so positions must be
    // taken relative to that offset.
    ReadPlaylistsThread inPlace(db, DatabaseReader::playlistPartOffset(db));
    inPlace.Event_Run();
    EXPECT_EQ(playlistColumn(0) + playlistColumn(1), a);
    EXPECT_EQ(a, QStringList({"A", "1", "3", "B", "2", "1", "2"}));
}

// The load copies the playlists' part only up to where the reader stops reading it: the
// lists are the same as from the whole part, whatever follows them.
TEST_F(PlaylistReader, ReadingUpToThePartsEndEqualsReadingTheWholePart) {
    DatabaseOptions podcasts;
    podcasts.podcastSection = true;
    DatabaseOptions podcastsNoMaster = podcasts;
    podcastsNoMaster.masterPlaylist = false;
    const auto tracks = tracksWithIds({1, 2, 3, 4});
    const std::vector<PlaylistSpec> lists = {{"A", {3}}, {"B", {1, 2, 4}}, {"Empty", {}}};
    // A bare list header, 12 bytes long, that marks where one list of playlists ends and another
    // begins.
    const QByteArray header = QByteArray("mhlp") + QByteArray(8, '\0');
    const struct {
        const char* what;
        QByteArray db;
        bool cut; // whether anything after the reader's lists is left out
    } cases[] = {
        {"two data sets", buildITunesDB(tracks, lists, podcasts), true},
        {"two data sets, no master playlists", buildITunesDB(tracks, lists, podcastsNoMaster), true},
        {"one data set", buildITunesDB(tracks, lists), false},
        {"bare tags, a list header between lists",
         bareList("Master", 2) + bareList("One", 1) + header + bareList("Other", 3) +
             bareList("More", 1),
         true},
        {"bare tags, no list after the header",
         bareList("Master", 2) + bareList("One", 1) + header + QByteArray("mhip") +
             QByteArray(40, '\0'),
         false},
    };
    // Takes the count and every cell, the spare row and column included, so that stray writes
    // outside the lists show up as well.
    auto wholeTable = [] {
        QStringList cells{QString::number(Module1::numOfLists)};
        for (int r = 0; r <= Module1::aPlaylists.ubound(1); ++r)
            for (int c = 0; c <= Module1::aPlaylists.ubound(2); ++c)
                cells << Module1::aPlaylists(r, c);
        return cells;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DatabaseReader::loadSongTable(c.db);
        // The tags are scanned once and serve both the start and the end of the part.
        const DatabaseReader::Tags tags = DatabaseReader::scanTags(c.db.constData(), c.db.size());
        const qsizetype from = DatabaseReader::playlistPartOffset(tags, c.db.size());
        const qsizetype to = DatabaseReader::playlistPartEnd(tags, c.db.size());
        // The form that takes scanned tags and the one that takes the database must agree on the
        // start.
        EXPECT_EQ(from, DatabaseReader::playlistPartOffset(c.db));
        // Guards the cases themselves: where cut is true, the end must really leave something out,
        // or the comparison would show nothing.
        EXPECT_EQ(to < c.db.size(), c.cut);
        const int most = readText(c.db.mid(from));
        const QStringList expected = wholeTable();
        // Without this, a second reader that wrote nothing would pass on the cells of the first.
        Module1::aPlaylists.clear();
        // The buffer ends at the cut, so its offset is 0, but the last argument still gives the
        // length of the whole part.
        ReadPlaylistsThread reader(c.db.mid(from, to - from), 0, c.db.size() - from);
        reader.Event_Run();
        EXPECT_EQ(reader.maxNumEntries, most);
        EXPECT_EQ(wholeTable(), expected);
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PlaylistThread, AReplacedReaderWritesNothingWhereverItWasStopped) {
    // The earlier reader is stopped after each of the first few dozen scheduler passes, in
    // every place it can be parked (a playlist's name, an item, a playlist's end); a newer
    // read then fills the table, and the earlier reader, let go again, must not touch it.
    Scheduler::instance().setSliceMicroseconds(0);
    QByteArray oldText, newText;
    // The old lists have 0, 1 or 2 items and the new ones one each, with other names and ids, so a
    // late write by the old reader changes a cell checked below.
    for (int i = 0; i < 12; ++i)
        oldText += bareList(QString("Old %1").arg(i), i % 3);
    for (int i = 0; i < 16; ++i)
        newText += bareList(QString("New %1").arg(i), 1, 100 + i);
    // Each round lets the old reader get one pass further before it is stopped.
    for (int passes = 1; passes <= 40; ++passes) {
        SCOPED_TRACE(passes);
        Module1::aPlaylists.clear();
        auto old = Module1::ReadPlayLists(oldText);
        ASSERT_TRUE(old);
        // Ends early once the old reader has finished; later rounds then check a reader that is
        // already done.
        for (int p = 0; p < passes && old->isRunning(); ++p)
            Scheduler::instance().runPass();
        // Held back while the new read fills the table, so that whatever it still wants to write
        // comes after the new data.
        old->Suspend();
        // Tells the suspended reader that it has been replaced. The fresh one is created
        // afterwards, so this call can't stop it.
        ReadPlaylistsThread::stopAll();
        ReadPlaylistsThread fresh(newText);
        fresh.Event_Run();
        // The old reader now runs to its end over the finished table, which is the moment when a
        // write would do harm.
        old->Resume();
        ASSERT_TRUE(Scheduler::instance().runUntilIdle());
        ASSERT_EQ(Module1::numOfLists, 17);
        // One entry per list makes 1 + 1 = 2 the last row; a larger bound would come from the old
        // reader's two-item lists.
        ASSERT_EQ(Module1::aPlaylists.ubound(1), 2);
        for (int c = 0; c < 16; ++c) {
            const auto& t = Module1::aPlaylists;
            ASSERT_EQ(QStringList({t(0, c), t(1, c), t(2, c)}),
                      QStringList({QString("New %1").arg(c), "1", QString::number(100 + c)}))
                << c;
        }
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PlaylistThread, TheListCountNeverNamesColumnsTheTableLacks) {
    // The playlist drawer fills itself from columns 0 .. numOfLists - 2 while the reader may
    // still be at work; at none of the reader's yields may the count run ahead of the table.
    Scheduler::instance().setSliceMicroseconds(0);
    // Leaves a count of 2 and a small table behind, so the next reader starts from earlier results
    // and not from an empty state.
    readText(bareList("Only", 1));
    QByteArray text;
    for (int i = 0; i < 10; ++i)
        text += bareList(QString("P%1").arg(i), 3);
    auto reader = Module1::ReadPlayLists(text);
    ASSERT_TRUE(reader);
    // The limit on passes makes a reader that never finishes fail the test instead of hanging it.
    for (int pass = 0; reader->isRunning() && pass < 10000; ++pass) {
        Scheduler::instance().runPass();
        // Checked after every pass, since the count and the table's size are separate values and a
        // yield between their updates could show them out of step.
        ASSERT_GE(Module1::aPlaylists.ubound(2), Module1::numOfLists - 2) << pass;
    }
    EXPECT_EQ(Module1::numOfLists, 11);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

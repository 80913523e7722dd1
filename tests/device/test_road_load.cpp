// The song table load: which file is read, what the tables, views and status texts hold
// afterwards, and the paths that read nothing.
#include "device/WorkingCopies.h"
#include "framework/Text.h"
#include "support/FakePlaylistDrawer.h"
#include "test_road_fixture.h"

#include <QProgressBar>
#include <QRegularExpression>

namespace road {
namespace {

// Runs the song table load against databases built for each test and checks what it leaves in the
// Module1 and SongModule tables, the list boxes, the device pop-up and the status text. Most tests
// enter through FindiPod, which looks for a device and goes on to read the first one it lists; the
// others set the device state by hand and call BuildNewList. The tables and flags are globals, so
// a test has to set them before the load starts. A load that ends in an error must still clear
// listThreadActive and close the progress window, or later reads would be held back.
class SongTableLoadTest : public RoadTest {};

TEST_F(SongTableLoadTest, SampleFillsTablesViewsAndStatus) {
    SampleIpod::Summary sample;
    addSample(QStringLiteral("SAMPLE"), {}, &sample);

    Module1::FindiPod();

    EXPECT_EQ(status(), QString::number(sample.songs) + " songs loaded");
    // Songs occupy rows 1 to n and row 0 belongs to no song, so the upper bound equals the song
    // count. The sample's own location list starts at 0, which is why row 1 is compared with
    // locations[0] below.
    EXPECT_EQ(Module1::aSongs.ubound(1), sample.songs);
    EXPECT_EQ(SongModule::aSongsNum.ubound(), sample.songs);
    EXPECT_EQ(SongModule::aSongsNum(sample.songs), sample.songs);
    EXPECT_EQ(SongModule::isAlreadyIniTunes.ubound(), sample.songs);
    EXPECT_EQ(Module1::aSongs(1, Module1::songCol), SongModule::aSongsName(1));
    EXPECT_EQ(Module1::aSongs(1, Module1::fldCol), sample.locations[0]);

    // The artist view: the "All" row, then the artists and "Unnamed Artist", sorted.
    ListBox& artists = *w->ListBox2;
    const int named = sample.artists + 1; // a few songs have no artist
    ASSERT_EQ(artists.listCount(), named + 1);
    // The number in the first row counts "Unnamed Artist" but not the "All" row itself: with 3
    // named artists it reads 4 and the list has 5 rows.
    EXPECT_EQ(artists.cell(0, 0), QStringLiteral("All (%1 Artists)").arg(named));
    EXPECT_TRUE(artists.selected(0));
    // Drops the "All" row, which stays on top whatever the sort order of the names is.
    QStringList names = column(artists, 0).mid(1);
    EXPECT_TRUE(names.contains(QStringLiteral("Unnamed Artist")));
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), TextLess());
    EXPECT_EQ(names, sorted);
    EXPECT_TRUE(Module1::aAlbum.indexOf(QStringLiteral("Unnamed Album")) >= 0);
    // The extra entry is "Unnamed Album", which the sample's album count leaves out.
    EXPECT_EQ(Module1::aAlbum.count(), sample.albums + 1);

    // The views wait for the list engine; the device's row bears the device's own name.
    EXPECT_FALSE(w->ListBox1->visible());
    EXPECT_FALSE(w->ListBox2->visible());
    EXPECT_FALSE(w->ListBox3->visible());
    EXPECT_TRUE(Module1::needToBuildList);
    EXPECT_EQ(popupRows(popup()), QStringList{QStringLiteral("Korvessa Sample iPod")});
    EXPECT_FALSE(w->volPopLock);
    // isVisibleTo asks whether the widget would show once the window does, so the check holds even
    // if the test never shows the main window.
    EXPECT_TRUE(w->MoviePlayer1->isVisibleTo(w));
    EXPECT_TRUE(w->MovieText->isVisibleTo(w));
    // One decimal is required, but digits before the point are optional, so both "0.3" and ".3"
    // pass.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\(Load Time = \d*\.\d secs\)$)"))
                    .match(w->LoadTimeStatic->text())
                    .hasMatch())
        << w->LoadTimeStatic->text().toStdString();
    EXPECT_FALSE(Module1::listThreadActive);
    EXPECT_FALSE(ProgressWindow::exists());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();

    // Play counts are merged before the load ends: the first song played twice more.
    EXPECT_EQ(Module1::aSongs(1, SongModule::playCountCol), QStringLiteral("3"));
    // The playlist reader runs on beside the load.
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(10000));
    EXPECT_EQ(Module1::aPlaylists(0, 0), QStringLiteral("Road Trip"));
}

TEST_F(SongTableLoadTest, ComposerModeListsComposers) {
    // Six songs share two composer names and a nameless group, giving three entries to count and
    // four rows with "All".
    addIPod(QStringLiteral("IPOD"), {{"iTunesDB", smallDatabase(6, "Pod")}});
    // Must be set before the load, because the load itself fills ListBox2 with either artists or
    // composers.
    Module1::IsComposerFiltered = true;

    Module1::FindiPod();

    EXPECT_EQ(column(*w->ListBox2, 0),
              (QStringList{"All (3 Composers)", "Composer 1", "Composer 2", "Unnamed Composer"}));
}

TEST_F(SongTableLoadTest, ThreeArtistsGiveFiveRowsAndDuplicatesOnce) {
    // Nine songs over three artists repeat the names, yet each name gets one row. "Unnamed Artist"
    // makes the fourth counted name, and "All" the fifth row.
    addIPod(QStringLiteral("IPOD"), {{"iTunesDB", smallDatabase(9, "Pod", 3)}});

    Module1::FindiPod();

    EXPECT_EQ(column(*w->ListBox2, 0), (QStringList{"All (4 Artists)", "Artist 1", "Artist 2",
                                                    "Artist 3", "Unnamed Artist"}));
    EXPECT_EQ(status(), QStringLiteral("9 songs loaded"));
}

// Each form of a device's database, and what the load makes of it.
struct DatabaseCase {
    const char* name;
    SampleIpod::Database database;
    // True when the songs are read. False stands for both a missing database and one that cannot
    // be unpacked, as the load answers both with the same status text and no dialog.
    bool loads;
};
class DatabaseFormTest : public SongTableLoadTest,
                         public ::testing::WithParamInterface<DatabaseCase> {};

// One body serves all forms: the device is written with the given database, stale rows are planted
// in the views, and the outcome is compared with the case's loads flag.
TEST_P(DatabaseFormTest, LoadsOrSaysNoDatabaseFound) {
    const DatabaseCase& c = GetParam();
    SampleIpod::Options o;
    o.database = c.database;
    // The load needs only the database, so the songs are counted as loaded although no audio files
    // are asked for.
    o.audioFiles = false;
    addSample(QStringLiteral("SAMPLE"), o);
    // What an earlier device left behind must not survive a failed read.
    w->ListBox1->addRow(QStringLiteral("old"));
    w->ListBox1b->addRow(QStringLiteral("old"));
    w->ListBox3->addRow(QStringLiteral("old"));
    w->MovieText->setText(QStringLiteral("old song"));

    Module1::FindiPod();

    const FolderItem copy = WorkingCopies::workingCopy(WorkingCopies::kITunesDB);
    if (c.loads) {
        EXPECT_EQ(status(), QStringLiteral("320 songs loaded"));
        // A working copy remains after a compressed database has been read, while a plain one is
        // read without leaving a copy.
        EXPECT_EQ(copy.exists(), c.database == SampleIpod::Database::Compressed);
    } else {
        EXPECT_EQ(status(), QStringLiteral("No Database Found"));
        EXPECT_EQ(w->ListBox1->listCount(), 0);
        EXPECT_EQ(w->ListBox1b->listCount(), 0);
        EXPECT_EQ(w->ListBox2->listCount(), 0);
        EXPECT_EQ(w->ListBox3->listCount(), 0);
        EXPECT_EQ(w->MovieText->text(), QStringLiteral("No song Selected"));
        // A failed read leaves no rows at all. That differs from a database without tracks, where
        // the upper bound is 0 and row 0 remains.
        EXPECT_EQ(Module1::aSongs.rowCount(), 0);
        EXPECT_TRUE(Module1::aArtist.empty());
        EXPECT_TRUE(Module1::aAlbum.empty());
        EXPECT_FALSE(copy.exists()); // a damaged stream leaves no short working copy
    }
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_FALSE(ProgressWindow::exists());
    EXPECT_FALSE(Module1::listThreadActive);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DatabaseFormTest,
    ::testing::Values(DatabaseCase{"Plain", SampleIpod::Database::Plain, true},
                      DatabaseCase{"Compressed", SampleIpod::Database::Compressed, true},
                      DatabaseCase{"DamagedCompressed", SampleIpod::Database::DamagedCompressed,
                                   false},
                      DatabaseCase{"None", SampleIpod::Database::None, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The two databases differ in song count and device name, so 7 songs under the name "Compressed"
// show that both texts came from the same file.
TEST_F(SongTableLoadTest, CompressedDatabaseWinsOverPlainOne) {
    addIPod(QStringLiteral("IPOD"),
            {{"iTunesDB", smallDatabase(5, "Plain")},
             {"iTunesCDB", ITunesDBBuilder::buildITunesCDB(smallDatabase(7, "Compressed"))}});

    Module1::FindiPod();

    EXPECT_EQ(status(), QStringLiteral("7 songs loaded"));
    EXPECT_EQ(popupRows(popup()), QStringList{QStringLiteral("Compressed")});
}

TEST_F(SongTableLoadTest, NothingIsReadWhileASearchRunsOrAPhoneCopyIsIncomplete) {
    const int v = addIPod(QStringLiteral("IPOD"), {{"iTunesDB", smallDatabase(4, "Pod")}});
    Module1::FindiPod();
    ASSERT_EQ(status(), QStringLiteral("4 songs loaded"));
    // With the database gone, a read that did start would end in "No Database Found" and empty the
    // tables. The unchanged 4 songs below therefore prove that nothing was read.
    ASSERT_TRUE(QFile::remove(volumes.root(v).path() + "/iPod_Control/iTunes/iTunesDB"));

    // A search under way: the read reads nothing, the tables stay.
    Module1::lookingForiPods = true;
    // Called directly rather than through FindiPod, which sets lookingForiPods itself and would
    // undo the state prepared here.
    w->BuildNewList();
    EXPECT_EQ(status(), QStringLiteral("4 songs loaded"));
    EXPECT_EQ(Module1::aSongs.ubound(1), 4);
    EXPECT_FALSE(Module1::listThreadActive);

    // A phone on the direct path whose working copies are still being fetched.
    Module1::lookingForiPods = false;
    // The mounted iPod must no longer count as found, so that the phone's state alone decides
    // whether a read may start.
    Module1::iPodFound = false;
    MobileDevice::connected = true;
    MobileDevice::databaseReady = false;
    w->BuildNewList();
    EXPECT_EQ(Module1::aSongs.ubound(1), 4);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // On the helper path, until the helper shell has the working copy.
    MobileDevice::connected = false;
    Module1::MobileDeviceFound = true;
    // The new shell replaces any earlier one and has not been told that the database is present,
    // unlike the shell in the search tests that lets a phone be listed.
    Module1::ipSHL = std::make_unique<iPhoneShell>();
    w->BuildNewList();
    EXPECT_EQ(Module1::aSongs.ubound(1), 4);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_FALSE(ProgressWindow::exists());
}

// Databases with nothing to read still load, as ones without tracks; one that names no
// device leaves the row its volume's name.
struct EmptyCase {
    const char* name;
    QByteArray db;
    QString row; // the pop-up's row afterwards
};
class EmptyDatabaseTest : public SongTableLoadTest,
                          public ::testing::WithParamInterface<EmptyCase> {};

// Runs for databases that hold no tracks, and for bytes that end before any track or playlist. The
// load must treat them as a success with zero songs, not as "No Database Found".
TEST_P(EmptyDatabaseTest, LoadsWithoutTracks) {
    const EmptyCase& c = GetParam();
    addIPod(QStringLiteral("IPOD"), {{"iTunesDB", c.db}});

    Module1::FindiPod();

    EXPECT_EQ(status(), QStringLiteral("0 songs loaded"));
    // An upper bound of 0 means that only the unused row 0 exists.
    EXPECT_EQ(Module1::aSongs.ubound(1), 0);
    // The unnamed entry is there even without songs, so the count is 1 and the list has two rows.
    EXPECT_EQ(column(*w->ListBox2, 0), (QStringList{"All (1 Artists)", "Unnamed Artist"}));
    EXPECT_EQ(Module1::aAlbum.count(), 1);
    EXPECT_EQ(popupRows(popup()), QStringList{c.row});
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_FALSE(ProgressWindow::exists());
    // The playlist reader works on the same database after the load has returned. It is run to its
    // end and the dialogs are checked again, since it could fail on its own.
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(10000));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
}

// NoPlaylists passes its length of 8 explicitly because the bytes contain zeros; without it
// QByteArray would stop at the first zero, after 5 bytes. Only the first case names its device, so
// the other rows keep the volume name.
INSTANTIATE_TEST_SUITE_P(
    Forms, EmptyDatabaseTest,
    ::testing::Values(EmptyCase{"NoTracks", smallDatabase(0, "Empty Pod"), "Empty Pod"},
                      EmptyCase{"EmptyFile", QByteArray(), "IPOD"},
                      EmptyCase{"NoPlaylists", QByteArray("mhbd\x68\0\0\0", 8), "IPOD"},
                      EmptyCase{"UntitledDevice", smallDatabase(0, QString()), "IPOD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SongTableLoadTest, NoDeviceKnownSearchesFirst) {
    addIPod(QStringLiteral("IPOD"), {{"iTunesDB", smallDatabase(3, "Pod")}});

    // With no device known the read turns into a search, which lists the iPod and reads it within
    // the same call.
    w->BuildNewList();

    EXPECT_TRUE(Module1::iPodFound);
    EXPECT_EQ(status(), QStringLiteral("3 songs loaded"));
    EXPECT_FALSE(Module1::listThreadActive);
}

TEST_F(SongTableLoadTest, StartUpVolumeRowKeepsItsName) {
    // Writes the database onto the start-up volume itself instead of adding an iPod volume, so the
    // only device found is the start-up volume.
    ITunesDBBuilder::writeITunesFiles(volumes.startup().path(),
                                      {{"iTunesDB", smallDatabase(2, "Pod")}});

    Module1::FindiPod();

    EXPECT_EQ(status(), QStringLiteral("2 songs loaded"));
    // The database calls its device "Pod", and on another volume that name would replace the row's
    // text.
    EXPECT_EQ(popupRows(popup()), QStringList{QStringLiteral("Startup")});
}

// The phone's database has 5 songs and the mounted iPod's 3, so the status text tells which one
// was read.
TEST_F(SongTableLoadTest, PhoneWorkingCopyIsReadWithoutThePreview) {
    addIPod(QStringLiteral("IPOD"), {{"iTunesDB", smallDatabase(3, "Mounted")}});
    // The copy has to be in place before the search, because a phone is listed only when its
    // working copy can be read.
    ASSERT_TRUE(writeFile(WorkingCopies::workingCopy(WorkingCopies::kITunesDB).path(),
                          smallDatabase(5, "Phone")));
    MobileDevice::connected = true;
    MobileDevice::databaseReady = true;

    Module1::FindiPod();

    // Listed alone: the mounted iPod attached at the same time is not.
    EXPECT_EQ(popupRows(popup()), QStringList{QStringLiteral("Phone")});
    // Stays false although a device is listed and read: the flag stands for mounted iPods, and a
    // phone is known by its own flags.
    EXPECT_FALSE(Module1::iPodFound);
    EXPECT_FALSE(Module1::lookingForiPods);
    EXPECT_EQ(status(), QStringLiteral("5 songs loaded"));
    EXPECT_FALSE(w->MoviePlayer1->isVisibleTo(w));
    EXPECT_FALSE(w->MovieText->isVisibleTo(w));
}

TEST_F(SongTableLoadTest, SecondLoadReplacesEverythingAndClosesTheDrawer) {
    addIPod(QStringLiteral("IPOD"), {{"iTunesDB", smallDatabase(4, "Pod")}});
    Module1::FindiPod();
    // Marks a song by hand so that the reset is visible; a second load that kept the array would
    // leave this entry true.
    SongModule::isAlreadyIniTunes(2) = true;
    ScopedFakePlaylistDrawer drawer;
    // The drawer is closed only if it is thought to be open, so the flag is raised without opening
    // a real one.
    Module1::playlistWindowIsOpen = true;

    w->ListAction(); // reading the current device again

    EXPECT_FALSE(SongModule::isAlreadyIniTunes(2));
    EXPECT_EQ(drawer.calls(), QStringList{"drawer closed"});
    EXPECT_FALSE(Module1::playlistWindowIsOpen);
    EXPECT_EQ(w->ListBox2->listCount(), 5); // not doubled
}

// The bar turns determinate every 100 chunks, and only then.
TEST_F(SongTableLoadTest, ProgressBarMovesEveryHundredChunks) {
    // The bar's maximum is the track count plus one. With 249 tracks it is 250 and steps fall at
    // 100 and 200; with 98 tracks it is 99, so no step is reached and the list stays empty.
    for (const auto& [tracks, expected] :
         std::vector<std::pair<int, std::vector<std::pair<int, int>>>>{
             {249, {{250, 100}, {250, 200}}}, {98, {}}}) {
        const int v = addIPod(QStringLiteral("IPOD"), {{"iTunesDB", smallDatabase(tracks, "P")}});
        // These globals present the new volume as the only known device. BuildNewList then reads
        // it at once, without a search, and the second pass reads its own volume instead of the
        // first one's.
        Module1::iPodFound = true;
        Module1::lookingForiPods = false;
        Module1::aAvailableiPods = Array<int>{v};
        popup().clear();
        addRowQuietly(QStringLiteral("IPOD"));

        std::vector<std::pair<int, int>> seen;
        // Asking for the instance creates the window before the load, so the handler is connected
        // in time. It is fetched anew in each pass because the load closes the window.
        QProgressBar* bar = ProgressWindow::instance().ProgressBar1;
        QObject::connect(bar, &QProgressBar::valueChanged, [&seen, bar](int value) {
            // A maximum of 0 is Qt's busy bar without a position, so changes made in that state
            // are not counted as steps.
            if (bar->maximum() > 0) seen.emplace_back(bar->maximum(), value);
        });
        w->BuildNewList();
        EXPECT_EQ(seen, expected) << tracks << " tracks";
        EXPECT_EQ(status(), QString::number(tracks) + " songs loaded");
    }
}

TEST_F(SongTableLoadTest, TheSixtyThousandFirstTrackStopsTheLoad) {
    std::vector<ITunesDBBuilder::TrackSpec> tracks(DatabaseReader::kMaxSongs + 1);
    for (auto& t : tracks)
        t.title = QStringLiteral("T");
    ITunesDBBuilder::DatabaseOptions o;
    o.trackRecordLength = 112;
    addIPod(QStringLiteral("IPOD"), {{"iTunesDB", ITunesDBBuilder::buildITunesDB(tracks, {}, o)}});
    w->ConnectionStatic->setText(QStringLiteral("before"));

    Module1::FindiPod();

    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("OutOfBounds in Build New List")});
    EXPECT_EQ(status(), QString()); // what it said of the device before is gone
    EXPECT_EQ(Module1::aSongs.ubound(1), DatabaseReader::kMaxSongs); // left uncut
    EXPECT_EQ(w->ListBox2->listCount(), 0);
    EXPECT_FALSE(Module1::listThreadActive);
    EXPECT_FALSE(ProgressWindow::exists());
}

TEST_F(SongTableLoadTest, AVolumeGoneMeanwhileIsAMissingObject) {
    // With a device marked as found, BuildNewList goes straight to the read and meets the missing
    // volume there, instead of searching and finding nothing.
    Module1::iPodFound = true;
    Module1::aAvailableiPods = Array<int>{7}; // no such volume
    addRowQuietly(QStringLiteral("gone"));

    w->BuildNewList();

    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("NilObject in Build New List")});
    EXPECT_FALSE(Module1::listThreadActive);
}

TEST_F(SongTableLoadTest, AFailedReadLeavesNoSongOfTheDeviceReadBefore) {
    addIPod(QStringLiteral("FIRST"), {{"iTunesDB", smallDatabase(5, "One")}});
    const int second = addIPod(QStringLiteral("SECOND"), {{"iTunesDB", smallDatabase(2, "Two")}});
    Module1::FindiPod();
    ASSERT_EQ(status(), QStringLiteral("5 songs loaded"));
    // The second device's database is there but cannot be read as a file.
    const QString db = volumes.root(second).path() + "/iPod_Control/iTunes/iTunesDB";
    ASSERT_TRUE(QFile::remove(db));
    // A folder takes the file's name, so the database exists but cannot be opened. Removing the
    // file alone would lead to "No Database Found" without a dialog.
    ASSERT_TRUE(QDir().mkpath(db));

    // Changing the row starts the read of the second device, just as a choice by the user does.
    popup().setCurrentIndex(1);

    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("NilObject in Build New List")});
    // Counts cells with text instead of checking the size, because the stopped read may leave the
    // table at any size. Both upper bounds are inclusive.
    int filled = 0;
    for (int r = 0; r <= Module1::aSongs.ubound(1); ++r)
        for (int c = 0; c <= Module1::aSongs.ubound(2); ++c)
            if (!Module1::aSongs(r, c).isEmpty()) ++filled;
    EXPECT_EQ(filled, 0);
    EXPECT_EQ(w->ListBox1->listCount(), 0);
    EXPECT_FALSE(Module1::listThreadActive);

    // The next good read fills the table as usual.
    dialogs.clear();
    // The first device's database was never touched, so going back to row 0 shows that the failure
    // left no state that blocks a later read.
    popup().setCurrentIndex(0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(status(), QStringLiteral("5 songs loaded"));
    EXPECT_EQ(Module1::aSongs.ubound(1), 5);
}

TEST_F(SongTableLoadTest, ArtistAndAlbumListsKeepOneOfEachName) {
    // The empty entry keeps position 0 occupied, so "Abba" is at 1. "ABBA" matches it regardless
    // of case and is dropped, and "Blondie" lands at 2, for a count of 3.
    Module1::aArtist = Array<QString>{QString(), QStringLiteral("Abba")};
    Module1::aAlbum.clear();
    w->AddToArtistList(QStringLiteral("ABBA"));
    w->AddToArtistList(QStringLiteral("Blondie"));
    w->AddToAlbumList(QStringLiteral("Arrival"));
    w->AddToAlbumList(QStringLiteral("arrival"));
    EXPECT_EQ(Module1::aArtist.count(), 3);
    EXPECT_EQ(Module1::aArtist(2), QStringLiteral("Blondie"));
    ASSERT_EQ(Module1::aAlbum.count(), 1);
    // The first spelling added is the one kept; the later "arrival" neither replaces it nor adds
    // an entry.
    EXPECT_EQ(Module1::aAlbum(0), QStringLiteral("Arrival"));
}

} // namespace
} // namespace road

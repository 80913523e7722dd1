// The add-to-iTunes job end to end: a device, the copy job's thread, and the fake host
// playing iTunes.
#include "ITunesJobFixture.h"

#include "device/ProgressWindow.h"
#include "framework/Encodings.h"
#include "itunes/ScriptHost.h"
#include "support/SampleIpod.h"

#include <QPushButton>

using namespace itunesjob;

namespace {

using AddJobTest = ITunesJobTest;

// Splits on the carriage return that ends each script line. The script's closing return leaves an
// empty last piece, which is dropped: "a", return, "b", return gives {a, b}. A script without that
// closing return would lose its real last line here, and the tests below index these lines by
// position.
QStringList linesOf(const QString& script) {
    QStringList l = script.split(QChar(13));
    l.removeLast();
    return l;
}

// The byte order mark is kept as the first character of the text, so a check on how a log starts
// has to put 0xFEFF in front of the expected script.
QString decodedLog(const QString& path) {
    return Encodings::fromUtf16LE(copyjob::readFile(path));
}

TEST_F(AddJobTest, AddsTheSongsITunesLacksToTheDaysPlaylistAndSkipsTheOneItHas) {
    mountIPod(threeTracks());
    // Has to follow mountIPod, because libraryTrack reads the track list that mounting fills.
    // Index 1 counts from zero and is Harbour; every field is copied from the device song, so the
    // job's search finds it.
    host.addTrack(libraryTrack(1));
    QStringList statusAtRuns;
    // Takes the status text at the moment each script runs, so statusAtRuns[i] belongs to
    // host.runs[i]. The window may not exist yet, hence the empty string as a fallback that keeps
    // the two lists in step.
    host.onRun = [&](Kind, const QString&) {
        statusAtRuns << (ProgressWindow::exists() ? ProgressWindow::instance().CopyStatic->text()
                                                  : QString());
    };
    runAdd();

    EXPECT_EQ(host.playlistTrackNames(additions()), (QStringList{"Intro", "Paper Moon"}));
    EXPECT_EQ(copyjob::filesBelow(datedFolder()), (QStringList{"AAAA.mp3", "CCCC.m4a"}));
    EXPECT_EQ(copyjob::readFile(datedFolder() + "/AAAA.mp3"), copyjob::content(1));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_FALSE(ProgressWindow::exists() && ProgressWindow::instance().isVisible());

    // Create, then per song its search and, for the two iTunes lacks, the add.
    std::vector<Kind> kinds;
    for (const auto& r : host.runs)
        kinds.push_back(r.kind);
    // The positions matter to the status checks that follow: 0 is the create, 1 and 2 are Intro's
    // search and add, 3 is Harbour's search, 4 and 5 are Paper Moon's search and add.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::PlaylistCreate, Kind::Search, Kind::TrackAdd,
                                        Kind::Search, Kind::Search, Kind::TrackAdd}));
    EXPECT_EQ(statusAtRuns[0], "Locating iTunes...");
    EXPECT_EQ(statusAtRuns[2], "Adding Song 1 of 3: Intro");
    // Run 4 is already the search for the third song, yet the text still speaks of the second: the
    // status changes only once a search has told whether the song is added or skipped.
    EXPECT_EQ(statusAtRuns[4], "Skipping Song 2 of 3: Harbour");
    EXPECT_EQ(statusAtRuns[5], "Adding Song 3 of 3: Paper Moon");

    // The first song's metadata, as the song list shows it.
    const QStringList add = linesOf(host.sourcesOf(Kind::TrackAdd)[0]);
    // Ratings pass through on the scale of 20 per star, so the three stars of Intro stay 60. The
    // checks go by line number, so a line put into the add script before this one shifts them.
    EXPECT_EQ(add[11], "set new_track's rating to 60");
    EXPECT_EQ(add[12], "set new_track's played date to date \"" +
                           Module1::aSongs(1, SongModule::lastPlayedCol) + "\"");
    EXPECT_TRUE(add[12].contains("  ")); // short date, two blanks, short time
    EXPECT_EQ(add[13], "set new_track's played count to 12");
    const FakeScriptHost::Track* intro = host.track(host.playlist(additions())->trackIds[0]);
    EXPECT_EQ(intro->location, datedFolder() + "/AAAA.mp3");
    EXPECT_EQ(intro->rating, 60);
    EXPECT_EQ(intro->playedCount, 12);
    EXPECT_EQ(intro->artist, "Ada Sun");
    const FakeScriptHost::Track* moon = host.track(host.playlist(additions())->trackIds[1]);
    EXPECT_EQ(moon->artist, "Unnamed Artist");
    EXPECT_EQ(moon->rating, 100);
}

// Text values arrive as script literals. The mid() offsets cut off the "set ... to " head of each
// line, whose length differs with the variable's name, and decodeLiteral turns the rest back into
// plain text.
TEST_F(AddJobTest, TheSearchTakesTitleArtistAlbumTrackFromTheListAndTheRestFromTheTable) {
    mountIPod(threeTracks());
    runAdd({0});
    const QStringList s = linesOf(host.sourcesOf(Kind::Search)[0]);
    EXPECT_EQ(FakeScriptHost::decodeLiteral(s[0].mid(19)), "Low Tide");
    EXPECT_EQ(FakeScriptHost::decodeLiteral(s[1].mid(20)), "Ada Sun");
    EXPECT_EQ(FakeScriptHost::decodeLiteral(s[2].mid(18)), "Intro");
    EXPECT_EQ(s[3], "set searchtrack to 1"); // the list shows "01"
    // The time is cut down to whole seconds and not rounded: 215.999 s becomes 215, where rounding
    // would give 216 and the search would compare another number.
    EXPECT_EQ(s[4], "set searchtime to 215"); // 215999 ms
    EXPECT_EQ(s[5], "set searchrate to 192");
    EXPECT_EQ(FakeScriptHost::decodeLiteral(s[6].mid(18)), "MPEG audio file");
}

TEST_F(AddJobTest, SongsAlreadyInITunesAreAllSkippedTheLogHoldsOnlyTheCreateScript) {
    Module1::createLogFiles = true;
    mountIPod(threeTracks());
    for (size_t i = 0; i < 3; ++i)
        host.addTrack(libraryTrack(i));
    runAdd();
    ASSERT_TRUE(host.playlist(additions()));
    // The day's playlist is made before the first search, so it exists even when no song ends up
    // in it.
    EXPECT_TRUE(host.playlist(additions())->trackIds.empty());
    EXPECT_EQ(host.runsOf(Kind::TrackAdd), 0);
    EXPECT_TRUE(copyjob::filesBelow(music.path()).isEmpty());
    ASSERT_EQ(desktopFiles().size(), 1);
    EXPECT_TRUE(desktopFiles()[0].startsWith("AddToiTunes_Logfile_"));
    const QString log = decodedLog(Platform::desktopFolder().path() + '/' + desktopFiles()[0]);
    // Three searches ran as well, but they leave no entry; the create script accounts for the one
    // result.
    EXPECT_EQ(log.count("Result: "), 1);
    EXPECT_TRUE(log.startsWith(QChar(0xFEFF) + host.sourcesOf(Kind::PlaylistCreate)[0]));
}

TEST_F(AddJobTest, ALogHoldsTheCreateScriptAndEachAddWithItsRetry) {
    Module1::createLogFiles = true;
    mountIPod(threeTracks());
    // Makes the first add return an empty result once. The job takes an empty result as a failure
    // and runs the script again; the second try succeeds, so no song is counted as missing.
    host.emptyNext(Kind::TrackAdd);
    runAdd();
    ASSERT_EQ(desktopFiles().size(), 1);
    const QString log = decodedLog(Platform::desktopFolder().path() + '/' + desktopFiles()[0]);
    EXPECT_EQ(log.count("Result: "), 5); // create, the first add twice, two more adds
    EXPECT_EQ(log.count(QStringLiteral("Take 2:") + QChar(13) + "tell application"), 1);
    EXPECT_EQ(host.playlistTrackNames(additions()), (QStringList{"Intro", "Harbour", "Paper Moon"}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(AddJobTest, ASongITunesDidNotTakeAfterItsRetryIsCountedInOneMessage) {
    mountIPod(threeTracks());
    // Both tries of the first song come back empty, which uses up its single retry. The job still
    // goes on: two runs for Intro and one for each of the others make four.
    host.emptyNext(Kind::TrackAdd, 2);
    runAdd();
    EXPECT_EQ(host.runsOf(Kind::TrackAdd), 4);
    EXPECT_EQ(host.playlistTrackNames(additions()), (QStringList{"Harbour", "Paper Moon"}));
    EXPECT_EQ(dialogs.messages(), QStringList{"1 song could not be added to iTunes."});
}

TEST_F(AddJobTest, CancelDuringAnAddEndsAtTheNextSongsGate) {
    auto list = threeTracks();
    list.push_back({"Fourth", "Ada Sun", "Low Tide", "F03:DDDD.mp3", 4});
    mountIPod(list);
    host.onRun = [&](Kind kind, const QString&) {
        // The hook is called before the current run is counted, so a count of 1 means that one add
        // is finished and the second is just starting.
        if (kind == Kind::TrackAdd && host.runsOf(Kind::TrackAdd) == 1)
            Module1::CancelList = true; // Cancel pressed while the second song is added
    };
    runAdd();
    // The second song is added completely; the third is searched, then the job stops.
    EXPECT_EQ(host.runsOf(Kind::TrackAdd), 2);
    EXPECT_EQ(host.runsOf(Kind::Search), 3);
    // The third song was searched but has no file here: the cancel check lies between the search
    // and the staging.
    EXPECT_EQ(copyjob::filesBelow(datedFolder()), (QStringList{"AAAA.mp3", "BBBB.mp3"}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_FALSE(Module1::CancelList); // lowered by the copy thread
}

TEST_F(AddJobTest, CancelWhileSongsAreSkippedEndsAtTheSkippedSongsGate) {
    mountIPod(threeTracks());
    for (size_t i = 0; i < 3; ++i)
        host.addTrack(libraryTrack(i));
    host.onRun = [&](Kind kind, const QString&) {
        // As with the adds, the count covers finished runs only, so this is the second search. All
        // songs are in the library, so the job never reaches the add branch and must notice the
        // cancel while skipping.
        if (kind == Kind::Search && host.runsOf(Kind::Search) == 1)
            Module1::CancelList = true; // Cancel pressed while the second song is looked up
    };
    runAdd();
    // The second song is skipped and the job stops at its gate: no third search.
    EXPECT_EQ(host.runsOf(Kind::Search), 2);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_FALSE(Module1::CancelList); // lowered by the copy thread
}

TEST_F(AddJobTest, FrozenAtTheCreateScriptShowsTheSheetThenBringsITunesToTheFront) {
    mountIPod(threeTracks());
    host.setFrozen(Kind::PlaylistCreate);
    select();
    Module1::needToAddToLibrary = true;
    // The thread is started here directly, not through runAdd, because the test has to step in
    // halfway: the sheet stays up until its button is clicked.
    job = Thread::start<NewCopyThread>();
    ASSERT_TRUE(Scheduler::instance().runUntil([] { return AppleScriptErrorWindow::exists(); }));
    EXPECT_FALSE(ProgressWindow::exists() && ProgressWindow::instance().isVisible());
    EXPECT_TRUE(AppleScriptErrorWindow::instance().isVisible());
    // The condition is never true, so the scheduler runs for the full time limit. That gives a
    // script sent too early, before OK, the chance to show up in the count below.
    Scheduler::instance().runUntil([] { return false; }, 200);
    EXPECT_EQ(host.runsOf(Kind::Front), 0); // only after OK
    AppleScriptErrorWindow::instance().OKButton->click();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));
    EXPECT_EQ(host.runsOf(Kind::Front), 1);
    EXPECT_EQ(host.runsOf(Kind::Search), 0);
    EXPECT_EQ(host.runsOf(Kind::PlaylistCreate), 1); // a frozen result is not empty: no retry
    EXPECT_FALSE(music.child("_Korvessa Music").exists());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(AddJobTest, FrozenAtASongsAddEndsTheJobWithThatSongStaged) {
    mountIPod(threeTracks());
    // The second argument lets one add through first, so Intro is added normally and Harbour's add
    // is the one that freezes.
    host.setFrozen(Kind::TrackAdd, 1);
    select();
    Module1::needToAddToLibrary = true;
    job = Thread::start<NewCopyThread>();
    ASSERT_TRUE(Scheduler::instance().runUntil([] { return AppleScriptErrorWindow::exists(); }));
    AppleScriptErrorWindow::instance().OKButton->click();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));
    EXPECT_EQ(host.runsOf(Kind::TrackAdd), 2);
    EXPECT_EQ(host.runsOf(Kind::Search), 2);
    EXPECT_EQ(host.runsOf(Kind::Front), 1);
    // A song is staged before its add script runs, so the frozen song's file stays in the folder.
    // The third song is not even searched.
    EXPECT_EQ(copyjob::filesBelow(datedFolder()), (QStringList{"AAAA.mp3", "BBBB.mp3"}));
}

TEST_F(AddJobTest, ADesktopThatTakesNoLogEndsTheJobBeforeAnyScript) {
    Module1::createLogFiles = true;
    const QString notAFolder = home.filePath("NotAFolder");
    // Creates an empty ordinary file. With that in the Desktop's place, no log file can be created
    // below it.
    QFile(notAFolder).open(QIODevice::WriteOnly);
    specialFolders.set(Platform::SpecialFolder::Desktop, FolderItem(notAFolder));
    mountIPod(threeTracks());
    runAdd();
    // The log is opened ahead of the create script, so a failure there leaves iTunes untouched.
    EXPECT_TRUE(host.runs.empty());
    EXPECT_EQ(dialogs.messages(),
              QStringList{"iPod must be in Manual Mode. Please follow instructions in Read Me "
                          "(NilObjectException in AddToiTunesLibrary)"});
    EXPECT_FALSE(ProgressWindow::exists() && ProgressWindow::instance().isVisible());
}

TEST_F(AddJobTest, StagedNamesTakeTheFirstFreePrefix) {
    auto list = threeTracks();
    list[1].file = "F01:AAAA.mp3"; // the same file name as the first song's
    list[2].file = "F02:AAAA.mp3";
    mountIPod(list);
    runAdd();
    // The listing is in name order, not staging order. The first song took the plain name, the
    // second 1_ and the third 2_; the content check below confirms that the second song's bytes
    // are in 1_AAAA.mp3.
    EXPECT_EQ(copyjob::filesBelow(datedFolder()),
              (QStringList{"1_AAAA.mp3", "2_AAAA.mp3", "AAAA.mp3"}));
    EXPECT_EQ(copyjob::readFile(datedFolder() + "/1_AAAA.mp3"), copyjob::content(2));
    // A second job the same day goes on from there.
    host.runs.clear();
    w->ListBox1->setSelected(0, false);
    runAdd({0});
    // The plain name and the prefixes 1 and 2 are taken by the first job's files, so the same song
    // staged again gets 3.
    EXPECT_TRUE(QFile::exists(datedFolder() + "/3_AAAA.mp3"));
}

TEST_F(AddJobTest, DirectPathSongsAreFetchedIntoTheDatedFolder) {
    auto list = threeTracks();
    list[1].file = "F01:AAAA.mp3";
    attachDirectPhone(list);
    runAdd();
    // Two phone files from different folders share a name, so the prefix rule has to hold for
    // fetched songs too, or the second fetch would replace the first one's file.
    EXPECT_EQ(copyjob::filesBelow(datedFolder()),
              (QStringList{"1_AAAA.mp3", "AAAA.mp3", "CCCC.m4a"}));
    EXPECT_EQ(copyjob::readFile(datedFolder() + "/CCCC.m4a"), copyjob::content(3));
    EXPECT_EQ(host.playlistTrackNames(additions()), (QStringList{"Intro", "Harbour", "Paper Moon"}));
}

TEST_F(AddJobTest, AFileNameThatIsNotAPlainNameIsNotStagedAndIsCounted) {
    auto list = threeTracks();
    // The last part of the location, "..", is no safe file name, so loadDevice writes no file for
    // it.
    list[1].file = "F01:..";
    attachDirectPhone(list);
    runAdd();
    // Lists from the parent of the dated folder, so that a file which landed one level too high
    // would show up as an extra entry.
    EXPECT_EQ(copyjob::filesBelow(music.path() + "/_Korvessa Music"),
              (QStringList{QDir(datedFolder()).dirName() + "/AAAA.mp3",
                           QDir(datedFolder()).dirName() + "/CCCC.m4a"}));
    EXPECT_EQ(host.runsOf(Kind::TrackAdd), 2);
    EXPECT_EQ(dialogs.messages(), QStringList{"1 song could not be added to iTunes."});
}

TEST_F(AddJobTest, AMissingIPodFileIsNotAddedAndIsCounted) {
    mountIPod(threeTracks());
    // The colon in a track's file stands for a folder level: "F01:BBBB.mp3" is BBBB.mp3 in F01.
    // The song stays in the table and the list; just its file is gone.
    QFile::remove(ipodRoot + "/iPod_Control/Music/F01/BBBB.mp3");
    runAdd();
    EXPECT_EQ(host.runsOf(Kind::TrackAdd), 2);
    EXPECT_EQ(dialogs.messages(), QStringList{"1 song could not be added to iTunes."});
}

TEST_F(AddJobTest, WithoutOsascriptTheSampleIPodEndsWithTheOneMessageAndNothingStaged) {
    // Replaces the fixture's fake with the program's own script host for the length of this test.
    ScriptHost::Override ownHost(ScriptHost::own());
    QTemporaryDir emptyPath;
    const QByteArray oldPath = qgetenv("PATH");
    // With an empty folder as the whole search path, osascript can't be found, even on a machine
    // that has it.
    qputenv("PATH", emptyPath.path().toUtf8());
    const FolderItem root = volumes.add(QStringLiteral("Sample"));
    SampleIpod::Summary summary;
    ASSERT_TRUE(SampleIpod::write(root.path(), {}, &summary));
    ASSERT_EQ(TestSupport::readDatabase(
                  copyjob::readFile(root.path() + "/iPod_Control/iTunes/iTunesDB")),
              summary.songs);
    TestSupport::showAllSongs(*w);
    // The sample device is not made by mountIPod, so the current device is set by hand. The volume
    // added last has the index count() - 1.
    Module1::iPodFound = true;
    Module1::currentiPod = volumes.count() - 1;
    runAdd();
    qputenv("PATH", oldPath);

    // One message for the whole job, however many songs were selected: the first script's failure
    // ends it before a song is staged.
    EXPECT_EQ(dialogs.messages(), QStringList{"iTunes can't be reached on this computer."});
    EXPECT_TRUE(copyjob::filesBelow(music.path()).isEmpty());
    EXPECT_FALSE(music.child("_Korvessa Music").exists());
    EXPECT_FALSE(ProgressWindow::exists() && ProgressWindow::instance().isVisible());
}

TEST_F(AddJobTest, TextsReachITunesAsTheSongListShowsThemNotCleanedForFileNames) {
    auto list = threeTracks();
    // Slash, colon, quotes and a closing dot are characters that cleaning for file names could
    // change. The quotes also have to survive being written into a script literal and read back.
    list[0].artist = "AC/DC: Live";
    list[0].title = "Intro. \"Part\" 1.";
    mountIPod(list);
    runAdd({0});
    const FakeScriptHost::Track* t = host.track(host.playlist(additions())->trackIds[0]);
    EXPECT_EQ(t->artist, "AC/DC: Live");
    EXPECT_EQ(t->name, "Intro. \"Part\" 1.");
}

} // namespace

// The clone job end to end: playlists of a mounted iPod rebuilt in the fake iTunes.
#include "ITunesJobFixture.h"

#include "browser/PlaylistWindow.h"
#include "device/ProgressWindow.h"
#include "framework/Encodings.h"
#include "itunes/CloneMultiThread.h"
#include "itunes/ScriptHost.h"

#include <QPushButton>

using namespace itunesjob;

namespace {

// Quotes and a backslash need escaping inside a script literal, and the Å lies outside ASCII, so
// the name comes back unchanged only if quoting and encoding are both right.
const QString kQuirky = QStringLiteral("Quiet \"Mix\" \\ Åsa");

// Adds playlists and the drawer to the iTunes job world. A test first mounts the device and shows
// the playlists, then chooses rows, sets its hooks or faults, and starts the job last, since the
// job works from the rows selected when it starts.
class CloneJobTest : public ITunesJobTest {
protected:

    // The sample device: three songs, "Road Trip" (Intro, Harbour) and a playlist whose name
    // needs care (Paper Moon, Intro); both shown in the drawer.
    void mountWithPlaylists() {
        // The numbers are track ids, which count from 1 in list order when a track has none of its
        // own. {3, 1} is deliberately not in device order, so a clone that lost the playlist's
        // order would be noticed.
        mountIPod(threeTracks(), {{"Road Trip", {1, 2}}, {kQuirky, {3, 1}}});
        showPlaylists();
    }
    void showPlaylists() {
        PlaylistWindow& d = PlaylistWindow::instance();
        // Clears the drawer first so that the row numbers are fixed: row 0 is the browse entry and
        // the playlists start at row 1, in the same order as in the database.
        d.PlaylistBox->deleteAllRows();
        d.PlaylistBox->addRow(QStringLiteral("Browse (All Songs)"));
        d.PlaylistBox->addRow(QStringLiteral("Road Trip"));
        d.PlaylistBox->addRow(kQuirky);
    }
    // Adds to the selection and clears nothing, so a second call in one test would keep the rows
    // of the first.
    void choose(std::vector<int> rows) {
        for (int r : rows)
            PlaylistWindow::instance().PlaylistBox->setSelected(r, true);
    }
    void runClone() {
        Thread::start<CloneMultiThread>();
        // A failed ASSERT leaves just this helper; the calling test would go on to its own checks.
        ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));
    }
    std::vector<Kind> kinds() const {
        std::vector<Kind> k;
        for (const auto& r : host.runs)
            k.push_back(r.kind);
        return k;
    }
};

TEST_F(CloneJobTest, TwoPlaylistsAreRebuiltLinkingWhatITunesHasAndAddingTheRest) {
    mountWithPlaylists();
    host.addTrack(libraryTrack(1)); // iTunes has Harbour
    // The id is kept to tell this track from the one the job adds later.
    const int old = host.addTrack(libraryTrack(0));
    // Changes the track just put in, so it must directly follow addTrack. With track number 9
    // instead of 1 the search for the device's Intro does not match it.
    host.library.back().trackNumber = 9; // an older Intro that is not the device's
    host.playlists.push_back({7, "Road Trip", {old}});
    choose({1, 2});
    QStringList status;
    host.onRun = [&](Kind kind, const QString&) {
        if (kind == Kind::TrackAdd || kind == Kind::TrackLink)
            status << ProgressWindow::instance().CopyStatic->text();
    };
    runClone();

    EXPECT_EQ(host.playlistTrackNames("Road Trip"), (QStringList{"Intro", "Harbour"}));
    // The old playlist held the older Intro. A different first id shows that the playlist was
    // deleted and filled again, not merely extended.
    EXPECT_NE(host.playlist("Road Trip")->trackIds.front(), old); // made anew
    ASSERT_TRUE(host.playlist(kQuirky));
    EXPECT_EQ(host.playlist(kQuirky)->name, kQuirky); // exactly the drawer's name
    EXPECT_EQ(host.playlistTrackNames(kQuirky), (QStringList{"Paper Moon", "Intro"}));
    // The second playlist gets a delete although iTunes has none of that name. Intro is searched
    // once per playlist and added both times; the copy added for Road Trip is not linked into the
    // second one.
    EXPECT_EQ(kinds(),
              (std::vector<Kind>{Kind::PlaylistDelete, Kind::PlaylistCreate, Kind::Search,
                                 Kind::TrackAdd, Kind::Search, Kind::TrackLink,
                                 Kind::PlaylistDelete, Kind::PlaylistCreate, Kind::Search,
                                 Kind::TrackAdd, Kind::Search, Kind::TrackAdd}));
    // The song number runs on across the playlists: two entries each make a total of 4, and the
    // second playlist starts at 3.
    EXPECT_EQ(status, (QStringList{"Playlist: Road Trip, Adding Song 1 of 4",
                                   "Playlist: Road Trip, Linking Song 2 of 4",
                                   "Playlist: " + kQuirky + ", Adding Song 3 of 4",
                                   "Playlist: " + kQuirky + ", Adding Song 4 of 4"}));
    // Intro was staged twice the same day: the second copy has its prefix.
    EXPECT_EQ(copyjob::filesBelow(datedFolder()),
              (QStringList{"1_AAAA.mp3", "AAAA.mp3", "CCCC.m4a"}));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_FALSE(Module1::CancelList);
    EXPECT_FALSE(ProgressWindow::exists() && ProgressWindow::instance().isVisible());
    // The clone's played date: the long date and time of the song's last play.
    const FakeScriptHost::Track* intro = host.track(host.playlist("Road Trip")->trackIds[0]);
    const Date played = SongModule::aSongDateAML(1, 2);
    // The long date and time are joined by one blank here, whereas the add job sends the short
    // forms with two.
    EXPECT_EQ(intro->playedDate, played.longDate() + ' ' + played.longTime());
}

TEST_F(CloneJobTest, AnEmptyCreateResultIsRetriedOnceAndLogged) {
    Module1::createLogFiles = true;
    mountWithPlaylists();
    // The first create gives an empty result and the retry succeeds, so the clone is complete and
    // the log has both tries.
    host.emptyNext(Kind::PlaylistCreate);
    choose({1});
    runClone();
    EXPECT_EQ(host.runsOf(Kind::PlaylistCreate), 2);
    EXPECT_EQ(host.playlistTrackNames("Road Trip"), (QStringList{"Intro", "Harbour"}));
    ASSERT_EQ(desktopFiles().size(), 1);
    EXPECT_TRUE(desktopFiles()[0].startsWith("Clone_Logfile_"));
    const QByteArray log = copyjob::readFile(Platform::desktopFolder().path() + '/' +
                                             desktopFiles()[0]);
    const QString text = Encodings::fromUtf16LE(log);
    EXPECT_EQ(text.count("Take 2:"), 1);
    // Delete, create twice, two adds: the link is not logged.
    EXPECT_EQ(text.count("Result: "), 5);
}

TEST_F(CloneJobTest, CancelBetweenPlaylistsDeletesNothingMore) {
    mountWithPlaylists();
    // Starts empty because the track's id is not known until addTrack has made it; the id is
    // filled in two lines below.
    host.playlists.push_back({7, kQuirky, {}});
    host.addTrack(libraryTrack(2));
    host.playlists.back().trackIds.push_back(host.library.back().id);
    choose({1, 2});
    host.onRun = [&](Kind kind, const QString&) {
        // One add is finished at this point, so this is Harbour, the last song of Road Trip. The
        // job has to see the cancel before it deletes the next playlist, or the user's existing
        // one would be lost.
        if (kind == Kind::TrackAdd && host.runsOf(Kind::TrackAdd) == 1)
            Module1::CancelList = true; // while the first playlist's last song is added
    };
    runClone();
    EXPECT_EQ(host.runsOf(Kind::PlaylistDelete), 1);
    ASSERT_TRUE(host.playlist(kQuirky));
    EXPECT_EQ(host.playlistTrackNames(kQuirky), QStringList{"Paper Moon"}); // untouched
    EXPECT_FALSE(Module1::CancelList);
    EXPECT_FALSE(ProgressWindow::exists() && ProgressWindow::instance().isVisible());
}

TEST_F(CloneJobTest, CancelAfterACompleteFetchAddsThatSongThenTheJobEnds) {
    attachDirectPhone(threeTracks(), {{"Road Trip", {1, 2}}, {kQuirky, {3, 1}}});
    showPlaylists();
    choose({1, 2});
    // Takes a copy of the fetch before it is replaced; a wrapper that called the current directGet
    // would call itself without end.
    auto fetch = CopyJob::phoneTransfers().directGet;
    CopyJob::phoneTransfers().directGet = [&](const QString& path, const FolderItem& dest,
                                              bool progress, qint64 size) {
        fetch(path, dest, progress, size);
        // Raised after the file has arrived in full. The song is therefore still added, and the
        // cancel takes effect before Harbour is fetched.
        Module1::CancelList = true; // Cancel pressed as the first song's last byte came
    };
    runClone();
    EXPECT_EQ(copyjob::filesBelow(datedFolder()), QStringList{"AAAA.mp3"});
    EXPECT_EQ(host.playlistTrackNames("Road Trip"), QStringList{"Intro"});
    EXPECT_EQ(host.runsOf(Kind::TrackAdd), 1);
    EXPECT_EQ(host.runsOf(Kind::PlaylistDelete), 1); // the second playlist is never touched
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_FALSE(Module1::CancelList);
}

TEST_F(CloneJobTest, FrozenAtTheSecondDeleteLeavesTheFirstCloneAndTouchesNoMore) {
    mountWithPlaylists();
    choose({1, 2});
    // Lets the first playlist's delete through and freezes the second. The thread is started
    // directly because the sheet needs a click before the job can end.
    host.setFrozen(Kind::PlaylistDelete, 1);
    Thread::start<CloneMultiThread>();
    ASSERT_TRUE(Scheduler::instance().runUntil([] { return AppleScriptErrorWindow::exists(); }));
    EXPECT_EQ(host.runsOf(Kind::Front), 0);
    AppleScriptErrorWindow::instance().OKButton->click();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));
    EXPECT_EQ(host.runsOf(Kind::Front), 1);
    EXPECT_EQ(host.playlistTrackNames("Road Trip"), (QStringList{"Intro", "Harbour"}));
    // The job ends at the frozen delete and does not go on to the create, so no playlist of this
    // name appears.
    EXPECT_FALSE(host.playlist(kQuirky));
    EXPECT_EQ(host.runsOf(Kind::PlaylistCreate), 1);
    EXPECT_FALSE(Module1::CancelList);
}

TEST_F(CloneJobTest, AFrozenAddIsNotCaughtTheJobGoesOnAndCountsTheSong) {
    mountWithPlaylists();
    choose({1});
    // Without a count the freeze holds from the first add on, so both songs meet it. A frozen
    // result is not empty, so neither is retried: two songs, two runs.
    host.setFrozen(Kind::TrackAdd);
    runClone();
    EXPECT_EQ(host.runsOf(Kind::TrackAdd), 2);
    EXPECT_FALSE(AppleScriptErrorWindow::exists());
    EXPECT_EQ(dialogs.messages(), QStringList{"2 songs could not be added to iTunes."});
}

TEST_F(CloneJobTest, TheChosenPlaylistsAreTakenAtTheStartADrawerClosedMeanwhileChangesNothing) {
    mountWithPlaylists();
    choose({1, 2});
    host.onRun = [&](Kind kind, const QString&) {
        // The hook runs before the current run is counted, so zero means the very first delete.
        // Drawer and playlist table vanish while the job is under way; names, entries and order
        // must all have been taken before this script.
        if (kind == Kind::PlaylistDelete && host.runsOf(Kind::PlaylistDelete) == 0) {
            PlaylistWindow::instance().close();
            Module1::aPlaylists.clear(); // the device forgotten
        }
    };
    runClone();
    EXPECT_EQ(host.playlistTrackNames("Road Trip"), (QStringList{"Intro", "Harbour"}));
    EXPECT_EQ(host.playlistTrackNames(kQuirky), (QStringList{"Paper Moon", "Intro"}));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
}

TEST_F(CloneJobTest, WithoutOsascriptTheJobEndsWithTheOneMessageAndStagesNothing) {
    mountWithPlaylists();
    choose({1, 2});
    ScriptHost::Override ownHost(ScriptHost::own());
    QTemporaryDir emptyPath;
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", emptyPath.path().toUtf8());
    runClone();
    // Put back right after the run, so that the tests that follow in the same process find their
    // usual search path.
    qputenv("PATH", oldPath);
    EXPECT_EQ(dialogs.messages(), QStringList{"iTunes can't be reached on this computer."});
    EXPECT_TRUE(copyjob::filesBelow(music.path()).isEmpty());
    EXPECT_FALSE(music.child("_Korvessa Music").exists());
    EXPECT_FALSE(Module1::CancelList);
}

TEST_F(CloneJobTest, AFailureInTheJobIsReportedAndItsEndStepsStillRun) {
    mountWithPlaylists();
    // Row 1 is Road Trip and column 0 its number of entries. It really has two, so reading up to
    // five runs past the table and raises the exception named in the message.
    Module1::aPlaylists(1, 0) = QStringLiteral("5"); // more entries than the table holds
    choose({1});
    runClone();
    EXPECT_EQ(dialogs.messages(),
              QStringList{"iPod must be in Manual Mode. Please follow instructions in Read Me "
                          "(OutOfBoundsException in CloneMultiThread)"});
    // The entries are read before the first script, so the failure comes before any playlist in
    // iTunes is deleted.
    EXPECT_TRUE(host.runs.empty());
    EXPECT_FALSE(ProgressWindow::exists() && ProgressWindow::instance().isVisible());
    EXPECT_FALSE(Module1::CancelList);
}

TEST_F(CloneJobTest, AHelperConnectionThatGivesUpDeletesNothing) {
    mountWithPlaylists();
    host.playlists.push_back({7, "Road Trip", {}});
    choose({1, 2});
    // Has to come after mounting, which sets this flag to true.
    Module1::iPodFound = false;
    Module1::MobileDeviceFound = true; // a phone on the helper path, whose helper never answers
    runClone();
    // The connection is made before the first delete. If the order were reversed, a phone that
    // can't be reached would cost the user the existing playlist with nothing to rebuild it from.
    EXPECT_EQ(host.runsOf(Kind::PlaylistDelete), 0);
    EXPECT_TRUE(host.playlist("Road Trip"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].endsWith(" not found"));
    EXPECT_FALSE(Module1::CancelList);
}

} // namespace

// The copy job end to end on a mounted iPod: selection, device and destination checks, the
// copy loop with folder structure and naming, the end steps.
#include "test_copyjob_fixture.h"

#include "browser/SongLists.h"
#include "support/FakeCopyStreams.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace copyjob;

namespace {

// The job's messages break their lines with character 13, so expected texts must use it rather
// than a newline.
const QString kCR(QChar(13));

TEST_F(CopyJobTest, CopiesSelectedSongsByStructureAndNamingByteForByte) {
    mountIPod(threeSongs());
    select();
    runJob(destination);

    EXPECT_EQ(dialogs.messages(), QStringList());
    QStringList expected = threeSongTargets();
    // The targets come in song order, while the folder listing is compared as a sorted list.
    expected.sort();
    EXPECT_EQ(filesBelow(destination.path()), expected);
    expectThreeSongsCopied(destination, songs);
    // The end steps: sheet gone, flags down.
    EXPECT_FALSE(ProgressWindow::exists());
    EXPECT_FALSE(Module1::CancelList);
    EXPECT_FALSE(Module1::CopyThreadActive);
}

TEST_F(CopyJobTest, TheToolbarsCopyButtonRunsTheJob) {
    mountIPod(threeSongs());
    select({1});
    // The answer to the folder dialog must be queued before the button is pressed, as the job asks
    // for it while it runs.
    dialogs.queueItem(destination);
    w->CopyButton_Action();
    // The button only starts the job. The scheduler has to run until it is idle before the copied
    // files can be checked.
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));
    EXPECT_EQ(filesBelow(destination.path()), QStringList{threeSongTargets()[1]});
    EXPECT_EQ(readFile(destination.path() + '/' + threeSongTargets()[1]), songs[1].bytes);
}

TEST_F(CopyJobTest, CopiesOnlyTheSelectedRowsAndKeepsTheDeviceNameWithoutRenaming) {
    // With both options at 0 there are no artist or album folders and no pattern names, so each
    // file lands directly in the destination under its device name.
    Module1::RenameSongsWhenCopied = 0;
    Module1::CopyDestFolderType = 0;
    mountIPod(threeSongs());
    select({0, 2});
    runJob(destination);

    EXPECT_EQ(filesBelow(destination.path()),
              (QStringList{QStringLiteral("AAAA.mp3"), QStringLiteral("CCCC.m4a")}));
    EXPECT_EQ(readFile(destination.child("CCCC.m4a").path()), songs[2].bytes);
}

TEST_F(CopyJobTest, BackupCopiesEverySongOfTheLibrary) {
    std::vector<Song> list;
    // Each song gets its own length and file name, so a mix-up between songs shows in the bytes.
    // Song 7, for example, is F02:S7.mp3 with 1070 bytes.
    for (int i = 0; i < 40; ++i)
        list.push_back({QStringLiteral("Song %1").arg(i), QStringLiteral("Artist %1").arg(i % 4),
                        QStringLiteral("Album %1").arg(i % 3),
                        QStringLiteral("F%1:S%2.mp3").arg(i % 5, 2, 10, QLatin1Char('0')).arg(i),
                        content(i, 1000 + i * 10), i % 9 + 1});
    // All 40 files go into one folder under their device names, which works because S0 to S39 are
    // distinct even across the device folders.
    Module1::CopyDestFolderType = 0;
    Module1::RenameSongsWhenCopied = 0;
    mountIPod(list);
    // Whatever was selected or filtered before, the backup takes the whole library.
    w->ListBox1->setSelected(3, true);
    Module1::selectedSongs = 1; // the backup counts its own selection
    dialogs.queueItem(destination);
    w->BackupAction();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));

    EXPECT_EQ(dialogs.messages(), QStringList());
    ASSERT_EQ(filesBelow(destination.path()).size(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(readFile(destination.child(QStringLiteral("S%1.mp3").arg(i)).path()),
                  list[size_t(i)].bytes);
}

// The early stops: one message each, and what the job did before it.
struct EarlyStop {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    bool selectSongs;
    bool device;
    bool listVisible;
    const char* message;
    // Whether the job gets as far as the destination dialog before it stops.
    bool asksForFolder;
};

class CopyJobEarlyStop : public CopyJobTest, public ::testing::WithParamInterface<EarlyStop> {};

TEST_P(CopyJobEarlyStop, ShowsItsMessageAndCopiesNothing) {
    const EarlyStop& c = GetParam();
    mountIPod(threeSongs());
    if (c.selectSongs) select();
    // Set after mounting, so that the value of the case is the one the job sees.
    Module1::iPodFound = c.device;
    w->ListBox1->setVisible(c.listVisible);
    Module1::needToAddToLibrary = true; // cleared on the way out, whatever the stop
    runJob(destination);

    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(folderDialogs(), c.asksForFolder ? 1 : 0);
    EXPECT_EQ(filesBelow(destination.path()), QStringList());
    EXPECT_FALSE(ProgressWindow::exists());
    EXPECT_FALSE(Module1::needToAddToLibrary);
    EXPECT_FALSE(Module1::CancelList);
}

// Each case breaks one condition and leaves the other two met, so its message can come from that
// condition alone. All three stops come before the folder question.
INSTANTIATE_TEST_SUITE_P(
    Stops, CopyJobEarlyStop,
    ::testing::Values(EarlyStop{"NoSelection", false, true, true, "No Songs Selected", false},
                      EarlyStop{"NoDevice", true, false, true, "No iPod Found", false},
                      EarlyStop{"NoVisibleList", true, true, false, "No files Found to copy",
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopyJobTest, NoSongsSelectedIsSaidOverTheCollectingFormOfTheSheet) {
    mountIPod(threeSongs());
    QString status;
    // The starting values differ from the expected ones, so the checks below fail if the callback
    // never runs or leaves early.
    bool cancelShown = true;
    int height = 0, maximum = -1;
    dialogs.setOnRequest([&](const DialogRequest&) {
        // The sheet has to be read while the box is being requested, because the job closes it
        // before runJob returns. A failed ASSERT leaves only this lambda, not the test.
        ASSERT_TRUE(ProgressWindow::exists());
        ProgressWindow& s = ProgressWindow::instance();
        status = s.CopyStatic->text();
        cancelShown = s.CancelButton->isVisible();
        height = s.height();
        maximum = s.ProgressBar1->maximum();
    });
    runJob(destination);
    EXPECT_EQ(status, QStringLiteral("Checking for Songs..."));
    EXPECT_FALSE(cancelShown);
    EXPECT_EQ(height, 79);
    // A maximum of 0, together with a minimum of 0, makes a QProgressBar show a busy indicator
    // instead of a share done.
    EXPECT_EQ(maximum, 0);
}

TEST_F(CopyJobTest, CancelledFolderDialogEndsWithoutAMessage) {
    mountIPod(threeSongs());
    select();
    // An empty FolderItem stands for a dialog that was cancelled. The question was asked once, and
    // the job ends quietly.
    runJob(FolderItem());
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(folderDialogs(), 1);
    EXPECT_FALSE(ProgressWindow::exists());
}

TEST_F(CopyJobTest, RefusesADestinationThatDoesNotExist) {
    mountIPod(threeSongs());
    select();
    runJob(destination.child("gone"));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Destination folder does not exist")});
    // The job must not create the missing folder on its own.
    EXPECT_FALSE(destination.child("gone").exists());
}

TEST_F(CopyJobTest, RefusesAVolumeWithoutRoomForTheSelection) {
    mountIPod(threeSongs());
    // Selected 900 MB against 800 MB free (plus the 7 MB allowance).
    for (int r = 0; r < 3; ++r)
        w->ListBox1->setCell(r, Module1::sizCol, QStringLiteral("300.0 MB"));
    select();
    // The free space is in bytes, the cells in MB. The needed size comes from the text of the size
    // cells, so small test files can count as 900 MB.
    volumes.setFreeSpace(destinationVolume, 800.0 * 1048576);
    runJob(destination);
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral(
                  "There is not enough room on that volume to copy the selected songs.")});
    EXPECT_EQ(filesBelow(destination.path()), QStringList());

    // The check is skipped when the option says so.
    dialogs.clear();
    // The sizes and the free space stay as they were, so it is the option alone that lets the
    // three songs through.
    Module1::DisableFreeSpaceCheck = true;
    select();
    runJob(destination);
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(filesBelow(destination.path()).size(), 3);
}

TEST_F(CopyJobTest, MissingSourceIsNamedInItsBoxAndTheOtherSongsAreCopied) {
    std::vector<Song> list = threeSongs();
    list[1].bytes = QByteArray(); // in the database, but no file on the iPod
    // A fixed device name, since the box quotes this path and the expected text spells it out.
    list[1].file = QStringLiteral("F00:BBBB.mp3");
    mountIPod(list);
    select();
    QString status;
    bool cancelShown = false;
    int height = 0;
    dialogs.setOnRequest([&](const DialogRequest& r) {
        // The folder dialog also arrives here, at a point where the sheet is not yet in its
        // copying form, so only message boxes are looked at.
        if (r.kind != DialogKind::Message) return;
        ProgressWindow& s = ProgressWindow::instance();
        // The missing song is the second one, yet the text still says #1, because the count moves
        // on only after the source check.
        status = s.CopyStatic->text();
        // isHidden tells whether the button itself was hidden; isVisible would also be false when
        // a parent window is not shown.
        cancelShown = !s.CancelButton->isHidden();
        height = s.height();
    });
    runJob(destination);

    ASSERT_EQ(dialogs.messages().size(), 1);
    // The folder dialog was requested earlier, so the last request is the box. Its artist and
    // album lines show the cleaned names, AC_DC and Live_ 1992, not those in the list.
    const DialogRequest& box = dialogs.requests().back();
    EXPECT_EQ(box.text, QStringLiteral("Source does not exist.") + kCR + kCR +
                            QStringLiteral("The following source file does not exists:") + kCR +
                            kCR + QStringLiteral(":iPod_Control:Music:F00:BBBB.mp3") + kCR +
                            QStringLiteral("Second Song") + kCR + QStringLiteral("AC_DC") + kCR +
                            QStringLiteral("Live_ 1992"));
    EXPECT_EQ(box.title, QStringLiteral("Source does not exist."));
    EXPECT_EQ(box.buttons, DialogButtons::OKCancel);
    EXPECT_EQ(box.icon, DialogIcon::Caution);
    // The box comes in the copying form, before the row's progress step.
    EXPECT_EQ(status, QStringLiteral("iPod Activity: Copying #1 of 3"));
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(height, 109);

    // No button was queued for the box, and the job went on to the third song.
    QStringList expected{threeSongTargets()[0], threeSongTargets()[2]};
    expected.sort();
    EXPECT_EQ(filesBelow(destination.path()), expected);
}

TEST_F(CopyJobTest, CancelInASourceBoxSkipsTheRestAndClearsTheFlag) {
    std::vector<Song> list = threeSongs();
    // The first song is the missing one, so the box comes before anything is copied and Cancel
    // must leave the destination empty.
    list[0].bytes = QByteArray();
    mountIPod(list);
    select();
    dialogs.queueItem(destination);
    dialogs.queueButton(DialogButton::Cancel);
    runJob();
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(filesBelow(destination.path()), QStringList());
    // A flag left raised would make the next job skip its rows.
    EXPECT_FALSE(Module1::CancelList);
}

TEST_F(CopyJobTest, AnInvalidSourcePathGetsItsOwnBox) {
    mountIPod(threeSongs());
    // The ".." parts would lead out of the music folder. devicePath turns such a field into an
    // empty path, so it is reported as not valid rather than as missing.
    w->ListBox1->setCell(0, Module1::fldCol, QStringLiteral(":iPod_Control:..:..:etc:passwd"));
    select({0});
    runJob(destination);
    ASSERT_EQ(dialogs.messages().size(), 1);
    // Only the start of the text is compared; the lines after the path are left open.
    EXPECT_TRUE(dialogs.lastMessage().startsWith(QStringLiteral("Source not valid.") + kCR + kCR +
                                                 QStringLiteral("The following source file path "
                                                                "is not valid:") +
                                                 kCR + kCR + QStringLiteral(":iPod_Control:..")));
    EXPECT_EQ(filesBelow(destination.path()), QStringList());
}

TEST_F(CopyJobTest, ARaisedCancelFlagSkipsEveryRowButTheChecksStillRun) {
    mountIPod(threeSongs());
    select();
    // Raised before the job starts. The folder is still asked for, as the flag is looked at for
    // the rows and not in the checks before them.
    Module1::CancelList = true;
    runJob(destination);
    EXPECT_EQ(folderDialogs(), 1);
    EXPECT_EQ(filesBelow(destination.path()), QStringList());
    EXPECT_FALSE(Module1::CancelList);
}

TEST_F(CopyJobTest, RenamingStagesEachSongInItsFolderFirst) {
    mountIPod(threeSongs());
    select({0});
    // The copier is asked for the staged name; the pattern name comes by renaming.
    QStringList opened;
    ScopedFakeCopyStreams streams;
    // Notes the name each target is opened under and then writes a real file, so that the renaming
    // afterwards has something to work on. A null result tells the copier that the target could
    // not be opened.
    streams.target = [&](const FolderItem& f) -> std::unique_ptr<QIODevice> {
        opened << f.name();
        auto file = std::make_unique<QFile>(f.path());
        if (!file->open(QIODevice::WriteOnly)) return nullptr;
        return file;
    };
    // 11 * 1048576 is 11534336 bytes. The size matters because it sends the song through the
    // streams replaced above, where the name can be seen.
    songs[0].bytes = content(9, 11 * 1048576); // above the copier's 10 MB threshold
    // Mounting has already written the short file, so the source is overwritten at its place on
    // the device.
    ASSERT_TRUE(writeFile(sourcePath(0), songs[0].bytes));
    runJob(destination);
    EXPECT_EQ(opened, QStringList{NewCopyThread::stagedName(0)});
    // The staged name is gone once the song has its pattern name; a leftover would show up as a
    // second file.
    EXPECT_EQ(filesBelow(destination.path()), QStringList{threeSongTargets()[0]});
    EXPECT_EQ(readFile(destination.path() + '/' + threeSongTargets()[0]), songs[0].bytes);
}

TEST_F(CopyJobTest, AStagedFileLeftByAnEarlierJobIsReplaced) {
    mountIPod(threeSongs());
    select({0});
    // The old file sits at the exact path where row 0 will be staged: artist folder, album folder,
    // staged name.
    ASSERT_TRUE(writeFile(
        destination.path() + QStringLiteral("/AC_DC/Live_ 1992/") + NewCopyThread::stagedName(0),
        "stale"));
    runJob(destination);
    EXPECT_EQ(filesBelow(destination.path()), QStringList{threeSongTargets()[0]});
    EXPECT_EQ(dialogs.messages(), QStringList());
}

TEST_F(CopyJobTest, AFailureCaughtForTheWholeRunStillRunsTheEndSteps) {
    mountIPod(threeSongs());
    select();
    // The search list shown: its rows are looked up by track id in a song table that is too
    // narrow for its SongID column.
    w->ListBox1->setVisible(false);
    // Copies the rows cell by cell up to and including the SongID column, since the lookup needs
    // the track id. ListBox1 is hidden because it comes first in the search and would be taken
    // instead.
    for (int r = 0; r < 3; ++r) {
        QStringList cells;
        for (int c = 0; c <= Module1::songIDcol; ++c)
            cells << w->ListBox1->cell(r, c);
        w->ListBox1c->addRow(cells);
        w->ListBox1c->setSelected(r, true);
    }
    w->ListBox1c->setVisible(true);
    // Narrowed as every writer of the table changes it: the lists keep what they show.
    SongLists::keepShownRows();
    // The second bound of 5 is below songIDcol, so the lookup throws while the songs are still
    // being collected.
    Module1::aSongs.redim(3, 5);
    // Both flags are raised by hand, so finding them down afterwards shows that the end steps ran
    // despite the exception.
    Module1::CancelList = true;
    Module1::needToAddToLibrary = true;
    // No folder is given, as the failure comes before the destination is asked for.
    runJob();

    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("iPod must be in Manual Mode. Please follow instructions "
                                         "in Read Me (OutOfBoundsException in CopyThread)")});
    EXPECT_FALSE(ProgressWindow::exists());
    EXPECT_FALSE(Module1::CancelList);
    EXPECT_FALSE(Module1::needToAddToLibrary);
    EXPECT_FALSE(Module1::CopyThreadActive);

    // So the next job copies its songs instead of skipping them all.
    dialogs.clear();
    // ListBox1 still has its selection from the start of the test. Its Num cells are taken as they
    // are, so the narrowed song table does not matter for this run.
    w->ListBox1c->setVisible(false);
    w->ListBox1->setVisible(true);
    runJob(destination);
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_EQ(filesBelow(destination.path()).size(), 3);
}

TEST_F(CopyJobTest, AddToITunesHandsOverWithoutAskingForAFolder) {
    mountIPod(threeSongs());
    select();
    Module1::needToAddToLibrary = true;
    runJob();
    // The list is collected as for a copy, but the job leaves for iTunes before the destination
    // question.
    EXPECT_EQ(folderDialogs(), 0);
    EXPECT_FALSE(Module1::needToAddToLibrary);
    EXPECT_FALSE(ProgressWindow::exists());
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->copyListPointer, 3);
    // The add-to-iTunes job takes the names as the list shows them.
    EXPECT_EQ(job->aCopyList(0, CopyList::colArtist), QStringLiteral("AC/DC"));
}

TEST_F(CopyJobTest, ARowWhoseFolderCannotBeMadeIsCountedAsNotCopied) {
    mountIPod(threeSongs());
    select();
    // A file where the artist folder of the first two songs would go.
    ASSERT_TRUE(writeFile(destination.path() + QStringLiteral("/AC_DC"), "in the way"));
    // The first two songs share the artist folder AC_DC and both fail, while the third goes
    // elsewhere and is copied. The failures are summed up in one message at the end instead of a
    // box for each song.
    runJob(destination);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("2 songs could not be copied.")});
    // The file in the way is left alone, neither replaced nor removed.
    EXPECT_EQ(filesBelow(destination.path()),
              (QStringList{QStringLiteral("AC_DC"), threeSongTargets()[2]}));
}

TEST(CopyJobDevicePath, RefusesFieldsThatWouldLeaveTheirFolder) {
    // A field must start with a colon, and each part after it must be a plain name: not empty, not
    // "." or "..", and without a slash. Colons then become slashes, and spaces are kept. An empty
    // result means the field was refused.
    const struct {
        const char* location;
        const char* path;
    } cases[] = {
        {":iTunes_Control:Music:F00:ABCD.mp3", "/iTunes_Control/Music/F00/ABCD.mp3"},
        {":iTunes_Control:Music:F00:a b.m4a", "/iTunes_Control/Music/F00/a b.m4a"},
        {":iTunes_Control:Music:..:x.mp3", ""},
        {":iTunes_Control:Music:.:x.mp3", ""},
        {":iTunes_Control::F00:x.mp3", ""},
        {":iTunes_Control:Music:F00:a/b.mp3", ""},
        {":iTunes_Control:Music:F00:", ""},
        {"iTunes_Control:Music:F00:x.mp3", ""},
        {"x.mp3", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewCopyThread::devicePath(QString::fromUtf8(c.location)),
                  QString::fromUtf8(c.path))
            << c.location;
    // A null character inside a name is refused too. It is tested apart from the table because a C
    // string ends at its first null, so the table could not carry it.
    EXPECT_EQ(NewCopyThread::devicePath(QStringLiteral(":a:b") + QChar(0) + QStringLiteral("c")),
              QString());
}

// The singular is used for 1 and the plural for larger counts such as 3.
TEST(CopyJobMessages, CountsSongsThatCouldNotBeCopied) {
    EXPECT_EQ(CopyJob::failedSongsMessage(1), QStringLiteral("1 song could not be copied."));
    EXPECT_EQ(CopyJob::failedSongsMessage(3), QStringLiteral("3 songs could not be copied."));
}

} // namespace

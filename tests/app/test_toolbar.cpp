// The toolbar's buttons: their faces, what a click does, and how the copy job is started.
#include "app/Pictures.h"
#include "app/Toolbar.h"
#include "app/test_toolbar_fixture.h"
#include "browser/PlaylistWindow.h"
#include "framework/Exceptions.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "mobiledevice/iPhoneConShell.h"
#include "mobiledevice/iPhoneShell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Clicks the main window's toolbar buttons, or calls their handlers directly, and checks what
// follows in the window's lists, in the Module1 globals, in the recorded dialogs and in `log`,
// where the fake copy job and fake drawer write their calls. The hooks onCopyJob and onDrawer run
// inside those fakes, so a test can look at the state at that moment or throw from there. `log`
// and `dialogs` keep growing, so a test that acts more than once clears them in between, and
// dialog answers are queued before the click that needs them. The last group swaps the fakes for
// the program's own drawer and job, which run on the scheduler.
class ToolbarTest : public ShellWindowTest {
protected:
    // An iTunes library file that names an existing music folder; returns the folder.
    QString useMusicFolder() {
        const QString music = tmp.path() + "/iTunes Music";
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and so does not
        // compile in a function that returns one.
        EXPECT_TRUE(QDir().mkpath(music));
        QFile library(tmp.path() + "/iTunes Music Library.xml");
        EXPECT_TRUE(library.open(QIODevice::WriteOnly));
        // The folder is written as a file URL: the space in "iTunes Music" becomes %20, while "/"
        // is exempted from the encoding so that the path keeps its parts. A slash closes the URL,
        // yet the returned path has none.
        library.write("<plist><dict><key>Music Folder</key><string>file://localhost" +
                      QUrl::toPercentEncoding(music, "/") + "/</string></dict></plist>");
        // Adding finds the music folder through this global, so the helper has to be called before
        // the click. The file is closed, and so fully written, when `library` goes out of scope on
        // return.
        SongModule::iTunesXMLLocation = FolderItem(library.fileName());
        return music;
    }
};

// What one button should look like. The button is a pointer to member, so the table can be
// constant and still be applied to the window that each test makes anew.
struct Face {
    ESToolbarButton* MainWindow::*button;
    // A function and not a pixmap, because the table is built before main() and a QPixmap needs
    // the application object to exist first.
    const QPixmap* (*icon)();
    const char* caption;
    const char* helpTag;
    int index;
};

// The item indexes run from 1 to 7 in the order of the rows. A button that is not listed here is
// not checked by the test below.
const Face kFaces[] = {
    {&MainWindow::RefreshButton, RefreshButtonIcon, "Refresh", "Refresh iPod song listing", 1},
    {&MainWindow::CopyButton, CopyButtonIcon, "Copy", "Copy Songs from iPod to Mac", 2},
    {&MainWindow::BackupButton, BkupButtonIcon, "Backup", "Create a Full Backup of all Songs", 3},
    {&MainWindow::AddButton, AddButtonIcon, "Add to iTunes",
     "Add the selected songs to the iTunes Library", 4},
    {&MainWindow::SettingsButton, SettingButtonIcon, "Settings", "Show the Settings Panel", 5},
    {&MainWindow::PlayListButton, PlaylistButtonIcon, "PlayLists",
     "Open/Close the PlayLists window", 6},
    {&MainWindow::EjectButton, EjectButtonIcon, "Eject", "Eject/Unmount the current iPod", 7},
};

TEST_F(ToolbarTest, EachButtonHasItsFaceOnceTheWindowIsMade) {
    for (const Face& f : kFaces) {
        // unique_ptr has no ->* operator, so the window is dereferenced before the member pointer
        // is applied.
        ESToolbarButton* b = (*window).*f.button;
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_EQ(b->caption(), QString::fromUtf8(f.caption));
        EXPECT_EQ(b->helpTag(), QString::fromUtf8(f.helpTag));
        EXPECT_EQ(b->itemIndex(), f.index);
        // This compares pointers, not pixels: the button must hold the very pixmap that the
        // function hands out, and the function must return the same one on each call.
        EXPECT_EQ(b->icon(), f.icon());
        EXPECT_EQ(b->iconMask(), mask4all());
    }
}

TEST_F(ToolbarTest, TheToolbarOffersNoContextualMenu) {
    // Switched on first, so that the false below can only come from the Open handler.
    window->ToolBarControl->showCM = true;
    window->ToolBarControl_Open();
    EXPECT_FALSE(window->ToolBarControl->showCM);
}

TEST_F(ToolbarTest, RefreshForgetsTheDeviceAndStartsThePollAgain) {
    window->ListBox1->addRow(QStringList(20, "x"));
    window->ListBox2->addRow("All (1 Artists)");
    // The timer is stopped by hand, so finding it in ModeMultiple afterwards proves that the click
    // started it.
    window->FindiPodTimer->setMode(Timer::ModeOff);
    Module1::iPodFound = true;
    ui::click(window->RefreshButton);
    EXPECT_EQ(window->ListBox1->listCount(), 0);
    EXPECT_EQ(window->ListBox2->listCount(), 0);
    EXPECT_FALSE(Module1::iPodFound);
    EXPECT_EQ(window->FindiPodTimer->mode(), Timer::ModeMultiple);
}

TEST_F(ToolbarTest, RefreshDisconnectsARunningHelperFirst) {
    // Helpers that write down the lines they are sent.
    QTemporaryDir resources;
    ASSERT_TRUE(resources.isValid());
    for (const char* name : {"Tessaly", "Varnholt"}) {
        QFile f(resources.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each line read is appended to a file named after the script with ".log" added, and
        // nothing goes to standard output. The script gives no meaning to the lines: it ends when
        // its input is closed or when it is killed.
        f.write("#!/bin/sh\nwhile IFS= read -r line; do printf '%s\\n' \"$line\" >> \"$0.log\"; "
                "done\n");
        // Closing flushes the script to disk before anything tries to run it.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    iPhoneShell::setResourcesFolder(resources.path());
    // A destructor does the clean-up so that it also happens when an ASSERT leaves the test early.
    // It is declared after `resources` and therefore runs first: the shells are gone before the
    // folder with their scripts is removed.
    struct Restore {
        ~Restore() {
            Module1::ipSHL.reset();
            Module1::ipSHLCon.reset();
            iPhoneShell::setResourcesFolder(QString());
        }
    } restore;
    Module1::ipSHLCon = std::make_unique<iPhoneConShell>();
    Module1::ipSHL = std::make_unique<iPhoneShell>();
    Module1::ipSHL->Mode = Module1::ipSHLCon->Mode = 2;
    Module1::ipSHL->ConnectiPhone();
    ASSERT_TRUE(Module1::ipSHL->IsRunning());
    // The script never answers, so the state of a connected and registered phone is set by hand.
    Module1::ipSHL->isConnectediPhone = Module1::ipSHL->isRegisterediPhone = true;
    window->ListBox1->addRow(QStringList(20, "x"));

    ui::click(window->RefreshButton);
    EXPECT_FALSE(Module1::ipSHL->IsRunning());
    EXPECT_FALSE(Module1::ipSHLCon->IsRunning());
    EXPECT_FALSE(Module1::ipSHL->isConnectediPhone);
    EXPECT_EQ(window->ListBox1->listCount(), 0);
    QFile sent(resources.filePath("Tessaly.log"));
    EXPECT_TRUE(sent.open(QIODevice::ReadOnly));
    // The whole file is compared: "quit" must have arrived, and it must be the one line this
    // helper was ever sent.
    EXPECT_EQ(sent.readAll(), "quit\n");
}

TEST_F(ToolbarTest, EjectOfAPhoneSaysHowToDisconnectIt) {
    // This pair of flags, no iPod but a mobile device, selects the branch that explains instead of
    // ejecting.
    Module1::iPodFound = false;
    Module1::MobileDeviceFound = true;
    ui::click(window->EjectButton);
    EXPECT_EQ(dialogs.messages(),
              QStringList{"To eject an iPhone or iPod touch just disconnect the device when all "
                          "operations are complete."});
}

TEST_F(ToolbarTest, SettingsShowsTheSettingsWindowModally) {
    ui::click(window->SettingsButton);
    EXPECT_EQ(log, QStringList{"settings modal"});
}

TEST_F(ToolbarTest, CopyWithASelectionStartsTheJobAtOnce) {
    // The list itself is empty here. The click goes by this counter, not by the rows, when it
    // decides whether a question is needed.
    Module1::selectedSongs = 3;
    ui::click(window->CopyButton);
    EXPECT_EQ(log, QStringList{"copy job"});
    EXPECT_TRUE(dialogs.requests().empty());
}

TEST_F(ToolbarTest, AddWithoutAMusicFolderStartsNothingAndAFollowingCopyCopies) {
    Module1::selectedSongs = 2;
    // The library file is not found and both dialogs are cancelled.
    ui::click(window->AddButton);
    EXPECT_TRUE(log.isEmpty());
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.lastMessage(), "iTunes Music folder not found");
    EXPECT_FALSE(Module1::needToAddToLibrary);

    ui::click(window->CopyButton);
    // Plain "copy job", without "(add)", shows that the abandoned add did not carry over into this
    // click.
    EXPECT_EQ(log, QStringList{"copy job"});
}

TEST_F(ToolbarTest, AddWithAMusicFolderStartsTheJobInAddMode) {
    Module1::selectedSongs = 2;
    const QString music = useMusicFolder();
    ui::click(window->AddButton);
    EXPECT_EQ(log, QStringList{"copy job (add)"});
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(SongModule::iTunesMusicFolder.path(), music);
}

// Both questions end in this text, so the cases below list just their first sentences.
const QString kSelectAllHint =
    QStringLiteral("\r\rIf not, press No below and select the songs you wish to add from the "
                   "window at the bottom. The shift key can be used to select multiple songs.");

// With nothing selected, Copy and Add to iTunes take the whole visible list; on the all-songs
// list only after a question.
TEST_F(ToolbarTest, NothingSelectedOnTheAllSongsListAsksFirst) {
    const struct {
        ESToolbarButton* MainWindow::*button;
        const char* question;
        const char* title;
        const char* job;
    } cases[] = {
        {&MainWindow::CopyButton, "Do you really want to copy all of your music?",
         "Copy All Songs?", "copy job"},
        {&MainWindow::AddButton, "Do you really want to add all of your music to iTunes?",
         "Add All Songs?", "copy job (add)"},
    };
    useMusicFolder();
    for (int i = 0; i < 3; ++i)
        window->ListBox1->addRow(QStringList(20, QString::number(i + 1)));
    // Four passes over the same three rows: Copy No, Copy Yes, Add No, Add Yes. Each pass starts
    // by undoing what the one before may have left in the dialogs, the log, the selection and the
    // globals.
    for (const auto& c : cases) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.title << (yes ? " Yes" : " No"));
            dialogs.clear();
            log.clear();
            // A Yes leaves three rows selected. Without this line the next No would find them and
            // the expected count of 0 would fail.
            window->ListBox1->setListIndex(-1);
            Module1::selectedSongs = 0;
            Module1::needToAddToLibrary = false;
            // The dialog is answered while the click is still being handled, so the answer has to
            // be waiting beforehand.
            dialogs.queueButton(yes ? DialogButton::Yes : DialogButton::No);
            ui::click((*window).*c.button);

            // Calling front() on an empty list is undefined, so the test stops here if no question
            // came.
            ASSERT_FALSE(dialogs.requests().empty());
            const DialogRequest& q = dialogs.requests().front();
            EXPECT_EQ(q.text, QString::fromLatin1(c.question) + kSelectAllHint);
            EXPECT_EQ(q.title, QString::fromLatin1(c.title));
            EXPECT_EQ(q.buttons, DialogButtons::YesNo);
            // Yes selects the three rows before the job is started; No selects nothing and starts
            // nothing.
            EXPECT_EQ(window->ListBox1->selCount(), yes ? 3 : 0);
            EXPECT_EQ(log, yes ? QStringList{QString::fromLatin1(c.job)} : QStringList());
        }
    }
}

TEST_F(ToolbarTest, NothingSelectedOnAnotherListTakesItWholeWithoutAQuestion) {
    // The list on show decides what happens: with ListBox1b in front, the question that belongs to
    // ListBox1 is skipped.
    window->ListBox1->setVisible(false);
    window->ListBox1b->setVisible(true);
    for (int i = 0; i < 2; ++i)
        window->ListBox1b->addRow(QStringList(20, QString::number(i + 1)));
    ui::click(window->CopyButton);
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_EQ(window->ListBox1b->selCount(), 2);
    EXPECT_EQ(log, QStringList{"copy job"});
}

TEST_F(ToolbarTest, YesOnAnEmptyListStillStartsTheJob) {
    // The job itself then says that no songs are selected.
    dialogs.queueButton(DialogButton::Yes);
    ui::click(window->CopyButton);
    // The question is asked even though there is no row to select, and it is the single dialog,
    // since the fake job shows none.
    EXPECT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(log, QStringList{"copy job"});
}

TEST_F(ToolbarTest, PlayListsOpensTheDrawerOnTheChosenSideAndThenClosesIt) {
    // The fixture puts the drawer on the right. A different side makes sure that the logged 3
    // comes from this setting.
    Module1::PlayListSide = 3;
    ui::click(window->PlayListButton);
    // The drawer is 60 shorter than the window: a window 600 high would give "height 540".
    EXPECT_EQ(
        log,
        QStringList{
            QStringLiteral("drawer shown: top 0, height %1, side 3").arg(window->Height() - 60)});
    EXPECT_TRUE(Module1::playlistWindowIsOpen);
    // Opening leaves albumChanged alone; the close further down is what sets it.
    EXPECT_FALSE(Module1::albumChanged);

    log.clear();
    ui::click(window->PlayListButton);
    EXPECT_EQ(log, QStringList{"drawer closed"});
    EXPECT_FALSE(Module1::playlistWindowIsOpen);
    EXPECT_TRUE(Module1::albumChanged);
}

// A failure inside an operation is reported in its own words and the program goes on.
TEST_F(ToolbarTest, FailuresAreReportedByTheOperationThatMetThem) {
    // `what` chooses the hook that throws, `run` is the operation that meets the exception, and
    // `message` is the exact text expected.
    struct Case {
        const char* what;
        std::function<void()> fail;
        std::function<void(MainWindow&)> run;
        const char* message;
    };
    const std::function<void()> nil = [] { throw NilObjectException(); };
    const std::function<void()> oob = [] { throw OutOfBoundsException(); };
    // The two drawer messages differ in spelling, "PlayList" and "Playlist", and are compared
    // exactly as they stand.
    const Case cases[] = {
        {"copy", nil, [](MainWindow& w) { w.CopyAction(); }, "NilObject in Copy Action"},
        {"copy", oob, [](MainWindow& w) { w.CopyAction(); }, "OutOfBounds in Copy Action"},
        {"backup", nil, [](MainWindow& w) { w.BackupAction(); }, "NilObject in Backup"},
        {"backup", oob, [](MainWindow& w) { w.BackupAction(); }, "OutOfBounds in Backup"},
        {"drawer", nil, [](MainWindow& w) { w.PlayListButton_Action(); },
         "NilObject in PlayList Action"},
        {"drawer", oob, [](MainWindow& w) { w.PlayListButton_Action(); },
         "OutOfBounds in Playlist Action"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.clear();
        // One hook is armed per case and the other emptied, so a function from the previous case
        // cannot throw in this one.
        onCopyJob = QLatin1String(c.what) == "drawer" ? nullptr : c.fail;
        onDrawer = QLatin1String(c.what) == "drawer" ? c.fail : nullptr;
        // Calling the operation directly avoids the question that a Copy click with nothing
        // selected would ask, so the failure message is the sole dialog.
        c.run(*window);
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromLatin1(c.message)});
        // The drawer button toggles, so a flag left set by a failed opening would make the next
        // case close instead of open.
        Module1::playlistWindowIsOpen = false;
    }
}

// ---- Backup

class BackupTest : public ToolbarTest {
protected:
    void SetUp() override {
        ToolbarTest::SetUp();
        // Row 0 of both lists is the "All" entry, so "artist 0" in the tests stands for the whole
        // library.
        for (const char* a : {"All (3 Artists)", "Ann", "Bo", "Cy"})
            window->ListBox2->addRow(QString::fromLatin1(a));
        for (const char* a : {"All (2 Albums)", "One", "Two"})
            window->ListBox3->addRow(QString::fromLatin1(a));
        // Five songs whose first cell is the song number and whose other cells hold their column
        // number: song 3 reads 3, 1, 2, 3, 4 and so on up to 19.
        for (int i = 1; i <= 5; ++i) {
            QStringList row;
            for (int c = 0; c < 20; ++c)
                row << QString::number(c == 0 ? i : c);
            window->ListBox1->addRow(row);
        }
    }
};

TEST_F(BackupTest, GoesBackToTheWholeLibrarySelectsEverySongAndStartsTheJob) {
    // A playlist on show in the drawer, a search list in front.
    Module1::playlistWindowIsOpen = true;
    // The setup is wrong on purpose in each respect that Backup has to put right: drawer row 2,
    // artists 2 and 3, another list in front, and one song of five selected.
    drawer.row = 2;
    window->ListBox2->setSelected(2, true);
    window->ListBox2->setSelected(3, true);
    window->ListBox1->setVisible(false);
    window->ListBox1c->setVisible(true);
    window->ListBox1->setSelected(1, true);

    // What the job sees when it starts.
    QStringList seen;
    // The state is noted at the moment the job starts. Looking after the click could not tell
    // whether the songs were selected before the job began or too late for it.
    onCopyJob = [&] {
        for (int i = 0; i < window->ListBox2->listCount(); ++i)
            if (window->ListBox2->selected(i)) seen << "artist " + QString::number(i);
        seen << QStringLiteral("songs selected %1 of %2")
                    .arg(window->ListBox1->selCount())
                    .arg(window->ListBox1->listCount());
    };
    ui::click(window->BackupButton);

    // The order counts: the drawer goes back to its first row before the job is started.
    EXPECT_EQ(log, (QStringList{"drawer row 0", "copy job"}));
    EXPECT_EQ(seen, (QStringList{"artist 0", "songs selected 5 of 5"}));
    EXPECT_TRUE(dialogs.requests().empty()); // no question is asked
    // isHidden() asks for the list's own flag, whereas isVisible() would also depend on the window
    // being shown.
    EXPECT_FALSE(window->ListBox1->isHidden());
    EXPECT_FALSE(window->ListBox2->isHidden());
    EXPECT_FALSE(window->ListBox3->isHidden());
    EXPECT_TRUE(window->ListBox1b->isHidden());
    EXPECT_TRUE(window->ListBox1c->isHidden());
    EXPECT_TRUE(window->ListBox1d->isHidden());
}

TEST_F(BackupTest, TheDrawerIsLeftAloneWhenItIsClosed) {
    window->BackupAction();
    // With playlistWindowIsOpen false there is no "drawer row 0" entry, unlike in the test above.
    EXPECT_EQ(log, QStringList{"copy job"});
}

TEST_F(ToolbarTest, BackupWithoutADeviceStillStartsTheJob) {
    // Empty lists: the job itself says that there is nothing to copy.
    ui::click(window->BackupButton);
    // An empty list brings no question here, whereas Copy on an empty list asks one first.
    EXPECT_EQ(log, QStringList{"copy job"});
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// ---- With the program's own drawer and copy job

class ToolbarProgramTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Set after the base set-up and before the window is started. With this count the drawer
        // holds just its "Browse (All Songs)" row.
        Module1::numOfLists = 1; // no playlists read
    }
    void TearDown() override { AppFixture::TearDown(); }
};

TEST_F(ToolbarProgramTest, PlayListsTwiceOpensTheFilledDrawerThenClosesIt) {
    MainWindow& w = start();
    Module1::PlayListSide = 3;
    ui::click(w.PlayListButton);
    PlaylistWindow* drawer = PlaylistWindow::existing();
    // The checks below dereference the drawer, so the test ends here if the click made none.
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->host(), &w);
    // Side 3 docks the drawer on the left.
    EXPECT_EQ(w.dockWidgetArea(drawer), Qt::LeftDockWidgetArea);
    ASSERT_EQ(drawer->PlaylistBox->listCount(), 1);
    EXPECT_EQ(drawer->PlaylistBox->cell(0, 0), "Browse (All Songs)");
    EXPECT_EQ(drawer->PlaylistBox->listIndex(), 0);
    EXPECT_TRUE(Module1::playlistWindowIsOpen);

    // Cleared so that the true at the end must come from closing the drawer.
    Module1::albumChanged = false;
    ui::click(w.PlayListButton);
    // The drawer is no longer registered after the close, so `drawer` must not be used from here
    // on.
    EXPECT_EQ(PlaylistWindow::existing(), nullptr);
    EXPECT_FALSE(Module1::playlistWindowIsOpen);
    EXPECT_TRUE(Module1::albumChanged);
}

TEST_F(ToolbarProgramTest, YesOnAnEmptyListLetsTheJobSayThatNoSongsAreSelected) {
    MainWindow& w = start();
    // Drops whatever starting the program may have shown, so that the count of two below covers
    // this click alone.
    dialogs.clear();
    dialogs.queueButton(DialogButton::Yes);
    ui::click(w.CopyButton);
    // The real job may still have work to do when the click returns, so the scheduler is run until
    // nothing is left before the messages are read.
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));
    const QStringList messages = dialogs.messages();
    // First the question, then the job's own message. The size is asserted because both entries
    // are indexed next.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith("Do you really want to copy all of your music?"));
    EXPECT_EQ(messages[1], "No Songs Selected");
    EXPECT_FALSE(Module1::needToAddToLibrary);
}
} // namespace

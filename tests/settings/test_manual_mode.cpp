// The manual-mode step of every database read, on sample iPod folders and on the direct
// path's working copy: which devices are asked, what Yes and No write, the shuffle notice.
#include "DevicePrefsFixture.h"

#include "support/QtPrinters.h"

#include <QLabel>

namespace {

using ManualModeTest = DevicePrefsFixture;

const QString kQuestion = QStringLiteral("Set iPod to Manual?");

TEST_F(ManualModeTest, AutomaticiPodAnsweredYesBecomesManualWithDiskUse) {
    const QByteArray before = prefsBytes(1, 0);
    dialogs.queueButton(DialogButton::Yes);
    attachiPod(before);

    EXPECT_EQ(questions(), QStringList{kQuestion});
    EXPECT_EQ(dialogs.requests().front().text,
              QStringLiteral("Set iPod to Manual Mode?\r\rYour iPod is set to Automatic mode and "
                             "must be set to Manual Mode to work with Korvessa. Pressing Yes will "
                             "change your iPod to Manual Mode. Pressing no will leave your iPod "
                             "unchanged."));
    EXPECT_EQ(dialogs.requests().front().icon, DialogIcon::Caution);
    EXPECT_EQ(iTunesKills(), 1u);
    // Bytes 10 and 31 and nothing else.
    EXPECT_EQ(readBytes(prefsPath()), with(with(before, 10, 0), 31, 1));
    EXPECT_TRUE(leftovers(iTunesPath()).isEmpty());
    // The read went on: the songs are there.
    EXPECT_TRUE(Scheduler::instance().runUntil([&] { return main->ListBox1->listCount() == 6; }));
}

TEST_F(ManualModeTest, AutomaticiPodAnsweredNoIsNotWritten) {
    const QByteArray before = prefsBytes(1, 0);
    dialogs.queueButton(DialogButton::No);
    attachiPod(before);
    EXPECT_EQ(questions(), QStringList{kQuestion});
    EXPECT_EQ(iTunesKills(), 1u); // before the question, whatever the answer
    EXPECT_EQ(readBytes(prefsPath()), before);

    // Asked again at the next read; still nothing written: the same file, not a copy.
    const ino_t file = inode(prefsPath());
    dialogs.clear();
    dialogs.queueButton(DialogButton::No);
    main->ListAction();
    Scheduler::instance().runUntilIdle();
    EXPECT_EQ(questions(), QStringList{kQuestion});
    EXPECT_EQ(inode(prefsPath()), file);
    EXPECT_EQ(readBytes(prefsPath()), before);
}

TEST_F(ManualModeTest, ManualValuesAskNothing) {
    for (int value : {0, 2, 255}) {
        SCOPED_TRACE(value);
        dialogs.clear();
        runner.clearCalls();
        const QByteArray before = prefsBytes(value, 0);
        attachiPod(before);
        EXPECT_TRUE(questions().isEmpty());
        EXPECT_EQ(iTunesKills(), 0u);
        EXPECT_EQ(readBytes(prefsPath()), before);
    }
}

TEST_F(ManualModeTest, ShortFileIsNeverRewritten) {
    const QByteArray before = prefsBytes(1, 0, 20);
    attachiPod(before);
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(readBytes(prefsPath()), before);
    EXPECT_EQ(dialogs.messages().size(), 1); // the user is told it stays as it is
    EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral("left unchanged")));
}

TEST_F(ManualModeTest, ShuffleGetsItsNoticeOnly) {
    const QByteArray before = prefsBytes(1, 0);
    attachiPod(before, true);
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(iTunesKills(), 1u);
    EXPECT_EQ(readBytes(prefsPath()), before);
    ASSERT_TRUE(ShuffleAttachedWindow::exists());
    ShuffleAttachedWindow& notice = ShuffleAttachedWindow::instance();
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("iPod Shuffle Attached"));
    EXPECT_EQ(notice.size(), QSize(453, 227));
    EXPECT_EQ(notice.StaticText2->text(), QStringLiteral("iPod Shuffle Attached"));
    EXPECT_TRUE(ShuffleAttachedWindow::instructionsText().contains(
        QStringLiteral("\r5) Select the \"Add to Library\" option from under the file menu in "
                       "iTunes.\r6) ")));
    EXPECT_TRUE(ShuffleAttachedWindow::instructionsText().contains(
        QStringLiteral("instructions:\r\r1) Press the Backup Button in the toolbar.\r2) ")));

    // The next read brings the same window to the front.
    main->ListAction();
    Scheduler::instance().runUntilIdle();
    EXPECT_EQ(&ShuffleAttachedWindow::instance(), &notice);
    EXPECT_EQ(iTunesKills(), 2u);
}

TEST_F(ManualModeTest, NoPrefsNoShuffleNothingHappens) {
    attachiPod();
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(iTunesKills(), 0u);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ManualModeTest, HelperPathDeviceIsLeftAlone) {
    writeBytes(workingCopyPath(), prefsBytes(1, 0));
    Module1::MobileDeviceFound = true;
    main->ForceManualMode();
    EXPECT_TRUE(dialogs.requests().empty());
    EXPECT_EQ(iTunesKills(), 0u);
    EXPECT_EQ(readBytes(workingCopyPath()), prefsBytes(1, 0));
}

TEST_F(ManualModeTest, DirectPathRewritesTheWorkingCopyAndSendsIt) {
    struct Case {
        const char* name;
        DialogButton answer;
        bool changed;
    };
    for (const Case& c : {Case{"Yes", DialogButton::Yes, true}, Case{"No", DialogButton::No, false}}) {
        SCOPED_TRACE(c.name);
        puts.clear();
        const QByteArray before = prefsBytes(1, 0);
        writeBytes(workingCopyPath(), before);
        MobileDevice::connected = true;
        dialogs.clear();
        dialogs.queueButton(c.answer);
        main->ForceManualMode();
        EXPECT_EQ(questions(), QStringList{kQuestion});
        const QByteArray expected = c.changed ? with(before, 10, 0) : before; // 31 as it was
        EXPECT_EQ(readBytes(workingCopyPath()), expected);
        EXPECT_EQ(puts, c.changed ? QStringList{"/iTunes_Control/iTunes/iTunesPrefs"}
                                  : QStringList{});
        if (c.changed) {
            EXPECT_EQ(sent, expected);
        }
    }
}

TEST_F(ManualModeTest, AFailedWriteKeepsTheOriginalFile) {
    const QByteArray before = prefsBytes(1, 0);
    attachiPod(); // found and read without prefs
    writeBytes(prefsPath(), before);
    // The temporary file beside it cannot be made: a folder holds its name.
    ASSERT_TRUE(QDir().mkpath(prefsPath() + ".korvessa-new"));
    dialogs.clear();
    dialogs.queueButton(DialogButton::Yes);
    main->ListAction();
    Scheduler::instance().runUntilIdle();
    EXPECT_EQ(readBytes(prefsPath()), before);
    // The read reports the failure in its own words.
    EXPECT_TRUE(dialogs.messages().contains(QStringLiteral("NilObject in Build New List")));
}

// A link on the iPod that leads off its volume is a file the iPod does not have: the user's
// file it leads to is never read, so no question is asked, and nothing is written on the
// iPod or outside. A link that stays on the volume is followed as the song paths are.
TEST_F(ManualModeTest, APrefsLinkOffTheVolumeIsAFileTheiPodDoesNotHave) {
    attachiPod(); // found and read without prefs
    const QByteArray users = prefsBytes(1, 0); // 1 at byte 10, as an automatic iPod's
    writeBytes(outside.filePath("mine"), users);
    ASSERT_TRUE(QDir(outside.path()).mkpath("iTunes"));
    writeBytes(outside.filePath("iTunes/iTunesPrefs"), users);
    const auto before = outsideHoldings();

    struct Case {
        const char* name;
        QString link;
        std::function<void()> lay;
    };
    for (const Case& c :
         {Case{"the file", prefsPath(), [&] { linkTo(outside.filePath("mine"), prefsPath()); }},
          Case{"the iTunes folder", iTunesPath(),
               [&] {
                   ASSERT_TRUE(QDir(root.path()).rename("iPod_Control/iTunes",
                                                        "iPod_Control/iTunes-own"));
                   linkTo(outside.filePath("iTunes"), iTunesPath());
               }}}) {
        SCOPED_TRACE(c.name);
        c.lay();
        dialogs.clear();
        dialogs.queueButton(DialogButton::Yes);
        runner.clearCalls();
        main->ListAction();
        Scheduler::instance().runUntilIdle();
        EXPECT_TRUE(questions().isEmpty());
        EXPECT_EQ(iTunesKills(), 0u);
        EXPECT_TRUE(QFileInfo(c.link).isSymLink());
        EXPECT_TRUE(leftovers(iTunesPath()).isEmpty());
        EXPECT_EQ(outsideHoldings(), before);
    }
}

TEST_F(ManualModeTest, APrefsLinkThatStaysOnTheVolumeIsFollowedAndReplaced) {
    attachiPod();
    const QByteArray before = prefsBytes(1, 0);
    writeBytes(iTunesPath() + "/prefs-elsewhere", before);
    linkTo(iTunesPath() + "/prefs-elsewhere", prefsPath());
    dialogs.clear();
    dialogs.queueButton(DialogButton::Yes);
    main->ListAction();
    Scheduler::instance().runUntilIdle();
    EXPECT_EQ(questions(), QStringList{kQuestion});
    EXPECT_FALSE(QFileInfo(prefsPath()).isSymLink()); // the link is replaced, not written through
    EXPECT_EQ(readBytes(prefsPath()), with(with(before, 10, 0), 31, 1));
    EXPECT_EQ(readBytes(iTunesPath() + "/prefs-elsewhere"), before);
}

// A link put in the file's place after its way was checked is not followed by the open.
TEST_F(ManualModeTest, TheReadDoesNotFollowALinkAsTheLastPart) {
    writeBytes(outside.filePath("mine"), prefsBytes(1, 0));
    const QString link = outside.filePath("link");
    ASSERT_TRUE(QFile::link(outside.filePath("mine"), link));
    EXPECT_FALSE(DevicePrefs::read(FolderItem(link)));
    EXPECT_EQ(DevicePrefs::read(FolderItem(outside.filePath("mine"))), prefsBytes(1, 0));
}

} // namespace

// The Advanced iPod Settings sheet on sample iPod folders and on the direct path: what it
// opens with, the first tick's correction, the coupling of its boxes, Change and its
// refusals, and a failed write.
#include "DevicePrefsFixture.h"

#include "framework/Timer.h"
#include "support/QtPrinters.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>

namespace {

// Drives the sheet as a user would: openSheet opens it through the menu action, tick stands in for
// the passing of time, and the boxes and buttons are clicked. In the file, offset 10 holds 0 for
// manual management and 1 for automatic, so a ticked box means 0; offset 31 holds 1 when disk use
// is on.
class AdvancedSettingsTest : public DevicePrefsFixture {
protected:
    // The Help menu item, through the application's handler and the program's entry point.
    iPodiTunesSettingsWindow* openSheet() {
        // Returns null when the action opened no sheet, which the refusal tests rely on; other
        // tests must check the pointer before using it.
        App app;
        app._AdvancediPodSettings_Action();
        QCoreApplication::processEvents();
        return iPodiTunesSettingsWindow::exists() ? &iPodiTunesSettingsWindow::instance()
                                                  : nullptr;
    }
    // The two timers as time passes: the first tick, then one of the repeating one.
    static void tick(iPodiTunesSettingsWindow& w) {
        // The check lets tick be called repeatedly: once the first timer is off, only the
        // repeating one is fired.
        if (w.Timer1->mode() != Timer::ModeOff) w.Timer1->trigger();
        w.Timer2->trigger();
    }
    // Clicks instead of setting the state, because setChecked would not emit the clicked signal.
    // It hides the fixture's setBox, which also processes events after the click.
    static void setBox(QCheckBox* box, bool on) {
        if (box->isChecked() != on) box->click();
    }
};

TEST_F(AdvancedSettingsTest, NoDeviceAndHelperPathOpenNothing) {
    EXPECT_EQ(openSheet(), nullptr);
    EXPECT_EQ(dialogs.messages(), QStringList{"No iPod Attached"});

    dialogs.clear();
    // A device found by way of the helper is refused with a message of its own, different from the
    // one for no device.
    Module1::MobileDeviceFound = true;
    EXPECT_EQ(openSheet(), nullptr);
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Advanced settings do not apply to the iPhone or iPod Touch."});
}

TEST_F(AdvancedSettingsTest, AutomaticiPodSwitchedToManual) {
    attachiPod();
    const QByteArray before = prefsBytes(1, 0);
    // Written after the device has been read, so the manual-mode step of that read does not see
    // these bytes.
    writeBytes(prefsPath(), before);
    iPodiTunesSettingsWindow* w = openSheet();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Advanced iPod Settings"));
    EXPECT_EQ(w->PrefData, before);
    EXPECT_FALSE(w->ManuallyManageCheckbox->isChecked());
    EXPECT_FALSE(w->EnableDiskUseCheckbox->isChecked());
    EXPECT_TRUE(w->EnableDiskUseCheckbox->isEnabled());
    EXPECT_FALSE(w->ShuffleText->isVisible());
    // Automatic without disk use is a consistent pair, so the first tick has nothing to report.
    tick(*w);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    w->ManuallyManageCheckbox->click();
    // The disk use box follows the manual box when the repeating timer fires, so the timer is
    // fired by hand before looking at it.
    w->Timer2->trigger();
    EXPECT_TRUE(w->EnableDiskUseCheckbox->isChecked());
    EXPECT_FALSE(w->EnableDiskUseCheckbox->isEnabled());

    w->OKButton->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(iPodiTunesSettingsWindow::exists());
    // Starting from 1 at offset 10 and 0 at offset 31, the two swap to 0 and 1. The whole file is
    // compared, so a change to any other byte would fail too.
    EXPECT_EQ(readBytes(prefsPath()), with(with(before, 10, 0), 31, 1));
    EXPECT_TRUE(leftovers(iTunesPath()).isEmpty());
}

TEST_F(AdvancedSettingsTest, ManualWithoutDiskUseIsCorrectedAtTheFirstTick) {
    attachiPod();
    const QByteArray before = prefsBytes(0, 0);
    writeBytes(prefsPath(), before);
    iPodiTunesSettingsWindow* w = openSheet();
    ASSERT_NE(w, nullptr);
    // Right after opening the boxes show the file as it is, contradiction included; the correction
    // waits for the tick.
    EXPECT_TRUE(w->ManuallyManageCheckbox->isChecked());
    EXPECT_FALSE(w->EnableDiskUseCheckbox->isChecked());
    tick(*w);
    EXPECT_EQ(dialogs.messages(),
              QStringList{"An error was found with your iPod Settings.\r\rPressing the 'Change' "
                          "button will correct this issue."});
    EXPECT_TRUE(w->EnableDiskUseCheckbox->isChecked());
    EXPECT_FALSE(w->EnableDiskUseCheckbox->isEnabled());
    // The message must not stop the repeating timer, which keeps the boxes coupled while the sheet
    // is open.
    EXPECT_EQ(w->Timer2->mode(), Timer::ModeMultiple);

    w->OKButton->click();
    // The file already said manual, so the correction changes a single byte, from 0 to 1 at offset
    // 31.
    EXPECT_EQ(readBytes(prefsPath()), with(before, 31, 1)); // offset 10 stays 0
}

TEST_F(AdvancedSettingsTest, BackToAutomaticLeavesDiskUseToTheUser) {
    attachiPod();
    const QByteArray before = prefsBytes(0, 1);
    writeBytes(prefsPath(), before);
    for (bool diskUse : {true, false}) {
        SCOPED_TRACE(diskUse);
        // The first round changes the file, so the second one needs the original bytes put back.
        writeBytes(prefsPath(), before);
        iPodiTunesSettingsWindow* w = openSheet();
        ASSERT_NE(w, nullptr);
        tick(*w);
        EXPECT_FALSE(w->EnableDiskUseCheckbox->isEnabled());
        w->ManuallyManageCheckbox->click();
        w->Timer2->trigger();
        EXPECT_TRUE(w->EnableDiskUseCheckbox->isEnabled());
        EXPECT_TRUE(w->EnableDiskUseCheckbox->isChecked()); // its check kept
        setBox(w->EnableDiskUseCheckbox, diskUse);
        w->OKButton->click();
        QCoreApplication::processEvents();
        // Offset 10 goes from 0 to 1 in both rounds. Offset 31 stays 1 when disk use is kept and
        // becomes 0 when the user unticks it.
        EXPECT_EQ(readBytes(prefsPath()), with(with(before, 10, 1), 31, diskUse ? 1 : 0));
    }
}

TEST_F(AdvancedSettingsTest, ChangeWithTheBoxesAsReadWritesNothing) {
    attachiPod();
    writeBytes(prefsPath(), prefsBytes(0, 1));
    // Equal bytes alone would not show a rewrite with the same contents, but a newly made file put
    // in its place would have another inode number.
    const ino_t file = inode(prefsPath());
    iPodiTunesSettingsWindow* w = openSheet();
    ASSERT_NE(w, nullptr);
    tick(*w);
    w->OKButton->click();
    EXPECT_EQ(inode(prefsPath()), file);
    EXPECT_EQ(readBytes(prefsPath()), prefsBytes(0, 1));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(AdvancedSettingsTest, ShuffleCannotBeChanged) {
    attachiPod(std::nullopt, true);
    writeBytes(prefsPath(), prefsBytes(1, 0));
    // Drops anything reported while the device was attached, so that the last check concerns the
    // sheet alone.
    dialogs.clear();
    iPodiTunesSettingsWindow* w = openSheet();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->ShuffleText->isVisible());
    EXPECT_EQ(w->ShuffleText->text(), QStringLiteral("iPod Shuffle Detected\nCannot change settings"));
    tick(*w);
    // The second tick makes sure that the repeating timer does not enable the controls again.
    tick(*w);
    for (QWidget* c : std::initializer_list<QWidget*>{w->ManuallyManageCheckbox,
                                                      w->EnableDiskUseCheckbox, w->OKButton})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(w->PrefData.isEmpty()); // not read
    w->CancelButton->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(iPodiTunesSettingsWindow::exists());
    EXPECT_EQ(readBytes(prefsPath()), prefsBytes(1, 0));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Change refuses what it cannot do safely; each case writes nothing. The iPod is unplugged
// last.
TEST_F(AdvancedSettingsTest, Refusals) {
    // `meanwhile` runs after the sheet has opened and before Change is pressed, to show that the
    // conditions are checked again at that moment.
    struct Case {
        const char* name;
        std::optional<QByteArray> file; // at opening
        std::function<void(const QString& root)> meanwhile;
        QString message;
    };
    const QString gone = QStringLiteral("iPod (Korvessa Sample iPod) no longer connected to computer.");
    // The short file has 20 bytes, so offset 10 exists but offset 31 does not. The unplugged case
    // deletes the iPod_Control folder, which the loop does not rebuild, so no case can follow it.
    const std::vector<Case> cases = {
        {"no file", std::nullopt, nullptr,
         "The iPod settings were not changed: its iTunesPrefs file could not be read or is too "
         "short."},
        {"short file", prefsBytes(1, 0, 20), nullptr,
         "The iPod settings were not changed: its iTunesPrefs file could not be read or is too "
         "short."},
        {"became a shuffle", prefsBytes(1, 0),
         [](const QString& root) { writeBytes(root + "/iPod_Control/iTunes/iTunesSD", "x"); },
         "Cannot change prefs on an iPod Shuffle"},
        {"a phone came in", prefsBytes(1, 0),
         [](const QString&) { MobileDevice::connected = true; }, gone},
        {"unplugged", prefsBytes(1, 0),
         [](const QString& root) { QDir(root + "/iPod_Control").removeRecursively(); },
         gone},
    };
    attachiPod();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One attached iPod serves all the cases, so the traces of the previous one are removed
        // first: a connected phone, the shuffle marker and the prefs file.
        MobileDevice::connected = false;
        QFile::remove(iTunesPath() + "/iTunesSD");
        QFile::remove(prefsPath());
        if (c.file) writeBytes(prefsPath(), *c.file);
        dialogs.clear();
        puts.clear();
        iPodiTunesSettingsWindow* w = openSheet();
        ASSERT_NE(w, nullptr);
        tick(*w);
        // The box must differ from the file, since Change with unchanged boxes would write nothing
        // for quite another reason.
        w->ManuallyManageCheckbox->click();
        if (c.meanwhile) c.meanwhile(root.path());
        w->OKButton->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.messages(), QStringList{c.message});
        EXPECT_FALSE(iPodiTunesSettingsWindow::exists()); // closed also after a message
        // There is nothing to compare when the case began without a file or the unplugging deleted
        // it.
        if (c.file && QFile::exists(prefsPath())) {
            EXPECT_EQ(readBytes(prefsPath()), *c.file);
        }
        EXPECT_TRUE(puts.isEmpty());
    }
}

TEST_F(AdvancedSettingsTest, AFailedWriteKeepsTheOriginalFile) {
    attachiPod();
    const QByteArray before = prefsBytes(1, 0);
    writeBytes(prefsPath(), before);
    // A folder cannot be opened for writing as a file, which gives EISDIR, even for root. The new
    // contents go to this name first, so the original has not been touched when the failure comes.
    ASSERT_TRUE(QDir().mkpath(prefsPath() + ".korvessa-new")); // the temporary name is taken
    iPodiTunesSettingsWindow* w = openSheet();
    ASSERT_NE(w, nullptr);
    tick(*w);
    w->ManuallyManageCheckbox->click();
    w->OKButton->click();
    EXPECT_EQ(dialogs.messages(), QStringList{"Error writting file : " + QString::number(EISDIR)});
    EXPECT_EQ(readBytes(prefsPath()), before);
}

// The new file is complete but cannot be put in place: the user is told with the code, and
// the temporary file does not stay behind.
TEST_F(AdvancedSettingsTest, AFailedRenameIsReportedWithItsCode) {
    attachiPod();
    writeBytes(prefsPath(), prefsBytes(1, 0));
    iPodiTunesSettingsWindow* w = openSheet();
    ASSERT_NE(w, nullptr);
    tick(*w);
    w->ManuallyManageCheckbox->click();
    // Meanwhile a folder has taken the file's name.
    ASSERT_TRUE(QFile::remove(prefsPath()));
    // A file cannot be renamed over a folder, which also gives EISDIR. This happens after the
    // sheet has read the real file, so the attempt gets as far as the rename.
    ASSERT_TRUE(QDir().mkpath(prefsPath() + "/inside"));
    w->OKButton->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.messages(), QStringList{"Error saving file : " + QString::number(EISDIR)});
    EXPECT_TRUE(leftovers(iTunesPath()).isEmpty());
    EXPECT_TRUE(QFileInfo(prefsPath()).isDir());
    EXPECT_FALSE(iPodiTunesSettingsWindow::exists());
}

// The sheet on an iPod whose iTunesPrefs, iTunes folder or iPod_Control folder is a link off
// its volume: it shows what it shows for the file or folder missing, Change says so too,
// and no byte of the user's file reaches the iPod, nor does anything outside change.
TEST_F(AdvancedSettingsTest, ALinkOffTheVolumeIsShownAsMissingAndNothingIsWritten) {
    const QString noFile = QStringLiteral(
        "The iPod settings were not changed: its iTunesPrefs file could not be read or is too "
        "short.");
    const QString gone =
        QStringLiteral("iPod (Korvessa Sample iPod) no longer connected to computer.");
    attachiPod();
    writeBytes(prefsPath(), prefsBytes(0, 1)); // the iPod's own, manual
    const QByteArray users = prefsBytes(1, 0);  // the user's files: automatic, and a "key"
    writeBytes(outside.filePath("automatic"), users);
    writeBytes(outside.filePath("key"), QByteArray(600, 'k'));
    for (const char* folder : {"iPod_Control/iTunes", "iTunes"}) {
        ASSERT_TRUE(QDir(outside.path()).mkpath(folder));
        writeBytes(outside.filePath(folder) + "/iTunesPrefs", users);
    }
    const auto before = outsideHoldings();

    struct Case {
        const char* name;
        QString target; // what the link leads to
        QString link;   // the iPod's entry made a link
        QString message;
    };
    const QString control = root.path() + "/iPod_Control";
    for (const Case& c : {Case{"file, automatic", outside.filePath("automatic"), prefsPath(), noFile},
                          Case{"file, a key", outside.filePath("key"), prefsPath(), noFile},
                          Case{"iTunes folder", outside.filePath("iTunes"), iTunesPath(), noFile},
                          Case{"iPod_Control", outside.filePath("iPod_Control"), control, gone}}) {
        SCOPED_TRACE(c.name);
        const QString own = c.link + "-own";
        ASSERT_TRUE(QFile::rename(c.link, own));
        linkTo(c.target, c.link);
        dialogs.clear();
        iPodiTunesSettingsWindow* w = openSheet();
        if (c.message == gone) {
            EXPECT_EQ(w, nullptr);
            EXPECT_EQ(dialogs.messages(), QStringList{gone});
        } else {
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(w->PrefData.isEmpty());
            EXPECT_FALSE(w->ManuallyManageCheckbox->isChecked());
            EXPECT_FALSE(w->EnableDiskUseCheckbox->isChecked());
            tick(*w);
            w->ManuallyManageCheckbox->click();
            w->OKButton->click();
            QCoreApplication::processEvents();
            EXPECT_EQ(dialogs.messages(), QStringList{c.message});
        }
        EXPECT_TRUE(QFileInfo(c.link).isSymLink());
        EXPECT_EQ(outsideHoldings(), before);
        QFile::remove(c.link);
        ASSERT_TRUE(QFile::rename(own, c.link));
        EXPECT_EQ(readBytes(prefsPath()), prefsBytes(0, 1));
        EXPECT_TRUE(leftovers(iTunesPath()).isEmpty());
    }
}

TEST_F(AdvancedSettingsTest, DirectPathRewritesTheWorkingCopyAndSendsIt) {
    // No iPod folder is attached here: the connected phone selects the direct path, and the
    // fixture's transfer hooks deliver these bytes and record what is sent back.
    phoneFile = prefsBytes(1, 1);
    // Old contents that must be replaced at opening; if they were used, PrefData would differ from
    // the phone's file.
    writeBytes(workingCopyPath(), "stale copy");
    MobileDevice::connected = true;
    iPodiTunesSettingsWindow* w = openSheet();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->PrefData, phoneFile); // fetched afresh at opening
    EXPECT_FALSE(w->ManuallyManageCheckbox->isChecked());
    tick(*w);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Disk use does not apply on this path: the box is off and disabled although the byte at
    // offset 31 is 1.
    EXPECT_FALSE(w->EnableDiskUseCheckbox->isChecked());
    EXPECT_FALSE(w->EnableDiskUseCheckbox->isEnabled());
    w->ManuallyManageCheckbox->click();
    w->Timer2->trigger();
    // On an iPod folder the tick would have turned disk use on with manual management; here that
    // coupling is absent.
    EXPECT_FALSE(w->EnableDiskUseCheckbox->isChecked());
    w->OKButton->click();
    // Only offset 10 changes, from 1 to 0. The same bytes are expected in the working copy and in
    // the transfer.
    const QByteArray expected = with(phoneFile, 10, 0); // offset 31 untouched
    EXPECT_EQ(readBytes(workingCopyPath()), expected);
    EXPECT_EQ(puts, QStringList{"/iTunes_Control/iTunes/iTunesPrefs"});
    EXPECT_EQ(sent, expected);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Unchanged: the working copy goes and nothing is sent.
    puts.clear();
    // The recorded transfer does not update phoneFile, so the sheet opens with the original bytes
    // again and the boxes match what was fetched.
    w = openSheet();
    ASSERT_NE(w, nullptr);
    tick(*w);
    w->OKButton->click();
    EXPECT_FALSE(QFile::exists(workingCopyPath()));
    EXPECT_TRUE(puts.isEmpty());
}

} // namespace

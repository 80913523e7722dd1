// The settings window through its controls: what it shows when it opens, its enable rules,
// OK with its column widths, options, re-read, version check, iPhone switch and prefs file,
// Restore Defaults and Cancel.
#include "SettingsFixture.h"

#include "app/StartupSequence.h"
#include "platform/SystemInfo.h"
#include "settings/PrefsFile.h"
#include "device/DeviceSearch.h"
#include "support/FakeVolumes.h"
#include "support/SampleIpod.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QTimer>

namespace {

// Twenty width fields, one per column in column order. Field 0 is 50, and field 19, the Song ID
// column, is 0, which means hidden. Tests compare the whole string, so new start-up widths have to
// be entered here too.
const QString kDesignWidths =
    QStringLiteral("50,100,100,100,100,100,100,100,100,50,50,50,50,50,50,125,125,125,100,0");

// Adds what these tests need beyond the fixture: widths for all song lists at once, the state of
// the column boxes, and the options as they would come back from the prefs file.
class SettingsWindowTest : public SettingsFixture {
protected:
    // Gives every song list the same widths, so that a test starts with the lists in agreement.
    // Where they differ, OK spreads those of ListBox1 to the others.
    void setWidths(const QString& widths) {
        for (ListBox* list : songLists())
            list->setColumnWidths(widths);
    }
    // Entry i of the result belongs to column i, so a test can compare all the boxes in one step.
    QList<bool> shownBoxes(const SettingsWindow& w) const {
        QList<bool> shown;
        for (const ::ID3Checkbox* box : w.ID3Checkbox)
            shown << box->isChecked();
        return shown;
    }
    // The options as the prefs file holds them: read back into the globals as the next start
    // does.
    OptionValues optionsInPrefsFile() {
        // The snapshot comes first because reading the prefs file overwrites the live options. It
        // is put back before returning, so a test can go on using the globals after the check.
        const OptionValues now = OptionValues::now();
        PrefsWindowState state;
        // No window is built for this read, so the state is filled in by hand: 20 columns, a
        // minimum size, and 20 resizable flags for each list.
        state.columnCount = 20;
        state.minimumSize = QSize(660, 400);
        for (auto& r : state.columnResizable)
            r = std::vector<bool>(20, true);
        // Back to the start values before reading: otherwise an option absent from the file would
        // keep its live value, and the comparison would pass although OK had never stored it.
        setOptionsToProcessStart();
        PrefsFile::readPrefsFile(prefsFile(), state);
        // Must be taken before restore(), which replaces the values just read.
        OptionValues stored = OptionValues::now();
        restore(now);
        // The two locations are kept as references to existing items: not the window's.
        stored.quicktimeLocation = now.quicktimeLocation;
        stored.iTunesXMLLocation = now.iTunesXMLLocation;
        return stored;
    }
    // Writes the options back one by one. A new option in OptionValues needs its line here as
    // well, or the value read from the file stays in the global after the check.
    static void restore(const OptionValues& v) {
        Module1::copyOverOrig = v.copyOverOrig;
        Module1::AutoCheckVersion = v.autoCheckVersion;
        Module1::IsComposerFiltered = v.isComposerFiltered;
        Module1::DisableRowShading = v.disableRowShading;
        Module1::changeCharsForPC = v.changeCharsForPC;
        Module1::OnlyIfNewerModDate = v.onlyIfNewerModDate;
        Module1::DisableFreeSpaceCheck = v.disableFreeSpaceCheck;
        Module1::preserveRatings = v.preserveRatings;
        Module1::OverwriteTags = v.overwriteTags;
        Module1::EnableiPhoneSupport = v.enableiPhoneSupport;
        SongModule::DontShowAddDialog = v.dontShowAddDialog;
        SongModule::DontShowCloneDialog = v.dontShowCloneDialog;
        SongModule::DontShowiPhoneWarning = v.dontShowiPhoneWarning;
        Module1::PlayListSide = v.playListSide;
        Module1::RenameSongsWhenCopied = v.renameSongsWhenCopied;
        Module1::CopyDestFolderType = v.copyDestFolderType;
        // Replaces the flags of all columns in a single assignment.
        Module1::columnIsSizeable.raw() = v.columnIsSizeable;
    }
};

TEST_F(SettingsWindowTest, OpensWithTheStartUpValues) {
    // The expected boxes below follow from these widths, so the test stops here if the list starts
    // with others.
    ASSERT_EQ(main->ListBox1->columnWidths(), kDesignWidths);
    SettingsWindow& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(w.size(), QSize(515, 622));
    QList<bool> expected(20, true);
    expected[19] = false; // Song ID, width 0
    EXPECT_EQ(shownBoxes(w), expected);
    EXPECT_EQ(w.ID3Checkbox[0]->text(), QStringLiteral("Number"));
    EXPECT_EQ(w.ID3Checkbox[1]->text(), QStringLiteral("Song Title"));
    EXPECT_EQ(w.ID3Checkbox[19]->text(), QStringLiteral("Song ID"));
    for (int i = 0; i < 20; ++i) {
        // The column boxes share one object name, and only Index() tells them apart; a lookup by
        // name cannot pick out a column.
        EXPECT_EQ(w.ID3Checkbox[i]->objectName(), QStringLiteral("ID3Checkbox"));
        EXPECT_EQ(w.ID3Checkbox[i]->Index(), i);
    }

    // A pop-up's item index is the option's value: the start value 2 selects the third item, here
    // "Artist / Album".
    EXPECT_EQ(w.DestPopup->currentText(), QStringLiteral("Artist / Album"));
    EXPECT_EQ(w.RenameSongsPopup->currentText(), QStringLiteral("Track_Song Name"));
    EXPECT_EQ(w.FilterPopup->currentText(), QStringLiteral("Artist/Album"));
    EXPECT_TRUE(w.AutoCheckVersionCheckbox->isChecked());
    EXPECT_TRUE(w.PreserveRatingsCheckbox->isChecked());
    EXPECT_TRUE(w.OverwriteTagsCheckbox->isChecked());
    EXPECT_TRUE(w.ChangeCharsForPCCheckbox->isChecked());
    EXPECT_FALSE(w.CopyOrigCheckbox->isChecked());
    EXPECT_FALSE(w.NewModCheckbox->isChecked());
    // Disabled because the copy-over box it depends on is off; EnableRules covers the link between
    // the two.
    EXPECT_FALSE(w.NewModCheckbox->isEnabled());
    EXPECT_FALSE(w.FreeSpaceCheckbox->isChecked());
    EXPECT_FALSE(w.PlaylistLeftCheckbox->isChecked());
    EXPECT_FALSE(w.DisableRowShadingCheckbox->isChecked());
    EXPECT_TRUE(w.EnableiPhoneSupportCheckbox->isChecked());
    EXPECT_FALSE(w.DontShowiPhoneCheckbox->isChecked());
    EXPECT_FALSE(w.DontShowAddCheckbox->isEnabled());
    EXPECT_FALSE(w.DontShowCloneCheckbox->isEnabled());
    // Being the default button is what makes the Return key act as OK.
    EXPECT_TRUE(w.PushButton1->isDefault());
    EXPECT_EQ(w.PushButton1->text(), QStringLiteral("OK"));

    // The help tags, blanks and all.
    EXPECT_EQ(w.CopyOrigCheckbox->toolTip(),
              QStringLiteral("This option will force a file to be copied into a folder  even if "
                             "it already exists. This option should be unchecked for fast "
                             "Backups."));
    EXPECT_TRUE(w.ChangeCharsForPCCheckbox->toolTip().endsWith(QStringLiteral("underscore. ")));
    EXPECT_TRUE(w.DontShowiPhoneCheckbox->toolTip().contains(QStringLiteral("dialog  and")));
    EXPECT_TRUE(w.FilterPopup->toolTip().isEmpty());
    EXPECT_TRUE(w.ID3Checkbox[0]->toolTip().isEmpty());
}

// Sets options away from their start values before opening, so a control that ignored its option
// and showed the start value would be noticed.
TEST_F(SettingsWindowTest, OpensFromTheOptionsItShows) {
    Module1::CopyDestFolderType = 4;
    Module1::RenameSongsWhenCopied = 6;
    Module1::IsComposerFiltered = true;
    // 3 puts the playlists on the left and checks the box; 2 is the right side.
    Module1::PlayListSide = 3;
    Module1::DisableRowShading = true;
    Module1::copyOverOrig = true;
    // Shows as checked only because copyOverOrig is on as well. With that off, the box opens
    // unchecked whatever this option holds.
    Module1::OnlyIfNewerModDate = true;
    SongModule::DontShowAddDialog = true;
    SongModule::DontShowiPhoneWarning = true;
    SettingsWindow& w = open();
    EXPECT_EQ(w.DestPopup->currentText(), QStringLiteral("Album"));
    EXPECT_EQ(w.RenameSongsPopup->currentText(), QStringLiteral("Track_Song Name_Artist"));
    EXPECT_EQ(w.FilterPopup->currentText(), QStringLiteral("Composer/Album"));
    EXPECT_TRUE(w.PlaylistLeftCheckbox->isChecked());
    EXPECT_TRUE(w.DisableRowShadingCheckbox->isChecked());
    EXPECT_TRUE(w.NewModCheckbox->isChecked());
    EXPECT_TRUE(w.NewModCheckbox->isEnabled());
    EXPECT_TRUE(w.DontShowAddCheckbox->isChecked());
    // The box displays the stored choice but stays disabled even when checked, so it cannot be
    // changed here.
    EXPECT_FALSE(w.DontShowAddCheckbox->isEnabled());
    EXPECT_TRUE(w.DontShowiPhoneCheckbox->isChecked());
}

// Which columns open checked, by the width field of each.
TEST_F(SettingsWindowTest, ColumnBoxesFollowTheWidthFields) {
    struct Case {
        const char* name;
        QString widths;
        int column;
        bool shown;
    };
    // Nineteen fields, each with its leading comma, so that one width put in front makes the full
    // twenty. For the Song ID case, left(size - 3) cuts the last ",50" and ",80" takes its place
    // as field 19.
    const QString rest = QStringLiteral(",50,50,50,50,50,50,50,50,50,50,50,50,50,50,50,50,50,50,50");
    const std::vector<Case> cases = {
        {"width 125", QStringLiteral("125") + rest, 0, true},
        {"width 0", QStringLiteral("0") + rest, 0, false},
        {"Song ID at 0", kDesignWidths, 19, false},
        {"Song ID shown", QStringLiteral("50") + rest.left(rest.size() - 3) + QStringLiteral(",80"),
         19, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWidths(c.widths);
        SettingsWindow& w = open();
        EXPECT_EQ(w.ID3Checkbox[c.column]->isChecked(), c.shown);
        // The boxes are filled when the window opens, so it has to be gone before the next case;
        // running the events lets the close finish.
        w.close();
        QCoreApplication::processEvents();
    }
}

TEST_F(SettingsWindowTest, AllColumnsHiddenGiveZeroWidthsAndNoResizing) {
    SettingsWindow& w = open();
    for (::ID3Checkbox* box : w.ID3Checkbox)
        setBox(box, false);
    click(w.PushButton1);
    EXPECT_FALSE(SettingsWindow::exists());
    // Builds "0,0,...,0" with twenty fields, the widths expected once every column is hidden.
    QStringList zeros;
    for (int i = 0; i < 20; ++i)
        zeros << QStringLiteral("0");
    for (ListBox* list : songLists()) {
        EXPECT_EQ(list->columnWidths(), zeros.join(','));
        // resizability() gives one letter per column, T or F; a hidden column must not be
        // draggable back into view.
        EXPECT_EQ(resizability(list), QString(20, 'F'));
    }
    // The option global has to agree with the lists, as it is the copy that goes with the other
    // options.
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(Module1::columnIsSizeable[i]) << i;
}

TEST_F(SettingsWindowTest, ShowingAHiddenColumnGivesItWidth100AndWidthsCarryOver) {
    // The user dragged ListBox1's Album column to 125; the other lists still have 100.
    main->ListBox1->setColumnWidthActual(3, 125);
    SettingsWindow& w = open();
    setBox(w.ID3Checkbox[19], true);
    setBox(w.ID3Checkbox[4], false);
    click(w.PushButton1);
    // Starting from the design widths, field 3 keeps the dragged 125, field 4 drops to 0 because
    // its box was cleared, and field 19 goes from 0 to 100 because its box was checked. The other
    // fields are unchanged.
    const QString expected =
        QStringLiteral("50,100,100,125,0,100,100,100,100,50,50,50,50,50,50,125,125,125,100,100");
    // Lists that still had 100 for Album now have 125 too: ListBox1 is the source of the widths
    // and all the lists receive them.
    for (ListBox* list : songLists()) {
        EXPECT_EQ(list->columnWidths(), expected);
        EXPECT_EQ(resizability(list), QStringLiteral("TTTTFTTTTTTTTTTTTTTT"));
    }
    EXPECT_TRUE(Module1::columnIsSizeable[19]);
    EXPECT_FALSE(Module1::columnIsSizeable[4]);
}

TEST_F(SettingsWindowTest, EnableRules) {
    SettingsWindow& w = open();
    struct Rule {
        const char* name;
        QCheckBox* master;
        QCheckBox* dependent;
    };
    for (const Rule& r : {Rule{"copy over / only if newer", w.CopyOrigCheckbox, w.NewModCheckbox},
                          Rule{"preserve / overwrite", w.PreserveRatingsCheckbox,
                               w.OverwriteTagsCheckbox}}) {
        SCOPED_TRACE(r.name);
        // The order matters: the dependent box can be set only while its master is on. Clearing
        // the master must then both disable and uncheck it, and checking the master again must
        // enable it without bringing the old check back.
        setBox(r.master, true);
        EXPECT_TRUE(r.dependent->isEnabled());
        setBox(r.dependent, true);
        setBox(r.master, false);
        EXPECT_FALSE(r.dependent->isEnabled());
        EXPECT_FALSE(r.dependent->isChecked());
        setBox(r.master, true);
        EXPECT_TRUE(r.dependent->isEnabled());
        EXPECT_FALSE(r.dependent->isChecked()); // its value stays as it was
    }
}

// Clicking cannot produce this pair of values, since clearing the master clears the dependent box,
// but the globals can hold it. OK stores what the boxes show, so the stray true becomes false.
TEST_F(SettingsWindowTest, OnlyIfNewerWithoutCopyOverIsStoredOff) {
    Module1::copyOverOrig = false;
    Module1::OnlyIfNewerModDate = true;
    SettingsWindow& w = open();
    EXPECT_FALSE(w.NewModCheckbox->isChecked());
    EXPECT_FALSE(w.NewModCheckbox->isEnabled());
    click(w.PushButton1);
    EXPECT_FALSE(Module1::OnlyIfNewerModDate);
}

TEST_F(SettingsWindowTest, OkStoresEveryOptionAndRewritesThePrefsFile) {
    // Keeps OK from starting a version check, which this test is not about.
    Module1::AutoCheckVersion = false;
    // With the file gone beforehand, its existence after OK proves that OK wrote it.
    ASSERT_TRUE(QFile::remove(prefsFile().path()));
    SettingsWindow& w = open();
    w.DestPopup->setCurrentIndex(3);
    w.RenameSongsPopup->setCurrentIndex(4);
    // Before the next line, because the only-if-newer box is disabled until this one is on.
    setBox(w.CopyOrigCheckbox, true);
    setBox(w.NewModCheckbox, true);
    setBox(w.FreeSpaceCheckbox, true);
    setBox(w.ChangeCharsForPCCheckbox, false);
    setBox(w.PlaylistLeftCheckbox, true);
    setBox(w.DisableRowShadingCheckbox, true);
    // Also unchecks the overwrite-tags box, which is why OverwriteTags is expected false below
    // without being touched here.
    setBox(w.PreserveRatingsCheckbox, false);
    setBox(w.DontShowiPhoneCheckbox, true);
    click(w.PushButton1);

    EXPECT_FALSE(SettingsWindow::exists());
    EXPECT_EQ(Module1::CopyDestFolderType, 3);
    EXPECT_EQ(Module1::RenameSongsWhenCopied, 4);
    EXPECT_TRUE(Module1::copyOverOrig);
    EXPECT_TRUE(Module1::OnlyIfNewerModDate);
    EXPECT_TRUE(Module1::DisableFreeSpaceCheck);
    EXPECT_FALSE(Module1::changeCharsForPC);
    EXPECT_EQ(Module1::PlayListSide, 3);
    EXPECT_TRUE(Module1::DisableRowShading);
    EXPECT_FALSE(Module1::preserveRatings);
    EXPECT_FALSE(Module1::OverwriteTags); // unchecked with Preserve MetaData
    EXPECT_TRUE(SongModule::DontShowiPhoneWarning);
    EXPECT_FALSE(Module1::AutoCheckVersion);

    ASSERT_TRUE(prefsFile().exists());
    // Compares all the options at once, so one that OK put in its global but left out of the file
    // fails here.
    EXPECT_EQ(optionsInPrefsFile(), OptionValues::now());
}

// The side has just two outcomes at OK: 3 when the box is checked, 2 when not. An odd value such
// as 7 opens unchecked and is stored as 2, unlike the pop-up options, which keep theirs.
TEST_F(SettingsWindowTest, PlaylistSideBecomesRightWhenUnchecked) {
    Module1::PlayListSide = 7;
    SettingsWindow& w = open();
    EXPECT_FALSE(w.PlaylistLeftCheckbox->isChecked());
    click(w.PushButton1);
    EXPECT_EQ(Module1::PlayListSide, 2);
}

// An option outside its pop-up's items (a prefs file can hold any 16-bit value) shows no item
// and is left as it is by OK.
TEST_F(SettingsWindowTest, PopupValueOutsideItsItemsIsKept) {
    // One value lies past the last item and the other is negative, so both ends of the range are
    // covered.
    Module1::CopyDestFolderType = 9;
    Module1::RenameSongsWhenCopied = -3;
    SettingsWindow& w = open();
    // Qt reports no selection as -1. OK must not store that index, or opening and confirming the
    // window would destroy the original value.
    EXPECT_EQ(w.DestPopup->currentIndex(), -1);
    click(w.PushButton1);
    EXPECT_EQ(Module1::CopyDestFolderType, 9);
    EXPECT_EQ(Module1::RenameSongsWhenCopied, -3);
}

// A ping comes first and the version thread starts only if it is answered: no answer gives 1 ping
// and 0 checks, while auto-check off gives 0 and 0 even with the Internet there.
TEST_F(SettingsWindowTest, VersionCheckAtEveryOkWhileAutoCheckIsOn) {
    struct Case {
        const char* name;
        bool autoCheck;
        bool live;
        size_t pings;
        int checks;
    };
    for (const Case& c : {Case{"on, Internet answers", true, true, 1, 1},
                          Case{"on, no answer", true, false, 1, 0},
                          Case{"off", false, true, 0, 0}}) {
        SCOPED_TRACE(c.name);
        runner.clearCalls();
        versionThreads = 0;
        // Set before each opening because the OK of an earlier case may have changed it. In the
        // last case the option is on and the box is cleared, so it is the new choice that decides.
        Module1::AutoCheckVersion = true;
        if (c.live) internetAnswers();
        Module1::lastInternetLiveTicks = 0;
        SettingsWindow& w = open();
        setBox(w.AutoCheckVersionCheckbox, c.autoCheck);
        click(w.PushButton1);
        EXPECT_EQ(runner.callsOf("ping").size(), c.pings);
        EXPECT_EQ(versionThreads, c.checks);
        // Clears what this case left behind, so that the next one starts with no download under
        // way and no prepared ping answer.
        Module1::StillDownloading = false;
        runner.setHandler(nullptr);
    }
}

// The browse-by choice re-reads the device once; an OK without a change reads nothing.
TEST_F(SettingsWindowTest, FilterChangeReadsTheDeviceAgainOnce) {
    ScopedFakeVolumes volumes;
    const FolderItem root = volumes.add(QStringLiteral("IPOD"));
    SampleIpod::Options sample;
    sample.songs = 12;
    // Only the database is read in this test, so the sample does without its sound files.
    sample.audioFiles = false;
    ASSERT_TRUE(SampleIpod::write(root.path(), sample));
    Module1::FindiPod();
    Scheduler::instance().runUntilIdle();
    ASSERT_TRUE(Module1::iPodFound);
    Module1::AutoCheckVersion = false;

    struct Step {
        const char* name;
        int filterItem;
        bool reread;
        bool composer;
    };
    // The steps build on each other: the second picks item 1 again, which counts as unchanged only
    // because the first has stored it.
    for (const Step& s : {Step{"to composers", 1, true, true}, Step{"unchanged", 1, false, true},
                          Step{"back to artists", 0, true, false}}) {
        SCOPED_TRACE(s.name);
        // The flag of song 3 serves as a marker. If it is still true after OK, the database was
        // not read; if it is false, it was.
        SongModule::isAlreadyIniTunes(3) = true; // a read of the database clears it
        SettingsWindow& w = open();
        w.FilterPopup->setCurrentIndex(s.filterItem);
        click(w.PushButton1);
        // The re-read goes through the scheduler, so the marker says nothing until that has run
        // dry.
        Scheduler::instance().runUntilIdle();
        EXPECT_EQ(!SongModule::isAlreadyIniTunes(3), s.reread);
        EXPECT_EQ(Module1::IsComposerFiltered, s.composer);
        // The change mark must be used up by OK, or a later OK without a change would read the
        // device again.
        EXPECT_FALSE(Module1::FilterColHasChanged);
    }
}

TEST_F(SettingsWindowTest, SwitchingiPhoneSupportOn) {
    struct Case {
        const char* name;
        bool wasOn;
        bool box;
        bool helperPath;
        bool layerPresent;
        bool connected;
        bool registers;
        bool on;
        QStringList notes;
        bool message;
    };
    // Registration is expected only when support goes from off to on, without the helper path,
    // with the layer present and no connection yet. Each other row alters one or more of these
    // conditions.
    const std::vector<Case> cases = {
        {"direct, layer present", false, true, false, true, false, true, true,
         {"Waiting for MobileDevice... "}, false},
        {"direct, already connected", false, true, false, true, true, false, true,
         {"Callback already registered... "}, false},
        {"direct, layer missing", false, true, false, false, false, false, false,
         {"The Mobile Device Framework could not be loaded. Please re-install the latest "
          "version of iTunes and restart Korvessa."},
         true},
        {"helper path, framework present", false, true, true, true, false, false, true, {},
         false},
        {"already on", true, true, false, true, false, false, true, {}, false},
        {"switched off", true, false, false, true, false, false, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Module1::AutoCheckVersion = false;
        MobileDevice::displayiPhoneBuffer = true;
        Module1::EnableiPhoneSupport = c.wasOn;
        Module1::useShellInterface = c.helperPath;
        MobileDevice::connected = c.connected;
        phone.isAvailable = c.layerPresent;
        // Notes and messages are compared as whole lists, so those of the previous case must be
        // cleared first.
        log.clear();
        clearDeviceLog();
        dialogs.clear();
        SettingsWindow& w = open();
        setBox(w.EnableiPhoneSupportCheckbox, c.box);
        click(w.PushButton1);
        EXPECT_EQ(registered(), c.registers);
        // With the layer missing the box was checked, yet the option must end up off: a failed
        // switch-on is not kept.
        EXPECT_EQ(Module1::EnableiPhoneSupport, c.on);
        EXPECT_EQ(deviceLog(), c.notes);
        EXPECT_EQ(dialogs.messages(),
                  c.message ? QStringList{StartupSequence::frameworkMissingMessage()}
                            : QStringList{});
        // The file must hold the outcome and not the box. In the layer-missing case the box was on
        // while the stored value is off.
        EXPECT_EQ(optionsInPrefsFile().enableiPhoneSupport, c.on);
    }
    // A global that outlives this test, so it is put back for the tests that follow.
    MobileDevice::connected = false;
}

TEST_F(SettingsWindowTest, RestoreDefaultsResetsSavesAndCloses) {
    Module1::CopyDestFolderType = 0;
    Module1::RenameSongsWhenCopied = 5;
    Module1::copyOverOrig = true;
    Module1::changeCharsForPC = true;
    Module1::PlayListSide = 3;
    // Column 1 is hidden and the widths are far from the design ones, so both the restored widths
    // and the reopened box for column 1 show a real change.
    setWidths(QStringLiteral("10,0,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10"));
    SettingsWindow& w = open();
    w.DestPopup->setCurrentIndex(1); // an edit that is dropped
    click(w.PushButton2);

    EXPECT_FALSE(SettingsWindow::exists());
    EXPECT_EQ(Module1::CopyDestFolderType, 2);
    EXPECT_EQ(Module1::RenameSongsWhenCopied, 2);
    EXPECT_FALSE(Module1::copyOverOrig);
    // The default here is off, although the window shows this box checked at start-up: restoring
    // defaults is not the same as returning to the start-up values.
    EXPECT_FALSE(Module1::changeCharsForPC);
    EXPECT_EQ(Module1::PlayListSide, 2);
    EXPECT_EQ(main->ListBox1->columnWidths(), kDesignWidths);
    EXPECT_EQ(optionsInPrefsFile(), OptionValues::now());

    // Opening again shows that the controls are filled from the restored options, without a trace
    // of the dropped edit.
    SettingsWindow& again = open();
    EXPECT_EQ(again.DestPopup->currentText(), QStringLiteral("Artist / Album"));
    EXPECT_FALSE(again.ChangeCharsForPCCheckbox->isChecked());
    EXPECT_TRUE(again.ID3Checkbox[1]->isChecked());
}

TEST_F(SettingsWindowTest, CancelAndTheCloseBoxChangeNothing) {
    for (const char* how : {"Cancel", "close box"}) {
        SCOPED_TRACE(how);
        // If the file exists at the end, leaving the window must have written it.
        QFile::remove(prefsFile().path());
        // Taken before the edits, to show that neither way out lets any of them reach the options.
        const OptionValues before = OptionValues::now();
        SettingsWindow& w = open();
        w.DestPopup->setCurrentIndex(0);
        setBox(w.CopyOrigCheckbox, true);
        setBox(w.ID3Checkbox[2], false);
        setBox(w.EnableiPhoneSupportCheckbox, false);
        if (QByteArray(how) == "Cancel")
            click(w.CancelButton);
        else
            w.close();
        QCoreApplication::processEvents();
        EXPECT_FALSE(SettingsWindow::exists());
        EXPECT_EQ(OptionValues::now(), before);
        EXPECT_EQ(main->ListBox1->columnWidths(), kDesignWidths);
        EXPECT_FALSE(prefsFile().exists());
        // The new window must show the stored option, not item 0 that was chosen in the window
        // just dropped. It is closed again so that the next round starts without one.
        EXPECT_EQ(open().DestPopup->currentText(), QStringLiteral("Artist / Album"));
        SettingsWindow::instance().close();
        QCoreApplication::processEvents();
    }
}

TEST_F(SettingsWindowTest, OneWindowForEveryOpening) {
    SettingsWindow& w = open();
    EXPECT_EQ(&SettingsWindow::instance(), &w);
    // The toolbar's opening waits until the window closes, and reaches the same window.
    bool sameWhileWaiting = false;
    // Queued before SettingsButton_Action() because that call returns only when the window closes;
    // the timer fires in the event loop that runs meanwhile. The result is kept in a variable
    // since the window is gone afterwards.
    QTimer::singleShot(0, [&] {
        sameWhileWaiting = SettingsWindow::exists() && &SettingsWindow::instance() == &w &&
                           w.isModal();
        // Lets the waiting call return; without this click the test would hang.
        SettingsWindow::instance().CancelButton->click();
    });
    main->SettingsButton_Action();
    EXPECT_TRUE(sameWhileWaiting);
    EXPECT_FALSE(SettingsWindow::exists());

    // The File menu's opening does not wait.
    SettingsWindows::instance().showSettingsWindow(false);
    EXPECT_TRUE(SettingsWindow::exists());
    EXPECT_TRUE(SettingsWindow::instance().isVisible());
    EXPECT_FALSE(SettingsWindow::instance().isModal());
}

TEST_F(SettingsWindowTest, EscapeDoesNotCloseButReturnIsOk) {
    Module1::AutoCheckVersion = false;
    SettingsWindow& w = open();
    // Differs from the start value 2, so the value 1 found at the end shows that Return stored the
    // choice and did not merely close the window.
    w.DestPopup->setCurrentIndex(1);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &esc);
    QCoreApplication::processEvents();
    // Has to stop the test on failure, because w would refer to a window that no longer exists
    // when the next key is sent.
    ASSERT_TRUE(SettingsWindow::exists());
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &ret);
    QCoreApplication::processEvents();
    EXPECT_FALSE(SettingsWindow::exists());
    EXPECT_EQ(Module1::CopyDestFolderType, 1);
}

TEST_F(SettingsWindowTest, ButtonsFollowTheBottomRightCorner) {
    SettingsWindow& w = open();
    const QPoint ok = w.PushButton1->pos(), restore = w.PushButton2->pos();
    const QPoint group = w.GroupBox1->pos();
    // From 515 x 622 this adds 100 to the width and 50 to the height. The buttons must move by
    // exactly that, while the group box keeps its place from the top left.
    w.resize(615, 672);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.PushButton1->pos(), ok + QPoint(100, 50));
    EXPECT_EQ(w.PushButton2->pos(), restore + QPoint(100, 50));
    EXPECT_EQ(w.GroupBox1->pos(), group);
}

} // namespace

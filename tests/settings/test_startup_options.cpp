/*
 * Pins down the values StartupOptions gives the static options at start-up, what restoring the
 * defaults resets in options and window layout, and how a flag file is looked up. The options are
 * statics of Module1 and SongModule, shared by the tests of one process, so each options test
 * first puts them in a known state, calls one StartupOptions function and then reads the same
 * statics back. The layout test works on a PrefsWindowState passed in instead. Expected paths hang
 * off the fixture's dir.
 */
#include "PrefsFixture.h"

#include "framework/Exceptions.h"

namespace {

using StartupOptionsTest = PrefsTest;

TEST_F(StartupOptionsTest, StartupValues) {
    // The last three checks depend on this call, because setStartupValues does not touch those
    // options. The two assignments after it move options away from their expected results, so
    // those checks prove a write.
    setProcessStartValues();
    Module1::AutoCheckVersion = false;
    Module1::IsComposerFiltered = true;
    StartupOptions::setStartupValues();
    EXPECT_TRUE(Module1::AutoCheckVersion);
    EXPECT_EQ(Module1::CopyDestFolderType, 2);
    EXPECT_FALSE(Module1::IsComposerFiltered);
    EXPECT_TRUE(Module1::changeCharsForPC);
    EXPECT_EQ(Module1::RenameSongsWhenCopied, 2);
    EXPECT_EQ(Module1::QuicktimeLocation.path(), dir.path() + "/Applications/QuickTime Player.app");
    EXPECT_EQ(SongModule::iTunesXMLLocation.path(),
              dir.path() + "/Music/iTunes/iTunes Music Library.xml");
    EXPECT_TRUE(Module1::preserveRatings);
    EXPECT_TRUE(Module1::OverwriteTags);
    // Not set at start-up: they keep their process-start value.
    EXPECT_FALSE(Module1::copyOverOrig);
    EXPECT_FALSE(Module1::DisableRowShading);
    EXPECT_FALSE(SongModule::DontShowiPhoneWarning);
}

TEST_F(StartupOptionsTest, RestoreDefaultsDiffersFromStartupOnlyWhereItShould) {
    const FolderItem movedLibrary(dir.path() + "/moved/Library.xml");
    // Every option expected to be reset starts from a different value, such as PlayListSide 3 for
    // an expected 2, so a forgotten reset fails its check.
    Module1::copyOverOrig = Module1::DisableFreeSpaceCheck = Module1::OnlyIfNewerModDate = true;
    Module1::AutoCheckVersion = false;
    Module1::IsComposerFiltered = Module1::DisableRowShading = true;
    Module1::PlayListSide = 3;
    Module1::changeCharsForPC = true;
    Module1::RenameSongsWhenCopied = 6;
    Module1::CopyDestFolderType = 0;
    Module1::preserveRatings = Module1::OverwriteTags = Module1::EnableiPhoneSupport = false;
    Module1::QuicktimeLocation = FolderItem();
    SongModule::iTunesXMLLocation = movedLibrary;
    SongModule::DontShowAddDialog = SongModule::DontShowCloneDialog =
        SongModule::DontShowiPhoneWarning = true;
    // Changed before the copy is taken, so a restore that made all columns sizeable again would
    // show in the final comparison.
    Module1::columnIsSizeable.raw()[4] = false;
    const std::vector<bool> sizeableBefore = Module1::columnIsSizeable.raw();

    StartupOptions::restoreDefaultOptions();

    EXPECT_FALSE(Module1::copyOverOrig);
    EXPECT_FALSE(Module1::DisableFreeSpaceCheck);
    EXPECT_FALSE(Module1::OnlyIfNewerModDate);
    EXPECT_TRUE(Module1::AutoCheckVersion);
    EXPECT_FALSE(Module1::IsComposerFiltered);
    EXPECT_EQ(Module1::PlayListSide, 2);
    EXPECT_FALSE(Module1::DisableRowShading);
    EXPECT_FALSE(Module1::changeCharsForPC); // on at start-up, off after Restore Defaults
    EXPECT_EQ(Module1::RenameSongsWhenCopied, 2);
    EXPECT_EQ(Module1::CopyDestFolderType, 2);
    EXPECT_TRUE(Module1::preserveRatings);
    EXPECT_EQ(Module1::QuicktimeLocation.path(), dir.path() + "/Applications/QuickTime Player.app");
    EXPECT_TRUE(Module1::OverwriteTags);
    EXPECT_TRUE(Module1::EnableiPhoneSupport);
    EXPECT_FALSE(SongModule::DontShowAddDialog);
    EXPECT_FALSE(SongModule::DontShowCloneDialog);
    EXPECT_FALSE(SongModule::DontShowiPhoneWarning);
    // Left alone.
    EXPECT_EQ(SongModule::iTunesXMLLocation, movedLibrary);
    EXPECT_EQ(Module1::columnIsSizeable.raw(), sizeableBefore);
}

TEST_F(StartupOptionsTest, RestoreDefaultsLayout) {
    PrefsWindowState w = startupWindow();
    for (auto& list : w.columnResizable)
        list.assign(20, false); // columns hidden and fixed earlier
    StartupOptions::restoreDefaultLayout(w);
    EXPECT_EQ(w.bounds, QRect(30, 50, 664, 615));
    // Twenty columns, indexes 0 to 19: the last has width 0 and is the only one that must stay
    // fixed.
    std::vector<bool> expected(20, true);
    expected[19] = false;
    for (int l = 0; l < PrefsWindowState::kListCount; ++l) {
        EXPECT_EQ(w.columnWidths[l],
                  "50,100,100,100,100,100,100,100,100,50,50,50,50,50,50,125,125,125,100,0");
        EXPECT_EQ(w.columnResizable[l], expected) << l;
    }

    // Index 20 is one past the last column, and the restore must throw rather than write beyond
    // the list.
    Module1::songIDcol = 20;
    EXPECT_THROW(StartupOptions::restoreDefaultLayout(w), OutOfBoundsException);
}

TEST_F(StartupOptionsTest, OnlyTheProgramsFolderCounts) {
    const QString app = dir.path() + "/app";
    QDir().mkpath(app);
    writeBytes(dir.path() + "/Preferences/createlogfiles", "");
    StartupOptions::setApplicationFolderForTesting(FolderItem(app));
    EXPECT_EQ(StartupOptions::applicationFolder().path(), app);
    // Starts true so that the lookup is seen to clear it: a valid name with no such file in the
    // folder gives false and resets the flag.
    bool flag = true;
    EXPECT_FALSE(StartupOptions::checkForFileFlag(StartupOptions::applicationFolder(),
                                                  "createlogfiles", flag));
    EXPECT_FALSE(flag);

    // No item can be made from these names: the flag stays as it was.
    for (const char* name : {"", "..", "a/b"}) {
        // Here false comes back too, but the flag must survive, unlike for a missing file.
        bool stays = true;
        EXPECT_FALSE(StartupOptions::checkForFileFlag(FolderItem(app), name, stays));
        EXPECT_TRUE(stays) << name;
    }
    bool stays = true;
    StartupOptions::checkForFileFlag(FolderItem(), "createlogfiles", stays);
    EXPECT_TRUE(stays);
}

} // namespace

/*
 * Builds version 2 preference files from a set of fields, has LegacyPrefs read them, and checks
 * what came out. Each case writes its bytes to legacyPath() and passes a fresh startupWindow() by
 * reference. The result shows in two places: the option globals, captured as OptionValues, and
 * that window state. The options outlive a round of a loop, so the loops call SetUp() again before
 * each file; otherwise a value set by one file would pass for a value read from the next.
 */
#include "PrefsFixture.h"

#include "settings/LegacyPrefs.h"

namespace {

using LegacyPrefsTest = PrefsTest;

// A legacy file whose every value differs from the start-up values.
V2PrefsFields changedFields() {
    V2PrefsFields f;
    // Off to the left and below the 660 by 400 minimum that the version 4 bounds are tested
    // against, so a legacy read that tested bounds would show up.
    f.left = -4000;
    f.top = 9000;
    f.width = 100;
    f.height = 50;
    f.copyOverOrig = true;
    f.autoCheckVersion = false;
    f.isComposerFiltered = true;
    f.playListSide = 3;
    f.disableRowShading = true;
    f.changeCharsForPC = false;
    f.renameSongsWhenCopied = 6;
    f.onlyIfNewerModDate = true;
    f.disableFreeSpaceCheck = true;
    f.preserveRatings = false;
    f.quicktimePath = "/Applications/Old Player.app";
    f.overwriteTags = false;
    return f;
}

TEST_F(LegacyPrefsTest, NoFileChangesNothingAndAnswersFalse) {
    const OptionValues before = OptionValues::now();
    PrefsWindowState w = startupWindow();
    EXPECT_FALSE(LegacyPrefs::readLegacyPrefsFile(legacyItem(), w));
    EXPECT_EQ(OptionValues::now(), before);
    EXPECT_EQ(w.bounds, startupWindow().bounds);
    EXPECT_EQ(LegacyPrefs::fileItem().path(), legacyPath());
}

// Each group present from A up to the last one, none after it: the groups that are there are
// applied, the rest keep their start-up values.
TEST_F(LegacyPrefsTest, EachOptionalGroupIsAppliedOnlyWhenPresent) {
    const V2PrefsFields f = changedFields();
    for (char last : {'-', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'}) {
        SetUp();
        OptionValues expected = OptionValues::now();
        // These two belong to the first group, so they are expected in each round, even when no
        // lettered group follows.
        expected.copyOverOrig = true;
        expected.autoCheckVersion = false;
        // With last at 'C' this holds for A, B and C and fails from D on; '-' means the file ends
        // after the first group. E and G have no line below because they change none of the
        // compared options: ending at E must give the same result as ending at D.
        const auto has = [&](char g) { return last != '-' && g <= last; };
        if (has('A')) expected.isComposerFiltered = true;
        if (has('B')) expected.playListSide = 3, expected.disableRowShading = true;
        if (has('C')) expected.changeCharsForPC = false;
        if (has('D')) expected.renameSongsWhenCopied = 6;
        if (has('F')) expected.onlyIfNewerModDate = expected.disableFreeSpaceCheck = true;
        if (has('H')) expected.preserveRatings = false;
        if (has('I')) {
            expected.quicktimeLocation = "/Applications/Old Player.app";
            expected.overwriteTags = false;
        }
        writeBytes(legacyPath(), buildV2Prefs(f, last));
        PrefsWindowState w = startupWindow();
        ASSERT_TRUE(LegacyPrefs::readLegacyPrefsFile(legacyItem(), w)) << last;
        EXPECT_EQ(OptionValues::now(), expected) << "groups up to " << last;
        // Bounds far outside every screen are applied as they stand.
        EXPECT_EQ(w.bounds, QRect(-4000, 9000, 100, 50)) << last;
        // Nothing of the lists is carried over.
        EXPECT_EQ(w.columnWidths, startupWindow().columnWidths);
        EXPECT_EQ(w.columnResizable, startupWindow().columnResizable);
    }
}

// Field 29 wins with 1, then field 21 with 3, then field 6 with 2; with none set the global is not
// touched. So true, true, false gives 3, while true, true, true gives 1.
TEST_F(LegacyPrefsTest, ThreeBooleansChooseTheFolderStructure) {
    struct Case {
        bool field6, field21, field29;
        int structure;
    } cases[] = {
        {false, false, false, 2}, // the start-up value stays
        {true, false, false, 2},  {false, true, false, 3}, {true, true, false, 3},
        {false, false, true, 1},  {true, false, true, 1},  {false, true, true, 1},
        {true, true, true, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        Module1::CopyDestFolderType = 2;
        V2PrefsFields f;
        f.artistAlbumFolders = c.field6;
        f.composerAlbumFolders = c.field21;
        f.artistFolders = c.field29;
        writeBytes(legacyPath(), buildV2Prefs(f));
        PrefsWindowState w = startupWindow();
        ASSERT_TRUE(LegacyPrefs::readLegacyPrefsFile(legacyItem(), w));
        EXPECT_EQ(Module1::CopyDestFolderType, c.structure) << c.field6 << c.field21 << c.field29;
    }
    // Field 6 alone in a file of the first group only.
    SetUp();
    // Starting at 4 proves that field 6 itself sets 2. In the table the start value was already 2,
    // so setting it and leaving it alone looked the same.
    Module1::CopyDestFolderType = 4;
    V2PrefsFields f;
    f.artistAlbumFolders = true;
    writeBytes(legacyPath(), buildV2Prefs(f, '-'));
    PrefsWindowState w = startupWindow();
    ASSERT_TRUE(LegacyPrefs::readLegacyPrefsFile(legacyItem(), w));
    EXPECT_EQ(Module1::CopyDestFolderType, 2);
}

// The word nil, in small or capital letters, keeps the start-up location. Other text is taken as a
// path: an absolute one is tidied, so /a/../b/ becomes /b, while a relative or empty one leaves no
// location at all.
TEST_F(LegacyPrefsTest, TheQuickTimePlayerPath) {
    const QString startup = Module1::QuicktimeLocation.path();
    struct Case {
        QByteArray stored;
        QString location; // "" for none
    } cases[] = {
        {"nil", startup},
        {"NIL", startup},
        {"/Applications/QuickTime Player.app", "/Applications/QuickTime Player.app"},
        {"/a/../b/", "/b"},
        {"relative/path", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SetUp();
        V2PrefsFields f;
        f.quicktimePath = c.stored;
        writeBytes(legacyPath(), buildV2Prefs(f));
        PrefsWindowState w = startupWindow();
        ASSERT_TRUE(LegacyPrefs::readLegacyPrefsFile(legacyItem(), w));
        EXPECT_EQ(OptionValues::pathOf(Module1::QuicktimeLocation), c.location)
            << c.stored.constData();
    }
}

TEST_F(LegacyPrefsTest, AFileCutShortInTheFirstGroupIsNotRead) {
    const QByteArray whole = buildV2Prefs(changedFields(), '-');
    // Runs from the empty file to one byte short of the group. Even the last cut must leave the
    // earlier fields unapplied, so the group has to be read whole before anything is set.
    for (int cut = 0; cut < whole.size(); ++cut) {
        SetUp();
        const OptionValues before = OptionValues::now();
        writeBytes(legacyPath(), whole.left(cut));
        PrefsWindowState w = startupWindow();
        EXPECT_FALSE(LegacyPrefs::readLegacyPrefsFile(legacyItem(), w)) << cut;
        EXPECT_EQ(OptionValues::now(), before) << cut;
        EXPECT_EQ(w.bounds, startupWindow().bounds) << cut;
    }
}

// A group cut short is left out, and so is everything after it; the groups before it count.
TEST_F(LegacyPrefsTest, AGroupCutShortIsLeftOut) {
    const V2PrefsFields f = changedFields();
    // Group B is three skipped booleans, the drawer side (two bytes) and row shading.
    const int endA = int(buildV2Prefs(f, 'A').size());
    // The group is 3 + 2 + 1 = 6 bytes long, so these cuts keep one to five of them; endA + 6
    // would complete it.
    for (int cut = endA + 1; cut < endA + 6; ++cut) {
        SetUp();
        writeBytes(legacyPath(), buildV2Prefs(f).left(cut));
        PrefsWindowState w = startupWindow();
        ASSERT_TRUE(LegacyPrefs::readLegacyPrefsFile(legacyItem(), w)) << cut;
        EXPECT_TRUE(Module1::IsComposerFiltered) << cut;
        EXPECT_EQ(Module1::PlayListSide, 2) << cut;
        EXPECT_FALSE(Module1::DisableRowShading) << cut;
        // This option sits in group C, whose stored value is false; true shows that reading
        // stopped at the broken group.
        EXPECT_TRUE(Module1::changeCharsForPC) << cut;
    }
    // Group I cut inside its path text: the location keeps its start-up value.
    SetUp();
    const QString startup = Module1::QuicktimeLocation.path();
    const int endH = int(buildV2Prefs(f, 'H').size());
    writeBytes(legacyPath(), buildV2Prefs(f).left(endH + 5));
    PrefsWindowState w = startupWindow();
    ASSERT_TRUE(LegacyPrefs::readLegacyPrefsFile(legacyItem(), w));
    EXPECT_FALSE(Module1::preserveRatings);
    EXPECT_EQ(Module1::QuicktimeLocation.path(), startup);
    EXPECT_TRUE(Module1::OverwriteTags);
}

} // namespace

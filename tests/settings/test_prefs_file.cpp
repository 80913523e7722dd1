/*
 * Checks the version 4 preferences file in both directions: the bytes writePrefsFile produces, and
 * what readPrefsFile makes of whole, short, damaged and unreadable files. The bytes to compare
 * with or to read come from buildV4Prefs, so a mistake shared by writer and reader would still
 * show. Results land in the option globals and in the PrefsWindowState passed by reference. The
 * answer of readPrefsFile tells whether something was there to read, not whether it could be used;
 * decode and apply are called directly where a finer answer is needed.
 */
#include "PrefsFixture.h"

#include "platform/AliasRecord.h"
#include "settings/AliasRecords.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using PrefsFileTest = PrefsTest;

// Only a capital F gives false here, which is enough for the texts passed in; the reader of the
// file also takes a small f.
std::vector<bool> resizableFrom(const QString& letters) {
    std::vector<bool> v;
    for (QChar c : letters)
        v.push_back(c != 'F');
    return v;
}

// The options of a user who changed every one of them.
void setEveryOptionAwayFromItsStartupValue(const FolderItem& player, const FolderItem& library) {
    Module1::copyOverOrig = true;
    Module1::AutoCheckVersion = false;
    Module1::IsComposerFiltered = true;
    Module1::PlayListSide = 3;
    Module1::DisableRowShading = true;
    Module1::changeCharsForPC = false;
    Module1::RenameSongsWhenCopied = 5;
    Module1::OnlyIfNewerModDate = true;
    Module1::DisableFreeSpaceCheck = true;
    Module1::preserveRatings = false;
    // Both items must exist when the file is saved, because a location whose item is missing is
    // written as nil and would not survive the round trip.
    Module1::QuicktimeLocation = player;
    Module1::OverwriteTags = false;
    Module1::CopyDestFolderType = 4;
    SongModule::iTunesXMLLocation = library;
    SongModule::DontShowAddDialog = true;
    SongModule::DontShowCloneDialog = true;
    Module1::EnableiPhoneSupport = false;
    SongModule::DontShowiPhoneWarning = true;
    auto& sizeable = Module1::columnIsSizeable.raw();
    // Columns 3 and 7 go off and column 19, which starts off, goes on. The saved letters are then
    // TTTFTTTFTTTTTTTTTTTT.
    sizeable[3] = false;
    sizeable[7] = false;
    sizeable[19] = true;
}

TEST_F(PrefsFileTest, NoFileChangesNothingAndAnswersFalse) {
    const OptionValues before = OptionValues::now();
    PrefsWindowState w = startupWindow();
    EXPECT_FALSE(PrefsFile::readPrefsFile(prefsItem(), w));
    // An item that names no file at all gives the same answer as a file that is not there.
    EXPECT_FALSE(PrefsFile::readPrefsFile(FolderItem(), w));
    EXPECT_EQ(OptionValues::now(), before);
    EXPECT_EQ(w.bounds, startupWindow().bounds);
    EXPECT_EQ(PrefsFile::fileItem().path(), prefsPath());
}

TEST_F(PrefsFileTest, EveryOptionSurvivesAWriteAndARead) {
    const FolderItem player = makeFile("Player.app");
    const FolderItem library = makeFile("Library.xml");
    setEveryOptionAwayFromItsStartupValue(player, library);
    PrefsWindowState saved = startupWindow();
    saved.bounds = QRect(-20, 60, 900, 700);
    // Only the first list's widths are set, since that is the one text the file stores; after the
    // read all the lists must have it.
    saved.columnWidths[0] = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,0";
    ASSERT_TRUE(PrefsFile::writePrefsFile(PrefsFile::fileItem(), saved));
    const OptionValues expected = OptionValues::now();

    SetUp(); // a new launch: start-up values again
    // Guards the comparison further down: if SetUp() had left the changed values in place, a read
    // that did nothing would pass.
    ASSERT_NE(OptionValues::now(), expected);
    PrefsWindowState w = startupWindow();
    ASSERT_TRUE(PrefsFile::readPrefsFile(prefsItem(), w));

    EXPECT_EQ(OptionValues::now(), expected);
    EXPECT_EQ(w.bounds, saved.bounds);
    // The letters come from the columnIsSizeable global; saved.columnResizable still holds its
    // start-up values and must not reach the file.
    const std::vector<bool> letters = resizableFrom("TTTFTTTFTTTTTTTTTTTT");
    for (int l = 0; l < PrefsWindowState::kListCount; ++l) {
        EXPECT_EQ(w.columnWidths[l], saved.columnWidths[0]) << "list " << l;
        EXPECT_EQ(w.columnResizable[l], letters) << "list " << l;
    }
}

TEST_F(PrefsFileTest, ADefaultFileHasTheLayoutByteForByte) {
    // With no items both references are written as nil. An existing item would put an alias record
    // here instead, whose bytes depend on the machine.
    Module1::QuicktimeLocation = FolderItem();
    SongModule::iTunesXMLLocation = FolderItem();
    PrefsWindowState w = startupWindow();
    w.bounds = QRect(30, 50, 664, 615);
    w.columnWidths[0] = V4PrefsFields().columnWidths;
    ASSERT_TRUE(PrefsFile::writePrefsFile(prefsItem(), w));

    const QByteArray file = readAll(prefsPath());
    EXPECT_EQ(file.toHex(' '), buildV4Prefs(V4PrefsFields()).toHex(' '));
    // Field 19, the empty QuickTime Player reference, follows the 18 fields before it.
    const QByteArray upTo18 = buildV4Prefs(V4PrefsFields(), 18);
    // A reference is a four-byte count, high byte first, followed by that many bytes: 3 and the
    // letters nil, seven bytes in all.
    EXPECT_EQ(file.mid(upTo18.size(), 7).toHex(' '), "00 00 00 03 6e 69 6c");
    // Field 22 too; then 23, 24, the two reserved zero words, 27 and 28.
    const QByteArray upTo21 = buildV4Prefs(V4PrefsFields(), 21);
    // Fifteen bytes: seven for the nil reference, one for each of the two dialog options, four for
    // the two reserved words, then 01 for iPhone support switched on and 00 for its warning.
    EXPECT_EQ(file.mid(upTo21.size()).toHex(' '), "00 00 00 03 6e 69 6c 00 00 00 00 00 00 01 00");
}

TEST_F(PrefsFileTest, WindowValuesOutsideSixteenBitsAreHeldAtTheEnds) {
    PrefsWindowState w = startupWindow();
    w.bounds = QRect(40000, -40000, 700, 500);
    ASSERT_TRUE(PrefsFile::writePrefsFile(prefsItem(), w));
    const QByteArray file = readAll(prefsPath());
    // The version text comes first, with one byte for its length, so the window values start right
    // after it.
    const int at = 1 + int(w.shortVersion.size());
    // Left, top, width and height take two bytes each, high byte first. 40000 is held at 32767, or
    // 7f ff, and -40000 at -32768, or 80 00; 700 and 500 fit and become 02 bc and 01 f4.
    EXPECT_EQ(file.mid(at, 8).toHex(' '), "7f ff 80 00 02 bc 01 f4");
    EXPECT_EQ(PrefsFile::toInt16(-1), -1);
}

TEST_F(PrefsFileTest, FileLocationsAreKeptAsReferences) {
    const FolderItem player = makeFile("Player.app");
    const FolderItem gone = makeFile("Gone.app");
    // Leaves a location that still has a path but no item behind it.
    ASSERT_TRUE(gone.remove());

    // A missing item is saved just like no item. Since nil keeps the start-up value when read, the
    // next start gets the start-up location back and not an empty one.
    struct Case {
        const char* name;
        FolderItem written; // the option when saving
        QByteArray field;   // what field 19 must hold
    } cases[] = {
        {"no item", FolderItem(), "nil"},
        {"missing item", gone, "nil"},
        {"existing item", player, Platform::createAliasRecord(player)},
    };
    PrefsWindowState w = startupWindow();
    w.columnWidths[0] = V4PrefsFields().columnWidths; // field 19 at the builder's offset
    for (const Case& c : cases) {
        Module1::QuicktimeLocation = c.written;
        ASSERT_TRUE(PrefsFile::writePrefsFile(prefsItem(), w));
        const QByteArray upTo18 = buildV4Prefs(V4PrefsFields(), 18);
        PrefsBytes ref;
        // Puts the four-byte count before the field, so the comparison covers the length as well
        // as the content.
        ref.ref32(c.field);
        EXPECT_EQ(readAll(prefsPath()).mid(upTo18.size(), ref.bytes.size()), ref.bytes) << c.name;
    }
}

TEST_F(PrefsFileTest, StoredReferencesResolveOnlyToExistingItems) {
    const FolderItem player = makeFile("Player.app");
    const FolderItem library = makeFile("Library.xml");
    const FolderItem deleted = makeFile("Deleted.app");
    // The record is made while the file exists and the file is removed afterwards, which leaves a
    // well-formed record with no target.
    const QByteArray deletedRecord = Platform::createAliasRecord(deleted);
    ASSERT_TRUE(deleted.remove());
    const QString startupPlayer = Module1::QuicktimeLocation.path();
    const QString startupLibrary = SongModule::iTunesXMLLocation.path();

    // The word nil and an empty field differ: nil keeps the start-up location, an empty field
    // clears it. A plain path is not a record, so it gives no location even when it names an
    // existing file.
    struct Case {
        const char* name;
        QByteArray field19, field22;
        QString player, library; // "" for none
    } cases[] = {
        {"nil keeps the start-up values", "nil", "nil", startupPlayer, startupLibrary},
        {"nil in capitals too", "NIL", "Nil", startupPlayer, startupLibrary},
        {"records of existing items", Platform::createAliasRecord(player),
         Platform::createAliasRecord(library), player.path(), library.path()},
        {"a deleted item gives none", deletedRecord, deletedRecord, "", ""},
        {"an empty record gives none", "", "", "", ""},
        {"a foreign record gives none", "garbage", "/etc/passwd", "", ""},
    };
    for (const Case& c : cases) {
        SetUp();
        V4PrefsFields f;
        f.quicktimeLocation = c.field19;
        f.iTunesXMLLocation = c.field22;
        writeBytes(prefsPath(), buildV4Prefs(f));
        PrefsWindowState w = startupWindow();
        ASSERT_TRUE(PrefsFile::readPrefsFile(prefsItem(), w)) << c.name;
        EXPECT_EQ(OptionValues::pathOf(Module1::QuicktimeLocation), c.player) << c.name;
        EXPECT_EQ(OptionValues::pathOf(SongModule::iTunesXMLLocation), c.library) << c.name;
    }
}

TEST_F(PrefsFileTest, TheTailGroupsMayBeMissing) {
    V4PrefsFields f;
    f.dontShowAddDialog = f.dontShowCloneDialog = true;
    // Values other than zero show that the reserved words neither disturb the read nor find their
    // way into the next save.
    f.reserved25 = 1234;
    f.reserved26 = -5;
    f.enableiPhoneSupport = false;
    f.dontShowiPhoneWarning = true;
    f.copyOverOrig = true; // from the always-present part
    // Fields up to 22 are required. Fields 23 to 26 and fields 27 and 28 form two optional groups,
    // so a whole file may end after 22, 26 or 28.
    struct Case {
        int lastField;
        bool dialogGroup, phoneGroup;
    } cases[] = {{22, false, false}, {26, true, false}, {28, true, true}};
    for (const Case& c : cases) {
        SetUp();
        writeBytes(prefsPath(), buildV4Prefs(f, c.lastField));
        PrefsWindowState w = startupWindow();
        ASSERT_TRUE(PrefsFile::readPrefsFile(prefsItem(), w)) << c.lastField;
        EXPECT_TRUE(Module1::copyOverOrig) << c.lastField;
        EXPECT_EQ(SongModule::DontShowAddDialog, c.dialogGroup) << c.lastField;
        EXPECT_EQ(SongModule::DontShowCloneDialog, c.dialogGroup) << c.lastField;
        // The stored value is false and the start-up value true, so the option is on exactly when
        // its group is missing.
        EXPECT_EQ(Module1::EnableiPhoneSupport, !c.phoneGroup) << c.lastField;
        EXPECT_EQ(SongModule::DontShowiPhoneWarning, c.phoneGroup) << c.lastField;
    }
    // The reserved words are written as zeros whatever was read.
    ASSERT_TRUE(PrefsFile::writePrefsFile(prefsItem(), startupWindow()));
    const QByteArray file = readAll(prefsPath());
    // The last six bytes are the two reserved words of two bytes each and the one-byte fields 27
    // and 28; the first four of them are the words.
    EXPECT_EQ(file.right(6).left(4).toHex(), "00000000");
}

TEST_F(PrefsFileTest, ColumnsAddedSinceTheFileWasWrittenGetWidthFifty) {
    // The stored column count decides, not the number of widths in the text. A count of 18 adds
    // two widths to reach 20, and 20 or 22 adds none, even when the text lists only two or three.
    // A count of 19 with an empty text adds one, which gives a lone comma and 50.
    struct Case {
        int storedCount;
        QByteArray stored, expected;
    } cases[] = {
        {18, "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18",
         "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,50,50"},
        {20, "7,7", "7,7"},
        {22, "1,2,3", "1,2,3"},
        {19, "", ",50"},
    };
    for (const Case& c : cases) {
        V4PrefsFields f;
        f.columnCount = c.storedCount;
        f.columnWidths = c.stored;
        writeBytes(prefsPath(), buildV4Prefs(f));
        PrefsWindowState w = startupWindow();
        ASSERT_TRUE(PrefsFile::readPrefsFile(prefsItem(), w));
        for (int l = 0; l < PrefsWindowState::kListCount; ++l)
            EXPECT_EQ(w.columnWidths[l], QString(c.expected)) << c.storedCount << " list " << l;
    }
}

TEST_F(PrefsFileTest, ResizabilityLettersSetTheGlobalAndAllFourLists) {
    // A small f counts as F, and a letter that is neither, such as X, leaves the column resizable.
    // The text is applied letter by letter from column 0.
    struct Case {
        QByteArray letters;
        std::vector<bool> lists;    // the first columns of every list afterwards
        std::vector<bool> sizeable; // Module1.columnIsSizeable afterwards
    } cases[] = {
        // Columns beyond the text keep what they had (the lists: 0-18 on, 19 off).
        {"TTF", {true, true, false, true}, {true, true, false, true}},
        {"ftX", {false, true, true, true}, {false, true, true, true}},
        {"", {true, true, true, true}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SetUp();
        V4PrefsFields f;
        f.resizability = c.letters;
        writeBytes(prefsPath(), buildV4Prefs(f));
        PrefsWindowState w = startupWindow();
        ASSERT_TRUE(PrefsFile::readPrefsFile(prefsItem(), w));
        const auto& sizeable = Module1::columnIsSizeable.raw();
        // No text here has more than three letters, so the fourth column compared is one that the
        // text does not reach.
        EXPECT_EQ(std::vector<bool>(sizeable.begin(), sizeable.begin() + 4), c.sizeable)
            << c.letters.constData();
        EXPECT_FALSE(sizeable[19]);
        for (int l = 0; l < PrefsWindowState::kListCount; ++l) {
            const auto& list = w.columnResizable[l];
            EXPECT_EQ(std::vector<bool>(list.begin(), list.begin() + 4), c.lists)
                << c.letters.constData() << " list " << l;
            EXPECT_FALSE(list[19]);
        }
    }
}

TEST_F(PrefsFileTest, EighteenLettersLeaveTheNewColumnsAsTheyWere) {
    V4PrefsFields f;
    f.columnCount = 18;
    // Eighteen letters cover columns 0 to 17. Unlike the widths, the letters are not filled up for
    // newer columns: 18 stays on and 19 stays off, as they started.
    f.resizability = "FFFFFFFFFFFFFFFFFF";
    writeBytes(prefsPath(), buildV4Prefs(f));
    PrefsWindowState w = startupWindow();
    ASSERT_TRUE(PrefsFile::readPrefsFile(prefsItem(), w));
    for (int l = 0; l < PrefsWindowState::kListCount; ++l) {
        EXPECT_FALSE(w.columnResizable[l][17]);
        EXPECT_TRUE(w.columnResizable[l][18]);
        EXPECT_FALSE(w.columnResizable[l][19]);
    }
    EXPECT_TRUE(Module1::columnIsSizeable.raw()[18]);
}

// The left edge may be at most the widths of all screens added up, the top at most the height of
// the tallest screen, and the size no smaller than the minimum. The limits themselves are
// accepted, and there is no lower limit for left and top. Everything needed is passed in, so no
// fixture is used.
TEST(PrefsBounds, AreTestedAgainstTheScreensAndTheMinimumSize) {
    const QSize minimum(660, 400);
    const QList<QRect> one{QRect(0, 0, 1440, 900)};
    // The widths add up to 1440 + 1024 = 2464, so a left of 2465 is refused. The tallest height is
    // 1200, so a top of 1100 passes; the -200 offset of the second screen plays no part.
    const QList<QRect> two{QRect(0, 0, 1440, 900), QRect(1440, -200, 1024, 1200)};
    struct Case {
        const char* name;
        QRect stored;
        QList<QRect> screens;
        bool accepted;
    } cases[] = {
        {"inside", QRect(30, 50, 664, 615), one, true},
        {"left at the total width", QRect(1440, 50, 664, 615), one, true},
        {"left one past the total width", QRect(1441, 50, 664, 615), one, false},
        {"top at the tallest height", QRect(30, 900, 664, 615), one, true},
        {"top one past the tallest height", QRect(30, 901, 664, 615), one, false},
        {"width at the minimum", QRect(30, 50, 660, 615), one, true},
        {"width 659", QRect(30, 50, 659, 615), one, false},
        {"height at the minimum", QRect(30, 50, 664, 400), one, true},
        {"height 399", QRect(30, 50, 664, 399), one, false},
        {"negative left and top", QRect(-3000, -3000, 664, 615), one, true},
        {"on a second screen", QRect(2000, 1100, 664, 615), two, true},
        {"past both screens", QRect(2465, 50, 664, 615), two, false},
        {"no screen at all", QRect(1, 0, 664, 615), {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrefsFile::boundsAccepted(c.stored, minimum, c.screens), c.accepted) << c.name;
}

// A window stored on a screen since detached, or too small, stays where it is, but every other
// option of the file is still applied (the next save would otherwise wipe them all).
TEST_F(PrefsFileTest, RefusedBoundsKeepTheWindowButApplyTheOptions) {
    V4PrefsFields f;
    // One past the limit of a single screen 1440 wide, while the size is acceptable; the left edge
    // alone causes the refusal.
    f.left = 1441;
    f.copyOverOrig = true;
    f.playListSide = 3;
    f.columnWidths = "9,9";
    f.resizability = "F";
    f.enableiPhoneSupport = false;
    writeBytes(prefsPath(), buildV4Prefs(f));
    PrefsWindowState w = startupWindow();
    EXPECT_TRUE(PrefsFile::readPrefsFile(prefsItem(), w));
    EXPECT_EQ(w.bounds, startupWindow().bounds);
    EXPECT_TRUE(Module1::copyOverOrig);
    EXPECT_EQ(Module1::PlayListSide, 3);
    // The third list is checked for widths and the fourth for letters, which shows that the layout
    // too goes beyond the first list.
    EXPECT_EQ(w.columnWidths[2], "9,9");
    EXPECT_FALSE(w.columnResizable[3][0]);
    EXPECT_FALSE(Module1::EnableiPhoneSupport);

    PrefsRecord r = *PrefsFile::decode(buildV4Prefs(f));
    // readPrefsFile answers true whether the bounds were taken or refused; the result of apply is
    // what tells the two apart.
    EXPECT_EQ(PrefsFile::apply(r, w, {QRect(0, 0, 1440, 900)}),
              PrefsFile::ApplyResult::BoundsRefused);
    // Changing this one value is enough for the same record to be accepted whole.
    r.left = 0;
    EXPECT_EQ(PrefsFile::apply(r, w, {QRect(0, 0, 1440, 900)}), PrefsFile::ApplyResult::Applied);
}

// A damaged file ends the read with nothing applied; the start-up goes on (true: the file was
// there, so neither the legacy file nor the first-run read-me follows).
TEST_F(PrefsFileTest, ADamagedFileLeavesEverythingAtItsStartupValues) {
    V4PrefsFields f;
    // Both this option and the left edge differ from their start-up values, so a damaged file that
    // was applied in part would be noticed.
    f.copyOverOrig = true;
    f.left = 5;
    const QByteArray whole = buildV4Prefs(f);
    // The length of the shortest complete file. A cut anywhere before it falls in the required
    // part; a cut exactly there would be valid.
    const int end22 = int(buildV4Prefs(f, 22).size());
    const int end26 = int(buildV4Prefs(f, 26).size());

    std::vector<std::pair<std::string, QByteArray>> damaged;
    for (int cut = 0; cut < end22; ++cut)
        damaged.emplace_back("cut at byte " + std::to_string(cut), whole.left(cut));
    // The first two cuts leave one and three bytes of the six in fields 23 to 26, the third leaves
    // one byte of the two in fields 27 and 28. A legacy file would still have its complete groups
    // applied; here a broken group rejects the whole file.
    for (int cut : {end22 + 1, end22 + 3, end26 + 1})
        damaged.emplace_back("tail cut at byte " + std::to_string(cut), whole.left(cut));
    V4PrefsFields tooMany = f;
    // One letter more than the stored column count. Fewer letters are fine, but more make the file
    // invalid.
    tooMany.resizability = QByteArray(21, 'T');
    damaged.emplace_back("21 letters for 20 columns", buildV4Prefs(tooMany));
    V4PrefsFields hugeRef = f;
    // The file stops after field 18, then a count of 2147483647 is followed by only three bytes.
    // The count has to be compared with the bytes that are left before it is used.
    damaged.emplace_back("reference count past the end",
                         buildV4Prefs(hugeRef, 18) + QByteArray::fromHex("7fffffff") + "nil");
    // As a signed 32-bit number ffffffff is -1, which a test for too large a count alone would let
    // through.
    damaged.emplace_back("negative reference count",
                         buildV4Prefs(hugeRef, 18) + QByteArray::fromHex("ffffffff") + "nil");

    for (const auto& [name, bytes] : damaged) {
        SetUp();
        const OptionValues before = OptionValues::now();
        writeBytes(prefsPath(), bytes);
        // Starts from fresh window values in each round, so a partial change made by one damaged
        // file cannot be carried into the check of the next.
        PrefsWindowState w = startupWindow();
        EXPECT_TRUE(PrefsFile::readPrefsFile(prefsItem(), w)) << name;
        EXPECT_EQ(OptionValues::now(), before) << name;
        EXPECT_EQ(w.bounds, startupWindow().bounds) << name;
        EXPECT_EQ(w.columnWidths, startupWindow().columnWidths) << name;
        EXPECT_EQ(w.columnResizable, startupWindow().columnResizable) << name;
    }
}

// A prefs file that cannot be opened (here a folder in its place) is treated like a damaged
// one: nothing applied, and the start-up goes on without the legacy file or the read-me.
TEST_F(PrefsFileTest, AFileThatCannotBeOpenedChangesNothing) {
    QDir().mkpath(prefsPath());
    const OptionValues before = OptionValues::now();
    PrefsWindowState w = startupWindow();
    EXPECT_TRUE(PrefsFile::readPrefsFile(prefsItem(), w));
    EXPECT_EQ(OptionValues::now(), before);
    EXPECT_EQ(w.bounds, startupWindow().bounds);
}

// A FIFO in the prefs file's place would block every start for good, a link to /dev/zero
// would be read until memory runs out: both read as a file that cannot be opened.
TEST_F(PrefsFileTest, SpecialFilesInThePrefsFilesPlaceChangeNothing) {
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link to /dev/zero");
        SetUp();
        // The name must be free, because both mkfifo and symlink fail when something already has
        // it.
        QFile::remove(prefsPath());
        // Kept in a variable because the system calls receive a pointer into these bytes, which
        // must stay alive until they return.
        const QByteArray p = prefsPath().toUtf8();
        ASSERT_EQ(fifo ? ::mkfifo(p.constData(), 0600) : ::symlink("/dev/zero", p.constData()),
                  0);
        const OptionValues before = OptionValues::now();
        PrefsWindowState w = startupWindow();
        EXPECT_TRUE(PrefsFile::readPrefsFile(prefsItem(), w));
        EXPECT_EQ(OptionValues::now(), before);
        EXPECT_EQ(w.bounds, startupWindow().bounds);
        // Removes the FIFO or the link itself; the device that the link points to is not touched.
        QFile::remove(prefsPath());
    }
}

TEST_F(PrefsFileTest, BytesAfterTheLastFieldAreIgnored) {
    V4PrefsFields f;
    f.dontShowiPhoneWarning = true;
    // The four extra bytes follow a complete last field. A group that was begun but not finished
    // spoils the file, whereas bytes after field 28 do not.
    writeBytes(prefsPath(), buildV4Prefs(f) + "more");
    PrefsWindowState w = startupWindow();
    ASSERT_TRUE(PrefsFile::readPrefsFile(prefsItem(), w));
    EXPECT_TRUE(SongModule::DontShowiPhoneWarning);
    EXPECT_EQ(w.bounds, QRect(30, 50, 664, 615));
}

// A save that fails part way leaves the file that was there, whole.
TEST_F(PrefsFileTest, AFailedSaveLeavesThePreviousFileWhole) {
    V4PrefsFields f;
    f.copyOverOrig = true;
    const QByteArray previous = buildV4Prefs(f);
    writeBytes(prefsPath(), previous);

    // Writes stop after 16 bytes of any file this process makes.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and the save can report it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays where it was, so the process may raise
    // the soft one again afterwards.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = PrefsFile::writePrefsFile(prefsItem(), startupWindow());
    // The limit and the signal handler go back before the checks run, since the test's own output
    // may also go to a file and would be cut off at 16 bytes.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readAll(prefsPath()), previous);
    // The old file must be the only one listed in the folder, so a failed save may not leave a
    // half-written neighbour there.
    EXPECT_EQ(QDir(dir.path() + "/Preferences").entryList(QDir::Files),
              QStringList{"Korvessa v4 Prefs"});
}

TEST_F(PrefsFileTest, NoPrefsItemMeansNoSave) {
    EXPECT_FALSE(PrefsFile::writePrefsFile(FolderItem(), startupWindow()));
    QDir().mkpath(prefsPath()); // a folder in the file's place cannot be replaced
    EXPECT_FALSE(PrefsFile::writePrefsFile(prefsItem(), startupWindow()));
    // The failed save must not clear the folder away to make room for its file.
    EXPECT_TRUE(QFileInfo(prefsPath()).isDir());
}

TEST_F(PrefsFileTest, AliasRecordsOfMissingItemsAreNil) {
    const FolderItem player = makeFile("Player.app");
    EXPECT_EQ(Module1::CreateAliasRecord(FolderItem()), "nil");
    EXPECT_EQ(Module1::CreateAliasRecord(FolderItem(dir.path() + "/none")), "nil");
    const QByteArray record = Module1::CreateAliasRecord(player);
    // Making a record and reading it back leads to the same item, as long as that item exists.
    EXPECT_EQ(Module1::ReadAliasRecord(record), player);
    ASSERT_TRUE(player.remove());
    // The very record that worked above gives no item once its file is gone.
    EXPECT_TRUE(Module1::ReadAliasRecord(record).isNil());
    // Reading nil as a record gives no item. Keeping the start-up location for nil is therefore a
    // matter for the reader of the prefs file, which has to treat the word separately.
    EXPECT_TRUE(Module1::ReadAliasRecord("nil").isNil());
}

} // namespace

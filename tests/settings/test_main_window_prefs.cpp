/*
 * Runs the preference methods of a real MainWindow against files written for each test. Reading
 * goes from the file to the window bounds, the four song lists and the option globals; saving goes
 * back from the bounds, the widths of ListBox1 and the columnIsSizeable global. The fixture makes
 * sure that all four lists exist, because a missing one raises NilObjectException.
 */
#include "PrefsFixture.h"

#include "app/MainWindow.h"
#include "framework/ListBox.h"
#include "settings/LegacyPrefs.h"
#include "support/FakeDialogs.h"

#include <memory>

namespace {

const QString kWidths = "60,110,110,110,110,110,110,110,110,60,60,60,60,60,60,130,130,130,90,0";

// A main window of its own (its start-up sequence does not run), with four twenty-column song
// lists, as the window's Open leaves them before the prefs are read.
class MainWindowPrefsTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        // A fixed screen makes the bounds test independent of the machine: stored bounds such as
        // (40, 60, 800, 500) fit well within 2560 by 1440.
        PrefsFile::setScreenAreasForTesting(QList<QRect>{QRect(0, 0, 2560, 1440)});
        window = std::make_unique<MainWindow>();
        for (ListBox** slot : listSlots()) {
            // A list the window already has is used as it is; only empty slots get one, which own
            // then holds.
            if (!*slot) {
                own.push_back(std::make_unique<ListBox>(window->content()));
                *slot = own.back().get();
            }
            ListBox* list = *slot;
            if (list->columnCount() != 20) list->setColumnCount(20);
            list->resize(1500, 300);
            list->setColumnsResizable(true);
            // Columns 0 to 18 start resizable and column 19 fixed.
            for (int i = 0; i < 20; ++i)
                list->setColumnUserResizable(i, i < 19);
        }
        // These bounds differ from those in the files below and from the restored defaults, so a
        // move cannot go unnoticed.
        window->setLeft(100);
        window->setTop(80);
        window->setWidth(700);
        window->setHeight(620);
    }
    void TearDown() override {
        // The order matters: slots that point at lists made here are cleared first, then the lists
        // are deleted, then the window. The window thus never holds a pointer to a deleted list
        // while it is being destroyed.
        for (ListBox** slot : listSlots())
            for (const auto& mine : own)
                if (*slot == mine.get()) *slot = nullptr;
        own.clear();
        window.reset();
        PrefsTest::TearDown();
    }
    // Gives the addresses of the window's pointers, so that the fixture can fill and clear them;
    // lists() gives only their current values.
    std::array<ListBox**, 4> listSlots() {
        return {&window->ListBox1, &window->ListBox1b, &window->ListBox1c, &window->ListBox1d};
    }
    std::array<ListBox*, 4> lists() {
        return {window->ListBox1, window->ListBox1b, window->ListBox1c, window->ListBox1d};
    }
    QRect bounds() const {
        return QRect(window->Left(), window->Top(), window->Width(), window->Height());
    }
    static QString resizability(ListBox* list) {
        QString s;
        for (int i = 0; i < list->columnCount(); ++i)
            s += list->columnUserResizable(i) ? 'T' : 'F';
        return s;
    }

    std::unique_ptr<MainWindow> window;
    std::vector<std::unique_ptr<ListBox>> own;
};

TEST_F(MainWindowPrefsTest, ReadPrefsSetsTheWindowAndAllFourSongLists) {
    V4PrefsFields f;
    f.left = 40;
    f.top = 60;
    f.width = 800;
    f.height = 500;
    f.columnWidths = kWidths.toUtf8();
    f.resizability = "FTTTTTTTTTTTTTTTTTTF";
    f.isComposerFiltered = true;
    writeBytes(prefsPath(), buildV4Prefs(f));

    EXPECT_TRUE(window->ReadPrefs());
    EXPECT_EQ(bounds(), QRect(40, 60, 800, 500));
    for (ListBox* list : lists()) {
        // The file holds one widths text, and each of the four lists must receive it.
        EXPECT_EQ(list->columnWidths(), kWidths) << list->objectName().toStdString();
        EXPECT_EQ(resizability(list), "FTTTTTTTTTTTTTTTTTTF");
    }
    EXPECT_TRUE(Module1::IsComposerFiltered);
}

TEST_F(MainWindowPrefsTest, WithoutAFileNothingMoves) {
    const QString widths = window->ListBox1->columnWidths();
    EXPECT_FALSE(window->ReadPrefs());
    EXPECT_FALSE(window->ReadPrefsOld());
    EXPECT_EQ(bounds(), QRect(100, 80, 700, 620));
    EXPECT_EQ(window->ListBox1->columnWidths(), widths);
}

TEST_F(MainWindowPrefsTest, TheLegacyFileSetsTheBoundsAsTheyStand) {
    V2PrefsFields f;
    f.left = 5;
    f.top = 6;
    f.width = 670;
    f.height = 410;
    f.copyOverOrig = true;
    writeBytes(legacyPath(), buildV2Prefs(f));
    EXPECT_TRUE(window->ReadPrefsOld());
    EXPECT_EQ(bounds(), QRect(5, 6, 670, 410));
    EXPECT_TRUE(Module1::copyOverOrig);
}

TEST_F(MainWindowPrefsTest, WritePrefsTakesListBox1AndTheResizabilityGlobal) {
    window->ListBox1->setColumnWidths(kWidths);
    window->ListBox1->setColumnUserResizable(2, false); // the lists do not count, the global does
    // The saved text must show F at column 5, from this global, and T at column 2, although
    // ListBox1 has that column fixed.
    Module1::columnIsSizeable.raw()[5] = false;
    window->WritePrefs();

    const auto record = PrefsFile::decode(readAll(prefsPath()));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->version, "4.0.0");
    EXPECT_EQ(QRect(record->left, record->top, record->width, record->height),
              QRect(100, 80, 700, 620));
    EXPECT_EQ(record->columnCount, 20);
    EXPECT_EQ(record->columnWidths, kWidths);
    EXPECT_EQ(record->resizability, "TTTTTFTTTTTTTTTTTTTF");
}

TEST_F(MainWindowPrefsTest, RestoreDefaultsSetsTheLayoutAndOptionsAndSaves) {
    for (ListBox* list : lists()) {
        list->setColumnWidths(kWidths);
        for (int i = 0; i < 20; ++i)
            list->setColumnUserResizable(i, false);
    }
    // RestoreDefaults makes column 4 resizable again in the lists but leaves this global alone,
    // which is why the saved text keeps its F there.
    Module1::columnIsSizeable.raw()[4] = false; // a column hidden earlier
    Module1::changeCharsForPC = true;
    Module1::PlayListSide = 3;

    window->RestoreDefaults();

    EXPECT_EQ(bounds(), QRect(30, 50, 664, 615));
    for (ListBox* list : lists()) {
        EXPECT_EQ(list->columnWidths(), StartupOptions::kRestoreColumnWidths);
        EXPECT_EQ(resizability(list), "TTTTTTTTTTTTTTTTTTTF");
    }
    // The restored value is false, although the start-up value of this option is true: the two
    // sets of defaults are not the same.
    EXPECT_FALSE(Module1::changeCharsForPC);
    EXPECT_EQ(Module1::PlayListSide, 2);
    // Saved at once; the resizability text is still the one from before.
    const auto record = PrefsFile::decode(readAll(prefsPath()));
    ASSERT_TRUE(record);
    EXPECT_EQ(QRect(record->left, record->top, record->width, record->height),
              QRect(30, 50, 664, 615));
    EXPECT_EQ(record->columnWidths, StartupOptions::kRestoreColumnWidths);
    EXPECT_EQ(record->resizability, "TTTTFTTTTTTTTTTTTTTF");
    EXPECT_FALSE(record->changeCharsForPC);
}

TEST_F(MainWindowPrefsTest, FailuresAreReportedInTheirPlace) {
    ScopedFakeDialogs dialogs;
    V2PrefsFields f;
    writeBytes(legacyPath(), buildV2Prefs(f));
    ListBox* kept = window->ListBox1d;
    // With one list missing, three of the methods catch the exception and show a message naming
    // themselves; ReadPrefs lets it pass to its caller.
    window->ListBox1d = nullptr;

    EXPECT_FALSE(window->ReadPrefsOld());
    window->WritePrefs();
    window->RestoreDefaults();
    EXPECT_THROW(window->ReadPrefs(), NilObjectException); // its caller reports it
    window->ListBox1d = kept;

    // The lists have columns 0 to 19, so 25 is out of range. With the list put back,
    // RestoreDefaults now gets as far as using this column and fails there, after the bounds but
    // before the options.
    Module1::songIDcol = 25;
    Module1::changeCharsForPC = true;
    window->ListBox1->setColumnUserResizable(3, false);
    window->RestoreDefaults();
    EXPECT_TRUE(Module1::changeCharsForPC); // the options are not reached
    // The steps before the failure stay in force: the bounds and the resizable columns.
    EXPECT_EQ(bounds(), QRect(30, 50, 664, 615));
    EXPECT_TRUE(window->ListBox1->columnUserResizable(3));

    EXPECT_EQ(dialogs.messages(),
              QStringList({"NilObject in Read Prefs Old", "NilObject in Write Prefs",
                           "NilObject in Restore Defaults", "OutOfBounds in Restore Defaults"}));
    // Neither the failed WritePrefs nor either failed RestoreDefaults may leave a file behind.
    EXPECT_FALSE(QFile::exists(prefsPath()));
}

TEST_F(MainWindowPrefsTest, CheckForFileFlagLooksBesideTheProgram) {
    const QString app = dir.path() + "/app";
    QDir().mkpath(app + "/createlogfiles");
    StartupOptions::setApplicationFolderForTesting(FolderItem(app));
    bool flag = false;
    // The answer is false whether or not the item is found; the finding comes back only through
    // flag. A folder counts as well as a file, and a missing item sets the flag back to false.
    EXPECT_FALSE(window->CheckForFileFlag("createlogfiles", flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(window->CheckForFileFlag("useNewiPhoneInterface", flag));
    EXPECT_FALSE(flag);
}

} // namespace

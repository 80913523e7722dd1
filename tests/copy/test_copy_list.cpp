/*
 * Checks how CopyList collects the selected rows of four list boxes into its copy table. A typical
 * test fills hidden lists with the same four rows, selects some, shows a list and runs
 * FindSelectedSongs; copyListPointer then gives the number of rows taken and aCopyList their
 * cells. The song table and the add-to-library flag are global state in Module1, so they must be
 * set before the run. The last test works without the fixture and calls the overload that takes no
 * lists.
 */
#include "CopyFixture.h"
#include "app/MainWindow.h"
#include "framework/Exceptions.h"
#include "framework/ListBox.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

namespace {

// One row in the song row layout.
QStringList songRow(const QString& num, const QString& song, const QString& artist,
                    const QString& album, const QString& location, const QString& songID) {
    // Columns that are not set below keep a marker such as "c4", so a value taken from the wrong
    // column shows up in a comparison.
    QStringList cells;
    for (int c = 0; c < 20; ++c)
        cells << QStringLiteral("c%1").arg(c);
    cells[0] = num;
    cells[1] = song;
    cells[2] = artist;
    cells[3] = album;
    cells[6] = location;
    cells[7] = QStringLiteral("Comp ") + num;
    cells[12] = QStringLiteral("0") + num;
    cells[14] = QStringLiteral("***");
    cells[17] = QStringLiteral("3/14/08  9:30 AM");
    cells[18] = QStringLiteral("12");
    cells[19] = songID;
    return cells;
}

class CopyListTest : public CopyGlobals {
protected:
    void SetUp() override {
        CopyGlobals::SetUp();
        // Song table: track ids 100, 200, 300 in rows 1 to 3.
        Module1::aSongs.redim(3, 19);
        // Rows count from 1 here, so a lookup of track id 300 gives 3.
        for (int r = 1; r <= 3; ++r)
            Module1::aSongs(r, Module1::songIDcol) = QString::number(r * 100);
        // Each list is a child of parent, which deletes it; the array only borrows the pointers.
        for (auto& l : lists) {
            l = new ListBox(&parent);
            l->setColumnCount(20);
            l->setSelectionType(ListBox::SelectionMultiple);
            l->setVisible(false);
        }
    }
    // The track ids are out of step with the Num cells: the rows hold 100, 300, 999 and 200, so a
    // lookup gives 1, 3, -1 and 2 where the Num cells say 1 to 4.
    void fill(ListBox& l) {
        // The Num cells of the lists that are not filled from the song table do not hold the
        // song's row, hence the lookup by track id for them.
        l.addRow(songRow("1", "First", "A:rtist", "Album", ":iPod_Control:Music:F00:A.mp3", "100"));
        l.addRow(songRow("2", "Second", "B", ".Album", ":iPod_Control:Music:F01:B.mp3", "300"));
        l.addRow(songRow("3", "Third", "C/D", "Album?", ":iPod_Control:Music:F02:C.m4a", "999"));
        l.addRow(songRow("4", "Fourth", "D", "Album", ":iPod_Control:Music:F03:D.mp3", "200"));
    }
    void take(CopyList& list) { list.FindSelectedSongs(lists[0], lists[1], lists[2], lists[3]); }

    QWidget parent; // never shown: a list's own Visible flag is what counts
    ListBox* lists[4] = {};
};

TEST_F(CopyListTest, ColumnsFromEachVisibleList) {
    const char* expectedRow[4][3] = {
        {"2", "3", "4"},  // ListBox1: the Num cell as it is
        {"2", "3", "4"},  // ListBox1b
        {"3", "-1", "2"}, // ListBox1c: the row of the track id in the song table
        {"3", "-1", "2"}, // ListBox1d
    };
    for (int which = 0; which < 4; ++which) {
        SCOPED_TRACE(which);
        for (auto* l : lists) {
            // The lists are reused from pass to pass. A list left visible by an earlier pass would
            // be found first and hide the one under test.
            l->deleteAllRows();
            l->setVisible(false);
        }
        ListBox& l = *lists[which];
        fill(l);
        l.setVisible(true);
        l.setSelected(3, true); // selected bottom first: rows are taken in list order
        l.setSelected(1, true);
        l.setSelected(2, true);

        CopyList list;
        take(list);
        ASSERT_EQ(list.copyListPointer, 3);
        // Three songs fill rows 0 to 2, and the upper bound of 3 leaves one blank row after them,
        // checked at the end of the pass.
        EXPECT_EQ(list.aCopyList.ubound(1), 3);
        EXPECT_EQ(list.aCopyList.ubound(2), 9);
        for (int r = 0; r < 3; ++r) {
            // List row 0 is not selected, so copy row 0 holds list row 1.
            const int lr = r + 1;
            EXPECT_EQ(list.aCopyList(r, 0), l.cell(lr, 6));
            EXPECT_EQ(list.aCopyList(r, 3), l.cell(lr, 7));
            EXPECT_EQ(list.aCopyList(r, 4), l.cell(lr, 1));
            EXPECT_EQ(list.aCopyList(r, 5), l.cell(lr, 12));
            // For the two lookup lists, list row 1 has id 300 and gives 3, row 2 has id 999, which
            // is not in the table, and gives -1, and row 3 has id 200 and gives 2.
            EXPECT_EQ(list.aCopyList(r, 6), expectedRow[which][r]);
            EXPECT_EQ(list.aCopyList(r, 7), l.cell(lr, 14));
            EXPECT_EQ(list.aCopyList(r, 8), l.cell(lr, 17));
            EXPECT_EQ(list.aCopyList(r, 9), l.cell(lr, 18));
        }
        // The names are cleaned as they are taken.
        EXPECT_EQ(list.aCopyList(0, 1), "B");
        // A leading dot, a slash and a question mark each become an underscore.
        EXPECT_EQ(list.aCopyList(0, 2), "_Album");
        EXPECT_EQ(list.aCopyList(1, 1), "C_D");
        EXPECT_EQ(list.aCopyList(1, 2), "Album_");
        for (int c = 0; c <= 9; ++c)
            EXPECT_EQ(list.aCopyList(3, c), "") << c;
    }
}

TEST_F(CopyListTest, FirstVisibleListInWindowOrder) {
    fill(*lists[1]);
    fill(*lists[3]);
    lists[1]->setSelected(0, true);
    lists[3]->setSelected(0, true);
    lists[3]->setSelected(1, true);
    lists[1]->setVisible(true);
    lists[3]->setVisible(true);
    CopyList list;
    take(list);
    // The other visible list has two rows selected, so a count of 1 shows that the search stopped
    // at the first visible list and did not merge the two.
    EXPECT_EQ(list.copyListPointer, 1);
    EXPECT_EQ(list.aCopyList(0, 6), "1"); // from ListBox1b's Num cell
}

TEST_F(CopyListTest, NothingTaken) {
    fill(*lists[0]);
    // A selection in a hidden list does not count.
    lists[0]->setSelected(0, true);
    {
        CopyList list; // no list visible
        take(list);
        EXPECT_EQ(list.copyListPointer, 0);
        EXPECT_EQ(list.aCopyList.ubound(1), 0);
        EXPECT_EQ(list.aCopyList.ubound(2), 9);
        EXPECT_EQ(list.aCopyList(0, 0), "");
    }
    // Drops the selection made above, so that only the visibility differs from the first half.
    lists[0]->setListIndex(-1);
    lists[0]->setVisible(true);
    CopyList list; // visible, nothing selected
    take(list);
    EXPECT_EQ(list.copyListPointer, 0);
    EXPECT_EQ(list.aCopyList.ubound(1), 0);
}

// The scan has to reach the last index, here row 3 of four.
TEST_F(CopyListTest, OnlyTheLastRowSelected) {
    fill(*lists[0]);
    lists[0]->setSelected(3, true);
    lists[0]->setVisible(true);
    CopyList list;
    take(list);
    ASSERT_EQ(list.copyListPointer, 1);
    EXPECT_EQ(list.aCopyList(0, 4), "Fourth");
}

TEST_F(CopyListTest, AddToITunesJobTakesTheNamesAsTheyAre) {
    // This flag turns the cleaning off: "C/D" stays as it is, where the copy job would take "C_D".
    Module1::needToAddToLibrary = true;
    fill(*lists[0]);
    lists[0]->setSelected(0, true);
    lists[0]->setSelected(2, true);
    lists[0]->setVisible(true);
    CopyList list;
    take(list);
    ASSERT_EQ(list.copyListPointer, 2);
    EXPECT_EQ(list.aCopyList(0, 1), "A:rtist");
    EXPECT_EQ(list.aCopyList(1, 1), "C/D");
    EXPECT_EQ(list.aCopyList(1, 2), "Album?");
}

TEST_F(CopyListTest, MissingListFailsForTheCopyJob) {
    CopyList list;
    // The first list is still hidden, so the search goes on to the null one and throws.
    EXPECT_THROW(list.FindSelectedSongs(lists[0], nullptr, lists[2], lists[3]), NilObjectException);
    lists[0]->setVisible(true); // found before the missing one: no failure
    EXPECT_NO_THROW(list.FindSelectedSongs(lists[0], nullptr, lists[2], lists[3]));
}

TEST_F(CopyListTest, MoreThanTheCapacityFails) {
    ListBox& l = *lists[0];
    const QStringList row = songRow("1", "S", "A", "B", ":F00:A.mp3", "100");
    // Adds kLastRow + 2 rows, one more than the table's rows 0 to kLastRow can take.
    for (int r = 0; r <= CopyList::kLastRow + 1; ++r)
        l.addRow(row);
    for (int r = 0; r <= CopyList::kLastRow + 1; ++r)
        l.setSelected(r, true);
    l.setVisible(true);
    CopyList list;
    EXPECT_THROW(take(list), OutOfBoundsException);
    // The rows that fitted stay counted; the one that failed is not.
    EXPECT_EQ(list.copyListPointer, CopyList::kLastRow + 1);
}

} // namespace

namespace {

TEST(CopyListEntry, NeedsTheMainWindow) {
    // An open window would supply the lists, and the call would have no reason to throw.
    if (MainWindow::existing()) GTEST_SKIP() << "a main window is open";
    CopyList list;
    EXPECT_THROW(list.FindSelectedSongs(), NilObjectException);
    EXPECT_EQ(list.copyListPointer, 0);
}

} // namespace

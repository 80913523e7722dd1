// Rows that stand for rows of a cell source: to callers they are rows like copied ones, the
// list reads only the cells it needs, and rows keep what they show when the source changes
// after detachRows().
#include "framework/ListBox.h"

#include "framework/Exceptions.h"
#include "framework/Text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include <memory>
#include <random>

namespace {

// A table of texts as the program's source; counts the cells read.
class TableSource : public ListBoxCellSource {
public:
    explicit TableSource(int rows = 0, int cols = 4) {
        for (int r = 0; r < rows; ++r) {
            QStringList cells;
            for (int c = 0; c < cols; ++c)
                cells << textOf(r, c);
            table.push_back(cells);
        }
    }
    // Texts that sort in an order other than the rows': mixed case, repeats, numbers.
    static QString textOf(int r, int c) {
        // Column 0 runs 0, 7, 3, 10 for the first rows and repeats after 11, so number order
        // differs from text order and equal cells occur. Column 2 is empty in two rows out of
        // three, and column 3 names its own row and column, which identifies a row after a sort.
        switch (c % 4) {
        case 0:
            return QString::number((r * 7) % 11);
        case 1:
            return (r % 2 ? QStringLiteral("beta ") : QStringLiteral("Alpha ")) +
                   QString::number(r % 5);
        case 2:
            return r % 3 ? QString() : QStringLiteral("x");
        default:
            return QStringLiteral("r%1c%2").arg(r).arg(c);
        }
    }
    QString cell(int row, int column) const override {
        // Counted before the range check, so a read outside the table shows up as well.
        ++reads;
        // A row that the table does not have reads as empty, and so does a column beyond the end
        // of a short row.
        if (row < 0 || row >= int(table.size())) return QString();
        const QStringList& cells = table[size_t(row)];
        return cells.value(column);
    }
    std::vector<QStringList> table;
    mutable int reads = 0;
};

QStringList rowOf(const ListBox& lb, int r) {
    QStringList out;
    for (int c = 0; c < lb.columnCount(); ++c)
        out << lb.cell(r, c);
    return out;
}

void expectSameRows(const ListBox& copied, const ListBox& backed) {
    // With different counts the loop could read rows that one list lacks. ASSERT leaves just this
    // helper, which is why the caller checks HasFailure() itself.
    ASSERT_EQ(copied.listCount(), backed.listCount());
    for (int r = 0; r < copied.listCount(); ++r) {
        EXPECT_EQ(rowOf(copied, r), rowOf(backed, r)) << "row " << r;
        EXPECT_EQ(copied.selected(r), backed.selected(r)) << "row " << r;
    }
    EXPECT_EQ(copied.listIndex(), backed.listIndex());
    EXPECT_EQ(copied.selCount(), backed.selCount());
    EXPECT_EQ(copied.text(), backed.text());
    EXPECT_EQ(copied.lastIndex(), backed.lastIndex());
}

void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The same operations on a list of copied rows and on a list of source rows (with a leading
// cell of their own) leave both lists alike, cell for cell, selection included.
TEST(ListBoxSourceRows, BehaveAsTheSameRowsCopied) {
    constexpr int kRows = 40, kCols = 4;
    TableSource source(kRows, kCols);
    ListBox copied, backed;
    backed.setCellSource(&source);
    for (ListBox* lb : {&copied, &backed}) {
        lb->setColumnCount(kCols);
        lb->setSelectionType(ListBox::SelectionMultiple);
        // Column 0 sorts by number, as the song lists' handlers do; the others as text.
        lb->CompareRows = [lb](int a, int b, int column, int& result) {
            if (column != 0) return false;
            const double x = Val(lb->cell(a, 0)), y = Val(lb->cell(b, 0));
            result = x < y ? -1 : (x > y ? 1 : 0);
            return true;
        };
    }
    for (int r = 0; r < kRows; ++r) {
        const QString lead = QStringLiteral("#%1").arg(r);
        QStringList cells = source.table[size_t(r)];
        // In rows 1, 5, 9 and so on the copied row gets the lead in place of its first cell,
        // matching the source row that is given a leading cell of its own.
        if (r % 4 == 1) cells[0] = lead;
        copied.addRow(cells);
        backed.addSourceRow(r, r % 4 == 1 ? QStringList{lead} : QStringList());
        ASSERT_EQ(backed.sourceRow(r), r);
    }
    expectSameRows(copied, backed);

    // A fixed seed makes a failing step come up again on the next run.
    std::mt19937 random(25);
    for (int step = 0; step < 300; ++step) {
        const int op = int(random() % 7);
        const int n = copied.listCount();
        // Row and column are drawn once, outside the loop over the lists, so both lists get the
        // same operation. One count serves both because the comparison after each step has already
        // shown them equal.
        const int row = n > 0 ? int(random() % unsigned(n)) : 0;
        const int column = int(random() % kCols);
        SCOPED_TRACE(testing::Message()
                     << "step " << step << " op " << op << " row " << row << " column " << column);
        for (ListBox* lb : {&copied, &backed}) {
            switch (op) {
            case 0:
                lb->pressHeader(column);
                break;
            case 1:
                if (n > 0) lb->setSelected(row, !lb->selected(row));
                break;
            case 2:
                // The last row is not removed, so the lists do not run empty during the test.
                if (n > 1) lb->removeRow(row);
                break;
            case 3:
                // This turns a source row into one that holds its own cells, so as the steps go on
                // the list mixes both kinds.
                if (n > 0) lb->setCell(row, column, QStringLiteral("set %1").arg(step));
                break;
            case 4:
                lb->insertRow(row, QStringList{QStringLiteral("in %1").arg(step), "b"});
                break;
            case 5:
                if (n > 0) lb->setListIndex(row);
                break;
            default:
                lb->addRow(QStringLiteral("added %1").arg(step));
                break;
            }
        }
        expectSameRows(copied, backed);
        // Once the lists differ, the steps that follow would mostly report the same difference
        // again.
        if (testing::Test::HasFailure()) return;
    }
}

TEST(ListBoxSourceRows, ReadOnlyTheCellsTheyPaint) {
    TableSource source(20000, 20);
    ListBox lb;
    lb.setCellSource(&source);
    lb.setColumnCount(20);
    lb.setColumnWidths(
        QStringLiteral("50,100,100,100,100,100,100,100,100,50,50,50,50,50,50,125,125,125,100,0"));
    long long painted = 0;
    lb.CellBackgroundPaint = [&](QPainter&, int, int) {
        ++painted;
        return false;
    };
    for (int r = 0; r < 20000; ++r)
        lb.addSourceRow(r);
    // Adding a source row notes which row it stands for and reads none of its cells.
    EXPECT_EQ(source.reads, 0);
    lb.setGeometry(0, 0, 617, 308);
    lb.show();
    settle();
    ASSERT_GT(painted, 0);
    // One read per painted cell at most: a screenful, not the 400,000 cells of the list.
    EXPECT_LE(source.reads, painted);
    EXPECT_LT(source.reads, 1000);
    // A row far outside the painted part is read from the source when a caller asks for it.
    EXPECT_EQ(lb.cell(19999, 3), TableSource::textOf(19999, 3));
}

TEST(ListBoxSourceRows, DetachedRowsKeepWhatTheyShowWhenTheSourceChanges) {
    TableSource source(6);
    ListBox lb;
    lb.setCellSource(&source);
    lb.setColumnCount(4);
    lb.setSelectionType(ListBox::SelectionMultiple);
    for (int r = 0; r < 6; ++r)
        lb.addSourceRow(r, r == 2 ? QStringList{"lead"} : QStringList());
    lb.setSelected(3, true);
    // Column 3 reads r0c3 to r5c3, so descending order puts source row s at list row 5 - s. The
    // row with "lead" moves from 2 to 3 and the selected row from 3 to 2, which is where the
    // checks below look for them.
    lb.setColumnSortDirection(3, ListBox::SortDescending);
    lb.setSortedColumn(3);
    lb.sort(); // r5 .. r0
    std::vector<QStringList> shown;
    for (int r = 0; r < 6; ++r)
        shown.push_back(rowOf(lb, r));
    lb.show();
    settle();

    // Must come before the table is altered, because the rows take over their cells from the
    // source as it stands now.
    source.detachRows();
    for (QStringList& cells : source.table)
        cells = QStringList{"new", "new", "new", "new"};
    // With two rows left, a list row that still followed source row 5 would read as empty.
    source.table.resize(2);
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(rowOf(lb, r), shown[size_t(r)]) << "row " << r;
        EXPECT_EQ(lb.sourceRow(r), -1);
    }
    EXPECT_EQ(lb.cell(3, 0), "lead");
    EXPECT_TRUE(lb.selected(2));
    // Taken after the comparisons above, so that just the repainting can add to it.
    const int reads = source.reads;
    lb.invalidate();
    settle();
    EXPECT_EQ(source.reads, reads); // painting no longer reads the source

    // Rows added afterwards follow the source again.
    lb.addSourceRow(1);
    // Detaching applied to the six rows present at the time, not to the list, so row 6 reads the
    // changed table.
    EXPECT_EQ(lb.cell(6, 2), "new");
    EXPECT_EQ(lb.sourceRow(6), 1);
}

TEST(ListBoxSourceRows, SetCellMakesTheRowHoldItsCells) {
    TableSource source(3);
    ListBox lb;
    lb.setCellSource(&source);
    lb.setColumnCount(4);
    for (int r = 0; r < 3; ++r)
        lb.addSourceRow(r);
    // Keeps all four texts, because setting one cell makes the row hold the other three as well.
    const QStringList before = rowOf(lb, 1);
    lb.setCell(1, 2, QStringLiteral("mine"));
    EXPECT_EQ(lb.sourceRow(1), -1);
    source.table[1] = QStringList{"changed", "changed", "changed", "changed"};
    source.table[0][3] = QStringLiteral("changed");
    QStringList expected = before;
    expected[2] = QStringLiteral("mine");
    EXPECT_EQ(rowOf(lb, 1), expected);
    EXPECT_EQ(lb.cell(0, 3), "changed"); // the other rows still stand for theirs
}

TEST(ListBoxSourceRows, ColumnsBeyondTheCountAtTheirAddingStayEmpty) {
    TableSource source(2, 6);
    ListBox lb;
    lb.setCellSource(&source);
    lb.setColumnCount(3);
    lb.addSourceRow(1, {"a", "b"});
    lb.setColumnCount(6);
    // The row was added when the list had three columns, so columns 3 to 5 stay empty although the
    // source has texts for them, such as "r1c3".
    EXPECT_EQ(rowOf(lb, 0), (QStringList{"a", "b", TableSource::textOf(1, 2), "", "", ""}));
    // Leading cells beyond the count are kept as a copied row keeps its extra cells.
    lb.addSourceRow(0, {"1", "2", "3", "4", "5", "6", "7"});
    EXPECT_EQ(rowOf(lb, 1), (QStringList{"1", "2", "3", "4", "5", "6"}));
    // No source: the leading cells alone.
    ListBox plain;
    plain.setColumnCount(3);
    plain.addSourceRow(4, {"only"});
    EXPECT_EQ(rowOf(plain, 0), (QStringList{"only", "", ""}));
    EXPECT_EQ(plain.sourceRow(0), -1);
}

TEST(ListBoxSourceRows, AddRowFromStandsForTheSameSourceRowOrCopies) {
    // Both tables have equal texts, so the cells cannot show whether a row was copied; sourceRow()
    // can.
    TableSource source(4), other(4);
    ListBox from, results, elsewhere;
    from.setCellSource(&source);
    results.setCellSource(&source);
    elsewhere.setCellSource(&other);
    for (ListBox* lb : {&from, &results, &elsewhere})
        lb->setColumnCount(4);
    from.addSourceRow(2, {"7"});
    from.addRow(QStringList{"own", "cells"});
    from.addSourceRow(3);
    // From here on row 2 holds its own cells, so it is passed on as a copy even to a list with the
    // same source.
    from.setCell(2, 1, QStringLiteral("set"));

    for (int r = 0; r < 3; ++r) {
        results.addRowFrom(from, r);
        elsewhere.addRowFrom(from, r);
        EXPECT_EQ(rowOf(results, r), rowOf(from, r));
        EXPECT_EQ(rowOf(elsewhere, r), rowOf(from, r));
    }
    // The new row stands for source row 2, the row behind row 0 of `from`, and takes the leading
    // "7" along.
    EXPECT_EQ(results.sourceRow(0), 2);
    EXPECT_EQ(results.sourceRow(1), -1);
    EXPECT_EQ(results.sourceRow(2), -1);
    EXPECT_EQ(elsewhere.sourceRow(0), -1); // another source: copied
    EXPECT_EQ(results.lastIndex(), 2);

    ListBox narrow;
    // This list has two columns while `results` has four, so a full row cannot be taken from it.
    narrow.setColumnCount(2);
    narrow.addRow(QStringList{"a", "b"});
    EXPECT_THROW(results.addRowFrom(narrow, 0), OutOfBoundsException);
    EXPECT_THROW(results.addRowFrom(from, 3), OutOfBoundsException);
    // Neither refused call may leave a partly filled row behind.
    EXPECT_EQ(results.listCount(), 3);
}

TEST(ListBoxSourceRows, ANewSourceOrTheSourceGoneLeavesNoDanglingRow) {
    auto first = std::make_unique<TableSource>(3);
    TableSource second(3);
    second.table[0] = QStringList{"second", "second", "second", "second"};
    ListBox lb;
    lb.setColumnCount(4);
    lb.setCellSource(first.get());
    lb.addSourceRow(0);
    const QStringList shown = rowOf(lb, 0);
    // The rows take their cells while the first source is still alive, so deleting it further down
    // leaves nothing pointing at it.
    lb.setCellSource(&second); // the rows of the first source hold their cells
    EXPECT_EQ(rowOf(lb, 0), shown);
    EXPECT_EQ(lb.cellSource(), &second);
    first.reset();
    lb.addSourceRow(0);
    EXPECT_EQ(lb.cell(1, 0), "second");

    {
        auto gone = std::make_unique<TableSource>(3);
        ListBox orphan;
        orphan.setColumnCount(4);
        orphan.setCellSource(gone.get());
        orphan.addSourceRow(1, {"lead"});
        // Unlike a change of source, this comes too late to copy the cells: when a base class
        // destructor runs, the derived cell() is already gone. The leading cell belongs to the row
        // and stays, while the others read as empty.
        gone.reset();
        EXPECT_EQ(orphan.cellSource(), nullptr);
        EXPECT_EQ(rowOf(orphan, 0), (QStringList{"lead", "", "", ""}));
        // Painting has to cope with the row as well, without reaching for the deleted source.
        orphan.show();
        settle();
    }
    {
        TableSource lasting(2);
        { // a list deleted before its source is forgotten by it
            ListBox brief;
            brief.setCellSource(&lasting);
            brief.addSourceRow(0);
        }
        // The list was destroyed first, so the source must no longer try to reach it here.
        lasting.detachRows();
    }
}

} // namespace

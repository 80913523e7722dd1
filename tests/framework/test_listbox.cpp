/*
 * Tests ListBox both through calls made by code and through mouse and key events such as a user
 * causes. Events are sent synchronously to the table's viewport, its heading or the list itself,
 * so handlers have run by the time a helper returns; layout and painting may come later, which is
 * why tests call settle() before they look at positions or pixels. Handlers such as Change,
 * CellClick and CompareRows are plain callables that count, record or interfere. Lists from
 * makeList carry their original position as text, so a row can be recognised after it has moved.
 * The tests share no list, and a QApplication has to exist before any of them runs.
 */
#include "framework/ListBox.h"

#include "framework/Exceptions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include <functional>
#include <memory>
#include <random>
#include <set>

namespace {

QString num(int i) {
    return QString::number(i);
}

// A list of `rows` rows and `cols` columns whose cell (r, c) reads "r:c".
std::unique_ptr<ListBox> makeList(int rows, int cols = 3) {
    auto lb = std::make_unique<ListBox>();
    lb->setColumnCount(cols);
    lb->setSelectionType(ListBox::SelectionMultiple);
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < cols; ++c)
            cells << num(r) + ":" + num(c);
        lb->addRow(cells);
    }
    return lb;
}

// Asks row by row through selected(), so the result can be held against selCount() and listIndex()
// as a separate view of the selection.
std::set<int> selectedRows(const ListBox& lb) {
    std::set<int> s;
    for (int r = 0; r < lb.listCount(); ++r)
        if (lb.selected(r)) s.insert(r);
    return s;
}

QStringList column(const ListBox& lb, int c) {
    QStringList out;
    for (int r = 0; r < lb.listCount(); ++r)
        out << lb.cell(r, c);
    return out;
}

// Handling one event can post others, as when showing leads to layout and then to painting, so one
// pass may not be enough.
void settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Shows the list at a fixed size so that rows and columns have places on screen.
void showAt(ListBox& lb, int w = 320, int h = 200) {
    lb.setGeometry(0, 0, w, h);
    lb.show();
    settle();
}

// Gives viewport coordinates, as mouse() expects them. The list has to be shown first, because
// visualRect() depends on a finished layout and on the scroll position.
QPoint cellCentre(ListBox& lb, int row, int col) {
    QTableView* v = lb.tableView();
    return v->visualRect(v->model()->index(row, col)).center();
}

void mouse(ListBox& lb, QEvent::Type type, QPoint pos,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* vp = lb.tableView()->viewport();
    // Qt reports the buttons held after the event: a release has none left, while a move in the
    // middle of a drag still has the left one.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, pos, vp->mapToGlobal(pos), Qt::LeftButton, buttons, mods);
    QApplication::sendEvent(vp, &e);
}

void click(ListBox& lb, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    mouse(lb, QEvent::MouseButtonPress, pos, mods);
    mouse(lb, QEvent::MouseButtonRelease, pos, mods);
}

// Returns whether the key was taken. Qt passes an ignored key event on to the parent widget, so
// false means that the key is left to the window around the list.
bool key(ListBox& lb, int k, const QString& text = QString(),
         Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(lb.tableView(), &e);
    return e.isAccepted();
}

// Twenty fields, matching the lists below that have 20 columns. The last field is 0, which hides
// column 19.
const char* kSongWidths = "50,100,100,100,100,100,100,100,100,50,50,50,50,50,50,125,125,125,100,0";

} // namespace

// ---- Rows and cells

TEST(ListBoxRows, AddRowFormsAndLastIndex) {
    ListBox lb;
    lb.setColumnCount(3);
    // lastIndex() is the place of the row added or inserted last, not the row count less one. It
    // is -1 while there is no such row; after an insertion at 1 into a longer list it is 1.
    EXPECT_EQ(lb.lastIndex(), -1);
    lb.addRow("only");
    EXPECT_EQ(lb.lastIndex(), 0);
    lb.addRow("a", "b", "c");
    lb.addRow(QStringList{"x", "y"});
    EXPECT_EQ(lb.listCount(), 3);
    EXPECT_EQ(lb.lastIndex(), 2);
    EXPECT_EQ(lb.cell(0, 0), "only");
    EXPECT_EQ(lb.cell(0, 2), ""); // cells a row was not given read empty
    EXPECT_EQ(lb.cell(1, 2), "c");
    // list() reads column 0 of a row.
    EXPECT_EQ(lb.list(2), "x");
    lb.setCell(0, 2, "late");
    EXPECT_EQ(lb.cell(0, 2), "late");
    lb.setCell(1, 1, "B");
    EXPECT_EQ(QStringList({lb.cell(1, 0), lb.cell(1, 1), lb.cell(1, 2)}),
              QStringList({"a", "B", "c"}));
}

TEST(ListBoxRows, InsertAndRemoveKeepSelectionWithItsRow) {
    auto lb = makeList(4);
    int changes = 0;
    lb->Change = [&] { ++changes; };
    lb->setSelected(2, true);
    // Selecting the row has raised Change itself, so the count starts again here.
    changes = 0;

    // The new row goes in front of row 1, which pushes the selected "2:0" from row 2 to row 3.
    lb->insertRow(1, QStringList{"new", "n1"});
    EXPECT_EQ(lb->lastIndex(), 1);
    EXPECT_EQ(column(*lb, 0), QStringList({"0:0", "new", "1:0", "2:0", "3:0"}));
    EXPECT_EQ(selectedRows(*lb), std::set<int>({3})); // still the row "2:0"
    EXPECT_EQ(lb->listIndex(), 3);

    lb->insertRow(99, "end"); // beyond the end: appended
    EXPECT_EQ(lb->lastIndex(), 5);
    EXPECT_EQ(lb->cell(5, 0), "end");

    // The rows are now "new", "1:0", "2:0", "3:0" and "end". The selected row has slid from 3 to
    // 2, but it is still the same row, so listIndex() moves without a Change.
    lb->removeRow(0); // not selected: no Change
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(lb->listIndex(), 2);
    lb->removeRow(2); // the selected row
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(lb->selCount(), 0);
    EXPECT_EQ(lb->listIndex(), -1);
    EXPECT_EQ(column(*lb, 0), QStringList({"new", "1:0", "3:0", "end"}));
}

TEST(ListBoxRows, DeleteAllRowsRaisesChangeOnlyWhenRowsWereSelected) {
    auto lb = makeList(5);
    int changes = 0;
    lb->Change = [&] { ++changes; };
    lb->deleteAllRows();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(lb->listCount(), 0);
    EXPECT_EQ(lb->lastIndex(), -1);

    lb->addRow("a");
    lb->addRow("b");
    // With a row selected, deleting all rows does alter the selection. The reset that follows
    // keeps this call's own Change out of the count.
    lb->setListIndex(1);
    changes = 0;
    lb->deleteAllRows();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(lb->selCount(), 0);
    EXPECT_EQ(lb->listIndex(), -1);
    // With no row selected, text() has no row to read and is empty.
    EXPECT_EQ(lb->text(), "");
}

TEST(ListBoxRows, OutsideRowsAndColumnsThrowOutOfBounds) {
    auto lb = makeList(3, 2);
    // The calls are wrapped in lambdas so that they throw inside EXPECT_THROW and not while the
    // table is built. With 3 rows and 2 columns the valid rows are 0 to 2 and the valid columns 0
    // and 1. setListIndex is tried with -2 because -1 is a legal way to clear the selection, and
    // insertRow is not tried past the end because that appends.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"cell row -1", [&] { lb->cell(-1, 0); }},
        {"cell row = count", [&] { lb->cell(3, 0); }},
        {"cell column = count", [&] { lb->cell(0, 2); }},
        {"setCell row = count", [&] { lb->setCell(3, 0, "x"); }},
        {"setCell column -1", [&] { lb->setCell(0, -1, "x"); }},
        {"selected row = count", [&] { lb->selected(3); }},
        {"setSelected row -1", [&] { lb->setSelected(-1, true); }},
        {"setListIndex row = count", [&] { lb->setListIndex(3); }},
        {"setListIndex -2", [&] { lb->setListIndex(-2); }},
        {"removeRow row = count", [&] { lb->removeRow(3); }},
        {"insertRow -1", [&] { lb->insertRow(-1, "x"); }},
        {"heading column = count", [&] { lb->heading(2); }},
        {"columnWidthActual column = count", [&] { lb->columnWidthActual(2); }},
        {"pressHeader column = count", [&] { lb->pressHeader(2); }},
    };
    for (const auto& [name, call] : cases)
        EXPECT_THROW(call(), OutOfBoundsException) << name;
    // A refused removal or insertion must leave the rows as they were.
    EXPECT_EQ(lb->listCount(), 3);
}

// ---- Selection

TEST(ListBoxSelection, ListIndexIsTheLowestSelectedRowAndSettingItSelectsOnlyThatRow) {
    auto lb = makeList(8);
    EXPECT_EQ(lb->listIndex(), -1);
    // The rows are selected out of order to show that listIndex() goes by position, not by time:
    // after 5, 2 and 7 it is 2, and once 2 is deselected it is 5.
    lb->setSelected(5, true);
    lb->setSelected(2, true);
    lb->setSelected(7, true);
    EXPECT_EQ(lb->listIndex(), 2);
    EXPECT_EQ(lb->selCount(), 3);
    EXPECT_EQ(lb->text(), "2:0");
    lb->setSelected(2, false);
    EXPECT_EQ(lb->listIndex(), 5);

    lb->setListIndex(3);
    EXPECT_EQ(selectedRows(*lb), std::set<int>({3}));
    EXPECT_EQ(lb->selCount(), 1);
    // -1 clears the selection and is not treated as a row outside the list.
    lb->setListIndex(-1);
    EXPECT_EQ(lb->selCount(), 0);
    EXPECT_EQ(lb->listIndex(), -1);
}

TEST(ListBoxSelection, OneChangePerCallThatChangesTheSelection) {
    auto lb = makeList(5);
    int changes = 0;
    lb->Change = [&] { ++changes; };
    // `changes` is the number of Change calls expected from this step alone.
    struct Step {
        const char* what;
        std::function<void()> call;
        int changes;
    };
    // The steps build on each other and must keep their order. The selection after each one is
    // {1}, {1}, {1}, {1, 3}, {3}, {3}, {} and {}. Change is due exactly where a set differs from
    // the one before, so the fifth step counts because it drops row 1, even though row 3 was
    // selected already.
    const std::vector<Step> steps = {
        {"select a row", [&] { lb->setSelected(1, true); }, 1},
        {"select it again", [&] { lb->setSelected(1, true); }, 0},
        {"ListIndex to the row already alone", [&] { lb->setListIndex(1); }, 0},
        {"select another", [&] { lb->setSelected(3, true); }, 1},
        {"ListIndex to one of two", [&] { lb->setListIndex(3); }, 1},
        {"deselect an unselected row", [&] { lb->setSelected(0, false); }, 0},
        {"ListIndex -1", [&] { lb->setListIndex(-1); }, 1},
        {"ListIndex -1 again", [&] { lb->setListIndex(-1); }, 0},
    };
    for (const auto& s : steps) {
        changes = 0;
        s.call();
        EXPECT_EQ(changes, s.changes) << s.what;
    }
}

TEST(ListBoxSelection, SingleSelectionKeepsOneRow) {
    auto lb = makeList(5);
    lb->setSelectionType(ListBox::SelectionSingle);
    lb->setSelected(1, true);
    // In single mode a newly selected row replaces the old one, so row 1 is dropped.
    lb->setSelected(4, true);
    EXPECT_EQ(selectedRows(*lb), std::set<int>({4}));

    lb->setSelectionType(ListBox::SelectionMultiple);
    lb->setSelected(2, true);
    EXPECT_EQ(selectedRows(*lb), std::set<int>({2, 4}));
    // Here "first" means the lowest row, not the one selected earliest: row 4 was selected before
    // row 2, yet row 2 stays.
    lb->setSelectionType(ListBox::SelectionSingle); // drops all but the first
    EXPECT_EQ(selectedRows(*lb), std::set<int>({2}));
}

// A handler that deselects rows itself (an "All" row that stands alone) is not run inside
// itself; it runs once more after it returns and finds the selection as it left it.
TEST(ListBoxSelection, ChangeRaisedFromInsideItsHandlerRunsAfterIt) {
    auto lb = makeList(6);
    int calls = 0, depth = 0, maxDepth = 0;
    // `depth` rises on entry and falls on exit, so a handler run inside itself would push maxDepth
    // to 2.
    lb->Change = [&] {
        ++calls;
        maxDepth = std::max(maxDepth, ++depth);
        if (lb->listIndex() == 0)
            for (int r = 1; r < lb->listCount(); ++r)
                lb->setSelected(r, false);
        --depth;
    };
    // While row 0 is unselected, listIndex() is not 0 and the handler leaves the selection alone,
    // so these three rows pile up.
    lb->setSelected(2, true);
    lb->setSelected(3, true);
    lb->setSelected(5, true);
    calls = 0;
    // This gives {0, 2, 3, 5}, and the first call of the handler deselects 2, 3 and 5. Those
    // changes are gathered into one later call, which finds {0} and has nothing left to deselect.
    // That makes 2 calls, with no endless chain.
    lb->setSelected(0, true);
    EXPECT_EQ(selectedRows(*lb), std::set<int>({0}));
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(calls, 2);
}

TEST(ListBoxSelection, SelectionByCodeReachesTheScreen) {
    auto lb = makeList(3);
    showAt(*lb);
    const QPoint p = cellCentre(*lb, 1, 2) + QPoint(40, 0); // right of the text
    // Grabbed before the selection so that the test can tell a highlight newly drawn from a
    // background that had that colour all along.
    const QImage before = lb->tableView()->viewport()->grab().toImage();
    lb->setSelected(1, true);
    settle();
    const QImage after = lb->tableView()->viewport()->grab().toImage();
    // A palette can hold different highlights for active and inactive windows; the list is
    // expected to draw with the inactive one here.
    const QColor hl = lb->tableView()->palette().color(QPalette::Inactive, QPalette::Highlight);
    EXPECT_NE(before.pixelColor(p), hl);
    EXPECT_EQ(after.pixelColor(p), hl);
}

// ---- The user's mouse and keys

TEST(ListBoxUser, ClicksSelectAndReportTheCell) {
    auto lb = makeList(10);
    showAt(*lb);
    int changes = 0;
    lb->Change = [&] { ++changes; };
    std::vector<std::array<int, 4>> clicks;
    bool swallow = false;
    // The handler's answer decides what becomes of the click: true keeps it from the list, false
    // lets it select as usual.
    lb->CellClick = [&](int r, int c, int x, int y) {
        clicks.push_back({r, c, x, y});
        return swallow;
    };

    QTableView* v = lb->tableView();
    const QRect cr = v->visualRect(v->model()->index(3, 1));
    // The click lies 7 right of and 4 below the corner of cell (3, 1), and the handler gets
    // exactly that: x and y count from the cell, not from the viewport.
    click(*lb, cr.topLeft() + QPoint(7, 4));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], (std::array<int, 4>{3, 1, 7, 4}));
    EXPECT_EQ(selectedRows(*lb), std::set<int>({3}));
    EXPECT_EQ(changes, 1);

    // Shift extends from the row clicked before, 3, down to 6. Control then toggles row 4 alone
    // and leaves the others. With the plain click at the start that makes three changes.
    click(*lb, cellCentre(*lb, 6, 0), Qt::ShiftModifier);
    EXPECT_EQ(selectedRows(*lb), std::set<int>({3, 4, 5, 6}));
    click(*lb, cellCentre(*lb, 4, 0), Qt::ControlModifier);
    EXPECT_EQ(selectedRows(*lb), std::set<int>({3, 5, 6}));
    EXPECT_EQ(changes, 3);

    swallow = true; // the handler keeps the click from the list
    click(*lb, cellCentre(*lb, 8, 0));
    EXPECT_EQ(selectedRows(*lb), std::set<int>({3, 5, 6}));
    EXPECT_EQ(changes, 3);

    swallow = false;
    // Without the swallowing, the same click replaces the whole selection with row 8.
    click(*lb, cellCentre(*lb, 8, 0));
    EXPECT_EQ(selectedRows(*lb), std::set<int>({8}));
}

TEST(ListBoxUser, ClickBelowTheRowsSelectsNothingAndDragExtends) {
    auto lb = makeList(3);
    // The extra height leaves blank space under the three rows, so a point just above the lower
    // edge of the viewport belongs to no row.
    showAt(*lb, 320, 300);
    lb->setListIndex(1);
    int changes = 0;
    lb->Change = [&] { ++changes; };
    click(*lb, QPoint(20, lb->tableView()->viewport()->height() - 5));
    EXPECT_EQ(lb->selCount(), 0);
    EXPECT_EQ(changes, 1);

    // No event lands on row 1, yet it ends up selected: a drag selects the whole range from the
    // pressed row to the one under the pointer, not just the rows it was seen on.
    mouse(*lb, QEvent::MouseButtonPress, cellCentre(*lb, 0, 0));
    mouse(*lb, QEvent::MouseMove, cellCentre(*lb, 2, 0));
    mouse(*lb, QEvent::MouseButtonRelease, cellCentre(*lb, 2, 0));
    EXPECT_EQ(selectedRows(*lb), std::set<int>({0, 1, 2}));
}

TEST(ListBoxUser, DoubleClickAndMouseEnter) {
    auto lb = makeList(3);
    showAt(*lb);
    int doubles = 0, enters = 0;
    lb->DoubleClick = [&] { ++doubles; };
    lb->MouseEnter = [&] { ++enters; };
    mouse(*lb, QEvent::MouseButtonPress, cellCentre(*lb, 1, 0));
    mouse(*lb, QEvent::MouseButtonRelease, cellCentre(*lb, 1, 0));
    // In Qt the double click event stands in for the second press, so it follows a complete press
    // and release.
    mouse(*lb, QEvent::MouseButtonDblClick, cellCentre(*lb, 1, 0));
    EXPECT_EQ(doubles, 1);
    // Sent to the list widget itself, not to the table's viewport as the other mouse events are.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(lb.get(), &enter);
    EXPECT_EQ(enters, 1);
}

TEST(ListBoxUser, KeysGoToKeyDownFirstThenMoveTheSelection) {
    // Fifty rows do not fit into the height given by showAt, so the End key below has to scroll as
    // well as select.
    auto lb = makeList(50);
    showAt(*lb);
    lb->setListIndex(3);
    QStringList keys;
    bool swallow = false;
    // The handler gets a text, not a Qt key code. An arrow key carries no text here, so the list
    // supplies a control character: character 31 stands for the down arrow.
    lb->KeyDown = [&](const QString& k) {
        keys << k;
        return swallow;
    };

    EXPECT_FALSE(key(*lb, Qt::Key_B, "b")); // not the list's: goes on to the window
    EXPECT_TRUE(key(*lb, Qt::Key_Down));
    EXPECT_EQ(keys, QStringList({"b", QString(QChar(31))}));
    EXPECT_EQ(selectedRows(*lb), std::set<int>({4}));
    // Shift keeps row 4 as the start of the range and extends it to 5; without Shift, Home and End
    // leave a single row selected.
    EXPECT_TRUE(key(*lb, Qt::Key_Down, QString(), Qt::ShiftModifier));
    EXPECT_EQ(selectedRows(*lb), std::set<int>({4, 5}));
    key(*lb, Qt::Key_Home);
    EXPECT_EQ(selectedRows(*lb), std::set<int>({0}));
    key(*lb, Qt::Key_End);
    EXPECT_EQ(selectedRows(*lb), std::set<int>({49}));
    QTableView* v = lb->tableView();
    EXPECT_TRUE(v->viewport()->rect().contains(v->visualRect(v->model()->index(49, 0))))
        << "the last row is scrolled into view";

    // A swallowed key still counts as taken, so it does not go on to the window, but the selection
    // stays at row 49.
    swallow = true;
    EXPECT_TRUE(key(*lb, Qt::Key_Up));
    EXPECT_EQ(selectedRows(*lb), std::set<int>({49}));
}

// ---- Column widths

TEST(ListBoxColumns, WidthsTextRoundTrips) {
    // `read` is the text that columnWidths() has to give back after `given` was set. Spaces and a
    // trailing comma disappear, while zeros are kept.
    struct Case {
        const char* given;
        const char* read;
    };
    const std::vector<Case> cases = {
        {kSongWidths, kSongWidths},
        // One field per column followed by a comma each: the trailing comma is no column.
        {"50,100,100,100,100,100,100,100,100,50,50,50,50,50,50,125,125,125,100,0,", kSongWidths},
        {"50, 100,100,100,100,100,100,100,100,50,50,50,50,50,50,125,125,125,100,0", kSongWidths},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
        {"7,100,100,100,100,100,100,100,100,50,50,50,50,50,50,125,125,125,100,300",
         "7,100,100,100,100,100,100,100,100,50,50,50,50,50,50,125,125,125,100,300"},
    };
    // One list takes all the texts in turn, so each has to replace the one before completely: the
    // last case must bring back columns that the zeros before it had hidden.
    ListBox lb;
    lb.setColumnCount(20);
    for (const auto& c : cases) {
        lb.setColumnWidths(c.given);
        EXPECT_EQ(lb.columnWidths(), c.read) << c.given;
    }
    lb.setColumnWidths(kSongWidths);
    EXPECT_EQ(lb.columnWidthActual(0), 50);
    EXPECT_EQ(lb.columnWidthActual(19), 0);
    // A width of 0 hides the section in the heading, and the text still lists it as 0.
    EXPECT_TRUE(lb.tableView()->horizontalHeader()->isSectionHidden(19));

    // Copying one list's widths into another gives equal texts.
    ListBox other;
    other.setColumnCount(20);
    other.setColumnWidths(lb.columnWidths());
    EXPECT_EQ(other.columnWidths(), lb.columnWidths());
}

TEST(ListBoxColumns, ColumnsWithoutWidthShareTheRoomLeft) {
    ListBox one;
    showAt(one, 200, 100);
    // A list whose column count was not set still has a column 0, which fills the viewport.
    EXPECT_EQ(one.columnWidthActual(0), one.tableView()->viewport()->width());

    ListBox lb;
    lb.setColumnCount(3);
    showAt(lb, 300, 100);
    // There is one field for three columns, so columns 1 and 2 have no width of their own and
    // divide what column 0 leaves.
    lb.setColumnWidths("100");
    // Measured from the viewport because a frame can take part of the list's 300 pixels. The
    // halves are whole numbers: in a viewport 299 wide the room is 199, and both columns get 99.
    const int room = lb.tableView()->viewport()->width() - 100;
    EXPECT_EQ(lb.columnWidthActual(0), 100);
    EXPECT_EQ(lb.columnWidthActual(1), room / 2);
    EXPECT_EQ(lb.columnWidthActual(2), room / 2);
    lb.setColumnWidths("100,,x"); // empty and non-numeric fields share too
    EXPECT_EQ(lb.columnWidthActual(2), room / 2);
}

TEST(ListBoxColumns, UserResizeIsReportedKeptAndReadBack) {
    ListBox lb;
    lb.setColumnCount(3);
    lb.setColumnsResizable(true);
    // The setting of a single column overrules the one for the list, so column 2 stays Fixed while
    // the other columns can be dragged.
    lb.setColumnUserResizable(2, false);
    showAt(lb);
    std::vector<int> resized;
    // Attached before the widths are set, so the empty check below really covers that call.
    lb.ColumnResized = [&](int c) { resized.push_back(c); };
    lb.setColumnWidths("40,50,60");
    EXPECT_TRUE(resized.empty()); // widths set by code are no user resize

    QHeaderView* hh = lb.tableView()->horizontalHeader();
    EXPECT_EQ(hh->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(hh->sectionResizeMode(2), QHeaderView::Fixed);
    EXPECT_FALSE(lb.columnUserResizable(2));
    hh->resizeSection(1, 77); // what dragging the heading edge does
    EXPECT_EQ(resized, std::vector<int>({1}));
    EXPECT_EQ(lb.columnWidths(), "40,77,60");
    // The new size makes the list lay out its columns again. If it went back to the text given by
    // code, column 1 would return to 50.
    lb.resize(500, 200); // a resized list keeps the user's width
    settle();
    EXPECT_EQ(lb.columnWidths(), "40,77,60");
}

TEST(ListBoxColumns, HeadingsAndCount) {
    ListBox lb;
    lb.setColumnCount(3);
    lb.setHeadings({"Num", "Song", "Artist"});
    // Replaces one heading of the three that were just set.
    lb.setHeading(2, "Composer");
    lb.setHasHeading(true);
    EXPECT_EQ(lb.heading(0), "Num");
    EXPECT_EQ(lb.heading(2), "Composer");
    EXPECT_EQ(lb.tableView()->model()->headerData(2, Qt::Horizontal).toString(), "Composer");
    EXPECT_FALSE(lb.tableView()->horizontalHeader()->isHidden());
    // Fewer columns also take the headings beyond the count out of reach, so column 2 is now
    // outside.
    lb.setColumnCount(2);
    EXPECT_EQ(lb.columnCount(), 2);
    EXPECT_THROW(lb.heading(2), OutOfBoundsException);
}

// ---- Sorting

TEST(ListBoxSort, HeadingSortsTextIgnoringCaseAndTogglesDirection) {
    ListBox lb;
    lb.setColumnCount(2);
    // The second cell repeats the first with a mark, which shows that whole rows move and not just
    // the cells of the sorted column.
    for (const char* t : {"b", "A", "c", "a", "B"})
        lb.addRow(t, QString(t) + "!");
    EXPECT_EQ(lb.sortedColumn(), -1);
    lb.pressHeader(0);
    EXPECT_EQ(lb.sortedColumn(), 0);
    // "b" was added before "B" and "A" before "a"; as case is ignored these pairs are equal and
    // keep that order.
    EXPECT_EQ(column(lb, 0), QStringList({"A", "a", "b", "B", "c"})); // stable for equals
    EXPECT_EQ(column(lb, 1), QStringList({"A!", "a!", "b!", "B!", "c!"}));
    lb.pressHeader(0);
    EXPECT_EQ(lb.columnSortDirection(0), ListBox::SortDescending);
    // Descending is more than the reversed list, which would read c, B, b, a, A. Equal rows keep
    // their order in this direction too.
    EXPECT_EQ(column(lb, 0), QStringList({"c", "b", "B", "A", "a"}));
}

TEST(ListBoxSort, CompareRowsOrdersWhatItAnswersAndTextTheRest) {
    ListBox lb;
    lb.setColumnCount(2);
    // Chosen so that text order and number order differ: as text they would sort 10, 100, 2, 9, 9.
    // The two nines belong to "Apple" and "apple", which shows whether equal rows stay in order.
    const QStringList nums = {"10", "9", "100", "9", "2"};
    const QStringList words = {"pear", "Apple", "fig", "apple", "date"};
    for (int i = 0; i < nums.size(); ++i)
        lb.addRow(nums[i], words[i]);
    std::vector<std::pair<int, int>> pairs;
    // The handler writes a negative, zero or positive result and returns true; with false, the
    // list compares the cells as text and ignores the result.
    lb.CompareRows = [&](int r1, int r2, int col, int& result) {
        pairs.emplace_back(r1, r2);
        if (col != 0) return false;
        const double a = lb.cell(r1, 0).toDouble(), b = lb.cell(r2, 0).toDouble();
        result = a > b ? 1 : (a < b ? -1 : 0);
        return true;
    };
    lb.pressHeader(0);
    EXPECT_EQ(column(lb, 0), QStringList({"2", "9", "9", "10", "100"}));
    EXPECT_EQ(column(lb, 1), QStringList({"date", "Apple", "apple", "pear", "fig"}));
    // The row numbers must suit lb.cell(), which the handler calls in the middle of the sort: both
    // have to be existing rows, and a row is not compared with itself.
    for (const auto& [a, b] : pairs) {
        EXPECT_TRUE(a >= 0 && a < 5 && b >= 0 && b < 5);
        EXPECT_NE(a, b);
    }
    lb.pressHeader(1); // handler declines: text order
    EXPECT_EQ(column(lb, 1), QStringList({"Apple", "apple", "date", "fig", "pear"}));
}

TEST(ListBoxSort, SelectionStaysWithItsRows) {
    ListBox lb;
    lb.setColumnCount(1);
    lb.setSelectionType(ListBox::SelectionMultiple);
    for (const char* t : {"d", "b", "e", "a", "c"})
        lb.addRow(t);
    lb.setSelected(0, true); // d
    lb.setSelected(3, true); // a
    int changes = 0;
    lb.Change = [&] { ++changes; };
    // The selected "d" goes from row 0 to row 3 and "a" from row 3 to row 0. The row numbers
    // happen to be {0, 3} again, so the column check above all shows that the sort took place. The
    // same rows stay selected, so no Change is due.
    lb.pressHeader(0);
    EXPECT_EQ(column(lb, 0), QStringList({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(selectedRows(lb), std::set<int>({0, 3}));
    EXPECT_EQ(lb.listIndex(), 0);
    EXPECT_EQ(changes, 0);
}

TEST(ListBoxSort, HeaderPressedAndSortNoneStopTheSort) {
    ListBox lb;
    lb.setColumnCount(2);
    for (const char* t : {"b", "c", "a"})
        lb.addRow(t, t);
    const QStringList original = {"b", "c", "a"};
    // Returning true takes the press over: the rows stay put and column 0 is not recorded as
    // sorted. For column 1 the handler returns false, so there it is SortNone that prevents the
    // sort.
    lb.HeaderPressed = [](int col) { return col == 0; };
    lb.pressHeader(0);
    EXPECT_EQ(column(lb, 0), original);
    EXPECT_EQ(lb.sortedColumn(), -1);
    lb.setColumnSortDirection(1, ListBox::SortNone);
    lb.pressHeader(1);
    EXPECT_EQ(column(lb, 0), original);
}

TEST(ListBoxSort, HandlerClearingTheSelectionDuringTheSort) {
    auto lb = makeList(50, 1);
    // 37 and 50 have no common factor, so the 50 rows get the numbers 0 to 49 once each in mixed
    // order; rows 0, 1 and 2 get 0, 37 and 24.
    for (int r = 0; r < 50; ++r)
        lb->setCell(r, 0, num((r * 37) % 50));
    lb->setSelected(4, true);
    lb->setSelected(9, true);
    // The handler clears the selection while the rows are being ordered. The sort must not bring
    // back the two rows that were selected when it began.
    lb->CompareRows = [&](int, int, int, int&) {
        lb->setListIndex(-1); // as a text column's comparison does
        return false;
    };
    lb->pressHeader(0);
    EXPECT_EQ(lb->selCount(), 0);
    EXPECT_EQ(lb->listIndex(), -1);
    QStringList sorted = column(*lb, 0);
    QStringList expected = sorted;
    // The cells are distinct digit strings, so plain text order is exact here and puts "10" before
    // "2".
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return a < b; });
    EXPECT_EQ(sorted, expected);
}

TEST(ListBoxSort, RowsChangedDuringTheSortLeaveTheOrderAlone) {
    ListBox lb;
    lb.setColumnCount(1);
    for (const char* t : {"c", "b", "a"})
        lb.addRow(t);
    bool added = false;
    lb.CompareRows = [&](int, int, int, int&) {
        // The flag limits this to one extra row, although the handler may run for many pairs.
        if (!added) {
            added = true;
            lb.addRow("z"); // a thread that the comparison yielded to
        }
        return false;
    };
    // The order worked out covers three rows while the list now has four, so it is dropped: the
    // old rows keep their places and the new one stays last.
    lb.pressHeader(0);
    EXPECT_EQ(column(lb, 0), QStringList({"c", "b", "a", "z"}));
}

TEST(ListBoxSort, InconsistentAnswersStillGiveEveryRowOnce) {
    auto lb = makeList(500, 1);
    // The fixed seed gives the same answers on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    lb->CompareRows = [&](int, int, int, int& result) {
        // Gives -1, 0 or 1 without regard to the rows, so the answers can contradict each other.
        // std::sort has undefined behaviour with such a comparison, so the list's sort must not
        // depend on consistent answers.
        result = static_cast<int>(rng() % 3) - 1;
        return true;
    };
    lb->pressHeader(0);
    QStringList cells = column(*lb, 0);
    // All 500 texts differ, so a row lost or doubled would make the set smaller.
    EXPECT_EQ(std::set<QString>(cells.begin(), cells.end()).size(), 500u);
}

TEST(ListBoxSort, ClickOnTheHeadingSorts) {
    ListBox lb;
    lb.setColumnCount(2);
    lb.setHasHeading(true);
    lb.setColumnWidths("100,100");
    for (const char* t : {"b", "c", "a"})
        lb.addRow(t, t);
    showAt(lb);
    QHeaderView* hh = lb.tableView()->horizontalHeader();
    // The point is in the middle of column 0, which is 100 wide, well away from the edges where a
    // press would start a resize. It is given in the coordinates of the heading's own viewport.
    const QPoint p(hh->sectionViewportPosition(0) + 50, hh->height() / 2);
    // A click on the heading is complete with the release, so both events are needed.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, p, hh->viewport()->mapToGlobal(p), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(hh->viewport(), &e);
    }
    EXPECT_EQ(column(lb, 0), QStringList({"a", "b", "c"}));
    EXPECT_EQ(hh->sortIndicatorSection(), 0);
    EXPECT_EQ(hh->sortIndicatorOrder(), Qt::AscendingOrder);
}

// ---- Scrolling

TEST(ListBoxScroll, ScrollPositionIsTheFirstVisibleRow) {
    auto lb = makeList(100);
    showAt(*lb, 320, 200);
    QTableView* v = lb->tableView();
    lb->setScrollPosition(40);
    EXPECT_EQ(lb->scrollPosition(), 40);
    // A height of 1 pixel picks the row at the top edge, which confirms the reported position
    // against what is laid out.
    EXPECT_EQ(v->rowAt(1), 40);

    lb->setScrollPosition(99); // as far as the list can scroll
    EXPECT_LT(lb->scrollPosition(), 99);
    // The scroll bar counts rows, so its maximum is the first row of the last full view. A
    // position beyond it is cut down to that.
    EXPECT_EQ(lb->scrollPosition(), v->verticalScrollBar()->maximum());
    EXPECT_EQ(v->rowAt(1), lb->scrollPosition());

    lb->setScrollPosition(0);
    EXPECT_EQ(v->rowAt(1), 0);
}

TEST(ListBoxScroll, RowsJustAddedCanBeScrolledToAtOnce) {
    ListBox lb;
    lb.setColumnCount(2);
    showAt(lb, 320, 200);
    for (int r = 0; r < 300; ++r)
        lb.addRow(num(r), "x");
    // Qt's views put off their layout after rows are added. The scroll bar's old range would cut
    // 120 down unless the list brings it up to date first.
    lb.setScrollPosition(120); // before the event loop has run
    EXPECT_EQ(lb.scrollPosition(), 120);
    settle();
    EXPECT_EQ(lb.tableView()->rowAt(1), 120);
}

TEST(ListBoxScroll, HiddenListScrollsWhenShown) {
    auto lb = makeList(100);
    lb->setGeometry(0, 0, 320, 200);
    // The columns add up to 900 pixels in a list 320 wide, which leaves room to scroll sideways to
    // 120.
    lb->setColumnWidths("300,300,300");
    // Nothing has been laid out yet, so the list has to remember both positions, report them as if
    // they were in force, and apply them once it is shown.
    lb->setScrollPosition(30);
    lb->setScrollPositionX(120);
    EXPECT_EQ(lb->scrollPosition(), 30);
    EXPECT_EQ(lb->scrollPositionX(), 120);
    EXPECT_FALSE(lb->visible() && lb->isVisible());
    lb->show();
    settle();
    EXPECT_EQ(lb->tableView()->rowAt(1), 30);
    EXPECT_EQ(lb->scrollPosition(), 30);
    EXPECT_EQ(lb->tableView()->horizontalScrollBar()->value(), 120);
    EXPECT_EQ(lb->scrollPositionX(), 120);
}

TEST(ListBoxScroll, VisibleIsTheListsOwnFlag) {
    QWidget window; // never shown
    // The parent owns the list and deletes it. As the window stays hidden, QWidget::isVisible()
    // would be false throughout, so visible() has to report the flag set on the list itself.
    auto* lb = new ListBox(&window);
    EXPECT_TRUE(lb->visible());
    lb->setVisible(false);
    EXPECT_FALSE(lb->visible());
    lb->setVisible(true);
    EXPECT_TRUE(lb->visible());
}

// ---- Drawing

TEST(ListBoxPaint, CellBackgroundPaintShadesAndSelectionDrawsOverUnlessHandled) {
    ListBox lb;
    lb.setColumnCount(2);
    // The cells are empty so that no letter covers the pixel sampled at a cell's centre.
    for (int r = 0; r < 4; ++r)
        lb.addRow(QStringList{"", ""});
    const QColor shade(237, 243, 254);
    bool handleAll = false;
    // The painter's origin is the corner of the cell, and the handler shades the even rows.
    // Returning false lets the list draw its selection on top; returning true makes the handler's
    // painting final.
    lb.CellBackgroundPaint = [&](QPainter& g, int row, int) {
        if (row % 2 == 0) g.fillRect(0, 0, 4000, 4000, shade); // clipped to the cell
        return handleAll;
    };
    showAt(lb);
    QTableView* v = lb.tableView();
    const QColor hl = v->palette().color(QPalette::Inactive, QPalette::Highlight);
    const QColor base = v->palette().color(QPalette::Base);

    auto pixel = [&](int row) {
        return v->viewport()->grab().toImage().pixelColor(cellCentre(lb, row, 1));
    };
    EXPECT_EQ(pixel(0), shade);
    EXPECT_EQ(pixel(1), base);
    EXPECT_EQ(pixel(2), shade);
    lb.setSelected(2, true);
    settle();
    EXPECT_EQ(pixel(2), hl);
    // Row 2 is still selected, but now the handler's shade must remain instead of the highlight.
    handleAll = true;
    lb.invalidate();
    settle();
    EXPECT_EQ(pixel(2), shade);
}

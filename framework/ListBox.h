#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;
class QTableView;
class ListBoxModel;
class ListBoxView;
class ListBoxDelegate;
class ListBox;

// Where rows of a list may take their cells from: a table the program holds anyway (the song
// table), so that a list of 60,000 rows x 20 columns holds no copy of its 1.2 million texts
// and reads only the cells it paints, sorts or is asked for. The program gives the source to
// the list (setCellSource); the list never reads anything else of the program.
//
// The list reads a source row's cells whenever it needs them, so what such a row shows
// follows the source. Before the source's rows change under rows that still stand for them
// (a new table read in, the table emptied), the program calls detachRows(): every row of
// every list standing for a row of this source then takes the texts it shows as its own,
// and goes on showing them whatever the source holds next.
class ListBoxCellSource {
public:
    ListBoxCellSource() = default;
    ListBoxCellSource(const ListBoxCellSource&) = delete;
    ListBoxCellSource& operator=(const ListBoxCellSource&) = delete;
    virtual ~ListBoxCellSource();

    // The text of column `column` of source row `sourceRow`. Never throws: it is asked while
    // a list paints.
    virtual QString cell(int sourceRow, int column) const = 0;

    void detachRows();

private:
    friend class ListBox;
    std::vector<ListBox*> lists_; // the lists given this source
};

// The framework's list box with columns, over our own model and a QTableView.
//
// A row holds its cells as one QStringList; there is no item object per cell, so a list of
// 60,000 rows x 20 columns fills in milliseconds. A row may instead stand for a row of the
// list's cell source (addSourceRow): it holds only its leading cells (none, or a few of its
// own such as an entry number) and takes every other cell, up to the column count it was
// added with, from the source when the cell is painted or asked for. To callers such a row
// is a row like any other: cell(), text(), sort, CompareRows, CellBackgroundPaint, the
// selection, removal and every event behave the same; setCell() on it makes the row hold
// all its cells itself (as they stand then) and changes the one cell.
// Rows added in a burst reach the view in one notification on the next pass of the event
// loop (or at once when something needs the view, such as a scroll or a sort), so AddRow is
// cheap whether the list is shown or not. The selection is held by the list itself, one
// flag per row, and travels with its row (and the source row it stands for) when the list
// is sorted.
//
// Names: the framework's members map onto these methods (indexes are 0-based throughout):
//   AddRow(text...)        addRow(text...), addRow(QStringList)
//   InsertRow(row, text)   insertRow(row, text), insertRow(row, QStringList)
//   RemoveRow(row)         removeRow(row)
//   DeleteAllRows          deleteAllRows()
//   ListCount              listCount()
//   LastIndex              lastIndex()                the row just added or inserted
//   Cell(row, col)         cell(row, col) / setCell(row, col, text)
//   List(row)              list(row)                  the text of column 0
//   Text                   text()                     column 0 of the ListIndex row, or ""
//   ListIndex              listIndex() / setListIndex(row)
//   SelCount               selCount()
//   Selected(row)          selected(row) / setSelected(row, on)
//   SelectionType          selectionType() / setSelectionType(t)
//   ColumnCount            columnCount() / setColumnCount(n)
//   ColumnWidths           columnWidths() / setColumnWidths(text)
//   Column(i).WidthActual  columnWidthActual(i) / setColumnWidthActual(i, w)
//   Column(i).UserResizable columnUserResizable(i) / setColumnUserResizable(i, on)
//   ColumnsResizable       columnsResizable() / setColumnsResizable(on)
//   Heading(i)             heading(i) / setHeading(i, text), setHeadings(list)
//   HasHeading             hasHeading() / setHasHeading(on)
//   SortedColumn           sortedColumn() / setSortedColumn(col)   -1: none
//   ColumnSortDirection(i) columnSortDirection(i) / setColumnSortDirection(i, d)
//   Sort                   sort()
//   PressHeader(col)       pressHeader(col)           as a click on the heading
//   ScrollPosition         scrollPosition() / setScrollPosition(row)   first visible row
//   ScrollPositionX        scrollPositionX() / setScrollPositionX(px)
//   Visible                visible() (the list's own flag) / setVisible(on)
//   Enabled                isEnabled() / setEnabled(on)
//   Top, Left              top(), left() / setTop(v), setLeft(v)
//   Width, Height          width(), height() / setWidth(v), setHeight(v)
//   Refresh / Invalidate   refresh() (repaint now) / invalidate() (repaint soon)
//   SetFocus               setFocus()
//
// Failures: a row or column outside the list throws OutOfBoundsException, as the
// framework's list does.
//
// Events are std::function members named after the framework's events; a window wires its
// handlers to them (ListBox1->CellClick = [this](...) { return ListBox1_CellClick(...); }).
// An event without a handler does what the framework does when the handler returns False.
class ListBox : public QWidget {
    Q_OBJECT
public:
    enum SelectionType { SelectionSingle = 0, SelectionMultiple = 1 };
    enum SortDirection { SortDescending = -1, SortNone = 0, SortAscending = 1 };

    explicit ListBox(QWidget* parent = nullptr);
    ~ListBox() override;

    // ---- Events
    // The selection changed: raised once per user action and once per call that changes
    // the selection (setListIndex, setSelected, a row removal or deleteAllRows that drops
    // selected rows), never for a call that leaves it as it was, and not by a sort (the
    // same rows stay selected). A change made while the handler runs (a handler that
    // deselects rows itself) raises Change once more after the handler has returned, not
    // from inside it.
    std::function<void()> Change;
    // A click on a cell, before the list changes its selection. x and y are relative to the
    // cell's top left corner. Return true to keep the list from handling the click.
    std::function<bool(int row, int column, int x, int y)> CellClick;
    // A key while the list has the focus: the typed text, or the framework's control
    // character for a special key (chr 28 to 31 the arrows left, right, up, down; 13
    // return; 3 enter; 9 tab; 8 backspace; 127 forward delete; 27 escape; 1 home; 4 end;
    // 11 page up; 12 page down). Return true to keep the list from handling it. Keys the
    // list does not use go on to the window.
    std::function<bool(const QString& key)> KeyDown;
    // One comparison of a sort: store -1 (row1 first), 0 or 1 in result for ascending
    // order and return true; or return false to have the list compare the two cells' texts
    // (textCompare). The list applies the sort direction itself. Rows keep their indexes
    // while the sort runs, so the handler may read cells by row1 and row2.
    std::function<bool(int row1, int row2, int column, int& result)> CompareRows;
    // The user clicked a heading (or pressHeader was called). Return true to stop the sort.
    std::function<bool(int column)> HeaderPressed;
    // Before a cell is drawn: the painter's origin is the cell's top left corner and it is
    // clipped to the cell, so filling (0, 0, any width, any height) fills the cell. Return
    // true when the handler drew the whole background, selection highlight included;
    // with false the list draws the highlight over a selected row.
    std::function<bool(QPainter& g, int row, int column)> CellBackgroundPaint;
    std::function<void()> MouseEnter;
    std::function<void()> DoubleClick;
    // The user changed the width of a column by dragging its heading edge.
    std::function<void(int column)> ColumnResized;

    // ---- Rows
    void addRow(const QString& text = QString());
    void addRow(const QStringList& cells);
    template <class... Rest>
    void addRow(const QString& first, const QString& second, const Rest&... rest) {
        addRow(QStringList{first, second, QString(rest)...});
    }
    // A row at or beyond the end is appended.
    void insertRow(int row, const QString& text);
    void insertRow(int row, const QStringList& cells);
    void removeRow(int row);
    void deleteAllRows();
    // A new last row standing for row `sourceRow` of the cell source: its first cells are
    // `leading`, the others up to the column count come from the source. Without a source
    // the row holds the leading cells alone.
    void addSourceRow(int sourceRow, const QStringList& leading = QStringList());
    // A new last row showing what row `row` of `from` shows, over as many columns as this
    // list has (`from` must have that many): a row of `from` that stands for a row of this
    // list's own source stands for it here too, any other is copied cell by cell.
    void addRowFrom(const ListBox& from, int row);
    // The source row that row `row` stands for; -1 for a row holding its own cells.
    int sourceRow(int row) const;
    // The source row whose cell `column` row `row` shows; -1 when the row holds that cell
    // itself (a leading cell, or a row of its own). For callers that read the source's own
    // form of the cell instead of its text.
    int sourceRowOfCell(int row, int column) const;
    // The source the list's source rows read (not owned; nullptr: none). Replacing it first
    // makes the rows standing for the old source hold their cells themselves.
    void setCellSource(ListBoxCellSource* source);
    ListBoxCellSource* cellSource() const;
    int listCount() const;
    int lastIndex() const { return lastIndex_; }

    // ---- Cells
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    QString list(int row) const { return cell(row, 0); }
    QString text() const;

    // ---- Columns
    int columnCount() const;
    void setColumnCount(int n);
    // Widths as one text: the actual width of every column in pixels, comma-separated
    // ("50,100,0"). Setting takes one width per column in the same form; a hidden column
    // has width 0; fields beyond the last column (a trailing comma) are ignored; a column
    // whose field is missing, empty or not a number shares the room that the others leave.
    // Until widths are set, all columns share the list's width.
    QString columnWidths() const;
    void setColumnWidths(const QString& widths);
    int columnWidthActual(int column) const;
    void setColumnWidthActual(int column, int width);
    // The user may drag a column's width only when the list allows it (columnsResizable,
    // off by default) and the column does too (columnUserResizable, on by default).
    bool columnsResizable() const { return columnsResizable_; }
    void setColumnsResizable(bool on);
    bool columnUserResizable(int column) const;
    void setColumnUserResizable(int column, bool on);
    QString heading(int column) const;
    void setHeading(int column, const QString& text);
    void setHeadings(const QStringList& headings);
    bool hasHeading() const { return hasHeading_; }
    void setHasHeading(bool on);

    // ---- Selection
    // The lowest selected row, -1 when none. Setting it selects that row alone; -1 selects
    // none.
    int listIndex() const;
    void setListIndex(int row);
    int selCount() const { return selCount_; }
    bool selected(int row) const;
    // In single selection, selecting a row deselects the others.
    void setSelected(int row, bool on);
    SelectionType selectionType() const { return selectionType_; }
    void setSelectionType(SelectionType t);

    // ---- Sorting
    // Clicking a heading sorts by that column: a click on the sorted column reverses its
    // direction, a click on another column sorts it in its own direction. A column whose
    // direction is SortNone is not sorted by a click. Columns start ascending; no column
    // is sorted at first (-1).
    int sortedColumn() const { return sortedColumn_; }
    void setSortedColumn(int column);
    int columnSortDirection(int column) const;
    void setColumnSortDirection(int column, int direction);
    // Sorts the rows by the sorted column in its direction (stable: equal rows keep their
    // order). A sort whose rows are added or removed while it runs (by a thread that a
    // comparison yielded to) leaves the rows as they were.
    void sort();
    void pressHeader(int column);

    // ---- Scrolling
    int scrollPosition() const;
    void setScrollPosition(int row);
    int scrollPositionX() const;
    void setScrollPositionX(int x);

    // ---- Appearance and geometry
    bool visible() const { return !isHidden(); }
    int top() const { return y(); }
    int left() const { return x(); }
    void setTop(int v) { move(x(), v); }
    void setLeft(int v) { move(v, y()); }
    void setWidth(int v) { resize(v, height()); }
    void setHeight(int v) { resize(width(), v); }
    // Row height in pixels; -1 (the default) follows the font.
    int defaultRowHeight() const { return defaultRowHeight_; }
    void setDefaultRowHeight(int h);
    int rowHeight() const;
    void setScrollBarVertical(Qt::ScrollBarPolicy policy);
    void setScrollBarHorizontal(Qt::ScrollBarPolicy policy);
    void refresh();
    void invalidate();

    // The view inside, for layout code and tests that drive it like a user.
    QTableView* tableView() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class ListBoxView;
    friend class ListBoxDelegate;
    friend class ListBoxCellSource;

    // Takes the list off its source's lists; the rows are left as they are.
    void forgetSource();
    void checkRow(int row) const;
    void checkColumn(int column) const;
    // Selection primitives: change one flag, report whether it changed.
    bool setSelectedRaw(int row, bool on);
    bool deselectAllRaw();
    bool selectOnlyRaw(int row);
    bool selectRangeRaw(int from, int to, bool keepOthers);
    void raiseChange();
    void selectionRepaint();
    void layoutColumns();
    void applySectionModes();
    void updateSortIndicator();
    void updateRowHeight();
    void applyPendingScroll();
    void ensureRowVisible(int row);
    // User input, called by the view.
    void userPress(int row, int column, Qt::KeyboardModifiers mods, bool onRow);
    void userDrag(int row);
    bool userKey(int key, Qt::KeyboardModifiers mods, const QString& text);

    ListBoxModel* model_ = nullptr;
    ListBoxView* view_ = nullptr;
    int lastIndex_ = -1;
    int selCount_ = 0;
    mutable int firstSel_ = -1;
    mutable bool firstSelDirty_ = false;
    SelectionType selectionType_ = SelectionSingle;
    int anchor_ = -1; // where a shift-click or shift-arrow range starts
    int cursor_ = -1; // the row the keyboard moves from
    bool inChange_ = false;
    bool changePending_ = false;
    bool hasHeading_ = false;
    bool columnsResizable_ = false;
    bool settingWidths_ = false;
    int sortedColumn_ = -1;
    int defaultRowHeight_ = -1;
    int pendingScroll_ = -1;
    int pendingScrollX_ = -1;
    std::vector<int> widthSpec_; // per column: pixels, or -1 to share the free room
    std::vector<int> sortDir_;   // per column
    std::vector<uint8_t> colResizable_;
};

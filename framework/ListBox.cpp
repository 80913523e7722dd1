/*
 * Shows rows of text in a Qt table view while keeping the rows, selection, sorting, column widths
 * and scroll requests itself. ListBoxModel holds the rows with a selection flag for each,
 * ListBoxDelegate paints straight from it, and ListBoxView turns mouse and key events into
 * userPress, userDrag and userKey. Appended rows and changed cells reach the view later, through
 * one queued flush, so code that depends on the view's layout flushes first. Rows may borrow cells
 * from a ListBoxCellSource, which keeps a list of the boxes using it. Handlers such as CellClick,
 * CompareRows and Change run in the middle of these methods and may alter the list.
 */
#include "framework/ListBox.h"

#include "framework/Keys.h"

#include "framework/Exceptions.h"
#include "framework/Text.h"

#include <QAbstractItemDelegate>
#include <QAbstractTableModel>
#include <QEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

// ---------------------------------------------------------------------------------------
// Model: the cells, and the rows the view has been told about.

// A row: its own cells, or the row of the cell source it stands for with its own leading
// cells. A source row takes the cells from cells.size() up to `width` (the column count
// when it was added) from the source, as a copy made then would have held them.
struct ListBoxRow {
    // Example: cells {"x"}, source 7 and width 4 show "x" in column 0 and cells 1 to 3 of source
    // row 7; a column 4 added later is empty.
    QStringList cells;
    int source = -1;
    int width = 0;
};

class ListBoxModel : public QAbstractTableModel {
public:
    explicit ListBoxModel(QObject* parent) : QAbstractTableModel(parent) {}

    std::vector<ListBoxRow> rows;
    // Runs parallel to rows, one flag for each row, so an insertion, removal or reordering has to
    // touch both.
    std::vector<uint8_t> sel;
    QStringList headings;
    int cols = 1;
    ListBoxCellSource* source = nullptr;
    // Rows standing for source rows; none: the source is never read.
    int sourceRows = 0;
    // Rows the view knows of. Appended rows are announced in one go by flush(); every
    // other change flushes first and announces itself at once.
    int published = 0;
    bool flushQueued = false;
    // A published cell or a selection flag changed; flush() answers with one dataChanged over the
    // whole table.
    bool dirty = false;
    // Bumped by every change of the row structure; a sort checks it.
    quint64 generation = 0;

    // The text of a cell: a reference to the row's own cell, or to `scratch` holding the
    // source's text.
    const QString& cellRef(int row, int col, QString& scratch) const {
        // Static, so the returned reference outlives the call. A reference to `scratch` lasts as
        // long as the caller's string, and one into a row until that row changes.
        static const QString empty;
        const ListBoxRow& r = rows[static_cast<size_t>(row)];
        if (col < r.cells.size()) return r.cells[col];
        const int from = sourceRowOfCell(r, col);
        if (from < 0) return empty;
        scratch = source->cell(from, col);
        return scratch;
    }
    // The source row whose cell `col` row `r` shows; -1 when the row holds it or shows none.
    int sourceRowOfCell(const ListBoxRow& r, int col) const {
        if (r.source < 0 || !source || col < r.cells.size() || col >= r.width) return -1;
        return r.source;
    }
    QString cellText(int row, int col) const {
        QString scratch;
        return cellRef(row, col, scratch);
    }
    // A source row takes the cells it shows as its own.
    void ownCells(ListBoxRow& r) {
        // Copies the borrowed columns, from cells.size() up to width, and then drops the link.
        // Once the source is gone there is nothing to copy, and the row keeps just its leading
        // cells.
        if (r.source < 0) return;
        if (source) {
            r.cells.reserve(r.width);
            for (int c = static_cast<int>(r.cells.size()); c < r.width; ++c)
                r.cells.append(source->cell(r.source, c));
        }
        r.source = -1;
        --sourceRows;
    }
    void ownAllCells() {
        if (sourceRows == 0) return;
        for (ListBoxRow& r : rows)
            ownCells(r);
        sourceRows = 0;
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // Reports the announced rows, not rows.size(): Qt expects the count to change only between
        // its begin and end calls, and append() adds rows outside them.
        return parent.isValid() ? 0 : published;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : cols;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        if (index.row() >= static_cast<int>(rows.size())) return {};
        return cellText(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole) return headings.value(section);
        return {};
    }

    // However many rows one handler appends, a single call is queued, and it runs when control
    // returns to the event loop.
    void scheduleFlush() {
        if (flushQueued) return;
        flushQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { flush(); }, Qt::QueuedConnection);
    }
    void flush() {
        flushQueued = false;
        const int n = static_cast<int>(rows.size());
        if (n > published) {
            // With 10 rows published and 1010 stored this announces rows 10 to 1009 as one
            // insertion. published is raised before endInsertRows because the view reads
            // rowCount() from there.
            beginInsertRows(QModelIndex(), published, n - 1);
            published = n;
            endInsertRows();
        }
        if (dirty) {
            dirty = false;
            if (published > 0) emit dataChanged(index(0, 0), index(published - 1, cols - 1));
        }
    }
    // `change` may alter rows, cells and columns together, since the view drops what it knew.
    // generation is not raised here; a caller that changes the rows does it.
    void resetAll(const std::function<void()>& change) {
        beginResetModel();
        change();
        published = static_cast<int>(rows.size());
        dirty = false;
        endResetModel();
    }
    void beginLayout() { emit layoutAboutToBeChanged(); }
    void endLayout() { emit layoutChanged(); }
    // A new last row, announced with the burst it is part of; its index.
    int append(ListBoxRow r) {
        if (r.source >= 0) ++sourceRows;
        rows.push_back(std::move(r));
        sel.push_back(0);
        ++generation;
        scheduleFlush();
        return static_cast<int>(rows.size()) - 1;
    }
    // For rows with cells of their own: sourceRows is not raised here. The flush comes first so
    // that the view's row numbers agree with `row`.
    void insertOne(int row, ListBoxRow r) {
        flush();
        beginInsertRows(QModelIndex(), row, row);
        rows.insert(rows.begin() + row, std::move(r));
        sel.insert(sel.begin() + row, 0);
        published = static_cast<int>(rows.size());
        endInsertRows();
        ++generation;
    }
    void removeOne(int row) {
        flush();
        beginRemoveRows(QModelIndex(), row, row);
        if (rows[static_cast<size_t>(row)].source >= 0) --sourceRows;
        rows.erase(rows.begin() + row);
        sel.erase(sel.begin() + row);
        published = static_cast<int>(rows.size());
        endRemoveRows();
        ++generation;
    }
    void headingsChanged(int first, int last) {
        if (last >= first) emit headerDataChanged(Qt::Horizontal, first, last);
    }
};

// ---------------------------------------------------------------------------------------
// Delegate: draws a cell from the model without building a style option per role.

class ListBoxDelegate : public QAbstractItemDelegate {
public:
    ListBoxDelegate(ListBox* box, QObject* parent) : QAbstractItemDelegate(parent), box_(box) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const ListBoxModel* m = box_->model_;
        const int row = index.row(), col = index.column();
        if (row >= static_cast<int>(m->rows.size())) return;
        const QRect r = option.rect;
        const bool isSelected = m->sel[static_cast<size_t>(row)] != 0;
        bool handled = false;
        // The handler draws with the cell's top left corner as (0, 0), clipped to the cell, and
        // restore() undoes what it set on the painter. Returning true leaves out the selection
        // colour, but the text is still drawn.
        if (box_->CellBackgroundPaint) {
            p->save();
            p->setClipRect(r, Qt::IntersectClip);
            p->translate(r.topLeft());
            handled = box_->CellBackgroundPaint(*p, row, col);
            p->restore();
        }
        const QWidget* w = option.widget;
        const QPalette::ColorGroup group =
            w && w->hasFocus() ? QPalette::Active : QPalette::Inactive;
        if (isSelected && !handled)
            p->fillRect(r, option.palette.color(group, QPalette::Highlight));
        // Must outlive `t`, which may refer to it.
        QString scratch;
        const QString& t = m->cellRef(row, col, scratch);
        if (t.isEmpty()) return;
        // Three pixels stay free at each side, so a cell 6 pixels wide or less has no room for
        // text.
        const QRect tr = r.adjusted(3, 0, -3, 0);
        if (tr.width() <= 0) return;
        p->setPen(
            option.palette.color(group, isSelected ? QPalette::HighlightedText : QPalette::Text));
        p->setFont(option.font);
        const QString shown = option.fontMetrics.elidedText(t, Qt::ElideRight, tr.width());
        p->drawText(tr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(100, option.fontMetrics.height() + 4);
    }

private:
    ListBox* box_;
};

// ---------------------------------------------------------------------------------------
// View: the table, with the list's own mouse and key handling.

class ListBoxView : public QTableView {
public:
    explicit ListBoxView(ListBox* box) : QTableView(box), box_(box) {}

    using QTableView::executeDelayedItemsLayout;

protected:
    void mousePressEvent(QMouseEvent* e) override { press(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // Qt delivers the second press of a double click as this event instead of a press, so it
        // first gets the same handling as one.
        press(e);
        if (e->button() == Qt::LeftButton && box_->DoubleClick) box_->DoubleClick();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!(e->buttons() & Qt::LeftButton) || !dragging_) {
            QTableView::mouseMoveEvent(e);
            return;
        }
        const int n = box_->listCount();
        if (n == 0) return;
        int row = rowAt(e->position().toPoint().y());
        // No row lies under the pointer: above the view the first visible row is taken, since the
        // scroll bar counts rows, otherwise the last row.
        if (row < 0) row = e->position().toPoint().y() < 0 ? verticalScrollBar()->value() : n - 1;
        box_->userDrag(row);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        dragging_ = false;
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (box_->userKey(e->key(), e->modifiers(), e->text()))
            e->accept();
        else
            e->ignore();
    }
    void resizeEvent(QResizeEvent* e) override {
        QTableView::resizeEvent(e);
        box_->layoutColumns();
    }
    void updateGeometries() override {
        QTableView::updateGeometries();
        // The scroll bar ranges are up to date from here on; a value set earlier would have been
        // cut to the old range.
        if (isVisible()) box_->applyPendingScroll();
    }
    void changeEvent(QEvent* e) override {
        QTableView::changeEvent(e);
        if (e->type() == QEvent::FontChange) box_->updateRowHeight();
    }

private:
    void press(QMouseEvent* e) {
        e->accept();
        setFocus(Qt::MouseFocusReason);
        if (e->button() != Qt::LeftButton) return;
        const QPoint pos = e->position().toPoint();
        const int row = rowAt(pos.y());
        const int col = columnAt(pos.x());
        dragging_ = false;
        // CellClick gets the position within the cell: a press at x 128 in a column starting at
        // 120 gives 8. When it returns true the press ends there, with neither selection nor drag.
        if (row >= 0 && col >= 0 && box_->CellClick) {
            const QRect cr = visualRect(model()->index(row, col));
            if (box_->CellClick(row, col, pos.x() - cr.left(), pos.y() - cr.top())) return;
        }
        if (row >= box_->listCount()) return; // rows removed by the handler
        box_->userPress(row, col, e->modifiers(), row >= 0);
        dragging_ = row >= 0;
    }

    ListBox* box_;
    bool dragging_ = false;
};

// ---------------------------------------------------------------------------------------

namespace {

// Stable merge sort of an index permutation that stays within its bounds whatever the
// comparison answers: the comparison comes from program code that may show messages,
// yield or answer inconsistently.
template <class Cmp>
void mergeSortIndexes(std::vector<int>& a, std::vector<int>& tmp, int lo, int hi, Cmp& cmp) {
    // Short ranges use insertion sort. The strict < 0 keeps equal elements in order, and j > lo
    // stops the walk whatever cmp answers.
    if (hi - lo <= 12) {
        for (int i = lo + 1; i < hi; ++i) {
            const int v = a[static_cast<size_t>(i)];
            int j = i;
            while (j > lo && cmp(v, a[static_cast<size_t>(j - 1)]) < 0) {
                a[static_cast<size_t>(j)] = a[static_cast<size_t>(j - 1)];
                --j;
            }
            a[static_cast<size_t>(j)] = v;
        }
        return;
    }
    const int mid = lo + (hi - lo) / 2;
    mergeSortIndexes(a, tmp, lo, mid, cmp);
    mergeSortIndexes(a, tmp, mid, hi, cmp);
    if (cmp(a[static_cast<size_t>(mid)], a[static_cast<size_t>(mid - 1)]) >= 0) return;
    int i = lo, j = mid, k = lo;
    while (i < mid && j < hi) {
        // On a tie the left element goes first, which keeps the sort stable.
        if (cmp(a[static_cast<size_t>(j)], a[static_cast<size_t>(i)]) < 0)
            tmp[static_cast<size_t>(k++)] = a[static_cast<size_t>(j++)];
        else
            tmp[static_cast<size_t>(k++)] = a[static_cast<size_t>(i++)];
    }
    while (i < mid)
        tmp[static_cast<size_t>(k++)] = a[static_cast<size_t>(i++)];
    while (j < hi)
        tmp[static_cast<size_t>(k++)] = a[static_cast<size_t>(j++)];
    std::copy(tmp.begin() + lo, tmp.begin() + hi, a.begin() + lo);
}

// The leading whole number of a width field; -1 when it has none.
int widthField(const QString& field) {
    const QString f = field.trimmed();
    int i = 0;
    long long v = 0;
    // Digits are read until the value reaches 100000, so a long number cannot overflow: "1234567"
    // gives 123456. "50%" gives 50, while "*", "-5" and an empty field start with no digit and
    // give -1.
    while (i < f.size() && f[i].isDigit() && v < 100000)
        v = v * 10 + f[i++].digitValue();
    return i == 0 ? -1 : static_cast<int>(v);
}
} // namespace

// ---------------------------------------------------------------------------------------

ListBox::ListBox(QWidget* parent) : QWidget(parent) {
    model_ = new ListBoxModel(this);
    view_ = new ListBoxView(this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(view_);
    setFocusProxy(view_);

    view_->setModel(model_);
    view_->setItemDelegate(new ListBoxDelegate(this, view_));
    // The selection is the list's own; the view's is never used. Row behaviour also keeps a
    // heading press from selecting a column in the view.
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setShowGrid(false);
    view_->setWordWrap(false);
    view_->setCornerButtonEnabled(false);
    view_->setAutoScroll(false);
    view_->setTabKeyNavigation(false);
    view_->setFocusPolicy(Qt::StrongFocus);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The vertical scroll bar then counts rows; scrollPosition, ensureRowVisible and dragging take
    // its value as a row number.
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    QHeaderView* vh = view_->verticalHeader();
    vh->hide();
    vh->setMinimumSectionSize(1);
    vh->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView* hh = view_->horizontalHeader();
    hh->setHighlightSections(false);
    hh->setSectionsMovable(false);
    hh->setSectionsClickable(true);
    hh->setStretchLastSection(false);
    // Widths set by code are taken as given, however narrow.
    hh->setMinimumSectionSize(1);
    hh->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    hh->setVisible(hasHeading_);
    connect(hh, &QHeaderView::sectionClicked, this, [this](int col) { pressHeader(col); });
    connect(hh, &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        // layoutColumns sets settingWidths_ around its own resizing, so only other changes, such
        // as a drag of a heading's edge, get through. The new width is stored as a fixed one, and
        // the column no longer shares the free space.
        if (settingWidths_ || col < 0 || col >= columnCount()) return;
        widthSpec_[static_cast<size_t>(col)] = size;
        if (ColumnResized) ColumnResized(col);
    });
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // Scrolling on screen cancels a waiting request. While the list is hidden, layout may
        // still change the value, and the request has to survive that.
        if (view_->isVisible()) pendingScroll_ = -1;
    });

    setColumnCount(1);
    updateRowHeight();
}

ListBox::~ListBox() {
    // The source keeps plain pointers to its lists, so this one has to leave before it is gone.
    forgetSource();
}

// Clearing the pointer in each list also lets that list's forgetSource() skip a source that no
// longer exists.
ListBoxCellSource::~ListBoxCellSource() {
    // Lists that outlive their source keep their own cells; source rows show empty cells.
    for (ListBox* list : lists_)
        list->model_->source = nullptr;
}

// The cells are fetched at once, so this belongs before a change of the source's data. The lists
// stay registered and can take new source rows.
void ListBoxCellSource::detachRows() {
    for (ListBox* list : lists_)
        list->model_->ownAllCells();
}

QTableView* ListBox::tableView() const {
    return view_;
}

void ListBox::checkRow(int row) const {
    if (row < 0 || row >= listCount()) throw OutOfBoundsException();
}

void ListBox::checkColumn(int column) const {
    if (column < 0 || column >= model_->cols) throw OutOfBoundsException();
}

// ---- Rows

void ListBox::addRow(const QString& text) {
    addRow(QStringList{text});
}

void ListBox::addRow(const QStringList& cells) {
    lastIndex_ = model_->append(ListBoxRow{cells});
}

void ListBox::addSourceRow(int sourceRow, const QStringList& leading) {
    if (sourceRow < 0 || !model_->source) {
        // No source to stand for: the leading cells alone, as a row of its own.
        addRow(leading);
        return;
    }
    lastIndex_ = model_->append(ListBoxRow{leading, sourceRow, model_->cols});
}

void ListBox::addRowFrom(const ListBox& from, int row) {
    from.checkRow(row);
    from.checkColumn(model_->cols - 1);
    const ListBoxRow& r = from.model_->rows[static_cast<size_t>(row)];
    // The row is shared only if both lists read the same source and its width covers this list's
    // columns: a row of width 3 does not serve 4 columns and is copied. mid() makes the leading
    // cells a list of their own, so `from` may be this very list.
    if (r.source >= 0 && from.model_->source == model_->source && r.width >= model_->cols) {
        addSourceRow(r.source, r.cells.mid(0, model_->cols));
        return;
    }
    QStringList cells;
    cells.reserve(model_->cols);
    for (int c = 0; c < model_->cols; ++c)
        cells.append(from.model_->cellText(row, c));
    addRow(cells);
}

int ListBox::sourceRow(int row) const {
    checkRow(row);
    return model_->rows[static_cast<size_t>(row)].source;
}

int ListBox::sourceRowOfCell(int row, int column) const {
    checkRow(row);
    checkColumn(column);
    return model_->sourceRowOfCell(model_->rows[static_cast<size_t>(row)], column);
}

void ListBox::setCellSource(ListBoxCellSource* source) {
    if (model_->source == source) return;
    // The row numbers belong to the old source, so borrowed cells are copied while it is still
    // attached.
    model_->ownAllCells();
    forgetSource();
    model_->source = source;
    if (source) source->lists_.push_back(this);
}

void ListBox::forgetSource() {
    if (ListBoxCellSource* old = model_->source) {
        auto& lists = old->lists_;
        lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
        model_->source = nullptr;
    }
}

ListBoxCellSource* ListBox::cellSource() const {
    return model_->source;
}

void ListBox::insertRow(int row, const QString& text) {
    insertRow(row, QStringList{text});
}

void ListBox::insertRow(int row, const QStringList& cells) {
    if (row < 0) throw OutOfBoundsException();
    if (row >= listCount()) {
        addRow(cells);
        return;
    }
    model_->insertOne(row, ListBoxRow{cells});
    firstSelDirty_ = true;
    // Anchor and cursor stay on their rows: with the anchor on row 5, an insertion at 3 moves it
    // to 6. A value of -1 is below `row` and stays.
    if (anchor_ >= row) ++anchor_;
    if (cursor_ >= row) ++cursor_;
    lastIndex_ = row;
}

void ListBox::removeRow(int row) {
    checkRow(row);
    const bool wasSelected = model_->sel[static_cast<size_t>(row)] != 0;
    model_->removeOne(row);
    firstSelDirty_ = true;
    // Positions below the removed row move up by one, and one on the row itself becomes -1. This
    // is settled before Change runs, as the handler may use the list.
    if (anchor_ > row)
        --anchor_;
    else if (anchor_ == row)
        anchor_ = -1;
    if (cursor_ > row)
        --cursor_;
    else if (cursor_ == row)
        cursor_ = -1;
    if (wasSelected) {
        --selCount_;
        raiseChange();
    }
}

void ListBox::deleteAllRows() {
    const bool hadSelection = selCount_ > 0;
    model_->resetAll([this] {
        model_->rows.clear();
        model_->sel.clear();
        model_->sourceRows = 0;
    });
    ++model_->generation;
    selCount_ = 0;
    firstSel_ = -1;
    firstSelDirty_ = false;
    anchor_ = cursor_ = -1;
    lastIndex_ = -1;
    pendingScroll_ = -1;
    if (hadSelection) raiseChange();
}

int ListBox::listCount() const {
    return static_cast<int>(model_->rows.size());
}

// ---- Cells

QString ListBox::cell(int row, int column) const {
    checkRow(row);
    checkColumn(column);
    return model_->cellText(row, column);
}

void ListBox::setCell(int row, int column, const QString& text) {
    checkRow(row);
    checkColumn(column);
    ListBoxRow& target = model_->rows[static_cast<size_t>(row)];
    // A row standing for a source row keeps what it shows in its other cells.
    model_->ownCells(target);
    QStringList& r = target.cells;
    // A row may hold fewer cells than the list has columns. Writing column 3 of a row with one
    // cell extends it to four, with empty text between.
    if (r.size() <= column) {
        r.reserve(model_->cols);
        r.resize(column + 1);
    }
    r[column] = text;
    // An unannounced row is drawn with its new text once flush() announces it, so only published
    // rows need a repaint.
    if (row < model_->published) {
        model_->dirty = true;
        model_->scheduleFlush();
    }
}

QString ListBox::text() const {
    const int i = listIndex();
    return i < 0 ? QString() : model_->cellText(i, 0);
}

// ---- Columns

int ListBox::columnCount() const {
    return model_->cols;
}

void ListBox::setColumnCount(int n) {
    if (n < 1) n = 1;
    model_->flush();
    model_->resetAll([this, n] { model_->cols = n; });
    // Columns that remain keep their settings; new ones share the free width (-1), sort ascending
    // and may be resized. The reset comes before this, since layoutColumns and applySectionModes
    // do nothing until the header has the same number of columns.
    widthSpec_.resize(static_cast<size_t>(n), -1);
    sortDir_.resize(static_cast<size_t>(n), SortAscending);
    colResizable_.resize(static_cast<size_t>(n), 1);
    while (model_->headings.size() < n)
        model_->headings.append(QString());
    while (model_->headings.size() > n)
        model_->headings.removeLast();
    if (sortedColumn_ >= n) sortedColumn_ = -1;
    applySectionModes();
    layoutColumns();
    updateSortIndicator();
}

QString ListBox::columnWidths() const {
    QStringList parts;
    for (int i = 0; i < model_->cols; ++i)
        parts.append(QString::number(columnWidthActual(i)));
    return parts.join(',');
}

void ListBox::setColumnWidths(const QString& widths) {
    // "100,*,0" makes the first column 100 pixels wide, lets the second share the free space and
    // hides the third; columns without a field share too.
    const QStringList fields = widths.split(',');
    for (int i = 0; i < model_->cols; ++i)
        widthSpec_[static_cast<size_t>(i)] = i < fields.size() ? widthField(fields[i]) : -1;
    layoutColumns();
}

int ListBox::columnWidthActual(int column) const {
    checkColumn(column);
    const QHeaderView* hh = view_->horizontalHeader();
    return hh->isSectionHidden(column) ? 0 : hh->sectionSize(column);
}

void ListBox::setColumnWidthActual(int column, int width) {
    checkColumn(column);
    widthSpec_[static_cast<size_t>(column)] = std::max(0, width);
    layoutColumns();
}

void ListBox::layoutColumns() {
    QHeaderView* hh = view_->horizontalHeader();
    const int n = model_->cols;
    if (hh->count() != n) return;
    int fixed = 0, shared = 0;
    for (int w : widthSpec_) {
        if (w < 0)
            ++shared;
        else
            fixed += w;
    }
    int share = 0;
    // A viewport of 500 with widths 100, -1, -1 leaves 200 for each open column. At 130 they would
    // get 15 and are held at 20, so the columns reach past the viewport.
    if (shared > 0) share = std::max(20, (view_->viewport()->width() - fixed) / shared);
    settingWidths_ = true;
    for (int i = 0; i < n; ++i) {
        int w = widthSpec_[static_cast<size_t>(i)];
        if (w < 0) w = share;
        // The header's smallest section is 1 pixel, so a width of 0 is shown by hiding the column.
        if (w == 0) {
            hh->setSectionHidden(i, true);
        } else {
            if (hh->isSectionHidden(i)) hh->setSectionHidden(i, false);
            if (hh->sectionSize(i) != w) hh->resizeSection(i, w);
        }
    }
    settingWidths_ = false;
}

void ListBox::setColumnsResizable(bool on) {
    columnsResizable_ = on;
    applySectionModes();
}

bool ListBox::columnUserResizable(int column) const {
    checkColumn(column);
    return colResizable_[static_cast<size_t>(column)] != 0;
}

void ListBox::setColumnUserResizable(int column, bool on) {
    checkColumn(column);
    colResizable_[static_cast<size_t>(column)] = on ? 1 : 0;
    applySectionModes();
}

void ListBox::applySectionModes() {
    QHeaderView* hh = view_->horizontalHeader();
    if (hh->count() != model_->cols) return;
    for (int i = 0; i < model_->cols; ++i) {
        const bool resizable = columnsResizable_ && colResizable_[static_cast<size_t>(i)];
        const auto mode = resizable ? QHeaderView::Interactive : QHeaderView::Fixed;
        if (hh->sectionResizeMode(i) != mode) hh->setSectionResizeMode(i, mode);
    }
}

QString ListBox::heading(int column) const {
    checkColumn(column);
    return model_->headings[column];
}

void ListBox::setHeading(int column, const QString& text) {
    checkColumn(column);
    model_->headings[column] = text;
    model_->headingsChanged(column, column);
}

void ListBox::setHeadings(const QStringList& headings) {
    for (int i = 0; i < model_->cols; ++i)
        model_->headings[i] = headings.value(i);
    model_->headingsChanged(0, model_->cols - 1);
}

void ListBox::setHasHeading(bool on) {
    hasHeading_ = on;
    view_->horizontalHeader()->setVisible(on);
}

// ---- Selection

bool ListBox::setSelectedRaw(int row, bool on) {
    uint8_t& f = model_->sel[static_cast<size_t>(row)];
    // The raw methods keep the flags, selCount_ and firstSel_ in step and report whether something
    // changed. Raising Change is left to the caller, so that one action raises it once.
    if ((f != 0) == on) return false;
    f = on ? 1 : 0;
    if (on) {
        ++selCount_;
        // While firstSelDirty_ is set the cached row is not used, and listIndex() searches for it
        // later.
        if (!firstSelDirty_ && (firstSel_ < 0 || row < firstSel_)) firstSel_ = row;
    } else {
        --selCount_;
        if (selCount_ == 0) {
            firstSel_ = -1;
            firstSelDirty_ = false;
        } else if (!firstSelDirty_ && row == firstSel_) {
            // The next selected row lies below; find it from here.
            const auto& s = model_->sel;
            // With rows 2, 5 and 9 selected, clearing 2 finds 5. selCount_ is above 0 here, so a
            // selected row remains to be found.
            int i = row + 1;
            while (i < static_cast<int>(s.size()) && !s[static_cast<size_t>(i)])
                ++i;
            firstSel_ = i;
        }
    }
    return true;
}

bool ListBox::deselectAllRaw() {
    if (selCount_ == 0) return false;
    std::fill(model_->sel.begin(), model_->sel.end(), 0);
    selCount_ = 0;
    firstSel_ = -1;
    firstSelDirty_ = false;
    return true;
}

bool ListBox::selectOnlyRaw(int row) {
    const bool alone = selCount_ == 1 && model_->sel[static_cast<size_t>(row)];
    if (alone) return false;
    deselectAllRaw();
    setSelectedRaw(row, true);
    return true;
}

bool ListBox::selectRangeRaw(int from, int to, bool keepOthers) {
    // Rows already in the wanted state do not count as a change. With rows 3 to 6 selected and the
    // range now 3 to 5, only row 6 is cleared.
    if (from > to) std::swap(from, to);
    bool changed = false;
    if (!keepOthers) {
        auto& s = model_->sel;
        for (int i = 0; i < static_cast<int>(s.size()); ++i)
            if (s[static_cast<size_t>(i)] && (i < from || i > to))
                changed = setSelectedRaw(i, false) || changed;
    }
    for (int i = from; i <= to; ++i)
        changed = setSelectedRaw(i, true) || changed;
    return changed;
}

void ListBox::selectionRepaint() {
    if (view_->isVisible()) {
        model_->dirty = true;
        model_->scheduleFlush();
    }
}

void ListBox::raiseChange() {
    selectionRepaint();
    if (!Change) return;
    // A selection change made by the Change handler does not call it again from within; the loop
    // below runs it once more after it returns. A handler that changes the selection on every run
    // therefore never lets the loop end.
    if (inChange_) {
        changePending_ = true;
        return;
    }
    // Clears the flag also when Change throws; otherwise later changes would be taken for nested
    // ones and never reported.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inChange_};
    inChange_ = true;
    do {
        changePending_ = false;
        Change();
    } while (changePending_);
}

int ListBox::listIndex() const {
    if (selCount_ == 0) return -1;
    if (firstSelDirty_) {
        const auto& s = model_->sel;
        int i = 0;
        while (i < static_cast<int>(s.size()) && !s[static_cast<size_t>(i)])
            ++i;
        firstSel_ = i < static_cast<int>(s.size()) ? i : -1;
        firstSelDirty_ = false;
    }
    return firstSel_;
}

void ListBox::setListIndex(int row) {
    if (row == -1) {
        if (deselectAllRaw()) raiseChange();
        return;
    }
    checkRow(row);
    anchor_ = cursor_ = row;
    if (selectOnlyRaw(row)) raiseChange();
}

bool ListBox::selected(int row) const {
    checkRow(row);
    return model_->sel[static_cast<size_t>(row)] != 0;
}

void ListBox::setSelected(int row, bool on) {
    checkRow(row);
    bool changed;
    if (on && selectionType_ == SelectionSingle)
        changed = selectOnlyRaw(row);
    else
        changed = setSelectedRaw(row, on);
    if (on) anchor_ = cursor_ = row;
    if (changed) raiseChange();
}

void ListBox::setSelectionType(SelectionType t) {
    selectionType_ = t;
    if (t == SelectionSingle && selCount_ > 1) {
        const int first = listIndex();
        if (selectOnlyRaw(first)) raiseChange();
    }
}

// ---- Sorting

void ListBox::setSortedColumn(int column) {
    sortedColumn_ = column >= 0 && column < model_->cols ? column : -1;
    updateSortIndicator();
}

int ListBox::columnSortDirection(int column) const {
    checkColumn(column);
    return sortDir_[static_cast<size_t>(column)];
}

void ListBox::setColumnSortDirection(int column, int direction) {
    checkColumn(column);
    // Reduced to its sign, so that pressHeader can reverse it by negation.
    sortDir_[static_cast<size_t>(column)] = direction < 0 ? -1 : (direction > 0 ? 1 : 0);
    updateSortIndicator();
}

void ListBox::pressHeader(int column) {
    checkColumn(column);
    if (HeaderPressed && HeaderPressed(column)) {
        // The header view moves its own arrow on a click, so it is set back to the list's state.
        updateSortIndicator();
        return;
    }
    int& dir = sortDir_[static_cast<size_t>(column)];
    if (dir == SortNone) {
        updateSortIndicator();
        return;
    }
    // `dir` refers into sortDir_, so the reversal is remembered. Pressing another column starts
    // with that column's stored direction and reverses nothing.
    if (sortedColumn_ == column) dir = -dir;
    sortedColumn_ = column;
    updateSortIndicator();
    sort();
}

void ListBox::sort() {
    const int col = sortedColumn_;
    if (col < 0 || col >= model_->cols) return;
    const int dir = sortDir_[static_cast<size_t>(col)];
    if (dir == SortNone) return;
    model_->flush();
    const int n = listCount();
    if (n < 2) return;
    const quint64 gen = model_->generation;
    auto cmp = [&](int a, int b) -> int {
        // CompareRows is program code and may add or remove rows. Rows a and b may then no longer
        // exist, so the remaining comparisons answer 0, the merge sort winds down and its result
        // is dropped.
        if (model_->generation != gen) return 0;
        int result = 0;
        bool handled = false;
        if (CompareRows) handled = CompareRows(a, b, col, result);
        if (model_->generation != gen) return 0;
        if (!handled) {
            // One string each: with a shared one, the second source cell would overwrite the
            // first.
            QString sa, sb;
            result = textCompare(model_->cellRef(a, col, sa), model_->cellRef(b, col, sb));
        }
        result = result < 0 ? -1 : (result > 0 ? 1 : 0);
        // Equal rows give 0 in both directions and so keep their order even in a descending sort.
        // Reduced to -1, 0 or 1, the result can be negated without overflow.
        return dir < 0 ? -result : result;
    };
    // Indexes are sorted, not the rows, so CompareRows can look at the rows under their current
    // numbers throughout.
    std::vector<int> perm(static_cast<size_t>(n)), tmp(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        perm[static_cast<size_t>(i)] = i;
    mergeSortIndexes(perm, tmp, 0, n, cmp);
    if (model_->generation != gen) return;

    model_->beginLayout();
    std::vector<ListBoxRow> rows(static_cast<size_t>(n));
    std::vector<uint8_t> sel(static_cast<size_t>(n));
    std::vector<int> where(static_cast<size_t>(n)); // old row -> new row
    for (int i = 0; i < n; ++i) {
        // perm gives the old row for each new one: {2, 0, 1} puts old row 2 first. where is its
        // inverse, here {1, 2, 0}, and takes an anchor on row 0 to row 1.
        const auto from = static_cast<size_t>(perm[static_cast<size_t>(i)]);
        rows[static_cast<size_t>(i)] = std::move(model_->rows[from]);
        sel[static_cast<size_t>(i)] = model_->sel[from];
        where[from] = i;
    }
    model_->rows.swap(rows);
    model_->sel.swap(sel);
    model_->endLayout();
    if (anchor_ >= 0 && anchor_ < n) anchor_ = where[static_cast<size_t>(anchor_)];
    if (cursor_ >= 0 && cursor_ < n) cursor_ = where[static_cast<size_t>(cursor_)];
    // The same rows stay selected at other places, so Change is not raised and just the cached
    // first row is looked up again.
    firstSelDirty_ = true;
    view_->viewport()->update();
}

void ListBox::updateSortIndicator() {
    QHeaderView* hh = view_->horizontalHeader();
    if (sortedColumn_ < 0) {
        hh->setSortIndicatorShown(false);
        return;
    }
    hh->setSortIndicatorShown(true);
    hh->setSortIndicator(sortedColumn_, sortDir_[static_cast<size_t>(sortedColumn_)] < 0
                                            ? Qt::DescendingOrder
                                            : Qt::AscendingOrder);
}

// ---- Scrolling

int ListBox::scrollPosition() const {
    if (pendingScroll_ >= 0) return pendingScroll_;
    return view_->verticalScrollBar()->value();
}

void ListBox::setScrollPosition(int row) {
    // On an empty list the inner minimum is at most -1, which is raised to 0.
    row = std::max(0, std::min(row, listCount() - 1));
    model_->flush();
    // The view puts off its layout; without this the scroll bar may still have the old range and
    // would cut the value.
    view_->executeDelayedItemsLayout();
    view_->verticalScrollBar()->setValue(row);
    // A list that is not on screen has no viewport size yet to scroll by; it scrolls when
    // it is shown.
    pendingScroll_ = view_->isVisible() ? -1 : row;
}

int ListBox::scrollPositionX() const {
    if (pendingScrollX_ >= 0) return pendingScrollX_;
    return view_->horizontalScrollBar()->value();
}

void ListBox::setScrollPositionX(int x) {
    x = std::max(0, x);
    model_->flush();
    view_->executeDelayedItemsLayout();
    view_->horizontalScrollBar()->setValue(x);
    pendingScrollX_ = view_->isVisible() ? -1 : x;
}

void ListBox::applyPendingScroll() {
    if (pendingScroll_ >= 0) {
        // Copied first because setValue() can run the valueChanged handler, which clears
        // pendingScroll_.
        const int r = pendingScroll_;
        view_->verticalScrollBar()->setValue(r);
        pendingScroll_ = -1;
    }
    if (pendingScrollX_ >= 0) {
        const int x = pendingScrollX_;
        view_->horizontalScrollBar()->setValue(x);
        pendingScrollX_ = -1;
    }
}

void ListBox::ensureRowVisible(int row) {
    model_->flush();
    view_->executeDelayedItemsLayout();
    QScrollBar* sb = view_->verticalScrollBar();
    const int first = sb->value();
    // Counts whole rows. With 10 visible and row 20 at the top, rows 20 to 29 need no scrolling,
    // and row 35 sets the bar to 35 - 10 + 1 = 26, which makes it the last one visible.
    const int visibleRows = std::max(1, view_->viewport()->height() / std::max(1, rowHeight()));
    if (row < first)
        sb->setValue(row);
    else if (row >= first + visibleRows)
        sb->setValue(row - visibleRows + 1);
}

// ---- Appearance

void ListBox::setDefaultRowHeight(int h) {
    defaultRowHeight_ = h;
    updateRowHeight();
}

int ListBox::rowHeight() const {
    return view_->verticalHeader()->defaultSectionSize();
}

void ListBox::updateRowHeight() {
    // A default of zero or less lets the height follow the font; the view calls this again when
    // its font changes.
    const int h = defaultRowHeight_ > 0 ? defaultRowHeight_ : view_->fontMetrics().height() + 4;
    view_->verticalHeader()->setDefaultSectionSize(h);
}

void ListBox::setScrollBarVertical(Qt::ScrollBarPolicy policy) {
    view_->setVerticalScrollBarPolicy(policy);
}

void ListBox::setScrollBarHorizontal(Qt::ScrollBarPolicy policy) {
    view_->setHorizontalScrollBarPolicy(policy);
}

void ListBox::refresh() {
    model_->flush();
    view_->viewport()->repaint();
}

void ListBox::invalidate() {
    view_->viewport()->update();
}

void ListBox::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (MouseEnter) MouseEnter();
}

void ListBox::showEvent(QShowEvent* event) {
    // Rows appended while the list was hidden are announced before the view is drawn.
    model_->flush();
    QWidget::showEvent(event);
}

// ---- User input

void ListBox::userPress(int row, int /*column*/, Qt::KeyboardModifiers mods, bool onRow) {
    if (!onRow) {
        // A click below the last row selects nothing.
        if (!(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier)) &&
            deselectAllRaw())
            raiseChange();
        return;
    }
    bool changed;
    const bool toggle = mods & (Qt::ControlModifier | Qt::MetaModifier);
    // Shift selects from the anchor and leaves the anchor where it is: with the anchor on 2,
    // clicks on 6 and then 4 give 2 to 6, then 2 to 4. With Control or Meta held as well, rows
    // outside the range stay selected.
    if (selectionType_ == SelectionMultiple && (mods & Qt::ShiftModifier) && anchor_ >= 0 &&
        anchor_ < listCount()) {
        changed = selectRangeRaw(anchor_, row, toggle);
    } else if (selectionType_ == SelectionMultiple && toggle) {
        changed = setSelectedRaw(row, !model_->sel[static_cast<size_t>(row)]);
        anchor_ = row;
    } else {
        changed = selectOnlyRaw(row);
        anchor_ = row;
    }
    cursor_ = row;
    if (changed) raiseChange();
}

void ListBox::userDrag(int row) {
    // Mouse moves within the same row change nothing.
    if (row < 0 || row >= listCount() || row == cursor_) return;
    bool changed;
    if (selectionType_ == SelectionMultiple && anchor_ >= 0 && anchor_ < listCount())
        changed = selectRangeRaw(anchor_, row, false);
    else
        changed = selectOnlyRaw(row);
    cursor_ = row;
    ensureRowVisible(row);
    if (changed) raiseChange();
}

bool ListBox::userKey(int key, Qt::KeyboardModifiers mods, const QString& text) {
    const QString k = frameworkKeyText(key, text);
    // The program's handler comes first and can swallow the key. Row count and cursor are read
    // after it, as it may have changed them.
    if (!k.isEmpty() && KeyDown && KeyDown(k)) return true;
    const int n = listCount();
    // A page is one row less than fits, so that pages overlap: 200 pixels at 20 per row give 9.
    const int page = std::max(1, view_->viewport()->height() / std::max(1, rowHeight()) - 1);
    int from = cursor_ >= 0 && cursor_ < n ? cursor_ : listIndex();
    int to;
    switch (key) {
    case Qt::Key_Up:
        // Without a starting row Up goes to the last row and Down to the first; results outside
        // the list are clamped below.
        to = from < 0 ? n - 1 : from - 1;
        break;
    case Qt::Key_Down:
        to = from < 0 ? 0 : from + 1;
        break;
    case Qt::Key_PageUp:
        to = from < 0 ? 0 : from - page;
        break;
    case Qt::Key_PageDown:
        to = from < 0 ? 0 : from + page;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = n - 1;
        break;
    default:
        return false;
    }
    // An empty list still consumes the navigation keys, so they do not travel on to the parent
    // widget.
    if (n == 0) return true;
    to = std::clamp(to, 0, n - 1);
    bool changed;
    if (selectionType_ == SelectionMultiple && (mods & Qt::ShiftModifier) && anchor_ >= 0 &&
        anchor_ < n) {
        changed = selectRangeRaw(anchor_, to, false);
    } else {
        changed = selectOnlyRaw(to);
        // A move without Shift starts a new range here; with Shift the anchor stays and only the
        // other end moves.
        anchor_ = to;
    }
    cursor_ = to;
    ensureRowVisible(to);
    if (changed) raiseChange();
    return true;
}

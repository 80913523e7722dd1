#include "browser/SongLists.h"

#include "browser/PlaylistDrawer.h"
#include "browser/SongBrowser.h"
#include "device/Module1.h"
#include "device/TableNotices.h"
#include "framework/ListBox.h"

namespace SongLists {

ListBox* visibleSongList(const SongBrowser& w) {
    for (ListBox* list : {w.ListBox1, w.ListBox1b, w.ListBox1c, w.ListBox1d})
        if (need(list).visible()) return list;
    return nullptr;
}

PlaylistDrawer& openDrawer() {
    PlaylistDrawer& drawer = PlaylistDrawer::instance();
    if (!drawer.exists()) throw NilObjectException();
    return drawer;
}

QString songCell(int row, int column) {
    return Module1::aSongs.text(row, column);
}

namespace {

bool inTable(int row, int column) {
    return row >= 0 && row <= Module1::aSongs.ubound(1) && column >= 0 &&
           column <= Module1::aSongs.ubound(2);
}

} // namespace

int songRowOfCell(const ListBox& list, int row, int column) {
    // Compared by address: row numbers from another source mean nothing in the song table.
    if (list.cellSource() != &songTableSource()) return -1;
    const int songRow = list.sourceRowOfCell(row, column);
    return inTable(songRow, column) ? songRow : -1;
}

namespace {

class SongTableSource final : public ListBoxCellSource {
public:
    QString cell(int row, int column) const override {
        return inTable(row, column) ? songCell(row, column) : QString();
    }
};

} // namespace

ListBoxCellSource& songTableSource() {
    static SongTableSource source;
    static const bool subscribed = (subscribeToTables(), true);
    (void)subscribed;
    return source;
}

void addSongRow(ListBox& list, int row, const QStringList& leading) {
    const int columns = list.columnCount();
    // The last column's check covers the lower ones. With 10 columns, 9 leading texts need cell
    // (row, 9) in the table; 10 need none, so `row` goes unchecked.
    if (leading.size() < columns && !inTable(row, columns - 1)) throw OutOfBoundsException();
    list.addSourceRow(row, leading);
}

DictionaryAnswers::Versions DictionaryAnswers::versions() const {
    return {Module1::aSongs.shapeVersion(), Module1::aSongs.columnVersion(column_)};
}

int DictionaryAnswers::known(uint32_t id) {
    const Versions now = versions();
    if (now != seen_) {
        byId_.clear();
        seen_ = now;
    }
    return id < byId_.size() ? byId_[id] : -1;
}

void DictionaryAnswers::keep(uint32_t id, bool hit) {
    // The test may have yielded since known(), and in a changed table `id` may stand for another
    // name.
    if (versions() != seen_) return;
    if (id >= byId_.size()) byId_.resize(Module1::aSongs.dictionary(column_).size(), -1);
    byId_[id] = hit ? 1 : 0;
}

void keepShownRows() {
    songTableSource().detachRows();
}

void subscribeToTables() {
    TableNotices::subscribeRowsChanging(&keepShownRows);
    TableNotices::subscribeDrawerClosing([] { PlaylistDrawer::instance().close(); });
}

} // namespace SongLists

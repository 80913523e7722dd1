#pragma once
#include "framework/Exceptions.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

class ListBox;
class ListBoxCellSource;
class SongBrowser;
class PlaylistDrawer;

// Small helpers the browser's handlers share.
namespace SongLists {

using ::need; // framework/Exceptions.h

// The visible song list: the first of ListBox1, ListBox1b, ListBox1c and ListBox1d that is
// visible, nullptr when none is. Copy, export, counts, widths and select all act on it.
ListBox* visibleSongList(const SongBrowser& w);

// The open playlist drawer (browser/PlaylistDrawer.h). Only to be called while
// Module1::playlistWindowIsOpen is true: a flag that says open with no drawer there is a
// missing object.
PlaylistDrawer& openDrawer();

// ---- Song rows
// The song lists (ListBox1 .. ListBox1d) hold no copy of the song table: their rows stand
// for table rows (ListBox::addSourceRow) and the lists read the cells they paint, sort or
// are asked for through songTableSource(), which reads them through songCell.

// Cell (row, column) of the song table, as the song lists show it: the one place they read
// the table. Out of bounds as Module1::aSongs is.
QString songCell(int row, int column);

// The song-table row whose cell `column` row `row` of `list` shows, for callers that read
// the table's own form of the cell (its number) instead of its text; -1 when the list row
// holds that cell itself or it lies outside the table.
int songRowOfCell(const ListBox& list, int row, int column);

// The song table as a cell source for lists: songCell within the table, an empty text
// outside it (a list never fails while it paints).
ListBoxCellSource& songTableSource();

// A new last row of `list` standing for song-table row `row`: its first cells `leading`, the
// others the row's cells. A row or column beyond the table is OutOfBounds, as a copy of its
// cells would be.
void addSongRow(ListBox& list, int row, const QStringList& leading = QStringList());

// A test of the names a song-table column keeps as a dictionary (artists, albums, composers,
// genres, ...), answered once per name instead of once per song. The answers are forgotten
// when the table's shape or the column changes (also while a test gave way), and by forget().
class DictionaryAnswers {
public:
    explicit DictionaryAnswers(int column) : column_(column) {}
    // The answer kept for the column's name `id`: 1 or 0, -1 when not known.
    int known(uint32_t id);
    // Keeps the answer for name `id`, unless the table changed since known() was asked.
    void keep(uint32_t id, bool hit);
    void forget() { byId_.clear(); }

private:
    using Versions = std::pair<uint64_t, uint64_t>;
    Versions versions() const;
    int column_;
    std::vector<int8_t> byId_; // by dictionary index: -1 not yet asked
    Versions seen_{0, 0};
};

// To be called before the song table's rows change (a read starts, the table is emptied or
// rows are rewritten): every song list's rows keep showing what they showed until the list
// is refilled.
void keepShownRows();

// Subscribes the lists to what the table writers tell (device/TableNotices.h): keepShownRows
// before the song table's rows change, and the open playlist drawer closed when the playlist
// table goes. Once is enough; the main window does it when it is made, and so does the song
// table's cell source.
void subscribeToTables();

} // namespace SongLists

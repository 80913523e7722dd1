// Sorting of the four song lists. The list performs the sort and asks the list's
// CompareRows handler for every pair first: Num, Size and Play Count are ordered by their
// numeric value, the three date columns by the song's dates in the song table, and every
// other column is left to the list's own text order.
#include "browser/SongBrowser.h"
#include "browser/SongLists.h"
#include "device/Module1.h"
#include "device/SongRow.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/ListBox.h"
#include "framework/Text.h"

#include <QTimer>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// How a list row leads to its song in the song table.
enum class SongRowBy {
    // The Num cell holds the song's row (the all-songs and filtered lists).
    NumCell,
    // The Num cell holds a position within a playlist: the SongID cell names the song.
    SongIdCell,
    // Search results and the songs not in iTunes: their Num cell is the song's row when they
    // came from the all-songs or filtered list, but a playlist position when they came from
    // the playlist view. The SongID cell decides; the Num cell is tried first because it
    // usually names the song at once.
    SongIdCellNumFirst,
};

// Val of a cell. A sort reads two cells per comparison, about a million comparisons for
// 60,000 rows, so the plain forms the song lists hold ("12", "12.3 MB", "") are read here
// without Val's copies of the text; anything else goes to Val. Up to 15 digits the value
// is the digits as an integer divided by an exact power of ten, which rounds exactly as
// Val's conversion does.
double cellNumber(const QString& s) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const QChar* p = s.constData();
    const qsizetype n = s.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (p[i] == u'+' || p[i] == u'-')) negative = p[i++] == u'-';
    uint64_t m = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (++digits > 15) return Val(s);
            m = m * 10 + (c - u'0');
            if (point) ++decimals;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Leading blanks and exponents are Val's.
    if (digits == 0) return n > 0 && p[0].isSpace() ? Val(s) : 0;
    if (i < n && (p[i] == u'e' || p[i] == u'E')) return Val(s);
    const double v = static_cast<double>(m) / kPow10[decimals];
    return negative ? -v : v;
}

// The number a list cell shows, as cellNumber reads it: from the song table's own number
// where the cell is a table cell the table keeps as one, without making its text.
double shownNumber(const ListBox& list, int row, int column) {
    const int songRow = SongLists::songRowOfCell(list, row, column);
    double v = 0;
    if (songRow >= 0 && Module1::aSongs.leadingNumber(songRow, column, v)) return v;
    return cellNumber(list.cell(row, column));
}

// The song-table row a SongID cell of a list names (SongModule::decodeSongID), by the id
// the table keeps as a number where it can.
int songOfIdCell(const ListBox& list, int row) {
    const int column = Module1::songIDcol;
    const int songRow = SongLists::songRowOfCell(list, row, column);
    int64_t id = 0;
    if (songRow >= 0 && Module1::aSongs.shown(column) == SongTable::Shown::Plain &&
        Module1::aSongs.number(songRow, column, id) && id >= INT_MIN && id <= INT_MAX)
        return SongModule::decodeSongID(int(id));
    return SongModule::decodeSongID(list.cell(row, column));
}

struct SortPlaces {
    const char* nilObject;
    const char* outOfBounds;
};

// A date of a sorted row could not be read. One comparison after another would fail the
// same way, so the sort goes on with that row's date as the empty value (0, never set) and
// the user is told once, after the sort, instead of once per comparison.
void noteFailedComparison(const QString& message) {
    static bool queued = false;
    if (queued) return;
    queued = true;
    // The sort runs inside the list; the message waits for the event loop.
    QTimer::singleShot(0, [message] {
        queued = false;
        MsgBox(message);
    });
}

// The song-table row of a list row: 1 to the last row of the date array, else throws
// OutOfBoundsException. Row 0 holds no song.
int songRowOf(const ListBox& list, int row, SongRowBy by) {
    int songRow = -1;
    switch (by) {
    case SongRowBy::NumCell: {
        const double v = shownNumber(list, row, Module1::numCol);
        songRow = std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<int>(v) : -1;
        break;
    }
    case SongRowBy::SongIdCell:
        songRow = songOfIdCell(list, row);
        break;
    case SongRowBy::SongIdCellNumFirst: {
        const QString id = list.cell(row, Module1::songIDcol);
        const double v = cellNumber(list.cell(row, Module1::numCol));
        const int hint = std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<int>(v) : -1;
        if (!id.isEmpty() && hint >= 1 && hint <= Module1::aSongs.ubound(1) &&
            textEquals(Module1::aSongs(hint, Module1::songIDcol), id)) {
            songRow = hint;
        } else {
            songRow = SongModule::decodeSongID(id);
        }
        break;
    }
    }
    if (songRow < 1 || songRow > SongModule::aSongDateAML.ubound(1)) throw OutOfBoundsException();
    return songRow;
}

// The date's whole seconds since 1904 as the database counts them: unsigned 32 bits.
uint32_t dateSeconds(int songRow, int kind) {
    const double s = SongModule::aSongDateAML(songRow, kind).totalSeconds();
    if (!std::isfinite(s) || std::fabs(s) > 9e18) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(s));
}

// The date of one row, or the empty value when its song cannot be found.
uint32_t rowDate(const ListBox& list, int row, int kind, SongRowBy by, const SortPlaces& places) {
    QString failure;
    try {
        return dateSeconds(songRowOf(list, row, by), kind);
    } catch (const NilObjectException&) {
        failure = QString::fromLatin1(places.nilObject);
    } catch (const OutOfBoundsException&) {
        failure = QString::fromLatin1(places.outOfBounds);
    }
    noteFailedComparison(failure);
    return 0;
}

template <class T> int order(T a, T b) {
    return a > b ? 1 : (a < b ? -1 : 0);
}

bool compareSongRows(ListBox& list, SongRowBy by, const SortPlaces& places, int row1, int row2,
                     int column, int& result) {
    if (column == Module1::numCol || column == Module1::sizCol ||
        column == SongModule::playCountCol) {
        // Val reads the leading number: "12.3 MB" is 12.3, an empty cell 0.
        result = order(shownNumber(list, row1, column), shownNumber(list, row2, column));
        return true;
    }
    int kind = -1;
    if (column == SongModule::addedCol)
        kind = 0;
    else if (column == SongModule::modCol)
        kind = 1;
    else if (column == SongModule::lastPlayedCol)
        kind = 2;
    if (kind >= 0) {
        // The cells show the dates to the minute, or nothing for a song never played; the
        // song table has them to the second.
        const uint32_t t1 = rowDate(list, row1, kind, by, places);
        const uint32_t t2 = rowDate(list, row2, kind, by, places);
        result = order(t1, t2);
        return true;
    }
    // A text sort leaves no row selected.
    list.setListIndex(-1);
    return false;
}

} // namespace

bool SongBrowser::ListBox1_CompareRows(int row1, int row2, int column, int& result) {
    static const SortPlaces places{"NilObject in Listbox 1 Compare Rows",
                                   "OutOfBounds in Listbox 1 Compare Rows"};
    return compareSongRows(*ListBox1, SongRowBy::NumCell, places, row1, row2, column, result);
}

bool SongBrowser::ListBox1b_CompareRows(int row1, int row2, int column, int& result) {
    static const SortPlaces places{"NilObject in Listbox 1b CompareRows",
                                   "OutOfBounds in Listbox 1b CompareRows"};
    return compareSongRows(*ListBox1b, SongRowBy::NumCell, places, row1, row2, column, result);
}

bool SongBrowser::ListBox1c_CompareRows(int row1, int row2, int column, int& result) {
    static const SortPlaces places{"NilObject in Listbox 1c CompareRows",
                                   "OutOfBounds in Listbox 1c ComapreRows"};
    return compareSongRows(*ListBox1c, SongRowBy::SongIdCellNumFirst, places, row1, row2, column,
                           result);
}

bool SongBrowser::ListBox1d_CompareRows(int row1, int row2, int column, int& result) {
    static const SortPlaces places{"NilObject in Listbox 1 CompareRows",
                                   "OutOfBounds in Listbox 1 CompareRows"};
    return compareSongRows(*ListBox1d, SongRowBy::SongIdCell, places, row1, row2, column, result);
}

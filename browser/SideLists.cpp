// The artist and album lists' handlers (selection change, type-ahead), the row shading of
// the main window's lists, and the song lists' handlers that do nothing.
#include "browser/SongBrowser.h"
#include "browser/SongLists.h"
#include "device/Module1.h"
#include "framework/HandlerGuard.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"

#include <QChar>
#include <QColor>
#include <QLineEdit>
#include <QPainter>

using SongLists::need;

namespace {

const QColor kShade(237, 243, 254);

// A selection change of the artist or album list: the All row stands alone, the list engine
// is told, and a search gives way to the browser view. The deselection below raises the
// list's change once more after this returns; that run finds nothing left to deselect.
void sideListChanged(SongBrowser& w, ListBox& list, bool& changedFlag) {
    if (list.listIndex() == 0) {
        for (int r = 1; r < list.listCount(); ++r) {
            list.setSelected(r, false);
            yieldPoint();
        }
    }
    changedFlag = true;
    need(w.SearchField).setText(QString());
}

// The first character of a text as a lower-case code point; 0 for an empty text, which
// matches no key.
char32_t lowerInitial(const QString& s) {
    if (s.isEmpty()) return 0;
    char32_t c = s.at(0).unicode();
    if (s.at(0).isHighSurrogate() && s.size() > 1 && s.at(1).isLowSurrogate())
        c = QChar::surrogateToUcs4(s.at(0), s.at(1));
    return QChar::toLower(c);
}

// Selects `row` alone and scrolls it to the top. Every deselection runs the list's change
// handling, as a click would.
void selectAlone(ListBox& list, int row) {
    for (int r = 0; r < list.listCount(); ++r) {
        list.setSelected(r, false);
        yieldPoint();
    }
    list.setSelected(row, true);
    list.setScrollPosition(row);
}

// The first element of `names` whose initial is the key's; -1 when none.
int firstWithInitial(const Array<QString>& names, char32_t key) {
    for (int i = 0; i <= names.ubound(); ++i) {
        const char32_t c = lowerInitial(names(i));
        if (c != 0 && c == key) return i;
        yieldPoint();
    }
    return -1;
}

void shadeRow(QPainter& g, int row) {
    if (Module1::DisableRowShading || row % 2 != 0) return;
    // The painter is clipped to the cell: its clip is the cell's whole background, however
    // wide the column.
    const QRect cell = g.hasClipping() ? g.clipBoundingRect().toAlignedRect()
                                       : QRect(0, 0, g.device()->width(), g.device()->height());
    g.fillRect(cell, kShade);
}

} // namespace

// ---- Artist and album lists

void SongBrowser::ListBox2_Change() {
    sideListChanged(*this, need(ListBox2), Module1::artistChanged);
}

void SongBrowser::ListBox3_Change() {
    sideListChanged(*this, need(ListBox3), Module1::albumChanged);
}

bool SongBrowser::ListBox2_KeyDown(const QString& key) {
    guarded(QStringLiteral("Listbox 2 KeyDown"), [&] {
        ListBox& artists = need(ListBox2);
        const char32_t k = lowerInitial(key.toLower());
        if (k == 0) return;
        // Row i of the artist list is element i of the artist array.
        const int i = firstWithInitial(Module1::aArtist, k);
        if (i >= 0) selectAlone(artists, i);
    });
    return false;
}

bool SongBrowser::ListBox3_KeyDown(const QString& key) {
    guarded(QStringLiteral("Listbox 3 KeyDown"), [&] {
        ListBox& albums = need(ListBox3);
        const char32_t k = lowerInitial(key.toLower());
        if (k == 0) return;
        if (need(ListBox2).listIndex() == 0) {
            // The album list holds every album: row i + 1 is element i of the album array.
            const int i = firstWithInitial(Module1::aAlbum, k);
            if (i >= 0) selectAlone(albums, i + 1);
            return;
        }
        // The album list holds the chosen artists' albums in the order of their songs, so
        // the array of all albums says nothing about its rows: look in the rows themselves.
        for (int r = 1; r < albums.listCount(); ++r) {
            const char32_t c = lowerInitial(albums.cell(r, 0));
            if (c != 0 && c == k) {
                selectAlone(albums, r);
                return;
            }
            yieldPoint();
        }
    });
    return false;
}

// ---- Row shading

bool SongBrowser::PaintRowBack(QPainter& g, int row) {
    guarded(QStringLiteral("Paint Row"), [&] { shadeRow(g, row); });
    return false;
}

bool SongBrowser::ListBox1_CellBackgroundPaint(QPainter& g, int row, int) {
    return PaintRowBack(g, row);
}

bool SongBrowser::ListBox1b_CellBackgroundPaint(QPainter& g, int row, int) {
    return PaintRowBack(g, row);
}

bool SongBrowser::ListBox1c_CellBackgroundPaint(QPainter& g, int row, int) {
    return PaintRowBack(g, row);
}

bool SongBrowser::ListBox1d_CellBackgroundPaint(QPainter& g, int row, int) {
    return PaintRowBack(g, row);
}

bool SongBrowser::ListBox2_CellBackgroundPaint(QPainter& g, int row, int) {
    shadeRow(g, row);
    return false;
}

bool SongBrowser::ListBox3_CellBackgroundPaint(QPainter& g, int row, int) {
    shadeRow(g, row);
    return false;
}

// ---- Song list handlers that do nothing

// The counts line follows the selection through the list timer.
void SongBrowser::ListBox1b_Change() {}
void SongBrowser::ListBox1c_Change() {}

bool SongBrowser::ListBox1_DragRow(int) {
    return false;
}

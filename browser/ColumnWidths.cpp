// The hidden song lists follow the column widths and the sideways scroll of the visible
// one, so that a change of view keeps the columns where the user left them.
#include "browser/SongBrowser.h"
#include "browser/SongLists.h"
#include "framework/HandlerGuard.h"
#include "framework/ListBox.h"

using SongLists::need;

void SongBrowser::KeepColSizeCorrect() {
    guarded(QStringLiteral("KeepColSize"), [this] {
        ListBox* lists[] = {&need(ListBox1), &need(ListBox1b), &need(ListBox1c), &need(ListBox1d)};
        int master = -1;
        for (int i = 0; i < 4 && master < 0; ++i)
            if (lists[i]->visible()) master = i;
        if (master < 0) return;

        const QString widths = lists[master]->columnWidths();
        for (int i = 0; i < 4; ++i)
            if (i != master && lists[i]->columnWidths() != widths)
                lists[i]->setColumnWidths(widths);

        // The playlist song list keeps its own sideways scroll and gives it to nobody.
        if (master == 3) return;
        const int x = lists[master]->scrollPositionX();
        for (int i = 0; i < 3; ++i)
            if (i != master) lists[i]->setScrollPositionX(x);
    });
}

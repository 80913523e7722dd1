// The counts line below the song lists, and the selection count and size that the copy,
// the add to iTunes and the free-space check rely on.
#include "browser/SongBrowser.h"
#include "browser/SongLists.h"
#include "device/Module1.h"
#include "framework/HandlerGuard.h"
#include "framework/ListBox.h"
#include "framework/Text.h"
#include "framework/Thread.h"

#include <QLabel>

using SongLists::need;

void SongBrowser::CountDisplayedSongs() {
    guarded(QStringLiteral("Count Songs"), [this] {
        int displayed = 0;
        int selected = 0;
        double megabytes = 0.0;
        if (ListBox* list = SongLists::visibleSongList(*this)) {
            displayed = list->listCount();
            selected = list->selCount();
            if (selected > 0) {
                // The one-decimal values the Size cells show, not the exact file sizes. The
                // row count is read afresh: rows may go while this yields.
                for (int r = 0; r < list->listCount(); ++r) {
                    if (list->selected(r)) megabytes += Val(list->cell(r, Module1::sizCol));
                    yieldPoint();
                }
            }
        }
        // Written only once the count is done, so a failure keeps the previous values.
        Module1::SelectedSongsSize = megabytes;
        const QString size = megabytes > 1024.0
                                 ? QStringLiteral("(") +
                                       Format(megabytes / 1024.0, QStringLiteral("#.0")) +
                                       QStringLiteral(" GB)")
                                 : QStringLiteral("(") + Format(megabytes, QStringLiteral("#.0")) +
                                       QStringLiteral(" MB)");
        Module1::selectedSongs = selected;
        need(NumDisplayedStatic)
            .setText(Str(displayed) + QStringLiteral(" Songs Displayed, ") + Str(selected) +
                     QStringLiteral(" Songs Selected ") + size);
    });
}

// Copy or Add with nothing selected: every song of the visible list is selected instead,
// after a question when that list is the whole library.
#include "browser/SongBrowser.h"
#include "browser/SongLists.h"
#include "framework/Dialogs.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"

namespace {

void selectEveryRow(ListBox& list) {
    // The row count is read afresh: a running search may add rows meanwhile.
    for (int r = 0; r < list.listCount(); ++r) {
        list.setSelected(r, true);
        yieldPoint();
    }
    list.setScrollPosition(0);
}

} // namespace

bool SongBrowser::SelectAllVisible(bool isAdd) {
    bool selectedAll = false;
    ListBox* list = SongLists::visibleSongList(*this);
    if (list && list == ListBox1) {
        const QString cr(QChar(13));
        const QString advice = QStringLiteral(
            "If not, press No below and select the songs you wish to add from the window at "
            "the bottom. The shift key can be used to select multiple songs.");
        const QString question =
            isAdd ? QStringLiteral("Do you really want to add all of your music to iTunes?")
                  : QStringLiteral("Do you really want to copy all of your music?");
        const QString title =
            isAdd ? QStringLiteral("Add All Songs?") : QStringLiteral("Copy All Songs?");
        if (Dialogs::instance().message(question + cr + cr + advice, DialogIcon::Question,
                                        DialogButtons::YesNo, title) == DialogButton::Yes) {
            selectEveryRow(*list);
            selectedAll = true;
        }
    } else if (list) {
        selectEveryRow(*list);
        selectedAll = true;
    }
    CountDisplayedSongs();
    return selectedAll;
}

#include "browser/SongLists.h"

#include "app/MainWindow.h"
#include "browser/PlaylistWindow.h"
#include "framework/ListBox.h"

namespace SongLists {

ListBox* visibleSongList(const MainWindow& w) {
    for (ListBox* list : {w.ListBox1, w.ListBox1b, w.ListBox1c, w.ListBox1d})
        if (need(list).visible()) return list;
    return nullptr;
}

PlaylistWindow& openDrawer() {
    return need(PlaylistWindow::existing());
}

} // namespace SongLists

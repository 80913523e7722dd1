// The "Songs not in iTunes" view: the result list shows the device songs the library lacks,
// in the device's order, as the only song list; the artist and album lists are hidden and
// the search field, disabled, names the view. Its clear control leads back to the lists.
#include "app/MainWindow.h"
#include "browser/PlaylistDrawer.h"
#include "browser/SongLists.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "framework/ListBox.h"
#include "framework/Text.h"
#include "itunes/ParseiTunesXMLThread.h"

#include <QLineEdit>
#include <QStringList>

using SongLists::need;

namespace {

// The open main window (never a new one: the job may outlive the window).
MainWindow& mainWindow() {
    return need(MainWindow::existing());
}

} // namespace

void ParseiTunesXMLThread::showSongsNotIniTunes() {
    {
        MainWindow& w = mainWindow();
        ListBox& results = need(w.ListBox1c);
        const ListBox& playlist = need(w.ListBox1d);
        // The playlist list's place spans the artist list and the song list.
        if (results.top() != playlist.top()) {
            results.setTop(playlist.top());
            results.setHeight(playlist.height());
        }
        // No playlist chosen; this empties the search field, which is set just after.
        if (Module1::playlistWindowIsOpen) PlaylistDrawer::instance().setListIndex(-1);
        QLineEdit& search = need(w.SearchField);
        search.setText(QStringLiteral("Songs not in iTunes"));
        search.setEnabled(false);
        Module1::timeToSearch = false;
        results.deleteAllRows();
        for (ListBox* list : {w.ListBox1, w.ListBox1b, w.ListBox1d, w.ListBox2, w.ListBox3})
            need(list).setVisible(false);
        results.setVisible(true);
    }

    for (int r = 1; r <= Module1::aSongs.ubound(1); ++r) {
        const int index = int(Val(Module1::aSongs(r, Module1::numCol)));
        if (!SongModule::isAlreadyIniTunes(index))
            SongLists::addSongRow(need(mainWindow().ListBox1c), r);
        yieldPoint();
    }
}

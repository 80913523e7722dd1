// The list engine: the list timer's action. The lists' change handlers, the search field,
// the drawer button and the database reader only raise flags; every 150 ms this pass turns
// the raised flags into one change of view, so a burst of changes costs one rebuild.
#include "browser/PlaylistDrawer.h"
#include "browser/SearchThread.h"
#include "browser/SongBrowser.h"
#include "browser/SongLists.h"
#include "device/Module1.h"
#include "device/SongRow.h"
#include "framework/HandlerGuard.h"
#include "framework/ListBox.h"
#include "framework/Text.h"
#include "framework/Thread.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

using SongLists::addSongRow;
using SongLists::need;

namespace {

// Column 0 of the selected rows of `list`, in row order.
QStringList selectedNames(const ListBox& list) {
    QStringList names;
    for (int r = 0; r < list.listCount(); ++r) {
        if (list.selected(r)) names.append(list.cell(r, 0));
        yieldPoint();
    }
    return names;
}

// Whether `cell` equals one of `names` with the comparison the name lists were made
// distinct with, so that every song of a listed name is found.
bool isOneOf(const QString& cell, const QStringList& names) {
    for (const QString& name : names) {
        if (textEquals(cell, name)) return true;
        yieldPoint();
    }
    return false;
}

// isOneOf for the cells of one song-table column. The names a column keeps as a dictionary
// (artists, albums, composers) are each tested once, not once per song; any other cell is
// tested as its text.
class NameFilter {
public:
    NameFilter(const QStringList& names, int column)
        : names_(names), column_(column), answers_(column) {}

    bool take(int row) {
        const SongTable& songs = Module1::aSongs;
        const uint32_t id = songs.dictionaryId(row, column_);
        if (id == SongTable::kNoId) return isOneOf(songs.text(row, column_), names_);
        if (const int known = answers_.known(id); known >= 0) return known != 0;
        // A copy: the test gives way, and the table may change meanwhile.
        const QString name = songs.dictionary(column_)[id];
        const bool hit = isOneOf(name, names_);
        answers_.keep(id, hit);
        return hit;
    }

private:
    const QStringList& names_;
    const int column_;
    SongLists::DictionaryAnswers answers_;
};

// A playlist table cell as a 32-bit track id; false when it is not one, so that it can
// name no song.
bool trackIdOf(const QString& text, int32_t& id) {
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    id = static_cast<int32_t>(v);
    return true;
}

// The entry count of a playlist column: its leading number, kept within int.
int entryCount(const QString& text) {
    const double v = Val(text);
    if (!(v > 0)) return 0;
    if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

void artistAlbumPass(SongBrowser& w, int filterColumn) {
    ListBox& all = need(w.ListBox1);
    ListBox& filtered = need(w.ListBox1b);
    ListBox& results = need(w.ListBox1c);
    ListBox& playlist = need(w.ListBox1d);
    ListBox& artists = need(w.ListBox2);
    ListBox& albums = need(w.ListBox3);

    playlist.setVisible(false);
    artists.setVisible(true);
    albums.setVisible(true);

    // Leaves row 0 of the album list selected, so a new artist choice shows all its songs.
    if (Module1::artistChanged && artists.listCount() >= 1) w.BuildAlbumList(filterColumn);

    // No row selected (-1) counts as a filter that nothing passes.
    const bool byArtist = artists.listIndex() != 0;
    const bool byAlbum = albums.listIndex() != 0;

    if (byArtist || byAlbum) {
        Module1::mainListboxWasVisible = false;
        filtered.deleteAllRows();
        all.setVisible(false);
        filtered.setVisible(true);
        results.setVisible(false);
        const QStringList albumNames = byAlbum ? selectedNames(albums) : QStringList();
        const QStringList artistNames = byArtist ? selectedNames(artists) : QStringList();
        NameFilter albumFilter(albumNames, Module1::albCol);
        NameFilter artistFilter(artistNames, filterColumn);
        for (int row = 1; row <= Module1::aSongs.ubound(1); ++row) {
            bool take;
            if (byArtist && byAlbum)
                take = albumFilter.take(row) && artistFilter.take(row);
            else if (byArtist)
                take = artistFilter.take(row);
            else
                take = albumFilter.take(row);
            if (take) addSongRow(filtered, row);
            yieldPoint();
        }
    } else {
        Module1::mainListboxWasVisible = true;
        all.setVisible(true);
        filtered.setVisible(false);
        results.setVisible(false);
        filtered.deleteAllRows();
        // ListBox1 stands for the whole table: refilled only after a read, otherwise shown
        // again with its rows, order and selection.
        if (Module1::needToBuildList) {
            all.deleteAllRows();
            all.setVisible(false);
            for (int row = 1; row <= Module1::aSongs.ubound(1); ++row) {
                addSongRow(all, row);
                yieldPoint();
            }
            Module1::needToBuildList = false;
            all.setVisible(true);
        }
        all.setScrollPosition(0);
    }

    Module1::artistChanged = false;
    Module1::albumChanged = false;
}

void searchStart() {
    if (!Module1::SearchThreadIsRunning) {
        Module1::SearchThreadIsRunning = true;
        Module1::timeToSearch = false;
        Thread::start<SearchThread>();
    } else {
        // The running search ends first; the request stays and starts the new one later.
        Module1::KillSearchNow = true;
    }
}

void playlistPass(SongBrowser& w) {
    ListBox& playlist = need(w.ListBox1d);
    if (Module1::playListChanged) {
        playlist.deleteAllRows();
        PlaylistDrawer& drawer = SongLists::openDrawer();
        // Row p of the drawer stands for column p - 1 of the playlist table.
        std::vector<std::pair<int, int>> chosen;
        for (const PlaylistDrawer::ChosenPlaylist& c : drawer.chosenPlaylists()) {
            chosen.emplace_back(c.row, entryCount(Module1::aPlaylists(1, c.row - 1)));
            yieldPoint();
        }
        for (const auto& [p, n] : chosen) {
            for (int j = 1; j <= n; ++j) {
                int32_t id = 0;
                const int row = trackIdOf(Module1::aPlaylists(j + 1, p - 1), id)
                                    ? SongModule::decodeSongID(id)
                                    : -1;
                // An entry whose song is not in the table is left out; the others keep
                // their positions. Column 0 is the entry's position, the others the song's.
                if (row != -1) addSongRow(playlist, row, {Str(j)});
                yieldPoint();
            }
        }
        drawer.setCloneEnabled(true);
    }
    need(w.ListBox1).setVisible(false);
    need(w.ListBox1b).setVisible(false);
    need(w.ListBox1c).setVisible(false);
    need(w.ListBox2).setVisible(false);
    need(w.ListBox3).setVisible(false);
    playlist.setVisible(true);
    Module1::playListChanged = false;
}

void browseRowStep(SongBrowser& w) {
    SongLists::openDrawer().setCloneEnabled(false);
    // Back from a playlist: the next pass puts the artist and album view back.
    if (need(w.ListBox1d).visible()) Module1::albumChanged = true;
}

void listTimerPass(SongBrowser& w) {
    ListBox& artists = need(w.ListBox2);
    const QString heading =
        Module1::IsComposerFiltered ? QStringLiteral("Composer") : QStringLiteral("Artist");
    if (artists.heading(0) != heading) artists.setHeading(0, heading);
    const int filterColumn = Module1::IsComposerFiltered ? Module1::compCol : Module1::artCol;

    // While a device search runs the views stay as they are.
    if (!Module1::lookingForiPods) {
        const bool drawerOpen = Module1::playlistWindowIsOpen;
        const int drawerRow = drawerOpen ? SongLists::openDrawer().listIndex() : -1;
        const bool searchEmpty = need(w.SearchField).text().isEmpty();
        if ((Module1::artistChanged || Module1::albumChanged) && (!drawerOpen || drawerRow == 0))
            artistAlbumPass(w, filterColumn);
        else if (Module1::timeToSearch && !searchEmpty)
            searchStart();
        else if (drawerOpen && drawerRow > 0 && searchEmpty)
            playlistPass(w);
        else if (drawerOpen && drawerRow == 0)
            browseRowStep(w);
    }

    if (Module1::playlistWindowIsOpen && !w.isResizing) PlaylistDrawer::instance().dock(w);
    w.CountDisplayedSongs();
}

} // namespace

void SongBrowser::ListTimer_Action() {
    // A failure ends the pass where it stands; flags not lowered yet stay raised. The timer
    // does not fire again while the message is open, so one failure shows one message.
    guarded(QStringLiteral("iPod must be in Manual Mode. Please follow instructions in Read Me "
                           "(NilObject in List Timer)"),
            QStringLiteral("iPod must be in Manual Mode. Please follow instructions in Read Me "
                           "(OutOfBounds in List Timer)"),
            [this] { listTimerPass(*this); });
}

#pragma once
// A main window (its single instance, without the start-up sequence, its timers stopped)
// over a song table read by the database reader from a database built in the test, with
// the artist list filled as the song table load fills it. Passes of the list engine are
// run by hand.
#include "app/MainWindow.h"
#include "browser/PlaylistWindow.h"
#include "browser/SongLists.h"
#include "copy/SongModuleState.h"
#include "device/DatabaseReader.h"
#include "device/Module1.h"
#include "device/Playlists.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "framework/WindowAccessor.h"
#include "support/FakeDialogs.h"
#include "support/ITunesDBBuilder.h"
#include "support/QtPrinters.h"
#include "support/SongTableFill.h"
#include "support/StartValues.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace lists_test {

// A song of the test library: a track of the database, an MPEG file of 3:07 and 1.0 MB
// unless told otherwise; without an id the i-th song gets track id i + 1.
struct Song : ITunesDBBuilder::TrackSpec {
    Song(QString title, QString artist, QString album, QString composer = {}, QString genre = {},
         QString comment = {}, uint32_t size = 1048576, std::optional<int32_t> id = std::nullopt,
         QString location = QStringLiteral(":iPod_Control:Music:F00:SONG.mp3")) {
        this->title = std::move(title);
        this->artist = std::move(artist);
        this->album = std::move(album);
        this->composer = std::move(composer);
        this->genre = std::move(genre);
        this->comment = std::move(comment);
        this->kind = QStringLiteral("MPEG audio file");
        this->location = std::move(location);
        this->size = size;
        this->timeMs = 187000;
        this->trackId = id;
    }
};

struct Playlist {
    QString name;
    QStringList entries; // track ids, as the playlist table holds them
};

// The start values, the song row layout and the drawer on the right, as after the start-up.
inline void resetBrowserGlobals() {
    Module1::resetToStartValues();
    Module1::setColumnIndexes();
    Module1::PlayListSide = Module1::PlayListRight;
}

class ListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReadPlaylistsThread::stopAll();
        resetBrowserGlobals();
        w = &Single<MainWindow>::get();
        for (Timer* t : {w->ListTimer, w->ColWidthTimer, w->FindiPodTimer})
            t->setMode(Timer::ModeOff);
        Scheduler::instance().setSliceMicroseconds(5000);
    }

    void TearDown() override {
        using namespace Module1;
        // A search still running is told to stop and allowed to end.
        KillSearchNow = true;
        Scheduler::instance().runUntilIdle(5000);
        Scheduler::instance().setSliceMicroseconds(5000);
        if (PlaylistWindow* d = PlaylistWindow::existing()) d->close();
        delete MainWindow::existing();
        QCoreApplication::processEvents();
        TestSupport::processDeferredDeletes();
        resetBrowserGlobals();
    }

    // Reads a database of `songs` (track ids 1, 2, ... unless given) into the song table and
    // fills the artist list as the song table load does, ending with its row 0 selected and
    // the song list to be built.
    void load(const std::vector<Song>& songs) {
        TestSupport::readTracks({songs.begin(), songs.end()});
        TestSupport::showArtistList(*w);
    }

    // The playlist table of `lists` as the playlist reader fills it, and the drawer opened on
    // it (row 0 chosen).
    PlaylistWindow& openDrawer(const std::vector<Playlist>& lists) {
        std::vector<ITunesDBBuilder::PlaylistSpec> specs;
        for (const Playlist& p : lists) {
            ITunesDBBuilder::PlaylistSpec spec{p.name, {}};
            for (const QString& entry : p.entries)
                spec.trackIds.push_back(entry.toInt());
            specs.push_back(spec);
        }
        TestSupport::readPlaylists(specs);
        w->BuildPlaylists();
        return PlaylistWindow::instance();
    }
    // Chooses rows of the drawer's list as a click and shift-clicks would.
    void choosePlaylists(const QList<int>& rows) {
        ListBox& box = *PlaylistWindow::instance().PlaylistBox;
        box.setListIndex(-1);
        for (int r : rows)
            box.setSelected(r, true);
    }

    void pass() { w->ListTimer_Action(); }

    // Selects exactly the rows of `list` whose column 0 is one of `names`; every change
    // runs the list's change handling.
    static void selectByName(ListBox& list, const QStringList& names) {
        list.setListIndex(-1);
        for (int r = 0; r < list.listCount(); ++r)
            if (names.contains(list.cell(r, 0))) list.setSelected(r, true);
    }
    static QStringList column(const ListBox& list, int c) {
        QStringList out;
        for (int r = 0; r < list.listCount(); ++r)
            out << list.cell(r, c);
        return out;
    }
    static QStringList titles(const ListBox& list) { return column(list, Module1::songCol); }
    static QList<int> selectedRows(const ListBox& list) {
        QList<int> out;
        for (int r = 0; r < list.listCount(); ++r)
            if (list.selected(r)) out << r;
        return out;
    }
    // Which song list is seen: "ListBox1", ..., or "" when none.
    QString visibleList() const {
        ListBox* l = SongLists::visibleSongList(*w);
        return l ? l->objectName() : QString();
    }
    // The visibility of all four song lists, so that "one at a time" is checked too.
    QString shownLists() const {
        QStringList out;
        for (ListBox* l : {w->ListBox1, w->ListBox1b, w->ListBox1c, w->ListBox1d})
            if (l->visible()) out << l->objectName();
        return out.join(',');
    }
    QString countsLine() const { return w->NumDisplayedStatic->text(); }

    ScopedFakeDialogs dialogs;
    MainWindow* w = nullptr;
};

// A small library: three artists, four albums, two songs sharing an album across artists.
inline std::vector<Song> smallLibrary() {
    return {
        {"Dancing Queen", "Abba", "Arrival", "Andersson", "Pop", "", 1048576, 11},
        {"Loser", "Beck", "Mellow Gold", "Hansen", "Rock", "", 2097152, 12},
        {"Jóga", "Bjork", "Homogenic", "Gudmundsdottir", "Pop", "", 1048576, 13},
        {"Fernando", "Abba", "Greatest Hits", "Andersson", "Pop", "", 1048576, 14},
        {"Devils Haircut", "Beck", "Odelay", "Hansen", "Rock", "", 1048576, 15},
        {"Hunter", "Bjork", "Homogenic", "Gudmundsdottir", "Pop", "", 1048576, 16},
        {"Where It's At", "Beck", "Greatest Hits", "Hansen", "Rock", "", 1048576, 17},
    };
}

} // namespace lists_test

// The list engine on a realistic library: a pass that fills the all-songs list, a pass that
// filters by one artist, a whole search, and a large playlist shown and sorted, over a song
// table read by the database reader from a generated database. The main window is shown
// (offscreen), so rows reach the views and the search runs with the window repainting
// between its slices.
#include "app/MainWindow.h"
#include "browser/PlaylistWindow.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "framework/WindowAccessor.h"
#include "support/ITunesDBBuilder.h"
#include "support/SongTableFill.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTableView>

namespace {

// The song table of n songs and the artist list filled as the song table load fills it.
// Read again whenever another benchmark of this program changed the table.
MainWindow& libraryWindow(int n) {
    static int loadedSongs = -1;
    static QString firstTitle;
    Module1::setColumnIndexes();
    MainWindow& w = Single<MainWindow>::get();
    for (Timer* t : {w.ListTimer, w.ColWidthTimer, w.FindiPodTimer})
        t->setMode(Timer::ModeOff);
    const bool current = loadedSongs == n && Module1::aSongs.ubound(1) == n &&
                         Module1::aSongs(1, Module1::songCol) == firstTitle;
    if (!current) {
        Module1::IsComposerFiltered = false;
        TestSupport::readTracks(ITunesDBBuilder::largeLibrary(n));
        loadedSongs = n;
        firstTitle = Module1::aSongs(1, Module1::songCol);
        TestSupport::showArtistList(w);
    }
    Module1::playlistWindowIsOpen = false;
    Module1::lookingForiPods = false;
    w.SearchField->clear();
    w.show();
    QCoreApplication::processEvents();
    return w;
}

void BM_ShowAllSongs(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MainWindow& w = libraryWindow(n);
    for (auto _ : state) {
        // As after a database read: the artist list's row 0 chosen, ListBox1 to be refilled.
        Module1::needToBuildList = true;
        w.ListBox2->setListIndex(0);
        Module1::artistChanged = true;
        w.ListTimer_Action();
        state.PauseTiming();
        if (w.ListBox1->listCount() != n) state.SkipWithError("ListBox1 not filled");
        QCoreApplication::processEvents(); // the rows reach the view, outside the timing
        state.ResumeTiming();
    }
    state.counters["rows"] = w.ListBox1->listCount();
}
BENCHMARK(BM_ShowAllSongs)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

void BM_ArtistFilter(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MainWindow& w = libraryWindow(n);
    ListBox& artists = *w.ListBox2;
    const int row = artists.listCount() / 2;
    for (auto _ : state) {
        artists.setListIndex(row);
        Module1::artistChanged = true;
        w.ListTimer_Action();
        state.PauseTiming();
        if (!w.ListBox1b->visible() || w.ListBox1b->listCount() == 0)
            state.SkipWithError("ListBox1b not filled");
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = w.ListBox1b->listCount();
    state.counters["albums"] = w.ListBox3->listCount() - 1;
}
BENCHMARK(BM_ArtistFilter)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

// Counts the paints of the results list while a search runs.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

void BM_Search(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MainWindow& w = libraryWindow(n);
    // The all-songs view, so the search walks the song table.
    Module1::needToBuildList = true;
    w.ListBox2->setListIndex(0);
    Module1::artistChanged = true;
    w.ListTimer_Action();
    PaintCounter counter;
    w.ListBox1c->tableView()->viewport()->installEventFilter(&counter);
    // A title number: about a thousand songs match, every other row is tested in all seven
    // searched columns.
    const QString text = QStringLiteral("No. 59");
    int found = 0;
    for (auto _ : state) {
        w.SearchField->setText(text);
        Module1::timeToSearch = true;
        w.ListTimer_Action();
        if (!Module1::SearchThreadIsRunning) state.SkipWithError("no search started");
        Scheduler::instance().runUntil([] { return !Module1::SearchThreadIsRunning; }, 60000);
        found = w.ListBox1c->listCount();
    }
    w.ListBox1c->tableView()->viewport()->removeEventFilter(&counter);
    state.counters["found"] = found;
    state.counters["paints"] =
        benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Search)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

// A playlist of n entries (every third song, from the end of the library towards its
// start) in a library of 3n songs, the drawer open on it, and the pass that shows it.
MainWindow& playlistShown(int n) {
    MainWindow& w = libraryWindow(3 * n);
    ITunesDBBuilder::PlaylistSpec everyThird{QStringLiteral("Every Third"), {}};
    for (int j = 1; j <= n; ++j)
        everyThird.trackIds.push_back(3 * (n - j) + 2);
    TestSupport::readPlaylists({everyThird});
    w.BuildPlaylists();
    ListBox& box = *PlaylistWindow::instance().PlaylistBox;
    box.setListIndex(1);
    Module1::playListChanged = true;
    w.ListTimer_Action();
    return w;
}

void BM_ShowPlaylist(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MainWindow& w = playlistShown(n);
    for (auto _ : state) {
        Module1::playListChanged = true;
        w.ListTimer_Action();
        state.PauseTiming();
        if (w.ListBox1d->listCount() != n) state.SkipWithError("ListBox1d not filled");
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = w.ListBox1d->listCount();
    state.counters["songs"] = Module1::aSongs.ubound(1);
}
BENCHMARK(BM_ShowPlaylist)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_SortPlaylistBy(benchmark::State& state, int* column) {
    const int n = static_cast<int>(state.range(0));
    MainWindow& w = playlistShown(n);
    ListBox& list = *w.ListBox1d;
    for (auto _ : state) {
        state.PauseTiming();
        Module1::playListChanged = true;
        w.ListTimer_Action();
        list.setSortedColumn(-1); // so that the heading sorts ascending
        QCoreApplication::processEvents();
        state.ResumeTiming();
        list.pressHeader(*column);
    }
    state.counters["rows"] = list.listCount();
}
BENCHMARK_CAPTURE(BM_SortPlaylistBy, DateAdded, &SongModule::addedCol)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

} // namespace

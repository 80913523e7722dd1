// The song table load of a large device: the built 60,000-song database on a sample volume,
// read through MainWindow::BuildNewList as the device search or the pop-up starts it, with
// the progress sheet, the artist list view and the play-count merge; and the launch to that
// device's songs shown. Also holds main() of bench_road (every bench/road_*.cpp).
#include "app/MainWindow.h"
#include "bench/BenchMain.h"
#include "bench/ProcessMemory.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "framework/WindowAccessor.h"
#include "support/FakeDialogs.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeVolumes.h"
#include "support/ITunesDBBuilder.h"
#include "support/StartValues.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

QString lastLoadTime;

// A volume "LARGE" laid out as an iPod with the built database of `songs` songs, its play
// counts and an On-The-Go list.
void addLargeIPod(FakeVolumes& volumes, int songs) {
    const ITunesDBBuilder::LargeDatabase large = ITunesDBBuilder::buildLargeDatabase(songs);
    const FolderItem root = volumes.addIPod(QStringLiteral("LARGE"));
    ITunesDBBuilder::writeITunesFiles(root.path(),
                                      {{QStringLiteral("iTunesDB"), large.db},
                                       {QStringLiteral("Play Counts"), large.playCounts},
                                       {QStringLiteral("OTGPlaylistInfo"), large.otg}});
}

void BM_LoadSongTable(benchmark::State& state) {
    const int songs = int(state.range(0));
    ScopedFakeSpecialFolders folders;
    ScopedFakeVolumes volumes;
    ScopedFakeDialogs dialogs;
    Module1::setColumnIndexes();
    addLargeIPod(volumes, songs);

    MainWindow& w = Single<MainWindow>::get();
    w.ListTimer->setMode(Timer::ModeOff);
    Module1::iPodFound = true;
    Module1::lookingForiPods = false;
    Module1::aAvailableiPods = Array<int>{volumes.count() - 1};
    w.VolumePopup->addItem(QStringLiteral("LARGE"));

    for (auto _ : state) {
        w.BuildNewList();
        state.PauseTiming();
        // The playlist reader that the load started runs to its end outside the timing.
        Scheduler::instance().runUntilIdle(60000);
        state.ResumeTiming();
    }
    state.counters["songs"] = Module1::aSongs.ubound(1);
    lastLoadTime = w.LoadTimeStatic->text();
    if (!dialogs.messages().isEmpty())
        state.SkipWithError(dialogs.lastMessage().toStdString().c_str());
    delete &w;
}
BENCHMARK(BM_LoadSongTable)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

// From the main window's creation to the songs of a large iPod painted in the all-songs list:
// the start-up sequence, the device poll's first tick finding the iPod, the database read
// with its artist list and play counts, the list engine's pass filling ListBox1, and the
// paint of the window. The timers' own waits (the poll's 500 ms, the list engine's 150 ms)
// are left out: each is fired as soon as the step before it is done.
// The bytes the allocator has handed out and not taken back: what the program holds.
double heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

// Options a returning user has: no version check at start, no phone support (so that the
// start asks no network and no phone service).
void writeReturningUsersPrefs() {
    Module1::resetToStartValues();
    Module1::AutoCheckVersion = false;
    Module1::EnableiPhoneSupport = false;
    MainWindow prefsWriter;
    prefsWriter.WritePrefs();
}

void BM_LaunchToSongsShown(benchmark::State& state) {
    const int songs = int(state.range(0));
    ScopedFakeSpecialFolders folders;
    ScopedFakeVolumes volumes;
    ScopedFakeDialogs dialogs;
    ScopedFakeProcessRunner commands;

    addLargeIPod(volumes, songs);
    writeReturningUsersPrefs();

    int shownRows = 0;
    double heapShown = 0;
    double peakLaunch = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Module1::resetToStartValues();
        bool painted = false;
        ProcessMemory::resetPeak();
        state.ResumeTiming();

        MainWindow& w = MainWindow::instance();
        ListBox& all = *w.ListBox1;
        const auto paintRow = all.CellBackgroundPaint;
        all.CellBackgroundPaint = [&](QPainter& g, int row, int column) {
            if (all.listCount() == songs) painted = true;
            return paintRow ? paintRow(g, row, column) : false;
        };
        w.FindiPodTimer->trigger();
        w.ListTimer->trigger();
        QElapsedTimer limit;
        limit.start();
        while (!painted && limit.elapsed() < 60000)
            QApplication::processEvents();

        state.PauseTiming();
        shownRows = painted ? all.listCount() : 0;
        heapShown = heapInUse();
        peakLaunch = std::max(peakLaunch, ProcessMemory::peakMiB());
        // The playlist reader that the load started runs to its end outside the timing.
        Scheduler::instance().runUntilIdle(60000);
        delete &w;
        TestSupport::processDeferredDeletes();
        state.ResumeTiming();
    }
    state.counters["rows_shown"] = shownRows;
    state.counters["heap_MiB_shown"] = heapShown / (1024.0 * 1024.0);
    state.counters["peak_RSS_MiB"] = peakLaunch;
    if (shownRows != songs) state.SkipWithError("the songs were not painted");
    if (!dialogs.messages().isEmpty())
        state.SkipWithError(dialogs.lastMessage().toStdString().c_str());
    Module1::resetToStartValues();
}
BENCHMARK(BM_LaunchToSongsShown)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    const int result = runBenchmarks(argc, argv);
    if (!lastLoadTime.isEmpty())
        std::printf("Load time shown after the last load: %s\n", qPrintable(lastLoadTime));
    return result;
}

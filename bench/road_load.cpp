// The song table load of a large device: the built 60,000-song database on a sample volume,
// read through MainWindow::BuildNewList as the device search or the pop-up starts it, with
// the progress sheet, the artist list view and the play-count merge. Also holds main() of
// bench_road (every bench/road_*.cpp).
#include "app/MainWindow.h"
#include "app/Module1.h"
#include "bench/BenchMain.h"
#include "copy/SongModuleState.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "framework/WindowAccessor.h"
#include "support/FakeDialogs.h"
#include "support/FakeVolumes.h"
#include "support/ITunesDBBuilder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>

#include <cstdio>

namespace {

QString lastLoadTime;

void BM_LoadSongTable(benchmark::State& state) {
    const int songs = int(state.range(0));
    FakeSpecialFolders folders;
    FakeVolumes volumes;
    ScopedFakeDialogs dialogs;
    Module1::setColumnIndexes();

    const ITunesDBBuilder::LargeDatabase large = ITunesDBBuilder::buildLargeDatabase(songs);
    const FolderItem root = volumes.addIPod(QStringLiteral("LARGE"));
    ITunesDBBuilder::writeITunesFiles(root.path(),
                                      {{QStringLiteral("iTunesDB"), large.db},
                                       {QStringLiteral("Play Counts"), large.playCounts},
                                       {QStringLiteral("OTGPlaylistInfo"), large.otg}});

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

} // namespace

int main(int argc, char** argv) {
    const int result = runBenchmarks(argc, argv);
    if (!lastLoadTime.isEmpty())
        std::printf("Load time shown after the last load: %s\n", qPrintable(lastLoadTime));
    return result;
}

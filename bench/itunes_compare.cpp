// The songs-not-in-iTunes job on a large device: a song table of 60,000 songs and a library
// file of 60,000 tracks (about 60 MB of XML, every track with the keys iTunes writes),
// half of them the device's songs and half others. One run reads the file, compares,
// and lists the 30,000 songs the library lacks. Also holds main() of bench_itunes (every
// bench/itunes_*.cpp).
#include "app/MainWindow.h"
#include "app/Module1.h"
#include "app/ProgressWindow.h"
#include "bench/BenchMain.h"
#include "copy/SongModuleState.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "framework/WindowAccessor.h"
#include "itunes/ParseiTunesXMLThread.h"
#include "support/FakeDialogs.h"
#include "support/ITunesDBBuilder.h"
#include "support/ITunesLibraryBuilder.h"
#include "support/SongTableFill.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The library track that is song-table row r, ripped again (another rounding of its length).
ITunesLibraryBuilder::Track trackOfRow(int r) {
    ITunesLibraryBuilder::Track t = ITunesLibraryBuilder::fromSongRow(r);
    *t.totalTime += 400;
    return t;
}

void BM_CompareLibrary(benchmark::State& state) {
    const int songs = int(state.range(0));
    ScopedFakeDialogs dialogs;
    Module1::setColumnIndexes();
    TestSupport::readDatabase(ITunesDBBuilder::buildLargeDatabase(songs).db);

    // Every other device song, and as many tracks the device does not hold.
    std::vector<ITunesLibraryBuilder::Track> tracks;
    for (int r = 1; r <= Module1::aSongs.ubound(1); ++r) {
        if (r % 2 == 0) {
            tracks.push_back(trackOfRow(r));
        } else {
            ITunesLibraryBuilder::Track other = trackOfRow(r);
            other.name = *other.name + QStringLiteral(" (Live)");
            tracks.push_back(other);
        }
    }
    const QByteArray xml = ITunesLibraryBuilder::library(tracks);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/iTunes Music Library.xml");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size()) {
        state.SkipWithError("library file not written");
        return;
    }
    f.close();
    SongModule::iTunesXMLLocation = FolderItem(path);

    MainWindow& w = Single<MainWindow>::get();
    for (Timer* t : {w.ListTimer, w.ColWidthTimer, w.FindiPodTimer})
        t->setMode(Timer::ModeOff);

    for (auto _ : state) {
        Thread::start<ParseiTunesXMLThread>();
        Scheduler::instance().runUntilIdle(120000);
    }
    state.counters["songs"] = Module1::aSongs.ubound(1);
    state.counters["tracks"] = double(tracks.size());
    state.counters["MB"] = double(xml.size()) / 1e6;
    state.counters["listed"] = w.ListBox1c->listCount();
    if (!dialogs.messages().isEmpty())
        state.SkipWithError(dialogs.lastMessage().toStdString().c_str());
    else if (w.ListBox1c->listCount() != (songs + 1) / 2)
        state.SkipWithError("not every missing song listed");
    delete &w;
}
BENCHMARK(BM_CompareLibrary)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}

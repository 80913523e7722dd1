// The songs-not-in-iTunes job on a large device: a song table of 60,000 songs and a library
// file of 60,000 tracks (about 60 MB of XML, every track with the keys iTunes writes),
// half of them the device's songs and half others. One run reads the file, compares,
// and lists the 30,000 songs the library lacks. Also holds main() of bench_itunes (every
// bench/itunes_*.cpp).
#include "app/MainWindow.h"
#include "bench/BenchMain.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "device/ProgressWindow.h"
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

// The library file in `dir`, named by iTunesXMLLocation; false when it cannot be written.
bool placeLibrary(const QTemporaryDir& dir, const QByteArray& xml) {
    const QString path = dir.path() + QStringLiteral("/iTunes Music Library.xml");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size()) return false;
    f.close();
    SongModule::iTunesXMLLocation = FolderItem(path);
    return true;
}

// The main window whose result list the job fills, its timers stopped.
MainWindow& quietWindow() {
    MainWindow& w = Single<MainWindow>::get();
    for (Timer* t : {w.ListTimer, w.ColWidthTimer, w.FindiPodTimer})
        t->setMode(Timer::ModeOff);
    return w;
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
    if (!placeLibrary(dir, xml)) {
        state.SkipWithError("library file not written");
        return;
    }
    MainWindow& w = quietWindow();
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

// A crafted library: 200 device songs titled "Intro" against a library whose tracks are all
// titled "Intro" (as many as its size bound lets a library hold), none of them one of the
// device's songs but the last. Each device song meets every track of its name; the job must
// stay as fast as the file is large, not as the two counts multiplied.
void BM_CompareEqualTitles(benchmark::State& state) {
    const int libraryTracks = int(state.range(0));
    ScopedFakeDialogs dialogs;
    Module1::setColumnIndexes();
    std::vector<ITunesDBBuilder::TrackSpec> songs;
    for (int i = 0; i < 200; ++i)
        songs.push_back(ITunesDBBuilder::TrackSpec::song(
            QStringLiteral("Intro"), QStringLiteral("Artist %1").arg(i), QStringLiteral("Album"),
            1, 60000 + i * 1000, 128, QStringLiteral("MPEG audio file")));
    TestSupport::readTracks(songs);

    QByteArray xml;
    {
        std::vector<ITunesLibraryBuilder::Track> tracks(static_cast<size_t>(libraryTracks));
        for (ITunesLibraryBuilder::Track& t : tracks) {
            t.name = QStringLiteral("Intro");
            t.kind.reset(); // as short as a track can be, so that most fit the size bound
            t.totalTime = 1000;
        }
        ITunesLibraryBuilder::Track& same = tracks.back();
        same.artist = QStringLiteral("Artist 0");
        same.album = QStringLiteral("Album");
        same.trackNumber = 1;
        same.totalTime = 60000;
        same.bitRate = 128;
        same.kind = QStringLiteral("MPEG audio file");
        xml = ITunesLibraryBuilder::library(tracks);
    }
    QTemporaryDir dir;
    if (!placeLibrary(dir, xml)) {
        state.SkipWithError("library file not written");
        return;
    }
    const double megabytes = double(xml.size()) / 1e6;
    xml = QByteArray();
    MainWindow& w = quietWindow();
    for (auto _ : state) {
        Thread::start<ParseiTunesXMLThread>();
        Scheduler::instance().runUntilIdle(600000);
    }
    state.counters["tracks"] = libraryTracks;
    state.counters["MB"] = megabytes;
    state.counters["listed"] = w.ListBox1c->listCount();
    if (!dialogs.messages().isEmpty())
        state.SkipWithError(dialogs.lastMessage().toStdString().c_str());
    else if (w.ListBox1c->listCount() != 199)
        state.SkipWithError("not every missing song listed");
    delete &w;
}
BENCHMARK(BM_CompareEqualTitles)
    ->Arg(100000)
    ->Arg(1900000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}

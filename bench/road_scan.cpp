// Folder scans of a large Music folder and of an iPod with thousands of saved On-The-Go
// files: the working-copy clean-up that runs at start and at quit, and the playlist read.
#include "app/MainWindow.h"
#include "device/DatabaseReader.h"
#include "device/Module1.h"
#include "device/Playlists.h"
#include "framework/WindowAccessor.h"
#include "support/FakeDialogs.h"
#include "support/FakeVolumes.h"
#include "support/ITunesDBBuilder.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// DeleteTempFiles with `files` files in the Music folder and one staging folder to empty.
void BM_CleanUpLargeMusicFolder(benchmark::State& state) {
    const int files = int(state.range(0));
    ScopedFakeSpecialFolders folders;
    ScopedFakeDialogs dialogs;
    const QString music = folders.music().path();
    for (int i = 0; i < files; ++i)
        writeFile(music + QStringLiteral("/Song %1.mp3").arg(i), "x");
    for (auto _ : state) {
        state.PauseTiming();
        QDir().mkpath(music + QStringLiteral("/_Korvessa Music_1"));
        for (int i = 0; i < 100; ++i)
            writeFile(music + QStringLiteral("/_Korvessa Music_1/Part %1.mp3").arg(i), "x");
        state.ResumeTiming();
        Single<MainWindow>::get().DeleteTempFiles();
    }
    delete MainWindow::existing();
}
BENCHMARK(BM_CleanUpLargeMusicFolder)->Arg(6000)->Unit(benchmark::kMillisecond);

// The playlist read of a mounted iPod whose iTunes folder holds `saved` saved lists.
void BM_ReadSavedOnTheGoLists(benchmark::State& state) {
    const int saved = int(state.range(0));
    ScopedFakeVolumes volumes;
    ScopedFakeDialogs dialogs;
    Module1::setColumnIndexes();
    const FolderItem root = volumes.addIPod(QStringLiteral("IPOD"));
    const QString folder = root.path() + QStringLiteral("/iPod_Control/iTunes");
    std::vector<ITunesDBBuilder::TrackSpec> tracks(3);
    const QByteArray db = ITunesDBBuilder::buildITunesDB(tracks);
    DatabaseReader::loadSongTable(db);
    writeFile(folder + QStringLiteral("/OTGPlaylistInfo"), ITunesDBBuilder::buildOTGPlaylistInfo({0}));
    for (int i = 1; i <= saved; ++i)
        writeFile(folder + QStringLiteral("/OTGPlaylistInfo_%1").arg(i),
                  ITunesDBBuilder::buildOTGPlaylistInfo({1}));
    Module1::iPodFound = true;
    Module1::currentiPod = volumes.count() - 1;
    for (auto _ : state) {
        ReadPlaylistsThread reader(DatabaseReader::playlistPart(db));
        reader.Event_Run();
        benchmark::DoNotOptimize(Module1::numOfLists);
    }
    Module1::iPodFound = false;
    Module1::aPlaylists.clear();
    Module1::aSongs.clear();
}
BENCHMARK(BM_ReadSavedOnTheGoLists)->Arg(6000)->Unit(benchmark::kMillisecond);

} // namespace

// The Music Folder lookup on a very large library file: how much it adds to the process's
// peak memory. Goal: under 100 MB for a library file of 900 MB. The file is written by the
// benchmark into a temporary folder (removed afterwards), a track of text after another, with
// the Music Folder key at its very end so that the lookup has to go through all of it; a
// file of 900 MB is more than the library reader takes, so a second one of 500 MB shows the
// cost of a whole pass under that bound.
#include "bench/ProcessMemory.h"
#include "copy/SongModule.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "support/FakeDialogs.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// A library file of about `megabytes` MB whose Music Folder key (naming `folder`) comes last.
bool writeLibrary(const QString& path, qint64 megabytes, const QString& folder) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QByteArray block = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                       "<dict>\n\t<key>Tracks</key>\n\t<dict>\n";
    int id = 1;
    const qint64 total = megabytes * 1000 * 1000;
    while (f.size() + block.size() < total) {
        for (; block.size() < 1 << 20; ++id)
            block += "\t\t<key>" + QByteArray::number(id) + "</key>\n\t\t<dict>\n\t\t\t<key>Track "
                     "ID</key><integer>" + QByteArray::number(id) +
                     "</integer>\n\t\t\t<key>Name</key><string>A Song of Some Length</string>\n"
                     "\t\t\t<key>Artist</key><string>Someone</string>\n\t\t</dict>\n";
        if (f.write(block) != block.size()) return false;
        block.clear();
    }
    const QByteArray url = "file://localhost" + QUrl::toPercentEncoding(folder, "/") + "/";
    block += "\t</dict>\n\t<key>Music Folder</key><string>" + url + "</string>\n</dict>\n</plist>\n";
    return f.write(block) == block.size();
}

void BM_MusicFolderLookup(benchmark::State& state) {
    const qint64 megabytes = state.range(0);
    QTemporaryDir dir;
    const QString music = dir.filePath(QStringLiteral("iTunes Music"));
    const QString path = dir.filePath(QStringLiteral("iTunes Music Library.xml"));
    if (!QDir().mkpath(music) || !writeLibrary(path, megabytes, music)) {
        state.SkipWithError("library file not written");
        return;
    }
    ScopedFakeDialogs dialogs; // the folder chooser, when asked for, is cancelled
    SongModule::iTunesXMLLocation = FolderItem(path);

    double added = 0;
    bool found = false;
    for (auto _ : state) {
        SongModule::iTunesMusicFolder = FolderItem();
        ProcessMemory::resetPeak();
        const double before = ProcessMemory::peakMiB();
        found = SongModule::findiTunesMusicFolder();
        added = std::max(added, ProcessMemory::peakMiB() - before);
    }
    state.counters["fileMB"] = double(QFile(path).size()) / 1e6;
    state.counters["addedPeakMiB"] = added;
    state.counters["found"] = found;
    if (megabytes < 512 && !(found && SongModule::iTunesMusicFolder == FolderItem(music)))
        state.SkipWithError("the Music Folder was not found");
}
BENCHMARK(BM_MusicFolderLookup)->Arg(900)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

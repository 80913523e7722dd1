// One On-The-Go file of arbitrary bytes: entries stay inside the file and name only songs
// of the song table; a count far beyond the file costs nothing.
#include "FuzzCommon.h"

#include "device/DatabaseReader.h"
#include "device/Module1.h"
#include "device/Playlists.h"
#include "framework/FolderItem.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {
QTemporaryDir* dir = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initOnce();
    dir = new QTemporaryDir();
    std::vector<ITunesDBBuilder::TrackSpec> tracks(5);
    // Ids run from 100 to 104, the range the entry check in the fuzz run accepts.
    for (int i = 0; i < 5; ++i)
        tracks[size_t(i)].trackId = 100 + i;
    DatabaseReader::resetSongTable(8);
    DatabaseReader::finishSongTable(
        DatabaseReader::decodeTracks(ITunesDBBuilder::buildITunesDB(tracks)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = dir->path() + QStringLiteral("/OTGPlaylistInfo");
    {
        // The inner scope closes the file, flushing QFile's buffer, before ReadOTG gets the same
        // path.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    FakeDialogs::global().clear();
    // The table outlives a run, so it is emptied and resized to keep one input's list from
    // reaching the next.
    Module1::aPlaylists.clear();
    Module1::aPlaylists.redim(1, 3);
    Module1::numOfLists = 1;
    ReadPlaylistsThread reader{QByteArray()};
    int k = 2;
    if (!reader.ReadOTG(FolderItem(path), k, QString())) std::abort();
    // A k moved from 2 to 3 means one list was added, in column 0; an unchanged k means none.
    if (k == 3) {
        const int n = Module1::aPlaylists(1, 0).toInt();
        // An entry needs four bytes, so a 43-byte file can give at most 10.
        if (n != reader.maxNumEntries || n > int(size / 4)) std::abort();
        // Row 1 holds the count and entries follow: n = 3 checks rows 2 to 4.
        for (int r = 2; r < n + 2; ++r) {
            const int id = Module1::aPlaylists(r, 0).toInt();
            if (id < 100 || id > 104) std::abort();
        }
    } else if (k != 2) {
        std::abort();
    }
    return 0;
}

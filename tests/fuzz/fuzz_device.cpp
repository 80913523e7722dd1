// The whole read of a device folder's files, as the song-table load does it: the compressed
// or plain database, the playlists, the On-The-Go files and the play counts, each of them a
// regular file of fuzzed bytes, missing, a FIFO, a link to /dev/zero or a link out of the
// device. Nothing may block, read without bound, or build a table larger than its files can
// hold.
#include "FuzzCommon.h"

#include "device/ConvertCDB.h"
#include "device/DatabaseReader.h"
#include "device/DeviceSearch.h"
#include "device/Module1.h"
#include "device/PlayCounts.h"
#include "device/Playlists.h"
#include "framework/FolderItem.h"
#include "support/FakeVolumes.h"
#include "support/FakeWindowsAndJobs.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FakeVolumes* volumes = nullptr;
QTemporaryDir* outside = nullptr;
QString iTunes;
QByteArray secretBytes; // the file off the device that links lead to

const char* const kFiles[] = {"iTunesDB", "iTunesCDB", "OTGPlaylistInfo", "OTGPlaylistInfo_1",
                              "Play Counts"};
constexpr int kFileCount = 5;

// One file of the device as the input describes it. Kinds: 0 missing, 1..4 regular (the
// most common), 5 FIFO, 6 link to /dev/zero, 7 link to a file outside the device.
void lay(const QString& path, int kind, const QByteArray& bytes) {
    const QByteArray p = path.toUtf8();
    ::unlink(p.constData());
    if (kind == 0) return;
    if (kind == 5) {
        ::mkfifo(p.constData(), 0600);
    } else if (kind == 6) {
        ::symlink("/dev/zero", p.constData());
    } else if (kind == 7) {
        ::symlink((outside->path() + QStringLiteral("/secret")).toUtf8().constData(),
                  p.constData());
    } else {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initOnce();
    volumes = new ScopedFakeVolumes();
    outside = new QTemporaryDir();
    QFile secret(outside->path() + QStringLiteral("/secret"));
    if (!secret.open(QIODevice::WriteOnly)) std::abort();
    secretBytes = ITunesDBBuilder::buildITunesDB(std::vector<ITunesDBBuilder::TrackSpec>(2));
    secret.write(secretBytes);
    const FolderItem root = volumes->addIPod(QStringLiteral("IPOD"));
    iTunes = root.path() + QStringLiteral("/iPod_Control/iTunes");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 + 2 * kFileCount) return 0;
    // Two bytes of kinds (three bits a file), then a 16-bit length for each file but the
    // last, which takes the rest.
    const unsigned kinds = unsigned(data[0]) | unsigned(data[1]) << 8;
    size_t at = 2 + 2 * (kFileCount - 1);
    qsizetype totalBytes = 0;
    for (int i = 0; i < kFileCount; ++i) {
        size_t n = size - at;
        if (i < kFileCount - 1) {
            const size_t want = size_t(data[2 + 2 * i]) | size_t(data[3 + 2 * i]) << 8;
            n = std::min(want, size - at);
        }
        const int kind = int((kinds >> (3 * i)) & 7u);
        lay(iTunes + '/' + QLatin1String(kFiles[i]), kind, fuzz::bytes(data + at, n));
        at += n;
        totalBytes += qsizetype(n);
    }

    FakeDialogs::global().clear();
    Module1::iPodFound = true;
    Module1::currentiPod = 1;
    ScopedFakeSelectedVolume selected(1);

    // The song-table load's order: the compressed database wins, inflated to a working copy.
    const FolderItem folder = DatabaseReader::selectediPodITunesFolder();
    FolderItem db = folder.child(QStringLiteral("iTunesDB"));
    const FolderItem cdb = folder.child(QStringLiteral("iTunesCDB"));
    // Only the device's own files: a link off the device is no database of it.
    if (cdb.exists() && DatabaseReader::onSelectediPod(cdb)) {
        db = FolderItem(outside->path()).child(QStringLiteral("iTunesDB-plain"));
        try {
            Module1::ConvertCDB(cdb, db);
        } catch (const NilObjectException&) {
        }
        // Never more than the largest database accepted.
        if (db.exists() && db.length() > DatabaseReader::kMaxDatabaseBytes) std::abort();
    }
    const bool plain = db.parent() == folder;
    QByteArray bytes;
    try {
        if (db.exists() && (!plain || DatabaseReader::onSelectediPod(db)))
            bytes = DeviceRoad::readWhole(db, DatabaseReader::kMaxDatabaseBytes);
    } catch (const NilObjectException&) {
    }
    DatabaseReader::resetSongTable(64);
    DatabaseReader::finishSongTable(DatabaseReader::decodeTracks(bytes));

    // Nothing of the file off the device is ever taken for the device's database.
    if (!bytes.isEmpty() && bytes == secretBytes) std::abort();

    ReadPlaylistsThread reader(bytes, DatabaseReader::playlistPartOffset(bytes));
    reader.Event_Run();
    const long long cells = (long long)Module1::aPlaylists.rowCount() *
                            Module1::aPlaylists.columnCount();
    if (cells > ReadPlaylistsThread::cellBoundFor(bytes.size() + totalBytes)) std::abort();
    try {
        PlayCounts::ReadPlayCounts();
    } catch (const NilObjectException&) {
    }
    Module1::aPlaylists.clear();
    return 0;
}

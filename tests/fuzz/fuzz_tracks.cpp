// The track decoder on arbitrary bytes: it never reads outside the buffer, fills exactly
// the rows the track tags give (or stops with the out-of-bounds failure when the table is
// full), and leaves the lists in order. The same bytes read as a file, once and part by
// part as the load reads them, give the same rows and the same tags.
#include "FuzzCommon.h"

#include "copy/SongModuleState.h"
#include "device/DatabaseReader.h"
#include "device/Module1.h"
#include "framework/FileRead.h"
#include "framework/Text.h"
#include "support/SongTableFill.h"

#include <QStringList>

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The input as a file of its own, in memory: one for the whole run, rewritten each time.
QString asFile(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("iTunesDB", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0) std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = pwrite(fd, data + done, size - done, off_t(done));
        if (n <= 0) std::abort();
        done += size_t(n);
    }
    return QStringLiteral("/proc/self/fd/") + QString::number(fd);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int kRows = 64;
    const QByteArray db = fuzz::bytes(data, size);
    Module1::IsComposerFiltered = size % 2 == 1;
    DatabaseReader::resetSongTable(kRows);
    int songs = -1;
    bool full = false;
    try {
        songs = DatabaseReader::decodeTracks(db);
    } catch (const OutOfBoundsException&) {
        if (DatabaseReader::countTags(db, "mhit") <= kRows) std::abort();
        full = true;
    }
    // A read that counted its tracks ends with the table cut to them.
    if (!full) DatabaseReader::finishSongTable(songs);
    const QStringList held = TestSupport::songTableCells();
    const DatabaseReader::Tags tags = DatabaseReader::scanTags(db.constData(), db.size());

    FileRead::Window file = FileRead::openWindow(asFile(data, size), 1 << 30);
    if (!file) std::abort();
    DatabaseReader::resetSongTable(kRows);
    DatabaseReader::Tags read;
    try {
        if (DatabaseReader::readTracks(file, read) != songs || full) std::abort();
        if (read.trackCount != tags.trackCount || read.lastChunkEnd != tags.lastChunkEnd ||
            read.firstPlaylist != tags.firstPlaylist || read.secondPlaylist != tags.secondPlaylist ||
            read.listsEnd != tags.listsEnd || read.playlistAfterLists != tags.playlistAfterLists)
            std::abort();
    } catch (const OutOfBoundsException&) {
        if (!full) std::abort();
    }
    if (!full) DatabaseReader::finishSongTable(songs);
    if (TestSupport::songTableCells() != held) std::abort();
    if (full) return 0;

    if (songs != DatabaseReader::countTags(db, "mhit")) std::abort();
    if (Module1::aSongs.ubound(1) != songs || SongModule::aSongsNum.ubound() != songs) std::abort();
    if (Module1::aArtist.empty() || !Module1::aArtist[0].isEmpty()) std::abort();
    for (int i = 1; i < Module1::aAlbum.count(); ++i)
        if (textCompare(Module1::aAlbum[i - 1], Module1::aAlbum[i]) >= 0) std::abort();
    for (int r = 0; r <= songs; ++r)
        if (Module1::aSongs(r, Module1::songCol).size() > 3000) std::abort();
    return 0;
}

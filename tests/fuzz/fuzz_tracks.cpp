// The track decoder on arbitrary bytes: it never reads outside the buffer, fills exactly
// the rows the track tags give (or stops with the out-of-bounds failure when the table is
// full), and leaves the lists in order.
#include "FuzzCommon.h"

#include "app/Module1.h"
#include "copy/SongModuleState.h"
#include "device/DatabaseReader.h"
#include "framework/Text.h"

#include <cstdlib>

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
    try {
        songs = DatabaseReader::decodeTracks(db);
    } catch (const OutOfBoundsException&) {
        if (DatabaseReader::countTags(db, "mhit") <= kRows) std::abort();
        return 0;
    }
    if (songs != DatabaseReader::countTags(db, "mhit")) std::abort();
    DatabaseReader::finishSongTable(songs);
    if (Module1::aSongs.ubound(1) != songs || SongModule::aSongsNum.ubound() != songs) std::abort();
    if (Module1::aArtist.empty() || !Module1::aArtist[0].isEmpty()) std::abort();
    for (int i = 1; i < Module1::aAlbum.count(); ++i)
        if (textCompare(Module1::aAlbum[i - 1], Module1::aAlbum[i]) >= 0) std::abort();
    for (int r = 0; r <= songs; ++r)
        if (Module1::aSongs(r, Module1::songCol).size() > 3000) std::abort();
    return 0;
}

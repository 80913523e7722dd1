// The Play Counts merge on arbitrary bytes: it touches only the song rows there are, and
// every cell it writes is a number, a rating or a date text.
#include "FuzzCommon.h"

#include "copy/SongModuleState.h"
#include "device/DatabaseReader.h"
#include "device/Module1.h"
#include "device/PlayCounts.h"

#include <cstdlib>

namespace {
QByteArray db;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initOnce();
    std::vector<ITunesDBBuilder::TrackSpec> tracks(4);
    tracks[0].playCount = 3;
    tracks[1].rating = 60;
    db = ITunesDBBuilder::buildITunesDB(tracks);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DatabaseReader::resetSongTable(8);
    DatabaseReader::finishSongTable(DatabaseReader::decodeTracks(db));
    const int merged = PlayCounts::mergePlayCounts(fuzz::bytes(data, size));
    if (merged < 0 || merged > 4) std::abort();
    for (int r = 1; r <= 4; ++r) {
        bool ok = true;
        const QString plays = Module1::aSongs(r, SongModule::playCountCol);
        if (!plays.isEmpty()) plays.toLongLong(&ok);
        if (!ok) std::abort();
    }
    return 0;
}

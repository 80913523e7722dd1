// The playlist reader and the device name on arbitrary bytes: no read outside the text, a
// table that ends with maxNumEntries + 2 rows and numOfLists + 1 columns, or the
// out-of-bounds message when the table would be too large.
#include "FuzzCommon.h"

#include "device/DatabaseReader.h"
#include "device/Module1.h"
#include "device/Playlists.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initOnce();
    // A few songs for the On-The-Go lists to point at (none are read here: no device).
    DatabaseReader::resetSongTable(8);
    DatabaseReader::finishSongTable(DatabaseReader::decodeTracks(
        ITunesDBBuilder::buildITunesDB(std::vector<ITunesDBBuilder::TrackSpec>(3))));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text = fuzz::bytes(data, size);
    FakeDialogs::global().clear();
    if (Module1::ReadiPodName(text).size() > 236) std::abort();

    ReadPlaylistsThread reader(text, size > 0 ? data[0] % 8 : 0);
    reader.Event_Run();
    if (!FakeDialogs::global().messages().isEmpty()) return 0; // refused as too large
    const auto& t = Module1::aPlaylists;
    if (t.ubound(1) != reader.maxNumEntries + 1 || t.ubound(2) != Module1::numOfLists) std::abort();
    for (int c = 0; c <= Module1::numOfLists - 2; ++c)
        if (t(1, c).toInt() > reader.maxNumEntries || t(0, c).size() > 236) std::abort();
    return 0;
}

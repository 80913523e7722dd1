// Writes the seed corpus of the database fuzz targets with the test builders:
//   make_seeds DIR   ->   DIR/tracks, DIR/playlists, DIR/otg, DIR/playcounts, DIR/cdb,
//                         DIR/device, DIR/rtf, DIR/library, DIR/helper_replies,
//                         DIR/device_prefs
#include "device/DatabaseReader.h"
#include "support/ITunesDBBuilder.h"
#include "support/ITunesLibraryBuilder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <vector>

using namespace ITunesDBBuilder;

namespace {

// Builds sample databases, playlists, play counts, device folders and texts in memory and stores
// each group in its own folder below the one named on the command line. write makes the folder and
// saves the seeds as seed_0, seed_1 and so on; it returns false at the first folder, open or short
// write that fails. main places each later call before && ok, so one failure is remembered while
// the remaining groups are still written. The databases built first are reused: cut in half,
// passed through DatabaseReader for their playlist parts, and wrapped by buildITunesCDB.
bool write(const QString& dir, const std::vector<QByteArray>& seeds) {
    if (!QDir().mkpath(dir)) return false;
    for (size_t i = 0; i < seeds.size(); ++i) {
        QFile f(dir + QStringLiteral("/seed_%1").arg(i));
        // An empty seed passes, because writing it returns 0 and its size is 0.
        if (!f.open(QIODevice::WriteOnly) || f.write(seeds[i]) != seeds[i].size()) return false;
    }
    return true;
}

// The changes go to indexes 1 and 2, so the library needs at least three tracks. Index 2 gets
// outer spaces and accented letters in its title.
std::vector<TrackSpec> fewTracks() {
    std::vector<TrackSpec> t = largeLibrary(4);
    t[1].extraObjects = {dataObject(8, 7000, utf16("long comment")), dataObject(257, 4, "hi")};
    t[2].title = QString::fromUtf8("  Déjà vu  ");
    return t;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds DIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const std::vector<PlaylistSpec> lists = {{"Three", {3, 1, 4}}, {"Empty", {}}, {"One", {2}}};
    DatabaseOptions podcast;
    podcast.podcastSection = true;
    const QByteArray db = buildITunesDB(fewTracks(), lists);
    const QByteArray db2 = buildITunesDB(fewTracks(), lists, podcast);
    DatabaseOptions old;
    old.trackRecordLength = 156;
    const QByteArray db3 = buildITunesDB(fewTracks(), {}, old);

    // The fourth seed ends wherever the middle of db falls, and the fifth is an empty file.
    bool ok = write(out + "/tracks", {db, db2, db3, db.left(db.size() / 2), QByteArray()});
    ok = write(out + "/playlists",
               {DatabaseReader::playlistPart(db), DatabaseReader::playlistPart(db2),
                DatabaseReader::deviceNameBlock(db), playlistRecord("Solo", {1, 2})}) &&
         ok;
    ok = write(out + "/otg", {buildOTGPlaylistInfo({0, 2, 4}), buildOTGPlaylistInfo({}),
                              buildOTGPlaylistInfo({1, 3}, 24)}) &&
         ok;
    // Times above 2147483647 need the u suffix and an unsigned 32-bit field; a signed one would
    // turn them negative.
    const std::vector<PlayCountEntry> entries = {
        {2, 3300000000u, 0, 60}, {0, 0, 0, 0}, {5, 3200000000u, 10, 100}};
    ok = write(out + "/playcounts", {buildPlayCounts(entries), buildPlayCounts(entries, 12),
                                     buildPlayCounts(entries, 28)}) &&
         ok;
    ok = write(out + "/cdb", {buildITunesCDB(db), buildITunesCDB(db3)}) && ok;
    // A device folder (fuzz_device): two bytes of file kinds (an octal digit a file, the
    // first file lowest: 0 missing, 1..4 regular, 5 FIFO, 6 /dev/zero, 7 a link off the
    // device), a 16-bit length for each of iTunesDB, iTunesCDB, OTGPlaylistInfo and
    // OTGPlaylistInfo_1, then their bytes; Play Counts takes the rest.
    const auto device = [](unsigned kinds, const std::vector<QByteArray>& files) {
        QByteArray b;
        b += char(kinds & 0xff);
        b += char(kinds >> 8);
        // The last file gets no length, since it takes the rest. Writing i + 1 on the left also
        // keeps an empty list from wrapping size() - 1.
        for (size_t i = 0; i + 1 < files.size(); ++i) {
            // Low byte first: 300 bytes give 44, then 1. Only 16 bits are kept, so files before
            // the last must stay below 65536 bytes.
            b += char(files[i].size() & 0xff);
            b += char((files[i].size() >> 8) & 0xff);
        }
        for (const QByteArray& f : files)
            b += f;
        return b;
    };
    const QByteArray small = buildITunesDB(largeLibrary(2), {{"Two", {1, 2}}});
    const QByteArray otg = buildOTGPlaylistInfo({0, 1});
    const QByteArray counts = buildPlayCounts(entries);
    // The leading 0 makes these octal. 076501 read from the right: iTunesDB regular, iTunesCDB
    // missing, OTGPlaylistInfo a FIFO, OTGPlaylistInfo_1 /dev/zero, Play Counts a link off the
    // device.
    ok = write(out + "/device",
               {device(011101, {small, {}, otg, otg, counts}),
                device(011111, {small, buildITunesCDB(small), otg, otg, counts}),
                device(076501, {small, {}, otg, otg, counts})}) &&
         ok;
    ok = QDir().mkpath(out + "/prefs") && ok; // no seeds of ours; the target starts empty
    // The helper's output as chunks, each behind its length byte.
    const auto chunks = [](const std::vector<QByteArray>& parts) {
        QByteArray b;
        // One byte holds the length, so a part may have at most 255 bytes. The part ".." becomes 2
        // and two dots.
        for (const QByteArray& p : parts)
            b += char(p.size()) + p;
        return b;
    };
    // The second conversation breaks words across chunks, as in "estab" and "lished", so a reader
    // must join chunks before it looks for lines.
    ok = write(out + "/helper_replies",
               {chunks({"Callback Registered, IDLE... \nConnection established.\n",
                        "True-Registered\nModel = iPhone\n", "\x08", "..",
                        ".\nCopy Finished. Bytes Copied: 300000\n", "File Open Failed\n"}),
                chunks({"Callback Registered, IDLE... \nConnection estab", "lished.\nTrue-Reg",
                        "istered\nModel = iPod touch\n", "Copy Failed. ERROR totalread.\n",
                        "False-isconnected\n", "Disconnected from Callback\n"})}) &&
         ok;
    // The device preference file: a byte that lays it out and chooses the boxes, then its
    // bytes.
    QByteArray automatic(64, '\x40');
    automatic[10] = 1;
    ok = write(out + "/device_prefs", {char(1) + automatic, char(1 | 8 | 16) + automatic,
                                       char(6) + automatic, char(2) + automatic.left(20)}) &&
         ok;
    ok = write(out + "/rtf",
               {"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                "Helvetica;}{\\f1\\froman Times;}}{\\colortbl;\\red255\\green0\\blue0;}"
                "{\\stylesheet{\\s1\\sbasedon0 \\b\\fs28 Head;}{\\*\\cs2 Char;}}"
                "\\pard\\qc\\s1 Title\\par\\pard\\f1\\cf1\\smcaps Caf\\'e9 "
                "\\u8212\\'97{\\*\\x y}{\\field{\\fldrslt z}}\\bin2 {}\\tab end}",
                "{\\rtf1\\mac{\\info{\\title t}}\\caps\\expnd4\\outl\\shad x\\line}"}) &&
         ok;
    std::vector<ITunesLibraryBuilder::Track> library(3);
    library[0].name = QStringLiteral("Loser");
    library[0].artist = QStringLiteral("Beck & Co");
    library[0].trackNumber = 3;
    library[0].totalTime = 234000;
    library[0].bitRate = 192;
    // These two characters are what the UTF-8 bytes of é look like when read as Mac Roman.
    library[1].name = QString::fromUtf8("Caf\u221A\u00A9");
    library[1].realistic = true;
    library[2].reversed = true;
    library[2].album = QStringLiteral("  Odelay ");
    ok = write(out + "/library", {ITunesLibraryBuilder::library(library),
                                  ITunesLibraryBuilder::library({}, QStringLiteral("6.0.5")),
                                  ITunesLibraryBuilder::library(library, std::nullopt)}) &&
         ok;
    return ok ? 0 : 1;
}

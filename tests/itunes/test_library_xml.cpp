// Reading the iTunes library file: the version, the track text between its markers, one
// piece per track, and the seven values of each track.
#include "framework/Encodings.h"
#include "itunes/LibraryXML.h"
#include "LibrarySamples.h"
#include "support/ITunesLibraryBuilder.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

using ITunesLibraryBuilder::Track;
using LibraryXML::TrackValues;

// Builds small library files with ITunesLibraryBuilder and checks what LibraryXML reads back from
// them. The track tests follow the reader's own order: trackText cuts out the part between the
// markers, pieces splits it, and readPiece turns one piece into values or nothing; readAll runs
// all three. The first two steps return views that own no bytes, so the file must outlive them.
// The version and number tests call their functions directly, and the last test covers the repair
// of texts.
Track track(const QString& name, const QString& artist, const QString& album, int number, int time,
            int bitRate) {
    Track t;
    t.name = name;
    t.artist = artist;
    t.album = album;
    t.trackNumber = number;
    t.totalTime = time;
    t.bitRate = bitRate;
    return t;
}

// Every piece of a file's track text read, in file order; "-" for a piece that stores
// nothing.
std::vector<std::optional<TrackValues>> readAll(const QByteArray& file) {
    std::vector<std::optional<TrackValues>> out;
    const std::optional<QByteArrayView> text = LibraryXML::trackText(file);
    // A file without track text gives an empty list, so callers assert the size before they index
    // into it.
    if (!text) return out;
    // The bound of 1000 is far above the piece counts used here; were it exceeded, value() below
    // would throw and fail the test.
    const std::optional<std::vector<QByteArrayView>> pieces = LibraryXML::pieces(*text, 1000);
    for (QByteArrayView piece : pieces.value())
        out.push_back(LibraryXML::readPiece(piece));
    return out;
}

TEST(LibraryXMLVersion, SevenAndLaterPassOlderAndMissingAreRefused) {
    struct Case {
        const char* name;
        std::optional<QString> version;
        int number;
    };
    const Case cases[] = {
        {"seven", QStringLiteral("7"), 7},
        {"seven point six point two", QStringLiteral("7.6.2"), 7},
        {"six point oh point five", QStringLiteral("6.0.5"), 6},
        {"six point nine", QStringLiteral("6.9"), 6}, // the fraction is dropped
        {"twelve", QStringLiteral("12.13.1.3"), 12},
        {"no number", QStringLiteral("unknown"), 0},
        {"empty", QString(), 0},
        {"no key", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty QString and nullopt are different files: the first is meant as a version key
        // with an empty value, the second as no key. Both must read as 0.
        const QByteArray file = ITunesLibraryBuilder::library({}, c.version);
        EXPECT_EQ(LibraryXML::applicationVersion(file), c.number);
        // Ties kLowestVersion to 7: 6.9 reads as 6 and is refused, 7.6.2 reads as 7 and passes,
        // and an unreadable version reads as 0 and is refused too.
        EXPECT_EQ(LibraryXML::applicationVersion(file) >= LibraryXML::kLowestVersion,
                  c.number >= 7);
    }
    // The key without a string element after it, or with one that is never closed.
    EXPECT_EQ(LibraryXML::applicationVersion("<key>Application Version</key><integer>7"), 0);
    EXPECT_EQ(LibraryXML::applicationVersion("<key>Application Version</key><string>7.6"), 0);
}

TEST(LibraryXMLNumbers, LeadingDecimalNumberWithinThirtyTwoBits) {
    // Reading stops at the first character that can't continue the number, so "7.6.2" gives 7.
    // Values beyond 32 bits stop at the nearest limit instead of wrapping. The lowest limit is
    // written as a subtraction because 2147483648 doesn't fit in an int.
    const std::pair<const char*, int> cases[] = {
        {"187000", 187000},
        {"7.6.2", 7},
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"-5", -5},
        {"99999999999", 2147483647},
        {" 320", 320},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [text, number] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LibraryXML::numberOf(QByteArrayView(text)), number);
    }
}

TEST(LibraryXMLTracks, ThreeTracksGiveFivePiecesInFileOrder) {
    const QByteArray file = ITunesLibraryBuilder::library({
        track("Loser", "Beck", "Mellow Gold", 1, 234000, 192),
        track("Hunter", "Bjork", "Homogenic", 2, 255500, 256),
        track("Fernando", "Abba", "Greatest Hits", 3, 254000, 128),
    });
    const auto pieces = readAll(file);
    // A piece ends at each closing dict, and what follows the last one is a piece as well. Three
    // tracks and the Tracks dictionary itself close four times, which gives five pieces; the last
    // two hold no track and store nothing.
    ASSERT_EQ(pieces.size(), 5u);
    // Asserted, not expected, because the lines below dereference these pieces and an empty
    // optional must not be dereferenced.
    ASSERT_TRUE(pieces[0] && pieces[1] && pieces[2]);
    EXPECT_FALSE(pieces[3]);
    EXPECT_FALSE(pieces[4]);

    const TrackValues& hunter = *pieces[1];
    EXPECT_EQ(hunter.name, "Hunter");
    EXPECT_EQ(hunter.artist, "Bjork");
    EXPECT_EQ(hunter.album, "Homogenic");
    EXPECT_EQ(hunter.trackNumber, 2);
    EXPECT_EQ(hunter.totalTime, 255500);
    EXPECT_EQ(hunter.bitRate, 256);
    EXPECT_EQ(hunter.kind, "MPEG audio file");
    EXPECT_EQ(pieces[0]->name, "Loser");
    EXPECT_EQ(pieces[2]->name, "Fernando");
}

TEST(LibraryXMLTracks, TheShapeOfTheTrackTextDecidesWhatIsRead) {
    const QByteArray threeTracks = ITunesLibraryBuilder::library(
        {track("A", "B", "C", 1, 1000, 128), track("D", "E", "F", 2, 2000, 128),
         track("G", "H", "I", 3, 3000, 128)});
    QByteArray tracksAfterPlaylists = threeTracks;
    // A Tracks key that stands only after the first Playlists key is not found.
    tracksAfterPlaylists.replace("<key>Tracks</key>", "<key>Playlists</key>");
    // After the first replacement two Playlists keys exist. The array after the key picks out the
    // real one, so the key put in place of Tracks stays as it is.
    tracksAfterPlaylists.replace("\t<key>Playlists</key>\n\t<array>",
                                 "\t<key>Tracks</key>\n\t<array>");
    QByteArray noPlaylists = threeTracks;
    noPlaylists.replace("<key>Playlists</key>", "<key>Lists</key>");
    // No dict is closed before the Playlists key, so the whole track text is a single piece.
    QByteArray noDictEnd = "<key>Tracks</key><dict><key>1</key><key>Name</key><string>A"
                           "</string><key>Playlists</key>";

    struct Case {
        const char* name;
        QByteArray file;
        bool hasTrackText;
        int pieces;
    };
    const Case cases[] = {
        {"three tracks", threeTracks, true, 5},
        {"empty Tracks dictionary", ITunesLibraryBuilder::library({}), true, 2},
        {"Tracks after Playlists", tracksAfterPlaylists, false, 0},
        {"no Playlists", noPlaylists, false, 0},
        {"no Tracks", "<key>Playlists</key><array></array>", false, 0},
        {"no closing dict", noDictEnd, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QByteArrayView> text = LibraryXML::trackText(c.file);
        ASSERT_EQ(text.has_value(), c.hasTrackText);
        if (text) {
            EXPECT_EQ(int(LibraryXML::pieces(*text, 1000)->size()), c.pieces);
        }
    }
}

TEST(LibraryXMLTracks, MorePiecesThanTheBoundAreRefused) {
    // Ten closing dicts give ten pieces plus the empty rest, eleven in all. The bound is
    // inclusive: 11 passes, and 10 refuses the whole text instead of returning the first ten
    // pieces.
    const QByteArray text = QByteArray("<key>1</key><dict></dict>").repeated(10);
    EXPECT_EQ(LibraryXML::pieces(text, 11)->size(), 11u);
    EXPECT_FALSE(LibraryXML::pieces(text, 10).has_value());
}

TEST(LibraryXMLTracks, MissingKeysAndValuesGiveEmptyAndZero) {
    Track noKind = track("No Kind", "A", "B", 1, 1000, 128);
    // track() leaves kind at the builder's default, which reads back as "MPEG audio file", so it
    // has to be reset for the key to be missing.
    noKind.kind.reset();
    Track noBitRate = track("No Bit Rate", "A", "B", 1, 1000, 128);
    noBitRate.bitRate.reset();
    Track nameOnly;
    nameOnly.name = QStringLiteral("Name Only");
    nameOnly.kind.reset();
    // A key whose value element is of another type gives nothing for that key.
    Track oddValue = track("Odd", "A", "B", 1, 1000, 128);
    // Without the reset the file would also hold a proper Total Time, and the 0 expected below
    // would prove nothing.
    oddValue.totalTime.reset();
    oddValue.extraXml = "\t\t\t<key>Total Time</key><string>long</string>\n";
    oddValue.extraAfter = true;
    // Keys that only begin with Name or end in Artist are other keys.
    Track lookalikes;
    lookalikes.kind.reset();
    lookalikes.extraXml = "\t\t\t<key>Name Prefix</key><string>wrong</string>\n"
                          "\t\t\t<key>Sort Artist</key><string>wrong</string>\n"
                          "\t\t\t<key>Album Artist</key><string>wrong</string>\n";

    const auto pieces =
        readAll(ITunesLibraryBuilder::library({noKind, noBitRate, nameOnly, oddValue, lookalikes}));
    // Five tracks and the two pieces after them that hold no track.
    ASSERT_EQ(pieces.size(), 7u);
    EXPECT_EQ(pieces[0]->kind, "");
    EXPECT_EQ(pieces[0]->bitRate, 128);
    EXPECT_EQ(pieces[1]->bitRate, 0);
    EXPECT_EQ(pieces[1]->kind, "MPEG audio file");
    EXPECT_EQ(pieces[2]->name, "Name Only");
    EXPECT_EQ(pieces[2]->artist, "");
    EXPECT_EQ(pieces[2]->album, "");
    EXPECT_EQ(pieces[2]->trackNumber, 0);
    EXPECT_EQ(pieces[2]->totalTime, 0);
    EXPECT_EQ(pieces[3]->totalTime, 0);
    // A track with none of the known keys still gives a value with empty fields, unlike the
    // closing pieces, which give nothing.
    ASSERT_TRUE(pieces[4]);
    EXPECT_EQ(pieces[4]->name, "");
    EXPECT_EQ(pieces[4]->artist, "");
    EXPECT_EQ(pieces[4]->album, "");
}

TEST(LibraryXMLTracks, KeysInAnotherOrderAreReadTheSame) {
    Track plain = track("Loser", "Beck", "Mellow Gold", 4, 234000, 192);
    plain.realistic = true;
    Track reversed = plain;
    // A copy of plain with just the order changed, so both pieces must pass the same checks.
    reversed.reversed = true;
    const auto pieces = readAll(ITunesLibraryBuilder::library({plain, reversed}));
    ASSERT_EQ(pieces.size(), 4u);
    for (const auto& p : {pieces[0], pieces[1]}) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->name, "Loser");
        EXPECT_EQ(p->artist, "Beck");
        EXPECT_EQ(p->album, "Mellow Gold");
        EXPECT_EQ(p->trackNumber, 4);
        EXPECT_EQ(p->totalTime, 234000);
        EXPECT_EQ(p->bitRate, 192);
        EXPECT_EQ(p->kind, "MPEG audio file");
    }
}

TEST(LibraryXMLTracks, OnlyTheTracksOwnPieceIsSearched) {
    // The first track lacks an artist; the second's must not be taken for it.
    Track first = track("One", "x", "Album", 1, 1000, 128);
    first.artist.reset();
    const auto pieces = readAll(
        ITunesLibraryBuilder::library({first, track("Two", "Second Artist", "Album", 2, 1, 1)}));
    ASSERT_EQ(pieces.size(), 4u);
    // A search running past the end of the first piece would find "Second Artist" here.
    EXPECT_EQ(pieces[0]->artist, "");
    EXPECT_EQ(pieces[1]->artist, "Second Artist");
}

TEST(LibraryXMLTexts, EntitiesAndMisreadLettersAreRepaired) {
    // Each letter as it shows when its UTF-8 bytes were taken for Mac OS Roman, written
    // into the file as UTF-8 again.
    const QString letters = QString::fromUtf8("áÁéÉíÍóÓúÚàÀèÈìÌòÒùÙäÄëËïÏöÖüÜâÂêÊîÎôÔûÛçÇœŒ¿¡ñÑ");
    // Guards the table itself: each letter is one UTF-16 unit, so a source file read in the wrong
    // encoding would change the count.
    ASSERT_EQ(letters.size(), 48);
    const auto misread = [](QChar letter) {
        return Encodings::fromMacRoman(QString(letter).toUtf8());
    };
    // Two of them spelt out: what the file holds for é and ö.
    ASSERT_EQ(misread(QChar(0xE9)), QString::fromUtf8("\u221A\u00A9"));
    ASSERT_EQ(misread(QChar(0xF6)), QString::fromUtf8("\u221A\u2202"));
    std::vector<Track> tracks;
    // One track per letter, in the order of the table, so that piece i belongs to letter i in the
    // check below.
    for (QChar letter : letters) {
        Track t = track(QStringLiteral("Caf") + misread(letter), QStringLiteral("A"),
                        QStringLiteral("B"), 1, 1, 1);
        tracks.push_back(t);
    }
    Track entities;
    // iTunes writes & < > as character references; named entities are decoded too, and
    // blanks around a value are dropped.
    entities.name = QStringLiteral("Rock & Roll <Live>");
    entities.artist = QStringLiteral("  Simon & Garfunkel ");
    entities.extraXml = "\t\t\t<key>Album</key><string>&quot;Hits&quot; &amp; more</string>\n";
    // Leaves the Album key in extraXml as the only one, with its named entities exactly as written
    // there.
    entities.album.reset();
    tracks.push_back(entities);

    const auto pieces = readAll(ITunesLibraryBuilder::library(tracks));
    ASSERT_EQ(pieces.size(), tracks.size() + 2);
    for (int i = 0; i < letters.size(); ++i) {
        SCOPED_TRACE(QString(letters[i]).toStdString());
        EXPECT_EQ(pieces[size_t(i)]->name, QStringLiteral("Caf") + letters[i]);
    }
    // The entities track was added last, after the 48 letters, so it is piece 48, just before the
    // two that store nothing.
    const TrackValues& e = *pieces[tracks.size() - 1];
    EXPECT_EQ(e.name, "Rock & Roll <Live>");
    EXPECT_EQ(e.artist, "Simon & Garfunkel");
    EXPECT_EQ(e.album, "\"Hits\" & more");
}

} // namespace

namespace {

// The Music Folder value of `bytes` as a library file, read through a window.
std::optional<QByteArray> musicFolderOf(const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("library.xml");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return QByteArray("?");
    f.close();
    FileRead::Window w = FileRead::openWindow(path, 64 * FileRead::kMiB);
    return LibraryXML::musicFolderValue(w);
}

} // namespace

// The key and its string are found wherever they stand (across the parts the file is read
// in, too), in any letter case, and a value no folder's address can have is none.
TEST(LibraryXMLMusicFolder, TheValueAfterTheKeyWhereverItStands) {
    const QByteArray value = "file://localhost/Users/someone/Music/iTunes/iTunes%20Music/";
    const QByteArray entry = "<key>Music Folder</key><string>" + value + "</string>";
    const qsizetype part = FileRead::kPartBytes;
    struct Case {
        const char* name;
        QByteArray file;
        std::optional<QByteArray> value;
    };
    const std::vector<Case> cases = {
        {"at the start", "<plist><dict>" + entry + "<key>Tracks</key>", value},
        {"markers in other letter case",
         "<KEY>music FOLDER</Key>\n\t<String>" + value + "</STRING>", value},
        {"the key across a part's end", QByteArray(part - 7, ' ') + entry, value},
        {"the value across a part's end", QByteArray(part - 40, ' ') + entry, value},
        {"after many parts", QByteArray(5 * part + 3, 'x') + entry, value},
        {"the first key counts",
         entry + "<key>Music Folder</key><string>file:///other/</string>", value},
        {"no key", "<key>Tracks</key><string>" + value + "</string>", std::nullopt},
        {"no string after it", "<key>Music Folder</key><integer>3</integer>", std::nullopt},
        {"no end of the string", "<key>Music Folder</key><string>" + value, std::nullopt},
        {"longer than an address",
         "<key>Music Folder</key><string>" + QByteArray(70000, 'a') + "</string>", std::nullopt},
        {"empty file", QByteArray(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(musicFolderOf(c.file), c.value);
    }
}

namespace {

struct Expected {
    QString name, artist, album;
    int trackNumber, totalTime, bitRate;
    QString kind;
};

void expectTrack(const std::optional<TrackValues>& t, const Expected& e) {
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, e.name);
    EXPECT_EQ(t->artist, e.artist);
    EXPECT_EQ(t->album, e.album);
    EXPECT_EQ(t->trackNumber, e.trackNumber);
    EXPECT_EQ(t->totalTime, e.totalTime);
    EXPECT_EQ(t->bitRate, e.bitRate);
    EXPECT_EQ(t->kind, e.kind);
}

} // namespace

// Files iTunes wrote: the version and the Music Folder as they stand in each, and the
// tracks of a file as the reader cuts them.
TEST(LibraryXMLRealFiles, VersionAndMusicFolder) {
    const struct {
        const char* file;
        int version;
        QByteArray folder;
    } cases[] = {
        {LibrarySamples::kMac, 10, "file://localhost/Users/cervantes_vive/Music/iTunes/iTunes%20Music/"},
        {LibrarySamples::kMacNoPlaylists, 11,
         "file://localhost/Users/warrenshenk/Music/iTunes/iTunes%20Media/"},
        {LibrarySamples::kMacEmpty, 11,
         "file://localhost/Users/matthias.moehr/Music/iTunes/iTunes%20Media/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray file = LibrarySamples::read(c.file);
        ASSERT_FALSE(file.isEmpty());
        EXPECT_EQ(LibraryXML::applicationVersion(file), c.version);
        EXPECT_EQ(musicFolderOf(file), std::optional<QByteArray>(c.folder));
    }
}

// The empty library's Tracks dictionary is the two pieces of its end and no track.
TEST(LibraryXMLRealFiles, AnEmptyLibraryHoldsNoTrack) {
    const auto pieces = readAll(LibrarySamples::read(LibrarySamples::kMacEmpty));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FALSE(pieces[0]);
    EXPECT_FALSE(pieces[1]);
}

// This file ends after its Tracks dictionary: without the Playlists key there is no track
// text at all. Its tracks, cut from the Tracks key to the file's end, read as iTunes shows
// them: ten tracks, then the pieces of the dictionaries' and the file's ends.
TEST(LibraryXMLRealFiles, TheTracksOfAMacLibrary) {
    const QByteArray file = LibrarySamples::read(LibrarySamples::kMacNoPlaylists);
    EXPECT_FALSE(LibraryXML::trackText(file));

    const QByteArrayView rest = QByteArrayView(file).sliced(file.indexOf("<key>Tracks</key>"));
    const std::optional<std::vector<QByteArrayView>> pieces = LibraryXML::pieces(rest, 1000);
    ASSERT_TRUE(pieces);
    ASSERT_EQ(pieces->size(), 13u);
    std::vector<std::optional<TrackValues>> tracks;
    for (QByteArrayView p : *pieces)
        tracks.push_back(LibraryXML::readPiece(p));
    for (size_t i = 0; i < 10; ++i)
        EXPECT_TRUE(tracks[i]) << i;
    for (size_t i = 10; i < 13; ++i)
        EXPECT_FALSE(tracks[i]) << i;

    const QString boss = QStringLiteral("Bruce Springsteen");
    const QString live = QStringLiteral("Live in New York City (Disc 1)");
    expectTrack(tracks[0], {"04 Son's Gonna Rise", boss, "Greatest Hits", 16, 237923, 265,
                            "MPEG audio file"});
    expectTrack(tracks[2],
                {"This Hard Land", boss, "Greatest Hits", 18, 291657, 237, "MPEG audio file"});
    expectTrack(tracks[3], {"My Love Will Not Let You Down [Live]", boss, live, 1, 338400, 128,
                            "AAC audio file"});
    expectTrack(tracks[9], {"Youngstown [Live]", boss, live, 7, 376200, 128, "AAC audio file"});
}

// A whole library: music, podcasts and films, each track one piece, then the two pieces of
// the Tracks dictionary's end; names with entities come decoded.
TEST(LibraryXMLRealFiles, TheTracksOfAWholeMacLibrary) {
    const auto tracks = readAll(LibrarySamples::read(LibrarySamples::kMac));
    ASSERT_EQ(tracks.size(), 55u + 2u);
    for (size_t i = 0; i < 55; ++i)
        EXPECT_TRUE(tracks[i]) << i;
    EXPECT_FALSE(tracks[55]);
    EXPECT_FALSE(tracks[56]);
    expectTrack(tracks[0], {"3 A.M. [Explicit]", "Eminem", "3 A.M. [Explicit]", 1, 320287, 256,
                            "MPEG audio file"});
    expectTrack(tracks[1], {"Run This Town [Jay-Z, Rihanna, & Kanye West] (Explicit Album Version)",
                            "Jay-Z", "Run This Town [Jay-Z, Rihanna, & Kanye West] [Explicit]", 1,
                            274991, 256, "MPEG audio file"});
    expectTrack(tracks[2],
                {"Point Blank", "Dub Pistols", "Point Blank", 8, 336953, 256, "MPEG audio file"});
    // A film with no artist, album or track number.
    expectTrack(tracks[54], {"Enano-2011-01-03", "", "", 0, 44244, 128, "MPEG-4 video file"});
}

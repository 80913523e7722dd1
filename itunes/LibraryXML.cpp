#include "itunes/LibraryXML.h"

#include "copy/SongModule.h"
#include "framework/Text.h"

#include "framework/Thread.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace LibraryXML {
namespace {

constexpr QByteArrayView kVersionKey = "<key>Application Version</key>";
constexpr QByteArrayView kTracksKey = "<key>Tracks</key>";
constexpr QByteArrayView kPlaylistsKey = "<key>Playlists</key>";
constexpr QByteArrayView kDictEnd = "</dict>";
constexpr QByteArrayView kKeyOpen = "<key>";
constexpr QByteArrayView kKeyClose = "</key>";
constexpr QByteArrayView kStringOpen = "<string>";
constexpr QByteArrayView kStringClose = "</string>";
constexpr QByteArrayView kIntegerOpen = "<integer>";
constexpr QByteArrayView kIntegerClose = "</integer>";

// The text of the value element after the first `key` at or after `from`: from the key
// on, the first `open`, then from its end the first `close`. Empty when one is missing.
QByteArrayView valueAfter(QByteArrayView text, qsizetype from, QByteArrayView key,
                          QByteArrayView open, QByteArrayView close) {
    // In "<key>Name</key><string>Abc</string>" the key is at 0, the opening tag at 15, the value
    // starts at 15 + 8 = 23 and the closing tag is at 26, which gives the 3 bytes "Abc". The end
    // of `text` is the only limit on the search, so callers pass a single track's piece.
    const qsizetype k = text.indexOf(key, from);
    if (k < 0) return {};
    const qsizetype o = text.indexOf(open, k);
    if (o < 0) return {};
    const qsizetype start = o + open.size();
    const qsizetype c = text.indexOf(close, start);
    if (c < 0) return {};
    return text.sliced(start, c - start);
}

QString stringAfter(QByteArrayView piece, qsizetype from, QByteArrayView key) {
    const QByteArrayView v = valueAfter(piece, from, key, kStringOpen, kStringClose);
    // The bytes become UTF-8 text before decoding; an empty value skips the decoder.
    return v.isEmpty() ? QString() : SongModule::DecodeiTunesString(QString::fromUtf8(v));
}

int integerAfter(QByteArrayView piece, qsizetype from, QByteArrayView key) {
    return numberOf(valueAfter(piece, from, key, kIntegerOpen, kIntegerClose));
}

} // namespace

int numberOf(QByteArrayView text) {
    if (text.isEmpty()) return 0;
    // Truncation goes toward zero, so 7.6 becomes 7 and -1.5 becomes -1.
    const double v = std::trunc(Val(QString::fromLatin1(text)));
    // NaN must be caught first, because it would fail both range tests below. Converting NaN or an
    // out-of-range double to int is undefined behaviour.
    if (std::isnan(v)) return 0;
    if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int applicationVersion(QByteArrayView file) {
    return numberOf(valueAfter(file, 0, kVersionKey, kStringOpen, kStringClose));
}

std::optional<QByteArrayView> trackText(QByteArrayView file) {
    const qsizetype playlists = file.indexOf(kPlaylistsKey);
    if (playlists < 0) return std::nullopt;
    // Searching only the part before Playlists keeps a later Tracks key from matching, and makes
    // the slice end where Playlists begins.
    const QByteArrayView head = file.first(playlists);
    const qsizetype tracks = head.indexOf(kTracksKey);
    if (tracks < 0) return std::nullopt;
    return head.sliced(tracks + kTracksKey.size());
}

std::optional<std::vector<QByteArrayView>> pieces(QByteArrayView trackText, qsizetype maxPieces) {
    std::vector<QByteArrayView> out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype cut = trackText.indexOf(kDictEnd, from);
        if (cut < 0) break;
        // The 1 stands for the tail added after the loop. With maxPieces 3, two cuts pass and give
        // three pieces; at the third cut 2 + 1 >= 3 and the whole text is refused.
        if (qsizetype(out.size()) + 1 >= maxPieces) return std::nullopt;
        out.push_back(trackText.sliced(from, cut - from));
        from = cut + kDictEnd.size();
    }
    // The tail is added even when empty: "a</dict>b</dict>" gives "a", "b" and "".
    out.push_back(trackText.sliced(from));
    return out;
}

std::optional<TrackValues> readPiece(QByteArrayView piece) {
    const qsizetype key = piece.indexOf(kKeyOpen);
    if (key < 0) return std::nullopt;
    // The first key is the track's own (its id); its values come after it.
    const qsizetype keyEnd = piece.indexOf(kKeyClose, key + 1);
    if (keyEnd < 0) return std::nullopt;
    TrackValues t;
    // Each search starts again at keyEnd, so the order of the keys in the file does not matter.
    // The markers include both tags, so "<key>Artist</key>" does not match inside "<key>Album
    // Artist</key>".
    t.name = stringAfter(piece, keyEnd, "<key>Name</key>");
    t.artist = stringAfter(piece, keyEnd, "<key>Artist</key>");
    t.album = stringAfter(piece, keyEnd, "<key>Album</key>");
    t.trackNumber = integerAfter(piece, keyEnd, "<key>Track Number</key>");
    t.totalTime = integerAfter(piece, keyEnd, "<key>Total Time</key>");
    t.bitRate = integerAfter(piece, keyEnd, "<key>Bit Rate</key>");
    t.kind = stringAfter(piece, keyEnd, "<key>Kind</key>");
    return t;
}

namespace {

// Where `lowerNeedle` (lower case, beginning with '<') first stands in the file at or after
// `from`, its letters in any case, starting before `before`; -1 when nowhere, or when a part
// cannot be read. A part at a time, each overlapping the one before by a needle less one.
qsizetype find(FileRead::Window& file, QByteArrayView lowerNeedle, qsizetype from,
               qsizetype before) {
    const qsizetype n = lowerNeedle.size();
    before = std::min(before, file.size() - n + 1);
    for (qsizetype at = from; at < before;) {
        const qsizetype to = std::min(file.size(), std::min(before, at + FileRead::kPartBytes) + n - 1);
        const char* part = file.bytes(at, to);
        if (!part) return -1;
        const qsizetype starts = to - n + 1 - at; // starts within this part
        for (qsizetype i = 0; i < starts;) {
            const void* q = std::memchr(part + i, lowerNeedle[0], size_t(starts - i));
            if (!q) break;
            i = static_cast<const char*>(q) - part;
            if (QByteArrayView(part + i, n).compare(lowerNeedle, Qt::CaseInsensitive) == 0)
                return at + i;
            ++i;
        }
        at += starts;
        yieldPoint();
    }
    return -1;
}

} // namespace

std::optional<QByteArray> musicFolderValue(FileRead::Window& file) {
    // A file address of the longest path, every byte escaped, with room to spare.
    constexpr qsizetype kLongestValue = 64 * 1024;
    const QByteArrayView key("<key>music folder</key>");
    const QByteArrayView open("<string>");
    const QByteArrayView close("</string>");
    const qsizetype end = file.size();
    const qsizetype k = find(file, key, 0, end);
    const qsizetype s = k < 0 ? -1 : find(file, open, k + key.size(), end);
    if (s < 0) return std::nullopt;
    const qsizetype from = s + open.size();
    const qsizetype e = find(file, close, from, from + kLongestValue + 1);
    if (e < 0) return std::nullopt;
    return file.copy(from, e);
}

} // namespace LibraryXML

/*
 * Builds device database files in memory as nested records and writes them to disk. Small helpers
 * put integers into zero-filled headers; record builders join a header to its children, and
 * buildITunesDB strings the records into data sets, filling in lengths and counts once they are
 * known. The compressed form is made from a finished plain database. The large library feeds the
 * same builders with seeded pseudo-random tracks, and its play counts and On-The-Go list refer to
 * those tracks by position, so their order matters throughout.
 */
#include "support/ITunesDBBuilder.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <zlib.h>

namespace ITunesDBBuilder {

namespace {

// Overwrites four bytes in place, lowest byte first. The buffer must already reach off + 4, which
// is why headers are created at full length before any field is set.
void put32(QByteArray& b, int off, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[off + i] = char((v >> (8 * i)) & 0xff);
}
void put16(QByteArray& b, int off, uint16_t v) {
    b[off] = char(v & 0xff);
    b[off + 1] = char(v >> 8);
}
// The low half goes first, so 0x0102030400000000 + 5 is stored as 05 00 00 00 04 03 02 01.
void put64(QByteArray& b, int off, uint64_t v) {
    put32(b, off, uint32_t(v));
    put32(b, off + 4, uint32_t(v >> 32));
}

// A record header: tag, header length, and zeros up to the header length.
QByteArray header(const char* tag, int headerLength) {
    QByteArray b(headerLength, '\0');
    b.replace(0, 4, QByteArray(tag, 4));
    put32(b, 4, uint32_t(headerLength));
    return b;
}

// A container record: header with its total length (header + children) at offset 8.
QByteArray withTotalLength(QByteArray head, const QByteArray& children) {
    // The length includes the header itself: a 76-byte playlist item with its 44-byte position
    // object stores 120.
    put32(head, 8, uint32_t(head.size() + children.size()));
    return head + children;
}

// Unlike the records made by withTotalLength, this one holds the number of playlists at offset 8,
// not a byte length.
QByteArray playlistList(const std::vector<QByteArray>& playlists) {
    QByteArray h = header("mhlp", 92);
    put32(h, 8, uint32_t(playlists.size()));
    QByteArray b = h;
    for (const QByteArray& p : playlists)
        b += p;
    return b;
}

} // namespace

// Counts calendar days and adds the time of day, with no time zone or daylight saving applied:
// 1904-01-02 01:00:00 gives 86400 + 3600 = 90000. The 32-bit result wraps for dates after early
// February 2040.
uint32_t macSeconds(int year, int month, int day, int hour, int minute, int second) {
    const qint64 days = QDate(1904, 1, 1).daysTo(QDate(year, month, day));
    return uint32_t(days * 86400 + hour * 3600 + minute * 60 + second);
}

// Works on UTF-16 code units, so a character outside the basic plane takes two units and four
// bytes. No byte order mark or terminator is added.
QByteArray utf16(const QString& s) {
    QByteArray b(s.size() * 2, '\0');
    for (qsizetype i = 0; i < s.size(); ++i)
        put16(b, int(2 * i), s[i].unicode());
    return b;
}

// The total length at offset 8 comes from the real bytes, while lengthField is stored as given, so
// a test can make the two disagree. For the text "One" a consistent object has 6 text bytes,
// lengthField 6 and total length 46.
QByteArray dataObject(uint32_t type, uint32_t lengthField, const QByteArray& textBytes) {
    QByteArray b(40, '\0');
    b.replace(0, 4, QByteArray("mhod", 4));
    put32(b, 4, 24);
    put32(b, 8, uint32_t(40 + textBytes.size()));
    put32(b, 12, type);
    put32(b, 24, 1); // position
    put32(b, 28, lengthField);
    put32(b, 32, 1); // UTF-16
    return b + textBytes;
}

QByteArray stringObject(uint32_t type, const QString& text) {
    const QByteArray t = utf16(text);
    return dataObject(type, uint32_t(t.size()), t);
}

// The data objects are built first because the header stores their count and the total length. A
// recordLength below 112 is raised to 112, so that the date added at offset 104 still fits.
QByteArray trackRecord(const TrackSpec& t, int32_t trackId, int recordLength) {
    QByteArray objects;
    int count = 0;
    auto add = [&](uint32_t type, const QString& s) {
        if (s.isEmpty()) return;
        objects += stringObject(type, s);
        ++count;
    };
    add(1, t.title);
    add(2, t.location);
    add(3, t.album);
    add(4, t.artist);
    add(5, t.genre);
    add(6, t.kind);
    add(8, t.comment);
    add(12, t.composer);
    // Each extra entry counts as one object whatever it contains, so an entry holding two objects
    // makes the stored count too low.
    for (const QByteArray& o : t.extraObjects) {
        objects += o;
        ++count;
    }

    QByteArray r = header("mhit", std::max(recordLength, 112));
    put32(r, 8, uint32_t(r.size() + objects.size()));
    put32(r, 12, uint32_t(count));
    put32(r, 16, uint32_t(trackId));
    put32(r, 20, 1);          // visible
    // Stored little-endian, so the bytes in the file read " 3PM".
    put32(r, 24, 0x4d503320); // file type "MP3 "
    // The rating is the top byte of the 32-bit field at offset 28; its other three bytes stay
    // zero.
    r[31] = char(t.rating);
    put32(r, 32, t.dateModified);
    put32(r, 36, t.size);
    put32(r, 40, uint32_t(t.timeMs));
    put32(r, 44, uint32_t(t.track));
    put32(r, 48, uint32_t(std::max(t.track, 0))); // tracks on the album
    put32(r, 52, uint32_t(t.year));
    put32(r, 56, uint32_t(t.bitrate));
    // The rate sits in the upper 16 bits. The unsigned literal matters, since 44100 << 16 does not
    // fit in a signed 32-bit int.
    put32(r, 60, 44100u << 16); // sample rate
    put32(r, 80, uint32_t(t.playCount));
    put32(r, 84, uint32_t(t.playCount));
    put32(r, 88, t.lastPlayed);
    put32(r, 92, 1); // disc
    put32(r, 96, 1); // discs
    put32(r, 104, t.dateAdded);
    // This 64-bit id ends at byte 120, so shorter headers go without it. Its low half is the track
    // id, which keeps it distinct for distinct track ids.
    if (r.size() >= 120) put64(r, 112, 0x0102030400000000ull + uint32_t(trackId));
    return r + objects;
}

// The position is stored twice, in the item and in its type 100 data object, which carries a
// number instead of text. The track id is not checked, so an item may point to a track that does
// not exist.
QByteArray playlistItem(int32_t trackId, int32_t position) {
    QByteArray pos(44, '\0');
    pos.replace(0, 4, QByteArray("mhod", 4));
    put32(pos, 4, 24);
    put32(pos, 8, 44);
    put32(pos, 12, 100);
    put32(pos, 24, uint32_t(position));

    QByteArray h = header("mhip", 76);
    put32(h, 12, 1); // one data object
    put32(h, 20, uint32_t(position));
    put32(h, 24, uint32_t(trackId));
    return withTotalLength(h, pos);
}

// The title object must come before the items. It is written even for an empty name, unlike a
// track's empty texts. "Mix" with two tracks takes 108 + 46 + 2 * 120 = 394 bytes.
QByteArray playlistRecord(const QString& name, const std::vector<int32_t>& trackIds, bool master) {
    QByteArray children = stringObject(1, name);
    for (size_t i = 0; i < trackIds.size(); ++i)
        children += playlistItem(trackIds[i], int32_t(i + 1));
    QByteArray h = header("mhyp", 108);
    put32(h, 12, 1); // data objects
    put32(h, 16, uint32_t(trackIds.size()));
    put32(h, 20, master ? 1 : 0);
    // The hash takes whole UTF-16 units and wraps at 32 bits. Playlists with the same name get the
    // same id.
    uint32_t id = 2166136261u; // FNV-1a of the name: the same id in every run
    for (QChar c : name)
        id = (id ^ c.unicode()) * 16777619u;
    put64(h, 28, 0x0a0b0c0d00000000ull + id);
    return withTotalLength(h, children);
}

QByteArray buildITunesDB(const std::vector<TrackSpec>& tracks,
                         const std::vector<PlaylistSpec>& playlists,
                         const DatabaseOptions& options) {
    // Written into one buffer, each container's total length patched in when its children
    // are written, so that a database of 60000 tracks is never held twice.
    QByteArray out;
    out.reserve(qsizetype(tracks.size()) * 1400 + 4096);
    out += header("mhbd", 244);
    put32(out, 12, 1);
    put32(out, 16, 0x19); // database version
    put64(out, 24, 0x1122334455667788ull);
    // Returns the offset of the new set rather than a pointer, because appending may move the
    // buffer. Its length stays zero until closeSet.
    auto openSet = [&out](uint32_t type) {
        const int at = int(out.size());
        QByteArray h = header("mhsd", 96);
        put32(h, 12, type);
        out += h;
        return at;
    };
    // Counts everything from the set's header to the current end, so a set must be closed before
    // the next one is opened.
    auto closeSet = [&out](int at) { put32(out, at + 8, uint32_t(out.size() - at)); };

    const int tracksSet = openSet(1);
    QByteArray trackList = header("mhlt", 92);
    put32(trackList, 8, uint32_t(tracks.size()));
    out += trackList;
    std::vector<int32_t> ids;
    ids.reserve(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        // Ids given by the caller are not checked for duplicates. They are collected here because
        // the master playlist lists every track by id.
        const int32_t id = tracks[i].trackId.value_or(int32_t(i + 1));
        ids.push_back(id);
        out += trackRecord(tracks[i], id, options.trackRecordLength);
    }
    closeSet(tracksSet);

    std::vector<QByteArray> lists;
    if (options.masterPlaylist) lists.push_back(playlistRecord(options.deviceName, ids, true));
    for (const PlaylistSpec& p : playlists)
        lists.push_back(playlistRecord(p.name, p.trackIds));
    int sets = 2;
    // Both sections receive the same playlist bytes, master included. The types run on from the
    // track set's 1, so the last type written is also the number of sets.
    for (uint32_t type : {2u, 3u}) {
        if (type == 3 && !options.podcastSection) break;
        const int set = openSet(type);
        out += playlistList(lists);
        closeSet(set);
        sets = int(type);
    }
    // The set count and the total length are known only now, so the first header is completed
    // last.
    put32(out, 20, uint32_t(sets));
    put32(out, 8, uint32_t(out.size()));
    return out;
}

// The tags go after a finished database, whose lengths and counts do not include them. The "mhip"
// tags must directly follow the first "mhyp" to belong to it. With the defaults that is 60660 tags
// of 4 bytes, 242640 bytes.
QByteArray buildPlaylistFlood(int entries, int emptyLists) {
    std::vector<TrackSpec> one(1);
    one[0].title = QStringLiteral("Flood");
    QByteArray db = buildITunesDB(one);
    db.reserve(db.size() + 4 * (qsizetype(entries) + emptyLists + 1));
    db += "mhyp";
    for (int i = 0; i < entries; ++i)
        db += "mhip";
    for (int i = 0; i < emptyLists; ++i)
        db += "mhyp";
    return db;
}

QByteArray compressedFile(const QByteArray& head, const QByteArray& body) {
    // Goes in as the room available and comes back as the bytes used, to which the buffer is then
    // cut.
    uLongf bound = compressBound(uLong(body.size()));
    QByteArray z(qsizetype(bound), '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &bound,
              reinterpret_cast<const Bytef*>(body.constData()), uLong(body.size()), 6);
    z.resize(qsizetype(bound));
    return head + z;
}

// Needs at least 8 bytes of input to read the header length. The kept header is unchanged, so its
// total length still describes the uncompressed database.
QByteArray buildITunesCDB(const QByteArray& plain) {
    uint32_t h = 0;
    for (int i = 0; i < 4; ++i)
        h |= uint32_t(uint8_t(plain[4 + i])) << (8 * i);
    return compressedFile(plain.left(h), plain.mid(h));
}

// The header takes at least 16 bytes so its four fields fit, but the length stored is the one
// asked for, even if smaller.
QByteArray buildPlayCounts(const std::vector<PlayCountEntry>& entries, int entryLength,
                           int headerLength) {
    QByteArray b = header("mhdp", std::max(headerLength, 16));
    put32(b, 4, uint32_t(headerLength));
    put32(b, 8, uint32_t(entryLength));
    put32(b, 12, uint32_t(entries.size()));
    b.resize(std::max(headerLength, 16));
    for (const PlayCountEntry& e : entries) {
        // Filled at full size, then cut: an entry length of 12 drops the rating, while 28 leaves
        // 12 zero bytes after it.
        QByteArray r(std::max(entryLength, 16), '\0');
        put32(r, 0, uint32_t(e.plays));
        put32(r, 4, e.lastPlayed);
        put32(r, 8, e.bookmark);
        put32(r, 12, uint32_t(e.rating));
        b += r.left(entryLength);
    }
    return b;
}

// Entries are positions in the track list, not track ids: position 0 is the first track.
QByteArray buildOTGPlaylistInfo(const std::vector<int32_t>& positions, int headerLength) {
    QByteArray b = header("mhpo", std::max(headerLength, 16));
    put32(b, 4, uint32_t(headerLength));
    put32(b, 8, 4);
    put32(b, 12, uint32_t(positions.size()));
    for (int32_t p : positions) {
        QByteArray e(4, '\0');
        put32(e, 0, uint32_t(p));
        b += e;
    }
    return b;
}

std::vector<TrackSpec> largeLibrary(int trackCount) {
    static const char* const genres[] = {"Rock",    "Pop",    "Jazz",        "Classical",  "Blues",
                                         "Country", "Folk",   "Hip-Hop",     "Electronic", "Reggae",
                                         "Soul",    "Funk",   "Metal",       "Punk",       "Latin",
                                         "Ambient", "Gospel", "Soundtrack",  "World",      "R&B",
                                         "Disco",   "House",  "Alternative", "Indie"};
    static const char* const words[] = {"Blue",  "Night", "River", "Light",  "Heart",
                                        "Road",  "Fire",  "Rain",  "Summer", "Stone",
                                        "Dream", "Gold",  "Wind",  "Shadow", "Morning",
                                        "Ocean", "Star",  "City",  "Silver", "Garden"};
    static const char* const kinds[] = {"MPEG audio file", "AAC audio file",
                                        "Apple Lossless audio file"};
    static const char* const exts[] = {"mp3", "m4a", "m4a"};
    auto word = [](uint32_t n) { return QString::fromLatin1(words[n % 20]); };

    std::vector<TrackSpec> out(static_cast<size_t>(std::max(trackCount, 0)));
    // A fixed seed and a fixed sequence of draws shape the library; adding or removing a rnd()
    // call changes all values drawn after it.
    uint32_t seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Drops the lowest 8 bits, which repeat quickly in this kind of generator, and leaves 24
        // bits.
        return (seed >> 8) & 0xffffff;
    };
    // At least 1, since it is used as a divisor. 60000 tracks give 3000 artists and 5000 albums,
    // so the first 2000 artists have two albums and the others one.
    const int artists = std::max(1, trackCount / 20);
    const uint32_t base = macSeconds(2004, 3, 1, 9, 0, 0);
    for (int i = 0; i < trackCount; ++i) {
        TrackSpec& t = out[size_t(i)];
        const int album = i / 12;
        const int artist = album % artists;
        // About 70% get kind 0 and 15% each of the others. The value indexes both kinds and exts,
        // so those arrays must stay in step.
        const int kind = int(rnd() % 10 < 7 ? 0 : (rnd() % 2) + 1);
        t.title = word(rnd()) + ' ' + word(rnd()) + QStringLiteral(" No. ") + QString::number(i);
        t.artist = QStringLiteral("The ") + word(uint32_t(artist)) + ' ' +
                   word(uint32_t(artist / 20)) + QStringLiteral(" Band ") + QString::number(artist);
        t.album = word(uint32_t(album * 7)) + ' ' + word(uint32_t(album / 3)) +
                  QStringLiteral(" Sessions ") + QString::number(album);
        t.composer = QStringLiteral("Composer ") + word(uint32_t(i % 2000)) + ' ' +
                     QString::number(i % 2000);
        t.genre = QString::fromLatin1(genres[artist % 24]);
        t.kind = QString::fromLatin1(kinds[kind]);
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        QString name;
        // Writes i in base 26, lowest digit first: track 27 becomes "BBAA" in folder F27. Names
        // repeat only after 456976 tracks.
        for (int k = 0, v = i; k < 4; ++k, v /= 26)
            name += QLatin1Char(letters[v % 26]);
        t.location = QStringLiteral(":iPod_Control:Music:F%1:%2.%3")
                         .arg(i % 50, 2, 10, QLatin1Char('0'))
                         .arg(name)
                         .arg(QLatin1String(exts[kind]));
        t.timeMs = int32_t(120000 + rnd() % 300000);
        static const int rates[] = {128, 160, 192, 256, 320};
        t.bitrate = rates[rnd() % 5];
        // Milliseconds times kbit/s gives bits: 240000 ms at 128 is 3840000 bytes, plus 2048 to
        // 6143 more.
        t.size = uint32_t(int64_t(t.timeMs) * t.bitrate / 8 + 2048 + rnd() % 4096);
        t.track = 1 + i % 12;
        t.year = 1960 + album % 49;
        t.rating = uint8_t((rnd() % 6) * 20);
        // Songs arrive an album at a time; each album a few days after the one before.
        t.dateAdded = base + uint32_t(album) * 3 * 86400 + uint32_t(i % 12) * 7;
        t.dateModified = t.dateAdded - 86400 * (1 + rnd() % 300);
        // One draw decides both fields, so a track without plays has no last-played date either.
        const bool played = rnd() % 10 < 6;
        t.playCount = played ? int32_t(1 + rnd() % 40) : 0;
        t.lastPlayed = played ? t.dateAdded + 3600 + rnd() % (86400 * 200) : 0;
    }
    return out;
}

LargeDatabase buildLargeDatabase(int trackCount) {
    LargeDatabase l;
    l.tracks = largeLibrary(trackCount);
    // Takes every step-th track until n are found or the library ends. The ids are i + 1 because
    // largeLibrary leaves trackId unset; step 7 gives 1, 8, 15 and so on.
    auto firstIds = [&](int n, int step) {
        std::vector<int32_t> ids;
        for (int i = 0; i < trackCount && int(ids.size()) < n; i += step)
            ids.push_back(i + 1);
        return ids;
    };
    l.playlists = {{QStringLiteral("Top 25 Most Played"), firstIds(25, 7)},
                   {QStringLiteral("Road Trip"), firstIds(500, 3)},
                   {QStringLiteral("Jazz Evenings"), firstIds(3000, 5)},
                   {QStringLiteral("Recently Added"), firstIds(12000, 1)},
                   {QStringLiteral("Empty List"), {}}};
    DatabaseOptions o;
    o.deviceName = QStringLiteral("Large iPod");
    o.podcastSection = true;
    l.db = buildITunesDB(l.tracks, l.playlists, o);

    std::vector<PlayCountEntry> pc(size_t(std::max(trackCount, 0)));
    for (int i = 0; i < trackCount; ++i) {
        PlayCountEntry& e = pc[size_t(i)];
        // Every fourth track has new plays, dated 250 days after it was added. That is later than
        // the database's own dates, which a 24-bit draw keeps within about 195 days.
        if (i % 4 == 0) {
            e.plays = 1 + i % 5;
            e.lastPlayed = l.tracks[size_t(i)].dateAdded + 86400 * 250;
        }
        e.rating = l.tracks[size_t(i)].rating;
    }
    l.playCounts = buildPlayCounts(pc, 28);
    std::vector<int32_t> otg;
    // Steps through the library by 13. The highest product is 507, so positions repeat only in
    // smaller libraries; with 13 tracks they are all 0.
    for (int i = 0; i < 40 && i < trackCount; ++i)
        otg.push_back(i * 13 % std::max(trackCount, 1));
    l.otg = buildOTGPlaylistInfo(otg);
    return l;
}

// Replaces existing files and stops at the first failure, leaving those already written in place.
bool writeITunesFiles(const QString& root, const std::map<QString, QByteArray>& files) {
    const QString dir = root + QStringLiteral("/iPod_Control/iTunes");
    if (!QDir().mkpath(dir)) return false;
    for (const auto& [name, bytes] : files) {
        QFile f(dir + '/' + name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        if (f.write(bytes) != bytes.size()) return false;
    }
    return true;
}

} // namespace ITunesDBBuilder

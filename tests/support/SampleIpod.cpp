/*
 * Builds a folder laid out like an iPod's, with a database, its side files and optional WAV tones.
 * write() first clears an earlier sample, then derives the songs from arithmetic on their index,
 * with no random input, so tests can predict them. The tones are made in that same loop, before
 * the database, because the database stores their sizes. Database, side files, folders and audio
 * files follow in that order, and the caller's Summary is filled last.
 */
#include "support/SampleIpod.h"

#include "support/ITunesDBBuilder.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtEndian>

#include <cmath>
#include <map>

namespace SampleIpod {

namespace {

using ITunesDBBuilder::PlaylistSpec;
using ITunesDBBuilder::TrackSpec;

const char* const kArtists[] = {"Amber Vale",    "The Lanterns",  "Orrin Blake",
                                "Northbound",    "Mira Castell",  "Quiet Harbour",
                                "Teodor & Sons", "Juniper Lane",  "The Sixth Hour",
                                "Lola Maréchal", "Copper Fields", "Static Gardens"};
const char* const kComposers[] = {"E. Halvorsen", "R. Okafor", "M. Castell",  "T. Brandt",
                                  "J. Ivers",     "L. Marsh",  "S. Nakamura", "P. Duval"};
const char* const kGenres[] = {"Rock", "Jazz", "Folk", "Pop", "Classical", "Electronic"};
const char* const kWords[] = {"Morning",  "River",  "Lantern", "Harbour", "Silver", "Quiet",
                              "Northern", "Ember",  "Willow",  "Echo",    "Glass",  "Summer",
                              "Paper",    "Violet", "Long",    "Road",    "Home",   "Light"};

const char* const kAlbumWords[] = {"Sessions", "Stories", "Letters", "Songs"};

// Wraps round the 18 words, so word(20) is "Lantern", the same as word(2). n must not be negative,
// since the remainder would then index before the array.
QString word(int n) {
    return QString::fromUtf8(kWords[n % int(std::size(kWords))]);
}

// Does not make folders; the caller must have created the one that path lies in.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

} // namespace

// One byte a sample after a 44-byte header: 1000 milliseconds give 8000 samples and 8044 bytes.
// write() relies on this size when it makes no audio.
QByteArray wavTone(int hz, int milliseconds) {
    constexpr int kRate = 8000;
    const int samples = kRate * milliseconds / 1000;
    QByteArray d;
    auto u32 = [&d](uint32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        d.append(b, 4);
    };
    auto u16 = [&d](uint16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        d.append(b, 2);
    };
    d.append("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file, so it is the 36 header bytes that
    // follow plus the samples.
    u32(uint32_t(36 + samples));
    d.append("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    u32(kRate); // bytes a second
    u16(1);     // block alignment
    u16(8);     // bits a sample
    d.append("data", 4);
    u32(uint32_t(samples));
    for (int i = 0; i < samples; ++i) {
        // A soft tone that fades in and out, so it does not click.
        const double env = std::min({1.0, i / 400.0, (samples - i) / 400.0});
        // The fades last 400 samples, or 50 milliseconds, at either end. A tone shorter than 800
        // samples does not reach full loudness.
        const double v = std::sin(2 * M_PI * hz * i / kRate) * 0.4 * env;
        // 8-bit WAV samples are unsigned with silence at 128. The factor 0.4 keeps the bytes
        // between 77 and 179, so the cast cannot wrap.
        d.append(char(uint8_t(128 + std::lround(v * 127))));
    }
    return d;
}

bool write(const QString& root, const Options& o, Summary* summary) {
    const QString control = root + QStringLiteral("/iPod_Control");
    if (QDir(control).exists()) {
        // Never touch a folder that we did not make: it may be a real device.
        if (!QFile::exists(root + '/' + kMarker)) return false;
        // Clears the folder whole, so that songs or a database of another kind from an earlier
        // call do not linger. The marker lies in root, outside this folder, and survives a removal
        // that fails halfway.
        if (!QDir(control).removeRecursively()) return false;
    }
    if (!QDir().mkpath(control + QStringLiteral("/iTunes"))) return false;
    // Written before the other files, so that if a later step fails, the next call still
    // recognises the half-made folder and can replace it.
    if (!writeFile(root + '/' + kMarker, QByteArray("Korvessa sample iPod\n"))) return false;

    const uint32_t added = ITunesDBBuilder::macSeconds(2007, 3, 14, 9, 30, 0);
    // A negative song count gives empty vectors here, and the loops over the songs then do not
    // run.
    std::vector<TrackSpec> tracks(size_t(std::max(o.songs, 0)));
    std::vector<QByteArray> audio(tracks.size());
    QSet<QString> artists, albums, composers;
    Summary s;
    for (int i = 0; i < o.songs; ++i) {
        TrackSpec& t = tracks[size_t(i)];
        // Nine songs make an album and three albums in a row share an artist. Index 100 is in
        // album 11, "Summer Sessions", by artist 3, "Northbound".
        const int album = i / 9;
        const int artist = (album / 3) % int(std::size(kArtists));
        t.title = word(i * 7 + 3) + QLatin1Char(' ') + word(i * 5 + album);
        // Odd indexes only, so the number is 2 or 4: index 1 gives "(Take 2)" and index 3 "(Take
        // 4)".
        if (i % 2) t.title += QStringLiteral(" (Take ") + QString::number(i % 4 + 1) + ')';
        if (i % 50 != 49) t.artist = QString::fromUtf8(kArtists[artist]); // a few without
        // The first word repeats after 18 albums, and the second changes at that point: album 0 is
        // "Morning Sessions", album 18 "Morning Stories". Names stay distinct for 72 albums, or
        // 648 songs.
        t.album = word(album) + QLatin1Char(' ') + QString::fromLatin1(kAlbumWords[album / 18 % 4]);
        if (i % 7 != 6) t.composer = QString::fromUtf8(kComposers[(album + i) % 8]);
        t.genre = QString::fromLatin1(kGenres[album % int(std::size(kGenres))]);
        t.kind = QStringLiteral("WAV audio file");
        if (i % 11 == 0) t.comment = QStringLiteral("Recorded live");
        // The test avoids a remainder by zero; without folders the songs go to F00. With 8
        // folders, index 10 is KRV00011.wav in F02.
        const int folder = o.songFolders > 0 ? i % o.songFolders : 0;
        const QString folderName = QStringLiteral("F%1").arg(folder, 2, 10, QLatin1Char('0'));
        const QString file = QStringLiteral("KRV%1.wav").arg(i + 1, 5, 10, QLatin1Char('0'));
        t.location = QStringLiteral(":iPod_Control:Music:") + folderName + ':' + file;
        const int ms = 1000 + (i % 5) * 250;
        if (o.audioFiles) audio[size_t(i)] = wavTone(220 + (i % 24) * 20, ms);
        // Without audio the size is computed as wavTone() would make it, 8 samples a millisecond
        // plus the header, so the database reads the same either way. 1250 milliseconds give
        // 10044.
        t.size = uint32_t(o.audioFiles ? audio[size_t(i)].size() : 44 + 8 * ms);
        t.timeMs = ms;
        // 8000 samples a second of 8 bits are 64 kilobits a second, which matches the tones.
        t.bitrate = 64;
        t.track = i % 9 + 1;
        t.year = 1995 + album % 25;
        t.rating = uint8_t((i % 6) * 20);
        t.dateAdded = added + uint32_t(i) * 3600 * 7;
        t.dateModified = t.dateAdded + 86400;
        if (i % 3 == 0) t.lastPlayed = t.dateAdded + 86400 * 30;
        // Matches the test for lastPlayed above, so a song has a play count exactly when it has a
        // play date. The counts come out as 1, 4 or 7.
        t.playCount = i % 3 == 0 ? 1 + i % 9 : 0;

        // Case folding makes names that differ only in case count once, and songs without an
        // artist add nothing to the count.
        if (!t.artist.isEmpty()) artists.insert(t.artist.toCaseFolded());
        albums.insert(t.album.toCaseFolded());
        if (!t.composer.isEmpty()) composers.insert(t.composer.toCaseFolded());
        s.locations.push_back(t.location);
    }

    // Playlist ids count from 1, hence i + 1. The list ends early when the songs run out: ids(0,
    // 3, 40) with 10 songs gives 1, 4, 7 and 10.
    auto ids = [&](int from, int step, int count) {
        std::vector<int32_t> v;
        for (int i = from; i < o.songs && int(v.size()) < count; i += step)
            v.push_back(i + 1);
        return v;
    };
    std::vector<int32_t> favourites;
    // Ratings cycle through 0 to 100 in steps of 20, so two songs in six qualify: ids 5, 6, 11, 12
    // and so on.
    for (int i = 0; i < o.songs; ++i)
        if (tracks[size_t(i)].rating >= 80) favourites.push_back(i + 1);
    const std::vector<PlaylistSpec> playlists = {
        {QStringLiteral("Road Trip"), ids(0, 3, 40)},
        {QStringLiteral("Quiet Evenings"), ids(5, 11, 20)},
        {QStringLiteral("Favourites"), favourites},
        {QStringLiteral("Empty List"), {}},
    };
    ITunesDBBuilder::DatabaseOptions dbo;
    dbo.deviceName = o.deviceName;
    dbo.podcastSection = true;
    const QByteArray db = ITunesDBBuilder::buildITunesDB(tracks, playlists, dbo);

    // Plays since the last sync: every fifth song twice more, played yesterday; ratings as
    // the database has them (an entry's rating replaces the database's).
    std::vector<ITunesDBBuilder::PlayCountEntry> counts(tracks.size());
    for (int i = 0; i < o.songs; ++i) {
        if (i % 5 == 0) {
            counts[size_t(i)].plays = 2;
            counts[size_t(i)].lastPlayed = added + 86400 * 400;
        }
        counts[size_t(i)].rating = tracks[size_t(i)].rating;
    }

    std::map<QString, QByteArray> files;
    switch (o.database) {
    case Database::Plain:
        files[QStringLiteral("iTunesDB")] = db;
        break;
    case Database::Compressed:
        files[QStringLiteral("iTunesCDB")] = ITunesDBBuilder::buildITunesCDB(db);
        break;
    case Database::DamagedCompressed: {
        const QByteArray cdb = ITunesDBBuilder::buildITunesCDB(db);
        // The header's length is read from its second 32-bit word. The header stays whole and half
        // the body is kept: a 200-byte header in a file of 1000 bytes leaves 600.
        const qsizetype header = qFromLittleEndian<uint32_t>(cdb.constData() + 4);
        files[QStringLiteral("iTunesCDB")] = cdb.left(header + (cdb.size() - header) / 2);
        break;
    }
    case Database::None:
        break;
    }
    files[QStringLiteral("Play Counts")] = ITunesDBBuilder::buildPlayCounts(counts);
    files[QStringLiteral("OTGPlaylistInfo")] =
        ITunesDBBuilder::buildOTGPlaylistInfo({0, 4, 8, 15, 16, 23, 42});
    if (!ITunesDBBuilder::writeITunesFiles(root, files)) return false;

    const QString music = control + QStringLiteral("/Music");
    // Runs without audio as well and makes at least F00. It has to come before the audio loop,
    // because writeFile() needs the folders to exist.
    for (int f = 0; f < std::max(o.songFolders, 1); ++f)
        if (!QDir().mkpath(music + QStringLiteral("/F%1").arg(f, 2, 10, QLatin1Char('0'))))
            return false;
    if (o.audioFiles) {
        for (int i = 0; i < o.songs; ++i) {
            // Drops the leading colon and turns the rest into a path:
            // ":iPod_Control:Music:F02:KRV00011.wav" becomes
            // "iPod_Control/Music/F02/KRV00011.wav".
            const QString rel = tracks[size_t(i)].location.mid(1).replace(':', '/');
            if (!writeFile(root + '/' + rel, audio[size_t(i)])) return false;
        }
    }

    s.songs = o.songs;
    s.artists = int(artists.size());
    s.albums = int(albums.size());
    s.composers = int(composers.size());
    for (const PlaylistSpec& p : playlists)
        s.playlists.push_back(p.name);
    // Reached only on success; after a false result the caller's summary is as it was.
    if (summary) *summary = s;
    return true;
}

} // namespace SampleIpod

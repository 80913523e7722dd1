// The database read from its file once, part by part (the way the load reads it): the same
// tags, rows, name lists and dictionaries as the bytes held whole, wherever a part ends,
// however long a chunk is and whatever count the track list header gives; and a file cut
// short is a failed read.
#include "DatabaseFixture.h"
#include "framework/Exceptions.h"
#include "framework/FileRead.h"
#include "support/SongTableFill.h"

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using namespace ITunesDBBuilder;

namespace {

std::vector<TrackSpec> fortyTracks() {
    std::vector<TrackSpec> tracks;
    for (int i = 0; i < 40; ++i) {
        TrackSpec t;
        t.title = QStringLiteral("Title %1").arg(i);
        t.artist = QStringLiteral("Artist %1").arg(i % 3);
        t.album = QStringLiteral("Album %1").arg(i % 5);
        t.location = QStringLiteral(":iPod_Control:Music:F00:T%1.mp3").arg(i);
        t.size = uint32_t(1000000 + i);
        t.timeMs = 180000 + i;
        tracks.push_back(t);
    }
    return tracks;
}

QByteArray withMix(const std::vector<TrackSpec>& tracks) {
    return buildITunesDB(tracks, {PlaylistSpec{QStringLiteral("Mix"), {1, 2, 3}}});
}

QByteArray someTracks() {
    return withMix(fortyTracks());
}

// A database from its first track on: appended to another, its tracks follow that one's
// playlists.
QByteArray afterFirstTrack(const QByteArray& db) {
    return db.mid(DatabaseReader::findTag(db, "mhit"));
}

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("iTunesDB"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
}

// The per-row arrays the read fills beside the table.
QStringList rowArrays() {
    QStringList rows;
    for (int r = 0; r <= SongModule::aSongsName.ubound(); ++r)
        rows << SongModule::aSongsName(r) + QLatin1Char('|') +
                    QString::number(SongModule::aSongsSize(r)) + QLatin1Char('|') +
                    QString::number(SongModule::aSongsTime(r)) + QLatin1Char('|') +
                    QString::number(SongModule::aSongDateAML(r, 0).totalSeconds());
    return rows;
}

// The artist and album lists, and each dictionary column's texts in the order of their ids.
QStringList namesAndDictionaries() {
    QStringList l;
    for (const QString& name : Module1::aArtist)
        l << name;
    l << QStringLiteral("|");
    for (const QString& name : Module1::aAlbum)
        l << name;
    for (int c = 0; c <= Module1::aSongs.ubound(2); ++c) {
        l << QStringLiteral("| %1:").arg(c);
        for (const QString& text : Module1::aSongs.dictionary(c))
            l << text;
    }
    return l;
}

// The track list header's count, as a damaged or hand-made file may give it wrong.
QByteArray declaring(QByteArray db, uint32_t tracks) {
    const qsizetype at = DatabaseReader::findTag(db, "mhlt");
    EXPECT_GE(at, 0);
    for (int k = 0; k < 4; ++k)
        db[at + 8 + k] = char((tracks >> (8 * k)) & 0xff);
    return db;
}

// Reads bytes held whole and as a file, and compares what each gives.
void expectSameAsWhole(const QTemporaryDir& dir, const QByteArray& bytes) {
    DatabaseReader::resetSongTable();
    const DatabaseReader::Tags whole = DatabaseReader::scanTags(bytes.constData(), bytes.size());
    const int songs = DatabaseReader::decodeTracks(bytes.constData(), bytes.size());
    DatabaseReader::finishSongTable(songs);
    const QStringList expected = TestSupport::songTableCells(), expectedRows = rowArrays();
    const QStringList expectedLists = namesAndDictionaries();

    FileRead::Window file = FileRead::openWindow(writeFile(dir, bytes), 1 << 30);
    ASSERT_TRUE(file);
    DatabaseReader::resetSongTable();
    DatabaseReader::Tags parts;
    ASSERT_EQ(DatabaseReader::readTracks(file, parts), songs);
    EXPECT_EQ(parts.trackCount, whole.trackCount);
    EXPECT_EQ(parts.lastChunkEnd, whole.lastChunkEnd);
    EXPECT_EQ(parts.firstPlaylist, whole.firstPlaylist);
    EXPECT_EQ(parts.secondPlaylist, whole.secondPlaylist);
    EXPECT_EQ(parts.listsEnd, whole.listsEnd);
    EXPECT_EQ(parts.playlistAfterLists, whole.playlistAfterLists);
    DatabaseReader::finishSongTable(songs);
    EXPECT_EQ(TestSupport::songTableCells(), expected);
    EXPECT_EQ(rowArrays(), expectedRows);
    EXPECT_EQ(namesAndDictionaries(), expectedLists);
    const qsizetype playlists = DatabaseReader::playlistPartOffset(parts, file.size());
    EXPECT_EQ(DatabaseReader::bytesOf(file, playlists, file.size()), bytes.mid(playlists));
    EXPECT_EQ(DatabaseReader::deviceNameBlock(file, parts),
              DatabaseReader::deviceNameBlock(bytes.constData(), bytes.size(), whole));
}

} // namespace

using DatabaseWindowTest = DatabaseTest;

// Bytes before the database put a tag (the first track's, then the next data object's) across
// the end of the first part, or just before or after it.
TEST_F(DatabaseWindowTest, APartEndingAnywhereGivesTheTagsAndRowsOfTheWholeFile) {
    const QByteArray db = someTracks();
    const qsizetype firstTrack = DatabaseReader::findTag(db, "mhit");
    const qsizetype firstObject = DatabaseReader::findTag(db, "mhod");
    ASSERT_GT(firstTrack, 0);
    QTemporaryDir dir;
    for (const qsizetype tag : {firstTrack, firstObject}) {
        for (int across = 0; across <= 4; ++across) {
            SCOPED_TRACE(testing::Message() << "tag at " << tag << ", " << across
                                            << " bytes of it in the first part");
            expectSameAsWhole(dir, QByteArray(FileRead::kPartBytes - across - tag, 'x') + db);
        }
    }
}

// A chunk longer than a part (a long first chunk, a track with a long comment between short
// ones), and track list headers that name too few or too many tracks: the rows are the
// tracks found, as in the bytes held whole.
TEST_F(DatabaseWindowTest, LongChunksAndWrongTrackCountsGiveTheRowsOfTheWholeFile) {
    std::vector<TrackSpec> longComment = fortyTracks();
    longComment[17].comment = QString(int(FileRead::kPartBytes * 3 / 4), QLatin1Char('c'));
    longComment[18].comment = QString(int(FileRead::kPartBytes * 2), QLatin1Char('d'));
    std::vector<TrackSpec> many;
    for (int i = 0; i < 30; ++i) {
        std::vector<TrackSpec> more = fortyTracks();
        many.insert(many.end(), more.begin(), more.end());
    }
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a first chunk of three parts",
         QByteArray(3 * FileRead::kPartBytes + 5, 'x') + someTracks()},
        {"two tracks longer than half a part and two parts", withMix(longComment)},
        {"a header naming one track", declaring(someTracks(), 1)},
        {"a header naming none of 1200 tracks", declaring(withMix(many), 0)},
        {"a header naming more tracks than rows can be", declaring(someTracks(), 0xffffffffu)},
        {"no tracks", withMix({})},
        {"tracks after the playlists' objects", someTracks() + afterFirstTrack(someTracks())},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectSameAsWhole(dir, c.bytes);
    }
}

// The progress of a read in one pass: every hundred chunks, out of the count the header
// gives until more tracks are found; the count itself once the whole file is gone through.
TEST_F(DatabaseWindowTest, ProgressGoesByTheHeadersCountUntilMoreTracksAreFound) {
    std::vector<TrackSpec> tracks;
    for (int i = 0; i < 3; ++i) {
        std::vector<TrackSpec> more = fortyTracks();
        tracks.insert(tracks.end(), more.begin(), more.end());
    }
    tracks.resize(249);
    for (std::size_t i = 120; i < 249; ++i)
        tracks[i] = tracks[i % 40];
    QTemporaryDir dir;
    const struct {
        uint32_t declared;
        std::vector<std::pair<int, int>> calls;
    } cases[] = {
        {249, {{100, 250}, {200, 250}}},
        {1000, {{100, 1001}, {200, 1001}}},
        // Fewer named: the tracks found so far (all of the file's, read in one part).
        {10, {{100, 250}, {200, 250}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declared);
        FileRead::Window file =
            FileRead::openWindow(writeFile(dir, declaring(withMix(tracks), c.declared)), 1 << 30);
        ASSERT_TRUE(file);
        ReadReports reports;
        DatabaseReader::resetSongTable();
        DatabaseReader::Tags tags;
        EXPECT_EQ(DatabaseReader::readTracks(file, tags, reports.options()), 249);
        EXPECT_EQ(reports.counted, 250);
        EXPECT_EQ(reports.progress, c.calls);
    }
}

// More tracks than the table's rows: out of bounds at the first track past the last row,
// the rows before it filled, however few tracks the header named.
TEST_F(DatabaseWindowTest, MoreTracksThanRowsIsOutOfBounds) {
    QTemporaryDir dir;
    for (const uint32_t declared : {1u, 5u, 100u}) {
        SCOPED_TRACE(declared);
        FileRead::Window file =
            FileRead::openWindow(writeFile(dir, declaring(someTracks(), declared)), 1 << 30);
        ASSERT_TRUE(file);
        DatabaseReader::resetSongTable(3);
        DatabaseReader::Tags tags;
        EXPECT_THROW(DatabaseReader::readTracks(file, tags), OutOfBoundsException);
        EXPECT_EQ(Module1::aSongs.ubound(1), 3);
        EXPECT_EQ(Module1::aSongs(3, Module1::songCol), QStringLiteral("Title 2"));
        DatabaseReader::emptyRowsNotRead();
    }
}

// Another program shortens the file (or the device is pulled out) while it is read: the
// tracks and the playlists' part it no longer holds fail the read, as an unreadable file
// does, instead of stopping the program.
TEST_F(DatabaseWindowTest, AFileCutShortIsAFailedRead) {
    const QByteArray db = QByteArray(2 * FileRead::kPartBytes, 'x') + someTracks();
    const qsizetype playlists = DatabaseReader::playlistPartOffset(db);
    QTemporaryDir dir;
    const QString path = writeFile(dir, db);
    FileRead::Window file = FileRead::openWindow(path, 1 << 30);
    ASSERT_TRUE(file);
    ASSERT_EQ(::truncate(path.toUtf8().constData(), FileRead::kPartBytes), 0);
    DatabaseReader::resetSongTable();
    DatabaseReader::Tags tags;
    EXPECT_THROW(DatabaseReader::readTracks(file, tags), NilObjectException);
    EXPECT_EQ(file.failure(), FileRead::Failure::ReadError);
    EXPECT_THROW(DatabaseReader::bytesOf(file, playlists, file.size()), NilObjectException);
    DatabaseReader::emptyRowsNotRead();
}

// The database read from its file part by part (the way the load reads it): the same tags and
// the same rows as the bytes held whole, wherever a part ends; and a file cut short between
// the passes is a failed read.
#include "DatabaseFixture.h"
#include "framework/Exceptions.h"
#include "framework/FileRead.h"

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using namespace ITunesDBBuilder;

namespace {

QByteArray someTracks() {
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
    return buildITunesDB(tracks, {PlaylistSpec{QStringLiteral("Mix"), {1, 2, 3}}});
}

QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("iTunesDB"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
}

QStringList allCells() {
    QStringList cells;
    for (int r = 0; r <= Module1::aSongs.ubound(1); ++r)
        for (int c = 0; c <= Module1::aSongs.ubound(2); ++c)
            cells << Module1::aSongs(r, c);
    return cells;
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
            const QByteArray bytes =
                QByteArray(FileRead::kPartBytes - across - tag, 'x') + db;

            DatabaseReader::resetSongTable();
            const DatabaseReader::Tags whole = DatabaseReader::scanTags(bytes.constData(), bytes.size());
            const int songs = DatabaseReader::decodeTracks(bytes.constData(), bytes.size(), whole);
            DatabaseReader::finishSongTable(songs);
            const QStringList expected = allCells();

            FileRead::Window file = FileRead::openWindow(writeFile(dir, bytes), 1 << 30);
            ASSERT_TRUE(file);
            DatabaseReader::resetSongTable();
            const DatabaseReader::Tags parts = DatabaseReader::scanTags(file);
            EXPECT_EQ(parts.tracks, whole.tracks);
            EXPECT_EQ(parts.trackCount, whole.trackCount);
            EXPECT_EQ(parts.objects, whole.objects);
            EXPECT_EQ(parts.lastChunkEnd, whole.lastChunkEnd);
            EXPECT_EQ(parts.firstPlaylist, whole.firstPlaylist);
            EXPECT_EQ(parts.secondPlaylist, whole.secondPlaylist);
            ASSERT_EQ(DatabaseReader::decodeTracks(file, parts), 40);
            DatabaseReader::finishSongTable(40);
            EXPECT_EQ(allCells(), expected);
            const qsizetype playlists = DatabaseReader::playlistPartOffset(parts, file.size());
            EXPECT_EQ(DatabaseReader::bytesOf(file, playlists, file.size()), bytes.mid(playlists));
            EXPECT_EQ(DatabaseReader::deviceNameBlock(file, parts),
                      DatabaseReader::deviceNameBlock(bytes.constData(), bytes.size(), whole));
        }
    }
}

// Another program shortens the file (or the device is pulled out) after its tags were read:
// the tracks and the playlists' part it no longer holds fail the read, as an unreadable file
// does, instead of stopping the program.
TEST_F(DatabaseWindowTest, AFileCutShortBetweenThePassesIsAFailedRead) {
    const QByteArray db = QByteArray(2 * FileRead::kPartBytes, 'x') + someTracks();
    QTemporaryDir dir;
    const QString path = writeFile(dir, db);
    FileRead::Window file = FileRead::openWindow(path, 1 << 30);
    ASSERT_TRUE(file);
    DatabaseReader::resetSongTable();
    const DatabaseReader::Tags tags = DatabaseReader::scanTags(file);
    ASSERT_EQ(tags.trackCount, 40);
    ASSERT_EQ(::truncate(path.toUtf8().constData(), FileRead::kPartBytes), 0);
    EXPECT_THROW(DatabaseReader::decodeTracks(file, tags), NilObjectException);
    EXPECT_EQ(file.failure(), FileRead::Failure::ReadError);
    EXPECT_THROW(DatabaseReader::bytesOf(file, tags.secondPlaylist, file.size()),
                 NilObjectException);
    DatabaseReader::emptyRowsNotRead();
}

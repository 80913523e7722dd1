// The compressed database: header kept, body inflated to the end of its zlib stream; a
// damaged body leaves no database behind.
#include "DatabaseFixture.h"
#include "device/ConvertCDB.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ITunesDBBuilder;

namespace {

QByteArray readFile(const QString& path) {
    // A file that can't be opened comes back as an empty array, so a comparison with non-empty
    // expected bytes fails instead of crashing.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& b) {
    // ASSERT_TRUE returns from this helper alone, and it compiles here because the helper returns
    // void; the calling test goes on.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// Both tracks are the same, so row 2 of the song table must also read "Compressed".
QByteArray smallDatabase() {
    TrackSpec t;
    t.title = "Compressed";
    t.artist = "Zlib";
    t.size = 4096;
    return buildITunesDB({t, t}, {{"Mix", {1}}});
}

} // namespace

class CompressedDatabase : public DatabaseTest {
protected:
    QTemporaryDir dir;
    FolderItem file(const QString& name) const { return FolderItem(dir.path() + '/' + name); }
};

TEST_F(CompressedDatabase, RoundTripGivesThePlainDatabaseByteForByte) {
    const QByteArray plain = smallDatabase();
    writeFile(dir.path() + "/iTunesCDB", buildITunesCDB(plain));
    ASSERT_TRUE(Module1::ConvertCDB(file("iTunesCDB"), file("iTunesDB")));
    const QByteArray out = readFile(dir.path() + "/iTunesDB");
    EXPECT_EQ(out, plain);
    EXPECT_EQ(DatabaseReader::loadSongTable(out), 2);
    EXPECT_EQ(Module1::aSongs(2, Module1::songCol), "Compressed");
}

TEST_F(CompressedDatabase, HeaderIsCopiedUnchanged) {
    // Header length 12 at offset 4; the header's other bytes are whatever the file holds.
    QByteArray head("mhbd\x0c\0\0\0\xff\xfe\xfd\xfc", 12);
    // The last four header bytes, 0xff to 0xfc, are not valid UTF-8, so a header passed through a
    // text conversion would no longer match.
    const QByteArray body = "the body after the header";
    EXPECT_EQ(Module1::inflateCDB(compressedFile(head, body)), head + body);
}

TEST_F(CompressedDatabase, DamagedBodiesGiveNoDatabase) {
    const QByteArray good = buildITunesCDB(smallDatabase());
    // Offset where the compressed body starts in the built file; the cases below cut or damage the
    // file relative to it.
    const qsizetype h = 244;
    struct Case {
        const char* name;
        QByteArray file;
    };
    QByteArray flipped = good;
    // Starts 10 bytes into the body, so the two-byte zlib header stays intact and the damage lies
    // in the deflate data.
    for (qsizetype i = h + 10; i < h + 40; ++i)
        flipped[i] = char(flipped[i] ^ 0x5a);
    QByteArray badHeaderLength = good;
    // Little-endian ff ff ff 7f is 0x7fffffff, the largest positive 32-bit length.
    badHeaderLength[4] = char(0xff), badHeaderLength[5] = char(0xff);
    badHeaderLength[6] = char(0xff), badHeaderLength[7] = char(0x7f);
    const Case cases[] = {
        {"truncated stream", good.left(good.size() - 10)},
        {"damaged stream", flipped},
        {"header only", good.left(h)},
        {"header length past the end", badHeaderLength},
        {"not zlib at all", good.left(h) + QByteArray(500, 'x')},
        {"shorter than a header", QByteArray("mhbd")},
        {"empty file", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.path() + "/iTunesCDB", c.file);
        // Written anew for each case, so the check below shows that a failed conversion removes an
        // older copy, not merely that it wrote none.
        writeFile(dir.path() + "/iTunesDB", "stale working copy");
        EXPECT_FALSE(Module1::ConvertCDB(file("iTunesCDB"), file("iTunesDB")));
        EXPECT_FALSE(file("iTunesDB").exists());
    }
}

TEST_F(CompressedDatabase, BytesAfterTheStreamAreIgnored) {
    const QByteArray plain = smallDatabase();
    EXPECT_EQ(Module1::inflateCDB(buildITunesCDB(plain) + "trailing"), plain);
}

TEST_F(CompressedDatabase, InflatesFarBeyondTwentyTimesTheCompressedSize) {
    // 8 MiB of zeros compress about a thousandfold.
    const QByteArray body(8 << 20, '\0');
    const QByteArray head("mhbd\x08\0\0\0", 8);
    const QByteArray file = compressedFile(head, body);
    // Checks the test's own premise: the file must be under a twentieth of 8388608 bytes, or the
    // inflation proves nothing.
    ASSERT_LT(file.size() * 20, body.size());
    const auto out = Module1::inflateCDB(file);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->size(), head.size() + body.size());
}

TEST_F(CompressedDatabase, OutputLimitIsAGuard) {
    const QByteArray head("mhbd\x08\0\0\0", 8);
    const QByteArray file = compressedFile(head, QByteArray(100000, 'a'));
    // The limit counts the inflated body without the header: 99999 refuses a body of 100000, while
    // 100000 accepts it and returns 100008 bytes with the 8-byte header.
    EXPECT_FALSE(Module1::inflateCDB(file, 99999).has_value());
    ASSERT_TRUE(Module1::inflateCDB(file, 100000).has_value());
    EXPECT_EQ(Module1::inflateCDB(file, 100000)->size(), 100008);
}

TEST_F(CompressedDatabase, UnreadableSourceIsAMissingObject) {
    // A source that isn't there throws, unlike a damaged one, which makes ConvertCDB return false.
    EXPECT_THROW(Module1::ConvertCDB(file("missing"), file("iTunesDB")), NilObjectException);
    EXPECT_THROW(Module1::ConvertCDB(FolderItem(), file("iTunesDB")), NilObjectException);
}

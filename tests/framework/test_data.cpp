/*
 * Checks the value, storage and file helpers: number formatting and parsing, bounds-checked arrays
 * and memory blocks, encodings, folder items, streams and dates. The tests share no state, and
 * those that write files do so in temporary folders that vanish with the test. The stream tests go
 * the whole way from write through commit to reading the file back. Bad indexes and use of a nil
 * item are expected to throw, while file failures come back as false or an empty optional.
 */
#include "framework/BinaryStream.h"
#include "framework/CheckedArray.h"
#include "framework/Encodings.h"
#include "framework/FolderItem.h"
#include "framework/MemoryBlock.h"
#include "framework/Text.h"
#include "framework/TextStreams.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

TEST(Format, PatternsInUse) {
    // A 0 in the pattern forces a digit and a # leaves out an empty one, so 0.04 with #.0 gives .0
    // and 0 with # gives nothing. Rounding carries into the whole part (0.96 becomes 1.0), and a
    // tie goes away from zero (-3.25 becomes -3.3).
    struct Case {
        double v;
        const char* pattern;
        const char* want;
    } cases[] = {
        {1.04, "0.0", "1.0"},  {0.04, "#.0", ".0"},   {21.84, "#.0", "21.8"},
        {7, "00", "07"},       {12, "00", "12"},      {0, "#", ""},
        {153, "#", "153"},     {2.5, "0.0", "2.5"},   {1234567, "#,###", "1,234,567"},
        {0.96, "0.0", "1.0"},  {-3.25, "0.0", "-3.3"}, {5, "#.0", "5.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.v, c.pattern), QString(c.want)) << c.v << " " << c.pattern;
}

TEST(Val, TakesTheLeadingNumber) {
    // Parsing stops at the first character that cannot continue the number, so 1e3x still takes
    // the exponent and gives 1000. Text without a leading number gives 0 and no error.
    EXPECT_EQ(Val("12abc"), 12);
    EXPECT_EQ(Val(" 3.5 MB"), 3.5);
    EXPECT_EQ(Val("abc"), 0);
    EXPECT_EQ(Val("-7"), -7);
    EXPECT_EQ(Val(""), 0);
    EXPECT_EQ(Val(".5"), 0.5);
    EXPECT_EQ(Val("1e3x"), 1000);
}

TEST(Str, WritesIntegersAsQtDoes) {
    // These sit where the digit count changes and at the 32-bit and 64-bit limits. LLONG_MIN
    // matters most: its positive counterpart does not fit, so it cannot simply be negated and
    // printed.
    std::vector<long long> values = {0, 1, -1, 9, 10, -10, 99, 100, 59999, 60000, 2147483647LL,
                                     -2147483648LL, 4294967295LL, LLONG_MAX, LLONG_MIN};
    // The bound is tested before the body runs, so the last power used is 10^17. The step to 10^18
    // still fits and then ends the loop without overflow.
    for (long long p = 1; p > 0 && p <= LLONG_MAX / 10; p *= 10)
        values.insert(values.end(), {p - 1, p, p + 1, -p});
    for (const long long v : values)
        EXPECT_EQ(Str(v), QString::number(v)) << v;
    EXPECT_EQ(Str(-7), QStringLiteral("-7"));
}

TEST(TextCompare, IgnoresCaseIncludingNonAscii) {
    EXPECT_TRUE(textEquals("ÄBC", "äbc"));
    // By character code B (66) comes before a (97), so a case-sensitive comparison would give the
    // opposite sign.
    EXPECT_LT(textCompare("apple", "Banana"), 0);
    EXPECT_GT(textCompare("b", "A"), 0);
    EXPECT_EQ(textIndexOf("Hello World", "WORLD"), 6);
    // Fields count from 1 and empty ones count too: a, b, an empty field, then c as the fourth.
    EXPECT_EQ(NthField("a:b::c", ":", 4), "c");
    EXPECT_EQ(CountFields("a:b::c", ":"), 4);
}

TEST(CheckedArray, BoundsAreChecked) {
    Array<int> a;
    EXPECT_EQ(a.ubound(), -1);
    EXPECT_THROW(a[0], OutOfBoundsException);
    // redim takes the last index and not the size, so 2 gives the indexes 0 to 2. That matches
    // ubound() being -1 for an empty array.
    a.redim(2);
    EXPECT_EQ(a.count(), 3);
    a[2] = 5;
    EXPECT_THROW(a[3], OutOfBoundsException);
    EXPECT_THROW(a[-1], OutOfBoundsException);

    Array<bool> flags(2);
    flags[1] = true;
    const Array<bool>& cflags = flags;
    EXPECT_TRUE(cflags[1]);
    EXPECT_FALSE(flags(0));

    Array2D<QString> t;
    EXPECT_EQ(t.ubound(1), -1);
    // Both arguments are last indexes, so this makes 2 rows of 3 columns and (1, 2) is the final
    // cell.
    t.redim(1, 2);
    t(1, 2) = "x";
    t.redim(3, 2);  // keeps cells
    EXPECT_EQ(t(1, 2), "x");
    // In a flat row-by-row layout cell (1, 2) would move from 1 * 3 + 2 = 5 to 1 * 5 + 2 = 7, so
    // growing the columns takes more than lengthening the storage.
    t.redim(3, 4);  // column change keeps cells too
    EXPECT_EQ(t(1, 2), "x");
    EXPECT_THROW(t(4, 0), OutOfBoundsException);
    EXPECT_THROW(t(0, 5), OutOfBoundsException);
}

TEST(MemoryBlock, EndiannessAndBounds) {
    MemoryBlock m(QByteArray("\x01\x02\x03\x04\xff", 5));
    // Little-endian is the default: the byte at the lowest offset is the least significant.
    EXPECT_EQ(m.uint32Value(0), 0x04030201u);
    m.littleEndian = false;
    EXPECT_EQ(m.uint32Value(0), 0x01020304u);
    EXPECT_EQ(m.byteValue(4), 0xff);
    // Four bytes from offset 2 would end at offset 5, one past the last byte.
    EXPECT_THROW(m.uint32Value(2), OutOfBoundsException);
    EXPECT_THROW(m.uint16Value(-1), OutOfBoundsException);
    // 3 + 0x7fffffff overflows a 32-bit int, so a check that adds offset and length in that type
    // could wrap and let this through.
    EXPECT_THROW(m.bytes(3, 0x7fffffff), OutOfBoundsException);
    EXPECT_FALSE(m.inRange(4, -1));
}

TEST(Encodings, RoundTrips) {
    // The accented letter and the symbols all have Mac Roman codes; a character without one could
    // not survive that round trip.
    const QString s = QString::fromUtf8("Café ™ — Ω");
    EXPECT_EQ(Encodings::fromUtf16LE(Encodings::toUtf16LE(s)), s);
    EXPECT_EQ(Encodings::fromMacRoman(Encodings::toMacRoman(s)), s);
    EXPECT_EQ(Encodings::toMacRoman(QString::fromUtf8("é")), QByteArray("\x8e"));
    EXPECT_EQ(Encodings::fromUtf16LE(QByteArray("a\0b", 3)), "a");  // odd byte dropped
}

TEST(FolderItem, NilAndUnsafeChildren) {
    FolderItem nil;
    EXPECT_TRUE(nil.isNil());
    EXPECT_THROW(nil.exists(), NilObjectException);
    FolderItem root("/tmp");
    // A child name must be one real path component. The others would name the folder itself, its
    // parent or something deeper.
    for (const char* bad : {"", ".", "..", "a/b"})
        EXPECT_TRUE(root.child(bad).isNil()) << bad;
    EXPECT_FALSE(root.child("ok").isNil());
    EXPECT_EQ(FolderItem("/").parent().isNil(), true);
}

TEST(FolderItem, FilesFoldersAndLinks) {
    QTemporaryDir tmp;
    FolderItem dir(tmp.path());
    FolderItem sub = dir.child("a").child("b");
    // The parent folder a does not exist yet either, so both levels have to be created.
    EXPECT_TRUE(sub.createAsFolder());
    FolderItem f = sub.child("x.mp3");
    {
        // The inner block closes the file, which flushes the bytes before length() is asked for.
        QFile q(f.path());
        ASSERT_TRUE(q.open(QIODevice::WriteOnly));
        q.write("12345");
    }
    EXPECT_EQ(f.length(), 5);
    EXPECT_EQ(f.extension(), "mp3");
    EXPECT_EQ(sub.count(), 1);
    // Items count from 1, and an index past the end gives a nil item, not an exception.
    EXPECT_EQ(sub.item(1).name(), "x.mp3");
    EXPECT_TRUE(sub.item(2).isNil());

    // A link to a folder outside is removed as a link; the target survives.
    QTemporaryDir outside;
    FolderItem keep = FolderItem(outside.path()).child("keep");
    QFile(keep.path()).open(QIODevice::WriteOnly);
    FolderItem link = dir.child("link");
    ASSERT_EQ(::symlink(outside.path().toLocal8Bit().constData(),
                        link.path().toLocal8Bit().constData()),
              0);
    EXPECT_TRUE(link.isSymlink());
    EXPECT_TRUE(dir.removeRecursively());
    EXPECT_TRUE(keep.exists());
}

TEST(BinaryStream, BigEndianRoundTripAndShortReads) {
    QTemporaryDir tmp;
    FolderItem f = FolderItem(tmp.path()).child("prefs");
    BinaryStream w = BinaryStream::create(f);
    w.writeInt32(3);
    w.write("nil");
    w.writePString("héllo");
    ASSERT_TRUE(w.commit());
    // The integer is stored high byte first, and write() adds no length before its text. The
    // explicit 7 is needed because the literal contains zero bytes.
    EXPECT_EQ(w.bytes().left(7), QByteArray("\x00\x00\x00\x03nil", 7));

    auto r = BinaryStream::open(f);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->readInt32(), 3);
    EXPECT_EQ(r->read(3), "nil");
    EXPECT_EQ(r->readPString(), QString::fromUtf8("héllo"));
    EXPECT_FALSE(r->readPastEnd());
    // A short read returns 0, which could also be a stored value, so readPastEnd() is what tells
    // the two apart. It was still false after the last real field was read.
    EXPECT_EQ(r->readInt32(), 0);
    EXPECT_TRUE(r->readPastEnd());

    // A stream whose target folder is missing fails whole and writes nothing.
    BinaryStream bad = BinaryStream::create(FolderItem(tmp.path()).child("no").child("f"));
    bad.writeInt32(1);
    EXPECT_FALSE(bad.commit());
}

TEST(Date, NowAgreesWithTheLocalClock) {
    const Date now;
    const Date viaQt = Date::fromDateTime(QDateTime::currentDateTime());
    // The two values come from separate clock readings, so they may differ a little.
    EXPECT_NEAR(now.totalSeconds(), viaQt.totalSeconds(), 2.0);
    const Date d = Date::fromTotalSeconds(now.totalSeconds());
    EXPECT_EQ(d.year(), QDate::currentDate().year());
}

TEST(TextStreams, LinesAndWholeWrites) {
    QTemporaryDir tmp;
    FolderItem f = FolderItem(tmp.path()).child("t.txt");
    TextOutputStream out(f);
    // All three line endings are mixed here. The CR LF pair must count as one break, and the final
    // LF must not add an empty fourth line.
    out.write("one\r\ntwo\rthree\n");
    ASSERT_TRUE(out.commit());
    auto lines = TextStreams::readLines(f);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, QStringList({"one", "two", "three"}));
    EXPECT_FALSE(TextStreams::readAll(FolderItem(tmp.path()).child("missing")).has_value());
}

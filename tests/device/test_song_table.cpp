#include "DatabaseFixture.h"
#include "copy/SongModule.h"
#include "device/DatabaseReader.h"
#include "device/Module1.h"
#include "device/PlayCounts.h"
#include "device/SongTable.h"
#include "support/StartValues.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Kind = SongTable::Kind;
using Shown = SongTable::Shown;

// One column of each form the reader uses.
std::vector<SongTable::ColumnType> everyForm() {
    return {
        {Kind::Number, Shown::Plain},       {Kind::Number, Shown::PlainOrEmpty},
        {Kind::Number, Shown::Size},        {Kind::Number, Shown::Time},
        {Kind::Number, Shown::Track},       {Kind::Number, Shown::Rating},
        {Kind::Number, Shown::Date},        {Kind::Number, Shown::DateOrEmpty},
        {Kind::Dictionary, Shown::Plain},   {Kind::Span, Shown::Plain},
        {Kind::Text, Shown::Plain},
    };
}

TEST(SongTable, ATextWrittenIntoAnyColumnReadsBackAsWritten) {
    SongTable t;
    t.reset(3, everyForm());
    const QString texts[] = {"abc", "12", "007", "-0", "0", "", "1.0 MB", "3:07", "2.5",
                             " 12", "12 ", "9223372036854775807", "-9223372036854775808", "\u00e9t\u00e9", "x\ny"};
    for (int c = 0; c <= t.ubound(2); ++c)
        for (const QString& s : texts) {
            SCOPED_TRACE(QString("column %1, text \"%2\"").arg(c).arg(s).toStdString());
            t(2, c) = s;
            EXPECT_EQ(t(2, c).text(), s);
            EXPECT_EQ(t.text(2, c), s);
            QString holder;
            EXPECT_EQ(t.view(2, c, holder).toString(), s);
        }
}

TEST(SongTable, NumbersShowTheReadersTexts) {
    SongTable t;
    t.reset(1, everyForm());
    const struct {
        int column;
        int64_t value;
        const char* text;
    } cases[] = {
        {0, 42, "42"},          {0, 0, "0"},       {0, -7, "-7"}, {0, 200000, "200000"},
        {1, 0, ""},             {1, 17, "17"},     {2, 1048576, "1.0 MB"},
        {3, 61999, "1:01"},     {3, 59999, ":59"}, {4, 7, "07"}, {4, 123, "123"},
        {5, 50, "2.5"},         {5, 0, ""},        {7, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        t.setNumber(1, c.column, c.value, t.shown(c.column));
        EXPECT_EQ(t.text(1, c.column), QString(c.text));
        int64_t back = -1;
        EXPECT_TRUE(t.number(1, c.column, back));
        EXPECT_EQ(back, c.value);
    }
    t.setNumber(1, 6, 3'000'000'000u, Shown::Date);
    EXPECT_EQ(t.text(1, 6), DatabaseReader::dateText(3'000'000'000u));

    // A plain number written as its text is kept as the number; anything else as the text.
    t(1, 0) = "12";
    int64_t v = 0;
    EXPECT_TRUE(t.number(1, 0, v));
    EXPECT_EQ(v, 12);
    t(1, 0) = "012";
    EXPECT_FALSE(t.number(1, 0, v));
    t(1, 1) = "0"; // the play count column's own form would show nothing
    EXPECT_EQ(t.text(1, 1), "0");
    EXPECT_FALSE(t.number(1, 1, v));
    // A number written over a text of its own shows the number again.
    t.setNumber(1, 0, 5, Shown::Plain);
    EXPECT_EQ(t.text(1, 0), "5");
    // In a column that keeps texts, a number is stored as its text.
    t.setNumber(1, 10, 1048576, Shown::Size);
    EXPECT_EQ(t.text(1, 10), "1.0 MB");
    EXPECT_FALSE(t.number(1, 10, v));
}

TEST(SongTable, RedimKeepsTheCellsThatFitAndChecksEveryAccess) {
    SongTable t;
    t.reset(3, everyForm());
    for (int c = 0; c <= t.ubound(2); ++c)
        for (int r = 0; r <= 3; ++r)
            t(r, c) = r == 2 ? QString("own %1").arg(c) : QString::number(r * 10 + c + 1);
    t.redim(2, 12);
    EXPECT_EQ(t.ubound(1), 2);
    EXPECT_EQ(t.ubound(2), 12);
    for (int c = 0; c <= 10; ++c)
        for (int r = 0; r <= 2; ++r) {
            SCOPED_TRACE(r * 100 + c);
            EXPECT_EQ(t.text(r, c), r == 2 ? QString("own %1").arg(c)
                                           : QString::number(r * 10 + c + 1));
        }
    EXPECT_EQ(t.text(2, 12), QString());
    t.redim(4, 10); // grown again: the rows cut off come back empty, texts of their own too
    for (int c = 0; c <= 10; ++c)
        EXPECT_TRUE(t.text(3, c).isEmpty()) << c;

    EXPECT_THROW(t(5, 0), OutOfBoundsException);
    EXPECT_THROW(t(0, 11), OutOfBoundsException);
    EXPECT_THROW(t(-1, 0), OutOfBoundsException);
    EXPECT_THROW(t.text(0, -1), OutOfBoundsException);
    int64_t v;
    EXPECT_THROW(t.number(5, 0, v), OutOfBoundsException);
    EXPECT_THROW(t.setNumber(0, 11, 1, Shown::Plain), OutOfBoundsException);
    t.clear();
    EXPECT_EQ(t.ubound(1), -1);
    EXPECT_EQ(t.ubound(2), -1);
    EXPECT_THROW(t(0, 0), OutOfBoundsException);
}

TEST(SongTable, DictionaryCellsShareTheirTexts) {
    SongTable t;
    t.reset(3, everyForm());
    const uint32_t beck = t.addToDictionary(8, "Beck");
    t.setDictionaryId(1, 8, beck);
    t(2, 8) = "Beck"; // found in the dictionary
    t(3, 8) = "Air";  // added to it
    EXPECT_EQ(t.dictionaryId(2, 8), beck);
    EXPECT_NE(t.dictionaryId(3, 8), beck);
    EXPECT_EQ(t.dictionaryId(0, 8), 0u); // the empty text
    EXPECT_EQ(t.dictionary(8)[t.dictionaryId(3, 8)], "Air");
    EXPECT_EQ(t.dictionaryId(1, 0), SongTable::kNoId);
    EXPECT_EQ(t.addToDictionary(0, "x"), SongTable::kNoId);
    EXPECT_THROW(t.setDictionaryId(1, 8, 99), OutOfBoundsException);
}

TEST(SongTable, EveryWriteChangesItsColumnsVersion) {
    SongTable t;
    t.reset(2, everyForm());
    const uint64_t shape = t.shapeVersion();
    uint64_t before = t.columnVersion(0);
    t.setNumber(1, 0, 3, Shown::Plain);
    EXPECT_NE(t.columnVersion(0), before);
    before = t.columnVersion(9);
    t(1, 9) = "title";
    EXPECT_NE(t.columnVersion(9), before);
    EXPECT_EQ(t.shapeVersion(), shape);
    t.redim(3, 10);
    EXPECT_NE(t.shapeVersion(), shape);
}

class SongTableLookup : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::resetToStartValues();
        Module1::setColumnIndexes();
    }
    void TearDown() override { Module1::resetToStartValues(); }
};

// The SongID look-up of a table whose ids are kept as numbers gives what it gives for
// texts: the first row of an equal text, none for a text that only means the number.
TEST_F(SongTableLookup, IdsKeptAsNumbersAreFoundByTheirTexts) {
    std::vector<SongTable::ColumnType> types(size_t(Module1::songIDcol + 1));
    types[size_t(Module1::songIDcol)] = {Kind::Number, Shown::Plain};
    Module1::aSongs.reset(6, types);
    const char* ids[] = {"", "100", "-5", "300", "0200", "300", "abc"};
    for (int r = 0; r <= 6; ++r)
        Module1::aSongs(r, Module1::songIDcol) = ids[r];
    const struct {
        const char* id;
        int row;
    } cases[] = {{"100", 1},  {"-5", 2}, {"300", 3},  {"0200", 4}, {"ABC", 6},
                 {"200", -1}, {"", -1},  {"+100", -1}, {"1000", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(SongModule::decodeSongID(QString(c.id)), c.row) << c.id;
    // A cell rewritten since is found where it is now.
    Module1::aSongs(5, Module1::songIDcol) = "777";
    EXPECT_EQ(SongModule::decodeSongID(777), 5);
    Module1::aSongs.setNumber(1, Module1::songIDcol, 778, Shown::Plain);
    EXPECT_EQ(SongModule::decodeSongID(778), 1);
    EXPECT_EQ(SongModule::decodeSongID(100), -1);

    // A table without a SongID column cannot be looked in, at every look-up.
    Module1::aSongs.redim(3, Module1::songIDcol - 1);
    EXPECT_THROW(SongModule::decodeSongID(100), OutOfBoundsException);
    EXPECT_THROW(SongModule::decodeSongID(QString("100")), OutOfBoundsException);
}

// ---- Number columns kept in 32 bits until a number needs more.

constexpr int64_t kI32Max = INT32_MAX;
constexpr int64_t kI32Min = INT32_MIN;
constexpr int64_t kU32Max = UINT32_MAX;

bool unsignedForm(Shown s) {
    return s == Shown::Size || s == Shown::Date || s == Shown::DateOrEmpty;
}

// Whether v lies in the column's 32-bit form at all (outside: the column must widen), and
// well inside it (one end value of each form may be taken for the empty mark).
bool inForm(int64_t v, Shown s) {
    return unsignedForm(s) ? v >= 0 && v <= kU32Max : v >= kI32Min && v <= kI32Max;
}
bool wellInsideForm(int64_t v, Shown s) {
    return unsignedForm(s) ? v >= 0 && v < kU32Max : v > kI32Min && v < kI32Max;
}

TEST(SongTableNarrow, NumbersAtTheEdgesOfTheNarrowFormsReadBackAsWritten) {
    const struct {
        Shown shown;
        int64_t value;
        int bits; // after the write
    } cases[] = {
        {Shown::Plain, 0, 32},
        {Shown::Plain, -1, 32},
        {Shown::Plain, kI32Max, 32},
        {Shown::Plain, kI32Min + 1, 32},
        {Shown::Plain, kI32Max + 1, 64},
        {Shown::Plain, kI32Min - 1, 64},
        {Shown::Plain, INT64_MAX, 64},
        {Shown::Plain, INT64_MIN + 1, 64},
        {Shown::PlainOrEmpty, 0, 32},
        {Shown::PlainOrEmpty, kU32Max, 64},
        {Shown::Time, kI32Max + 1, 64}, // shows what its low 32 bits show, as before
        {Shown::Track, -5, 32},
        {Shown::Rating, kU32Max - 1, 64},
        {Shown::Size, 0, 32},
        {Shown::Size, kU32Max - 1, 32},
        {Shown::Size, kI32Max + 1, 32},
        {Shown::Size, kU32Max + 1, 64},
        {Shown::Size, -1, 64},
        {Shown::Date, 3'000'000'000, 32}, // today's dates are above the signed form
        {Shown::Date, -1, 64},
        {Shown::DateOrEmpty, 0, 32},
        {Shown::DateOrEmpty, INT64_MAX, 64},
    };
    const std::vector<SongTable::ColumnType> forms = everyForm();
    for (const bool ownText : {false, true})
        for (const auto& c : cases) {
            const int col = int(std::find_if(forms.begin(), forms.end(),
                                              [&](const SongTable::ColumnType& t) {
                                                  return t.shown == c.shown;
                                              }) -
                                 forms.begin());
            SCOPED_TRACE(QString("form %1, %2%3")
                             .arg(int(c.shown))
                             .arg(c.value)
                             .arg(ownText ? ", a text of its own beside" : "")
                             .toStdString());
            SongTable t;
            t.reset(3, forms);
            EXPECT_EQ(t.numberBits(col), 32);
            t.setNumber(1, col, 5, c.shown);
            if (ownText) t(3, col) = "own";
            const QString five = t.text(1, col);
            t.setNumber(0, col, c.value, c.shown);
            EXPECT_EQ(t.numberBits(col), c.bits);
            EXPECT_EQ(t.text(0, col), DatabaseReader::cellText(c.value, c.shown));
            int64_t back = 0;
            EXPECT_TRUE(t.number(0, col, back));
            EXPECT_EQ(back, c.value);
            // The cells written before are as they were, widened or not.
            EXPECT_EQ(t.text(1, col), five);
            EXPECT_TRUE(t.number(1, col, back));
            EXPECT_EQ(back, 5);
            EXPECT_TRUE(t.text(2, col).isEmpty());
            EXPECT_FALSE(t.number(2, col, back));
            double leading = -1;
            EXPECT_TRUE(t.leadingNumber(2, col, leading));
            EXPECT_EQ(leading, 0);
            EXPECT_EQ(t.text(3, col), ownText ? "own" : "");
            // Emptied again, the column keeps its width; a reset makes it narrow again.
            t(0, col) = "";
            EXPECT_TRUE(t.text(0, col).isEmpty());
            EXPECT_FALSE(t.number(0, col, back));
            EXPECT_EQ(t.numberBits(col), c.bits);
            t.redim(5, t.ubound(2));
            EXPECT_TRUE(t.text(5, col).isEmpty());
            EXPECT_EQ(t.text(1, col), five);
            t.reset(3, forms);
            EXPECT_EQ(t.numberBits(col), 32);
        }

    // The least number is the empty mark: written as a number it is kept as its text, as
    // before, and needs no room of its own; columns without numbers have no width.
    SongTable t;
    t.reset(1, forms);
    t.setNumber(1, 0, INT64_MIN, Shown::Plain);
    int64_t v = 0;
    EXPECT_FALSE(t.number(1, 0, v));
    EXPECT_EQ(t.text(1, 0), DatabaseReader::cellText(INT64_MIN, Shown::Plain));
    EXPECT_EQ(t.numberBits(0), 32);
    EXPECT_EQ(t.numberBits(8), 0);
    EXPECT_EQ(t.numberBits(10), 0);
    // Numbers beyond the narrow form written as texts are kept as numbers too.
    t(1, 0) = "4294967296";
    EXPECT_TRUE(t.number(1, 0, v));
    EXPECT_EQ(v, int64_t(1) << 32);
    EXPECT_EQ(t.numberBits(0), 64);
    EXPECT_EQ(t.text(1, 0), "4294967296");
}

// A table whose number columns were all made wide, as every table's were before: the
// reference the narrow columns must read as.
void widenEveryNumberColumn(SongTable& t) {
    const bool noRows = t.rowCount() == 0;
    if (noRows) t.redim(0, t.ubound(2));
    for (int c = 0; c <= t.ubound(2); ++c)
        if (t.kind(c) == Kind::Number) {
            t.setNumber(0, c, INT64_MAX, t.shown(c));
            t.set(0, c, QString());
        }
    if (noRows) t.redim(-1, t.ubound(2));
}

::testing::AssertionResult sameCells(const SongTable& t, const SongTable& wide) {
    if (t.ubound(1) != wide.ubound(1) || t.ubound(2) != wide.ubound(2))
        return ::testing::AssertionFailure() << "shapes differ";
    for (int c = 0; c <= t.ubound(2); ++c) {
        if (t.kind(c) != wide.kind(c) || t.shown(c) != wide.shown(c))
            return ::testing::AssertionFailure() << "column " << c << " differs in form";
        if (wide.kind(c) == Kind::Number && wide.rowCount() > 0 && wide.numberBits(c) != 64)
            return ::testing::AssertionFailure() << "reference column " << c << " is narrow";
        for (int r = 0; r <= t.ubound(1); ++r) {
            const auto where = [&] { return QString("cell %1, %2: ").arg(r).arg(c).toStdString(); };
            const QString text = t.text(r, c), wideText = wide.text(r, c);
            if (text != wideText || text.isNull() != wideText.isNull())
                return ::testing::AssertionFailure()
                       << where() << '"' << text.toStdString() << "\" for \""
                       << wideText.toStdString() << '"';
            QString holder;
            if (t.view(r, c, holder) != text)
                return ::testing::AssertionFailure() << where() << "view differs";
            int64_t n = 0, wideN = 0;
            const bool has = t.number(r, c, n), wideHas = wide.number(r, c, wideN);
            if (has != wideHas || (has && n != wideN))
                return ::testing::AssertionFailure()
                       << where() << "number " << has << ' ' << n << " for " << wideHas << ' '
                       << wideN;
            double d = 0, wideD = 0;
            const bool lead = t.leadingNumber(r, c, d), wideLead = wide.leadingNumber(r, c, wideD);
            if (lead != wideLead || (lead && d != wideD))
                return ::testing::AssertionFailure()
                       << where() << "leading number " << lead << ' ' << d << " for " << wideLead
                       << ' ' << wideD;
        }
    }
    return ::testing::AssertionSuccess();
}

// Random writes, redims and resets, mostly of numbers that fit, some at and beyond the
// edges of both narrow forms, applied to a table and to one kept wide: after every step
// every cell reads the same, and a column is wide exactly when a number needed it.
TEST(SongTableNarrow, RandomWritesReadAsInATableKeptWide) {
    const int64_t edges[] = {0,           1,          -1,          kI32Max,     kI32Max - 1,
                             kI32Max + 1, kI32Min,    kI32Min + 1, kI32Min - 1, kU32Max,
                             kU32Max - 1, kU32Max + 1, -kU32Max,   INT64_MAX,   INT64_MIN,
                             INT64_MIN + 1, 3'000'000'000};
    const QString texts[] = {"",           "0",           "7",          "-1",
                             "012",        "+5",          " 7",         "abc",
                             "-0",         "1.0 MB",      "3:07",       "2.5",
                             "07",         "2147483647",  "2147483648", "-2147483648",
                             "-2147483649", "4294967295", "4294967296", "9223372036854775807",
                             "-9223372036854775808"};
    const Shown forms[] = {Shown::Plain, Shown::PlainOrEmpty, Shown::Size, Shown::Time,
                           Shown::Track, Shown::Rating,       Shown::Date, Shown::DateOrEmpty};
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        std::mt19937_64 rng(seed);
        // Some runs meet an edge every few writes, some hardly ever.
        const double edgeChance = seed % 3 == 0 ? 0.2 : seed % 3 == 1 ? 0.02 : 0.002;
        const auto chance = [&](double p) {
            return std::uniform_real_distribution<double>(0, 1)(rng) < p;
        };
        const auto pick = [&](auto& list) { return list[rng() % std::size(list)]; };
        const auto number = [&](Shown s) -> int64_t {
            if (chance(edgeChance)) return pick(edges);
            switch (rng() % 4) {
            case 0: return int64_t(rng() % 100);
            case 1: return unsignedForm(s) ? int64_t(rng() % 200000) : int64_t(rng() % 200000) - 100000;
            case 2: return int64_t(rng() % uint64_t(kI32Max));
            default: return unsignedForm(s) ? int64_t(rng() % uint64_t(kU32Max)) : -int64_t(rng() % uint64_t(kI32Max));
            }
        };

        SongTable t, wide;
        std::vector<bool> mustBeWide, mayBeWide;
        const auto resetBoth = [&](int rowUbound) {
            t.reset(rowUbound, everyForm());
            wide.reset(rowUbound, everyForm());
            widenEveryNumberColumn(wide);
            mustBeWide.assign(size_t(t.columnCount()), false);
            mayBeWide.assign(size_t(t.columnCount()), false);
        };
        resetBoth(int(rng() % 10));

        for (int step = 0; step < 1500; ++step) {
            SCOPED_TRACE(QString("seed %1, step %2").arg(seed).arg(step).toStdString());
            const bool cells = t.rowCount() > 0 && t.columnCount() > 0;
            const int r = cells ? int(rng() % uint64_t(t.rowCount())) : 0;
            const int c = cells ? int(rng() % uint64_t(t.columnCount())) : 0;
            const int op = int(rng() % 100);
            bool wrote = false;
            uint64_t before = 0, wideBefore = 0;
            if (cells) before = t.columnVersion(c), wideBefore = wide.columnVersion(c);
            if (!cells || op < 2) {
                resetBoth(int(rng() % 10));
            } else if (op < 8) {
                const int rows = int(rng() % 12) - 1;
                const int columns = std::clamp(t.ubound(2) + int(rng() % 3) - 1, -1, 12);
                t.redim(rows, columns);
                wide.redim(rows, columns);
                mustBeWide.resize(size_t(columns + 1), false);
                mayBeWide.resize(size_t(columns + 1), false);
            } else if (op < 65) {
                // Mostly in the column's own form; in another, the number's text is kept.
                const Shown s = t.kind(c) == Kind::Number && !chance(0.1) ? t.shown(c) : pick(forms);
                const int64_t v = number(s);
                t.setNumber(r, c, v, s);
                wide.setNumber(r, c, v, s);
                wrote = true;
            } else if (op < 90) {
                const QString text = chance(0.7) ? pick(texts) : QString::number(number(Shown::Plain));
                if (chance(0.5))
                    t(r, c) = text;
                else
                    t.set(r, c, text);
                wide.set(r, c, text);
                wrote = true;
            } else {
                // As the play counts are merged: the number the cell shows, plus some.
                int64_t shown = 0;
                if (t.kind(c) == Kind::Number && t.number(r, c, shown) &&
                    shown < INT64_MAX - kU32Max && shown > INT64_MIN + kU32Max) {
                    const int64_t sum = shown + (chance(0.5) ? int64_t(rng() % 1000) : int64_t(rng() % uint64_t(kU32Max)));
                    t.setNumber(r, c, sum, t.shown(c));
                    wide.setNumber(r, c, sum, wide.shown(c));
                    wrote = true;
                }
            }
            if (wrote) {
                EXPECT_NE(t.columnVersion(c), before);
                EXPECT_NE(wide.columnVersion(c), wideBefore);
                int64_t stored = 0;
                if (wide.number(r, c, stored)) {
                    if (!inForm(stored, wide.shown(c))) mustBeWide[size_t(c)] = true;
                    if (!wellInsideForm(stored, wide.shown(c))) mayBeWide[size_t(c)] = true;
                }
            }
            ASSERT_TRUE(sameCells(t, wide));
            for (int col = 0; col < t.columnCount(); ++col) {
                SCOPED_TRACE(col);
                if (t.kind(col) != Kind::Number) {
                    ASSERT_EQ(t.numberBits(col), 0);
                } else if (mustBeWide[size_t(col)]) {
                    ASSERT_EQ(t.numberBits(col), 64);
                } else if (!mayBeWide[size_t(col)]) {
                    ASSERT_EQ(t.numberBits(col), 32);
                }
            }
        }
    }
}

// A device's numbers at the edges of their fields read as their texts, and the play counts
// merged onto a count near the signed edge add up beyond it.
class SongTableOfADevice : public DatabaseTest {};

TEST_F(SongTableOfADevice, NumbersAtTheEdgesOfTheirFieldsReadAndMergeAsTheirTexts) {
    using namespace ITunesDBBuilder;
    std::vector<TrackSpec> tracks(3);
    tracks[0].playCount = INT32_MAX - 1, tracks[0].size = UINT32_MAX, tracks[0].trackId = INT32_MIN;
    tracks[1].playCount = 7, tracks[1].size = UINT32_MAX - 1, tracks[1].trackId = INT32_MAX;
    tracks[1].year = -1, tracks[1].dateAdded = UINT32_MAX, tracks[1].timeMs = INT32_MIN;
    tracks[2].dateModified = 3'000'000'000u, tracks[2].bitrate = INT32_MAX;
    ASSERT_EQ(load(tracks), 3);
    const auto& songs = Module1::aSongs;
    const struct {
        int row, column;
        int64_t value;
    } cells[] = {
        {1, SongModule::playCountCol, INT32_MAX - 1}, {1, Module1::sizCol, UINT32_MAX},
        {1, Module1::songIDcol, INT32_MIN},           {2, SongModule::playCountCol, 7},
        {2, Module1::sizCol, UINT32_MAX - 1},         {2, Module1::songIDcol, INT32_MAX},
        {2, Module1::yearCol, -1},                    {2, SongModule::addedCol, UINT32_MAX},
        {2, Module1::timCol, INT32_MIN},              {3, SongModule::modCol, 3'000'000'000u},
        {3, Module1::brateCol, INT32_MAX},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(QString("row %1, column %2").arg(c.row).arg(c.column).toStdString());
        EXPECT_EQ(cell(c.row, c.column), DatabaseReader::cellText(c.value, songs.shown(c.column)));
    }
    PlayCounts::mergePlayCounts(buildPlayCounts({{5}, {1}, {0}}));
    EXPECT_EQ(cell(1, SongModule::playCountCol), "2147483651");
    EXPECT_EQ(cell(2, SongModule::playCountCol), "8");
    EXPECT_EQ(cell(3, SongModule::playCountCol), "");
    EXPECT_EQ(songs.numberBits(SongModule::playCountCol), 64);
    // The ordinary numbers of the same songs did not make their columns wide.
    EXPECT_EQ(songs.numberBits(Module1::brateCol), 32);
    EXPECT_EQ(songs.numberBits(SongModule::modCol), 32);
}

} // namespace

#include "app/Module1.h"
#include "copy/SongModule.h"
#include "device/DatabaseReader.h"
#include "device/SongTable.h"
#include "support/StartValues.h"

#include <gtest/gtest.h>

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

} // namespace

/*
 * Checks the functions that cut RTF bytes into command words, labels and skipped groups. Each
 * reads from a stream and stops where the caller goes on reading, so the tests compare the bytes
 * left over as well as the result. The last test covers the small character and hex helpers.
 */
#include "help/rtf/RtfModule.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace RtfModule;

namespace {

struct Lexed {
    QByteArray word;
    int param;
    QByteArray rest; // what the caller reads next
};

// The word and the number start with marker values, so a case can show what the call left alone:
// after a brace symbol the number is still 77.
Lexed lex(const QByteArray& afterBackslash, int paramBefore = 77) {
    BinaryStream s = BinaryStream::fromBytes(afterBackslash);
    Lexed l{"unset", paramBefore, {}};
    RtfParseCommand(s, l.word, l.param);
    // Asks for the full length, which is at least as much as is left, and so gets all the
    // remaining bytes.
    l.rest = s.read(s.length());
    return l;
}

TEST(RtfLexerTest, ReadsWordsSymbolsAndEscapes) {
    // A word without a number gets 1, a lone minus gives 0. One space after the word belongs to
    // it; other end characters are given back. An escape takes two characters even if they are not
    // hex digits: e9 gives 14 * 16 + 9 = 233, 9z gives 9. Numbers beyond 32 bits stop at the
    // limits.
    const struct {
        const char* what;
        QByteArray input;
        QByteArray word;
        int param;
        QByteArray rest;
    } cases[] = {
        {"a space after the word is consumed", "b0 text", "b", 0, "text"},
        {"a backslash is given back", "par\\pard", "par", 1, "\\pard"},
        {"a carriage return is given back", "fs24\rx", "fs", 24, "\rx"},
        {"negative number", "li-360 x", "li", -360, "x"},
        {"lone minus", "li-x", "li", 0, "x"},
        {"minus inside the number", "li2-4 ", "li", 2, ""},
        {"lower-case escape", "'e9x", "'", 233, "x"},
        {"upper-case escape", "'E9", "'", 233, ""},
        {"escape without hex digits", "'zzq", "'", 0, "q"},
        {"escape with one hex digit", "'9z", "'", 9, ""},
        {"escape cut off by the end", "'a", "'", 10, ""},
        {"brace symbol keeps the caller's number", "{x", "{", 77, "x"},
        {"word at the end of the data", "par", "par", 1, ""},
        {"number at the end of the data", "fs20", "fs", 20, ""},
        {"nothing after the backslash", "", "", 1, ""},
        {"number too long for 32 bits", "bin99999999999 ", "bin", 2147483647, ""},
        {"negative number too long", "u-99999999999 ", "u", -2147483647 - 1, ""},
        {"two spaces: one is left", "i  x", "i", 1, " x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Lexed l = lex(c.input);
        EXPECT_EQ(l.word, c.word);
        EXPECT_EQ(l.param, c.param);
        EXPECT_EQ(l.rest, c.rest);
    }
}

TEST(RtfLexerTest, LabelsEndAtSemicolonOrAreGivenBackTheirEnd) {
    // The semicolon is consumed, but a backslash is left for the caller. Spaces and carriage
    // returns stay part of the label.
    BinaryStream s = BinaryStream::fromBytes("Times New Roman;}");
    EXPECT_EQ(RtfParseLabel(s), "Times New Roman");
    EXPECT_EQ(s.read(10), "}");

    BinaryStream t = BinaryStream::fromBytes("Monaco\\f2");
    EXPECT_EQ(RtfParseLabel(t), "Monaco");
    EXPECT_EQ(t.read(10), "\\f2");

    BinaryStream u = BinaryStream::fromBytes(" a\rb");
    EXPECT_EQ(RtfParseLabel(u), " a\rb");
}

TEST(RtfLexerTest, IgnoringAGroupStopsAfterItsOwnClosingBrace) {
    // The stream starts behind the group's opening brace, so the depth is 1 from the beginning. In
    // the first case it rises to 3, falls back to 1, passes the escaped brace and ends at the
    // brace after d. In the second, \bin3 jumps over }}} uncounted.
    const struct {
        const char* what;
        QByteArray input;
        QByteArray rest;
    } cases[] = {
        {"nested groups and an escaped brace", "a{b{c}}\\}d}after", "after"},
        {"binary data is not counted", "\\bin3 }}}x}after", "after"},
        {"a \\bin count below 1 skips nothing", "\\bin0 x}after", "after"},
        {"escaped bytes do not count", "\\'7d}after", "after"},
        {"the data ends first", "{{x", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BinaryStream s = BinaryStream::fromBytes(c.input);
        RtfIgnoreGroup(s);
        EXPECT_EQ(s.read(100), c.rest);
    }
}

TEST(RtfLexerTest, CharacterClassesAndHex) {
    EXPECT_TRUE(RtfIsAlpha('a'));
    EXPECT_TRUE(RtfIsAlpha('Z'));
    EXPECT_FALSE(RtfIsAlpha('1'));
    // A byte above 127 is negative where char is signed, and must not pass for a letter.
    EXPECT_FALSE(RtfIsAlpha('\xe9'));
    EXPECT_TRUE(RtfIsNumeric('7'));
    // The minus counts as numeric because it can begin a parameter.
    EXPECT_TRUE(RtfIsNumeric('-'));
    EXPECT_FALSE(RtfIsNumeric('+'));
    EXPECT_EQ(Hex2(5), "05");
    EXPECT_EQ(Hex2(10), "0A");
    EXPECT_EQ(Hex2(171), "AB");
    EXPECT_EQ(Hex2(255), "FF");
    // Two digits are the least, not the most: a larger value is not cut.
    EXPECT_EQ(Hex2(256), "100");
}

} // namespace

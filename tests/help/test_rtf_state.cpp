#include "help/rtf/RtfState.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(RtfStateTest, ANewStateIsPlainSystemTwelvePointLeftAligned) {
    const RtfState s;
    EXPECT_EQ(s.font, "System");
    EXPECT_EQ(s.textsize, 12);
    EXPECT_EQ(s.foregroundcolor, QColor(Qt::black));
    EXPECT_EQ(s.alignment, RtfState::Left);
    EXPECT_EQ(s.encoding, RtfState::MacRoman);
    // The flags are joined into one expectation, so a failure here says that some flag starts out
    // true but not which one.
    EXPECT_FALSE(s.bold || s.italic || s.underline || s.outline || s.shadow || s.capitals ||
                 s.smallcapitals);
    EXPECT_EQ(s.expanded, 0);
}

TEST(RtfStateTest, PlainClearsOnlyTheFlagsAndTheSpacing) {
    RtfState s;
    s.font = "Times";
    s.textsize = 18;
    s.foregroundcolor = Qt::red;
    s.alignment = RtfState::Right;
    s.encoding = RtfState::WindowsLatin1;
    s.bold = s.italic = s.underline = s.outline = s.shadow = s.capitals = s.smallcapitals = true;
    s.expanded = 2;
    // The copy is taken after the fields have been moved away from their starting values. The
    // comparison at the end therefore also catches a SetPlain that resets the font, size, colour,
    // alignment or encoding, as far as operator== compares them.
    RtfState expected = s;
    s.SetPlain();
    expected.bold = expected.italic = expected.underline = expected.outline = false;
    expected.shadow = expected.capitals = expected.smallcapitals = false;
    expected.expanded = 0;
    EXPECT_EQ(s, expected);
}

TEST(RtfStateTest, ACloneIsIndependent) {
    RtfState s;
    s.bold = true;
    s.font = "Courier";
    RtfState c = s.Clone();
    EXPECT_EQ(c, s);
    // A text field and a flag are both changed in the copy, to show that neither change reaches
    // the source.
    c.font = "Times";
    c.bold = false;
    EXPECT_EQ(s.font, "Courier");
    EXPECT_TRUE(s.bold);
}

TEST(RtfStateTest, EncodingFollowsTheWordsCodePagesAndCharacterSets) {
    const struct {
        const char* word;
        int param;
        int before;
        int after;
    } cases[] = {
        {"mac", 0, RtfState::WindowsLatin1, RtfState::MacRoman},
        {"ansi", 0, RtfState::MacRoman, RtfState::WindowsLatin1},
        {"pc", 0, RtfState::MacRoman, RtfState::WindowsLatin1},
        {"pca", 0, RtfState::MacRoman, RtfState::WindowsLatin1},
        {"deflang", 1033, RtfState::DosRussian, RtfState::DosRussian},
        {"other", 0, RtfState::WindowsGreek, RtfState::WindowsGreek},
        {"ansicpg", 437, RtfState::MacRoman, RtfState::MacRoman},
        {"ansicpg", 850, RtfState::WindowsLatin1, RtfState::WindowsLatin1},
        {"ansicpg", 860, 0, 0x415},
        {"ansicpg", 862, 0, 0x417},
        {"ansicpg", 863, 0, 0x418},
        {"ansicpg", 864, 0, 0x419},
        {"ansicpg", 865, 0, 0x41A},
        {"ansicpg", 866, 0, 0x41B},
        {"ansicpg", 874, 0, 0x41D},
        {"ansicpg", 932, 0, 0x420},
        {"ansicpg", 936, 0, 0x421},
        {"ansicpg", 949, 0, 0x422},
        {"ansicpg", 950, 0, 0x423},
        {"ansicpg", 1250, 0, 0x501},
        {"ansicpg", 1251, 0, 0x502},
        {"ansicpg", 1252, 0, 0x500},
        {"ansicpg", 1253, 0, 0x503},
        {"ansicpg", 1254, 0, 0x504},
        {"ansicpg", 1255, 0, 0x505},
        {"ansicpg", 1256, 0, 0x506},
        {"ansicpg", 1257, 0, 0x507},
        {"ansicpg", 1258, 0, 0x508},
        {"ansicpg", 1361, 0, 0x510},
        {"ansicpg", 65001, 0x502, 0x502},
        {"fcharset", 0, RtfState::MacRoman, RtfState::WindowsLatin1},
        {"fcharset", 77, RtfState::WindowsLatin1, RtfState::MacRoman},
        {"fcharset", 136, 0, RtfState::Big5},
        {"fcharset", -1, RtfState::WindowsLatin2, RtfState::WindowsLatin2},
        {"fcharset", 128, RtfState::WindowsLatin1, RtfState::DosJapanese},
        {"fcharset", 204, 0, RtfState::WindowsCyrillic},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.word).arg(c.param).toStdString());
        RtfState s;
        s.encoding = c.before;
        s.SetEncoding(c.word, c.param);
        EXPECT_EQ(s.encoding, c.after);
    }
}

// Escaped bytes come out as Unicode in every character set, so a character Mac OS Roman
// lacks (the euro of Windows Latin 1 is one it has; Cyrillic, Greek and Big5 are not) is
// kept.
TEST(RtfStateTest, EscapedBytesAndUnicodeValuesDecodeToUnicode) {
    // An empty `expected` marks a code that yields no text, such as 300, which does not fit in a
    // byte, or 0x110000, one past the last code point 0x10FFFF. Qt compares a null and an empty
    // QString as equal, so these rows do not tell the two apart.
    const struct {
        const char* what;
        // A plain int, so that a row can also hold 0x777, a value the state must cope with though
        // it knows no such encoding.
        int encoding;
        int code;
        bool unicode; // DecodeUnicode rather than Decode
        QString expected;
    } cases[] = {
        {"Mac OS Roman quote", RtfState::MacRoman, 0xD5, false, QStringLiteral("\u2019")},
        {"Mac OS Roman e acute", RtfState::MacRoman, 0x8E, false, QStringLiteral("\u00E9")},
        {"Windows Latin 1 e acute", RtfState::WindowsLatin1, 0xE9, false, QStringLiteral("\u00E9")},
        {"Windows Latin 1 euro", RtfState::WindowsLatin1, 0x80, false, QStringLiteral("\u20AC")},
        {"Windows Cyrillic", RtfState::WindowsCyrillic, 0xC4, false, QStringLiteral("\u0414")},
        {"Windows Greek", RtfState::WindowsGreek, 0xE1, false, QStringLiteral("\u03B1")},
        {"Windows Latin 2", RtfState::WindowsLatin2, 0x9A, false, QStringLiteral("\u0161")},
        {"DOS Russian", RtfState::DosRussian, 0x80, false, QStringLiteral("\u0410")},
        {"Windows Hebrew", RtfState::WindowsHebrew, 0xE0, false, QStringLiteral("\u05D0")},
        {"a lone lead byte of Shift-JIS", RtfState::DosJapanese, 0x82, false, QString()},
        {"a single-byte katakana of Shift-JIS", RtfState::DosJapanese, 0xB1, false,
         QStringLiteral("\uFF71")},
        {"ASCII in Big5", RtfState::Big5, 0x41, false, QStringLiteral("A")},
        {"a code out of range", RtfState::WindowsLatin1, 300, false, QString()},
        {"an unknown encoding", 0x777, 0x41, false, QString()},
        {"Unicode quote", RtfState::WindowsLatin1, 8217, true, QStringLiteral("\u2019")},
        {"Unicode e acute in a Mac document", RtfState::MacRoman, 233, true,
         QStringLiteral("\u00E9")},
        {"Unicode Cyrillic", RtfState::WindowsLatin1, 1044, true, QStringLiteral("\u0414")},
        {"a value written negative", RtfState::WindowsLatin1, -3913, true,
         QStringLiteral("\uF0B7")},
        {"beyond 16 bits", RtfState::WindowsLatin1, 0x1F600, true, QStringLiteral("\U0001F600")},
        {"zero", RtfState::WindowsLatin1, 0, true, QString()},
        {"past the last character", RtfState::WindowsLatin1, 0x110000, true, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RtfState s;
        s.encoding = c.encoding;
        // The encoding has to be set first, since the same byte reads differently under each: 0x80
        // is the euro sign in WindowsLatin1 and U+0410 in DosRussian. A negative Unicode value is
        // a 16-bit number written as signed, so 65536 is added: -3913 becomes 61623, which is
        // 0xF0B7.
        EXPECT_EQ(c.unicode ? s.DecodeUnicode(c.code) : s.Decode(c.code), c.expected);
    }
}

} // namespace

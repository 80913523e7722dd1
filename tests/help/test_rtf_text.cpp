// The text the reader takes from documents written by other programs: the fallbacks of
// Unicode characters, surrogate pairs, double-byte character sets, the character sets of
// fonts, fields, tables and the special characters. Each case is a small document of the
// shape a word processor writes, with the text another reader (LibreOffice) takes from it.
#include "RtfFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray kFonts = "{\\fonttbl{\\f0\\fswiss\\fcharset0 Helvetica;}"
                          "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset2 Wingdings;}}";

struct Case {
    const char* what;
    QByteArray body; // inside {\rtf1\ansi\ansicpg1252 + kFonts ... }
    QString text;
};

void check(const Case& c) {
    SCOPED_TRACE(c.what);
    const auto p = parse("{\\rtf1\\ansi\\ansicpg1252\\deff0" + kFonts + "\\f0 " + c.body + "}");
    EXPECT_EQ(p->target.text(), c.text);
}

TEST(RtfTextTest, UnicodeCharactersAndTheirFallbacks) {
    const Case cases[] = {
        {"no fallback after \\uc0: every letter kept",
         "\\uc0\\u1050 \\u1091 \\u1088 \\u1089  \\u1087 \\u1086  Python",
         QStringLiteral("\u041A\u0443\u0440\u0441 \u043F\u043E Python")},
        {"one fallback character by default", "caf\\u233 e!", QStringLiteral("caf\u00E9!")},
        {"two fallback bytes after \\uc2", "\\uc2\\u12371\\'82\\'b1\\u12428\\'82\\'ea.",
         QStringLiteral("\u3053\u308C.")},
        {"a whole control word is one fallback", "\\u8212\\emdash x", QStringLiteral("\u2014x")},
        {"\\uc is kept per group", "{\\uc0\\u1050 x}\\u1050 ab {\\uc2\\u1050 ab}c",
         QStringLiteral("\u041Ax\u041Ab \u041Ac")},
        {"a fallback ends with its group", "{\\uc3\\u1050 a}b", QStringLiteral("\u041Ab")},
        {"line ends inside a fallback are not characters", "\\u1050\r\n?x",
         QStringLiteral("\u041Ax")},
        {"a surrogate pair is one character, written negative or not",
         "\\u-10179?\\u-8576?\\uc0 \\u55357 \\u56960 !", QStringLiteral("\U0001F680\U0001F680!")},
        {"half a pair is a replacement character",
         "\\uc0\\u55357 x\\u56960 y\\u55357 \\u55357 \\u56960 ",
         QStringLiteral("\uFFFDx\uFFFDy\uFFFD\U0001F680")},
        {"half a pair at the end", "\\uc0\\u55357 ", QStringLiteral("\uFFFD")},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(RtfTextTest, DoubleByteCharacterSets) {
    const Case cases[] = {
        {"Japanese of code page 932, escaped",
         "\\ansicpg932 \\'82\\'b1\\'82\\'ea\\'82\\'cd\\'83\\'65\\'83\\'58\\'83\\'67\\'82\\'c5\\'82"
         "\\'b7\\'81\\'42",
         QStringLiteral("\u3053\u308C\u306F\u30C6\u30B9\u30C8\u3067\u3059\u3002")},
        {"a second byte written as a plain character", "\\ansicpg932 \\'83e\\'83X",
         QStringLiteral("\u30C6\u30B9")},
        {"a first byte written plain", "\\ansicpg932 \x82\xb1 ok", QStringLiteral("\u3053 ok")},
        {"single-byte katakana stay single", "\\ansicpg932 \\'b1", QStringLiteral("\uFF71")},
        {"a first byte that nothing completes is a replacement character",
         "\\ansicpg932 \\'82\\par x\\'82}", QStringLiteral("\uFFFD\rx\uFFFD")},
        {"Traditional Chinese of code page 950", "\\ansicpg950 \\'b3\\'73\\'a8\\'b9",
         QStringLiteral("\u9023\u90A6")},
        {"Simplified Chinese of code page 936", "\\ansicpg936 \\'d6\\'d0\\'ce\\'c4",
         QStringLiteral("\u4E2D\u6587")},
        {"Korean of code page 949", "\\ansicpg949 \\'c7\\'d1", QStringLiteral("\uD55C")},
        {"Mac Japanese", "\\mac\\ansicpg10001 \\'82\\'b1", QStringLiteral("\u3053")},
        {"Mac Traditional Chinese", "\\ansicpg10002 \\'b3\\'73", QStringLiteral("\u9023")},
        {"Mac Korean", "\\ansicpg10003 \\'c7\\'d1", QStringLiteral("\uD55C")},
        {"Mac Simplified Chinese", "\\ansicpg10008 \\'d6\\'d0", QStringLiteral("\u4E2D")},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(RtfTextTest, CharacterSetsOfFontsAndCodePages) {
    // A font of each character set, then its text: the byte, and after it a font of
    // Windows Latin 1 that the next case does not inherit.
    const struct {
        int charset;
        QByteArray bytes;
        QString text;
    } fonts[] = {
        {0, "\\'e9", QStringLiteral("\u00E9")},
        {77, "\\'8e", QStringLiteral("\u00E9")},
        {78, "\\'82\\'b1", QStringLiteral("\u3053")},
        {128, "\\'83\\'6f\\'81\\'5b\\'83\\'57\\'83\\'87\\'83\\'93",
         QStringLiteral("\u30D0\u30FC\u30B8\u30E7\u30F3")},
        {129, "\\'c7\\'d1", QStringLiteral("\uD55C")},
        {130, "\\'d0\\'65", QStringLiteral("\uD55C")},
        {134, "\\'d6\\'d0", QStringLiteral("\u4E2D")},
        {136, "\\'b3\\'73", QStringLiteral("\u9023")},
        {161, "\\'e1", QStringLiteral("\u03B1")},
        {162, "\\'fd", QStringLiteral("\u0131")},
        {163, "\\'e0", QStringLiteral("\u00E0")},
        {177, "\\'e0", QStringLiteral("\u05D0")},
        {178, "\\'c7", QStringLiteral("\u0627")},
        {186, "\\'e0", QStringLiteral("\u0105")},
        {204, "\\'c4", QStringLiteral("\u0414")},
        {222, "\\'a1", QStringLiteral("\u0E01")},
        {238, "\\'9a", QStringLiteral("\u0161")},
        {255, "\\'82", QStringLiteral("\u00E9")},
    };
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.charset);
        const QByteArray doc = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 Helvetica;}"
                               "{\\f5\\fcharset" +
                               QByteArray::number(f.charset) + " Font;}}\\f5 " + f.bytes +
                               "\\f0 \\'e9}";
        EXPECT_EQ(parse(doc)->target.text(), f.text + QStringLiteral("\u00E9"));
    }

    const Case cases[] = {
        {"the Symbol font through its table", "\\f1\\'b7\\'a5\\'61\\'d5\\'fe\\f0  item",
         QStringLiteral("\u2022\u221E\u03B1\u220F\u23AD item")},
        {"the Symbol font's private characters", "\\f1\\u61623\\'b7", QStringLiteral("\u2022")},
        {"another font of the symbol set keeps the bytes as they are", "\\f2\\'a7",
         QStringLiteral("\u00A7")},
        {"Mac Roman", "\\ansicpg10000 \\'8e", QStringLiteral("\u00E9")},
        {"Mac Cyrillic", "\\ansicpg10007 \\'80", QStringLiteral("\u0410")},
        {"Mac Central European", "\\ansicpg10029 \\'80", QStringLiteral("\u00C4")},
        {"Mac Turkish", "\\ansicpg10081 \\'da\\'8e", QStringLiteral("\u011E\u00E9")},
        {"Mac Greek", "\\ansicpg10006 \\'e1\\'b0", QStringLiteral("\u03B1\u0391")},
    };
    for (const Case& c : cases)
        check(c);
    // The default character set is the document's.
    EXPECT_EQ(parse("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset1 B;}}"
                    "\\f0\\'c4\\f1\\'c4}")
                  ->target.text(),
              QStringLiteral("\u00C4\u0414"));
}

TEST(RtfTextTest, FieldsTablesAndSpecialCharacters) {
    const Case cases[] = {
        {"a field shows its result",
         "{\\field{\\*\\fldinst{HYPERLINK \"https://optipng.example/\"}}{\\fldrslt \\cf1 \\ul "
         "OptiPNG}} by Cosmin Truta,",
         "OptiPNG by Cosmin Truta,"},
        {"an instruction without the star is skipped too",
         "page {\\field{\\fldinst PAGE}{\\fldrslt 3}}", "page 3"},
        {"table cells end with a tab, rows with a paragraph end",
         "\\trowd\\cellx1000\\cellx2000\\pard\\intbl Header A\\cell Header B\\cell\\row "
         "\\pard\\intbl 1\\cell 2\\cell\\row\\pard end",
         "Header A\tHeader B\t\r1\t2\t\rend"},
        {"a non-breaking space", "a\\~b", QStringLiteral("a\u00A0b")},
        {"the named characters", "\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote",
         QStringLiteral("\u2014\u2013\u2022\u2018\u2019\u201C\u201D")},
    };
    for (const Case& c : cases)
        check(c);
}

} // namespace

namespace {

// Real documents, each with the text LibreOffice reads from it beside it (<name>.txt), line
// ends as new lines. Where the reader differs from LibreOffice by design, the .txt says what
// the reader shows, and the README says why.
TEST(RtfTextTest, RealDocumentsWrittenByOtherPrograms) {
    const QDir dir(QStringLiteral(KORVESSA_RTF_SAMPLES));
    const QStringList documents = dir.entryList({QStringLiteral("*.rtf")}, QDir::Files);
    ASSERT_GE(documents.size(), 3);
    for (const QString& name : documents) {
        SCOPED_TRACE(name.toStdString());
        QFile rtf(dir.filePath(name));
        QFile txt(dir.filePath(QFileInfo(name).completeBaseName() + ".txt"));
        ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
        ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
        QString text = parse(rtf.readAll())->target.text();
        text.replace(QChar(13), QLatin1Char('\n'));
        EXPECT_EQ(text, QString::fromUtf8(txt.readAll()));
    }
}

} // namespace

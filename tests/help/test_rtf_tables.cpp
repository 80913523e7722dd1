/*
 * Feeds short RTF fragments to the parsers of the font table, the colour table and a style entry,
 * and checks the fields they fill. For colours and styles it also checks that the stream is left
 * just past the closing brace, where the next reader goes on. Fonts and colours can be written
 * back as RTF with getstring. The font tests replace the list of installed fonts with a fake one,
 * so their results do not depend on the machine.
 */
#include "help/rtf/RtfColor.h"
#include "help/rtf/RtfFont.h"
#include "help/rtf/RtfStylesheet.h"

#include "support/FakeInstalledFonts.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The font table read from just after \fonttbl.
RtfFont fonts(const QByteArray& rest, bool* complete = nullptr) {
    // `rest` needs one closing brace more than it opens, because the last one ends the table
    // itself.
    BinaryStream s = BinaryStream::fromBytes(rest);
    RtfFont f;
    const bool ok = f.parse(s);
    if (complete) *complete = ok;
    return f;
}

TEST(RtfTablesTest, FontTableEntriesWithAndWithoutGroups) {
    ScopedFakeInstalledFonts installed;
    for (const QByteArray& table :
         {QByteArray("{\\f0\\fswiss\\fcharset0 Helvetica;}{\\f1\\froman Times New Roman;}}"),
          QByteArray("\\f0\\fswiss\\fcharset0 Helvetica;\\f1\\froman Times New Roman;}")}) {
        SCOPED_TRACE(table.toStdString());
        bool complete = false;
        const RtfFont f = fonts(table, &complete);
        EXPECT_TRUE(complete);
        ASSERT_EQ(f.count(), 2);
        // The arrays are read from position 1, while id holds the number written in the table,
        // which starts at 0 here.
        EXPECT_EQ(f.id[1], 0);
        EXPECT_EQ(f.family[1], "fswiss");
        EXPECT_EQ(f.charset[1], 0);
        EXPECT_EQ(f.name[1], "Helvetica");
        EXPECT_EQ(f.id[2], 1);
        EXPECT_EQ(f.family[2], "froman");
        EXPECT_EQ(f.charset[2], -1);
        EXPECT_EQ(f.name[2], "Times New Roman");
        // A charset of 0 or -1 is not written.
        EXPECT_EQ(f.getstring(),
                  "{\\fonttbl{\\f0\\fswiss Helvetica;}{\\f1\\froman Times New Roman;}}");
        // The argument is the font number, not the position: number 1 is Times New Roman, at
        // position 2. A number that is not in the table gives 0, the same answer as for a font
        // whose charset is 0.
        EXPECT_EQ(f.getcharset(1), -1);
        EXPECT_EQ(f.getcharset(0), 0);
        EXPECT_EQ(f.getcharset(9), 0);
        // Names match without regard to case. A missing name gives 0, which is also the number of
        // Helvetica in this table.
        EXPECT_EQ(f.getid("times new roman"), 1);
        EXPECT_EQ(f.getid("Monaco"), 0);
    }
}

TEST(RtfTablesTest, FontNamesAsTheDocumentWritesThem) {
    ScopedFakeInstalledFonts installed;
    const struct {
        const char* what;
        QByteArray table;
        QString name;
    } cases[] = {
        {"a space between entries names the entry before it", "{\\f0 Monaco;} {\\f1 Courier;}}",
         " "},
        {"an escape keeps only the text after it", "{\\f0 Caf\\'e9 Noir;}}", " Noir"},
        {"a nested group is skipped", "{\\f0 Main{\\*\\falt Other} Face;}}", " Face"},
        {"two spaces keep one", "{\\f0  Monaco;}}", " Monaco"},
    };
    // The rows fit one rule: a new stretch of text replaces the name of the current entry instead
    // of extending it. Text between two groups still belongs to the entry before it, so a single
    // space there overwrites Monaco.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RtfFont f = fonts(c.table);
        ASSERT_GE(f.count(), 1);
        EXPECT_EQ(f.name[1], c.name);
    }
}

TEST(RtfTablesTest, AFontTableCutOffByTheEndOfTheDataIsIncomplete) {
    bool complete = true;
    // The brace closes the entry and not the table, so the data ends while the table is still
    // open.
    fonts("{\\f0 Monaco;}", &complete);
    EXPECT_FALSE(complete);
}

TEST(RtfTablesTest, TheFontShownIsInstalledOrTheFamilysStandByOrSystem) {
    const RtfFont f = fonts("{\\f0\\fswiss Arial;}{\\f1\\froman Garamond;}{\\f2  Monaco;}"
                            "{\\f3\\fmodern Andale;}}");
    ScopedFakeInstalledFonts installed({"Helvetica", "arial", "Monaco"});
    EXPECT_EQ(f.getfont(0), "Arial");  // installed, by the program's text comparison
    EXPECT_EQ(f.getfont(1), "System"); // not installed, nor is Times
    EXPECT_EQ(f.getfont(2), "System"); // " Monaco" is not installed; Geneva neither
    EXPECT_EQ(f.getfont(3), "System");
    EXPECT_EQ(f.getfont(7), "System"); // not in the table
    // The same parsed table gives new answers once names are added, so getfont has to look at the
    // installed fonts when it is called and not keep a choice made while parsing.
    installed.names << "Times"
                    << "Geneva";
    EXPECT_EQ(f.getfont(1), "Times");
    EXPECT_EQ(f.getfont(2), "Geneva");
}

TEST(RtfTablesTest, AddedFontsAreNumberedByPosition) {
    RtfFont f;
    f.addfont("Helvetica");
    f.addfont("Monaco");
    // Added fonts are numbered from 1, whereas parsed ones keep the number they were written with.
    // The family follows from the name.
    EXPECT_EQ(f.getstring(), "{\\fonttbl{\\f1\\fswiss Helvetica;}{\\f2\\fnil Monaco;}}");
}

TEST(RtfTablesTest, ColourTable) {
    BinaryStream s = BinaryStream::fromBytes("{\\colortbl;\\red255\\green0\\blue0;"
                                             "\\red0\\green0\\blue255;}after");
    // The ten bytes are the brace, one backslash and the eight letters of the word.
    s.read(10); // past "{\colortbl"
    RtfColor c;
    EXPECT_TRUE(c.parse(s));
    EXPECT_EQ(s.read(10), "after");
    // The count leaves out the black at index 0: red is 1, blue is 2 and the closing brace adds 3.
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(c.getcolor(0), QColor(Qt::black));
    EXPECT_EQ(c.getcolor(1), QColor(255, 0, 0));
    EXPECT_EQ(c.getcolor(2), QColor(0, 0, 255));
    EXPECT_EQ(c.getcolor(3), QColor(0, 0, 255)); // the closing brace adds the last again
    EXPECT_EQ(c.getcolor(9), QColor(Qt::black));
    // Blue is stored at 2 and at 3, and the first match is returned. A colour that is not in the
    // table gives 0.
    EXPECT_EQ(c.getid(QColor(0, 0, 255)), 2);
    EXPECT_EQ(c.getid(QColor(1, 2, 3)), 0);
    EXPECT_EQ(c.getstring(), "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;"
                             "\\red0\\green0\\blue255;}");
}

TEST(RtfTablesTest, AColourNamingOneComponentKeepsTheOthersOfTheOneBefore) {
    BinaryStream s = BinaryStream::fromBytes(";\\red10\\green20\\blue30;\\blue99;\\red999;}");
    RtfColor c;
    c.parse(s);
    EXPECT_EQ(c.getcolor(2), QColor(10, 20, 99));
    // Components carry over through several entries: 20 comes from the first colour and 99 from
    // the second.
    EXPECT_EQ(c.getcolor(3), QColor(255, 20, 99)); // held at 255
}

TEST(RtfTablesTest, StyleEntries) {
    BinaryStream s = BinaryStream::fromBytes("\\s2\\sbasedon1\\snext2 \\b\\fs28 Heading 2;}x");
    RtfStylesheet e;
    e.Parse(s);
    EXPECT_EQ(e.id, 2);
    EXPECT_EQ(e.sbasedon, 1);
    EXPECT_EQ(e.snext, 2);
    // Words that place the style among others go to their own fields, and the formatting words are
    // kept here. Each command shares its index with its parameter, and one written without a
    // number, like b, gets 1.
    EXPECT_EQ(e.commands, (std::vector<QByteArray>{"b", "fs"}));
    EXPECT_EQ(e.parameters, (std::vector<int>{1, 28}));
    EXPECT_EQ(e.label, "Heading 2");
    EXPECT_EQ(s.read(5), "x");

    // An entry marked with an asterisk leaves the fields unset, yet it must still be read through
    // its closing brace, or the next entry would start in the middle of this one.
    BinaryStream t = BinaryStream::fromBytes("\\*\\cs10 Default Paragraph Font;}x");
    RtfStylesheet skipped;
    skipped.Parse(t);
    EXPECT_EQ(skipped.id, RtfStylesheet::kNone);
    EXPECT_EQ(skipped.sbasedon, RtfStylesheet::kNone);
    EXPECT_TRUE(skipped.commands.empty());
    EXPECT_EQ(t.read(5), "x");
}

} // namespace

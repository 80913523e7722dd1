#include "RtfFixture.h"

#include "framework/UserCancel.h"
#include "support/QtPrinters.h"

#include <QApplication>

namespace {

TEST(RtfParserTest, EdgesOfTheDocument) {
    // Each log begins with pre and ends with post, also when the data stops in the middle of
    // something. In the third case c is joined to b because the closing brace sends no state.
    // Words the parser does not know still send one each, so three of them give three states.
    const struct {
        const char* what;
        QByteArray doc;
        QStringList log;
    } cases[] = {
        {"an empty stream", "", {"pre", "post"}},
        {"not RTF at all: text without its line ends",
         "one\r\ntwo\x03",
         {"pre", "text onetwo", "post"}},
        {"a state after every word, none at a brace",
         "{\\rtf1 a{\\b b}c}",
         {"pre", "state plain", "text a", "state b", "text bc", "post"}},
        {"a closing brace first ends the parse", "}text", {"pre", "post"}},
        {"the second closing brace finds only the base state",
         "a{}}more",
         {"pre", "text a", "post"}},
        {"\\bin skips its bytes unread", "{\\bin3 {}\\x}", {"pre", "text x", "post"}},
        {"\\bin past the end", "{a\\bin99 xy", {"pre", "text a", "post"}},
        {"\\bin below 0 skips nothing", "{\\bin-4 x}", {"pre", "text x", "post"}},
        {"a backslash last: an empty word, a state",
         "ab\\",
         {"pre", "text ab", "state plain", "post"}},
        {"only unrecognised words",
         "\\foo\\bar2 \\baz",
         {"pre", "state plain", "state plain", "state plain", "post"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parse(c.doc)->target.log(), c.log);
    }
}

TEST(RtfParserTest, GroupsNestOnlySoDeep) {
    const size_t deepest = RtfParser::kDeepestGroup;
    // Text at the deepest level is shown; a group opened below it is skipped whole, braces,
    // escaped braces and all, and the text after it is shown again.
    QByteArray doc = QByteArray(qsizetype(deepest), '{') + "deep{lost{\\}}}more" +
                     QByteArray(qsizetype(deepest - 1), '}') + "end}}after";
    const auto p = parse(doc);
    EXPECT_EQ(p->target.text(), "deepmoreend");
    // Nothing but opening braces: the stack stops at the limit.
    const auto braces = parse(QByteArray(100000, '{'));
    EXPECT_EQ(braces->parser.state.size(), deepest + 1);
}

TEST(RtfParserTest, AGroupReadByAReaderClosesAtItsBrace) {
    // What the group set before the skipped word stays; the enclosing group still ends at
    // its own brace.
    const auto p = parse("{\\rtf1{\\b{\\*\\x y} bold{\\i\\*\\z} bold italic}\\ul under}");
    EXPECT_EQ(p->target.runs(), (QStringList{"b:  bold", "b i:  bold italic", "ul: under"}));
    EXPECT_EQ(p->parser.state.size(), 1u);
}

TEST(RtfParserTest, ATargetThatIsNotReadyGetsNothingMore) {
    // Built by hand because parse() starts with a target that is ready.
    Parsed p;
    p.target.ready = false;
    p.stream = BinaryStream::fromBytes("{\\rtf1 text}");
    p.parser.Parse(p.stream, p.target);
    EXPECT_EQ(p.target.log(), QStringList{"pre"});
    // The target is asked before the first byte is read, so a refusal leaves the stream where it
    // was.
    EXPECT_EQ(p.stream.position(), 0);
}

TEST(RtfParserTest, ACancelRequestStopsTheParseAndTheTargetKeepsWhatWasRead) {
    // The request is raised before the parse and cleared right after it, ahead of the checks, so
    // that it cannot stop the parses of later tests.
    UserCancel::raiseForTesting();
    const auto p = parse("{\\rtf1 text}");
    UserCancel::clear();
    EXPECT_EQ(p->target.log(), (QStringList{"pre", "post"}));
    // The opening brace was read before the request was noticed. Postprocess is still called, so
    // the target can finish what it has.
    EXPECT_EQ(p->stream.position(), 1);
}

TEST(RtfParserTest, TheProgressBarMovesByHundredths) {
    QProgressBar bar;
    // A maximum other than 100 shows that the parser sets the range itself.
    bar.setMaximum(7);
    RtfParser parser;
    parser.SetProgressBar(&bar);
    RecordingTarget target;
    // 20000 bytes make 200 bytes for each hundredth. The bar signals only when its value changes,
    // so exactly 100 signals, from 1 to 100, are expected.
    BinaryStream s = BinaryStream::fromBytes(QByteArray(20000, 'x'));
    std::vector<int> seen;
    QObject::connect(&bar, &QProgressBar::valueChanged, [&](int v) { seen.push_back(v); });
    parser.Parse(s, target);
    EXPECT_EQ(bar.maximum(), 100);
    ASSERT_EQ(seen.size(), 100u);
    EXPECT_EQ(seen.front(), 1);
    EXPECT_EQ(seen[1], 2);
    EXPECT_EQ(seen.back(), 100);
}

TEST(RtfParserTest, TheDefaultFontOfTheFontTableHoldsForTheTextAfterIt) {
    ScopedFakeInstalledFonts installed({"Monaco"});
    const auto p = parse("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Monaco;}}text\\par}");
    ASSERT_TRUE(p->parser.fonttable);
    EXPECT_EQ(p->target.log(true), (QStringList{"pre", "state font=Monaco enc=0x500", "text text\r",
                                                "state font=Monaco enc=0x500", "post"}));
    // The table's group was read through its closing brace by the table, and closed there:
    // the document's last brace closes the document.
    EXPECT_EQ(p->parser.state.size(), 1u);
}

TEST(RtfParserTest, AFontTableCutOffLeavesNoTable) {
    ScopedFakeInstalledFonts installed({"Monaco"});
    // The entry's group is closed but the table's is not, so the data ends inside the table and
    // nothing of it is kept. The bottom state still has its starting font.
    const auto p = parse("{\\rtf1{\\fonttbl{\\f0 Monaco;}");
    EXPECT_FALSE(p->parser.fonttable);
    EXPECT_EQ(p->parser.state.front().font, "System");
}

TEST(RtfParserTest, StylesApplyTheirBasesFirst) {
    const QByteArray sheet =
        "{\\stylesheet{\\s1\\sbasedon222 \\i\\fs30 One;}{\\s2\\sbasedon1 \\b\\fs40 Two;}"
        "{\\s3\\sbasedon3 \\ul Three;}{\\s4\\sbasedon5 \\caps Four;}{\\s5\\sbasedon4 \\outl "
        "Five;}{\\s6\\sbasedon2 \\b0\\tab\\b\\field\\fs20\\foo Six;}}";
    const struct {
        const char* what;
        QByteArray body;
        QStringList log; // after the sheet
    } cases[] = {
        {"base first, then the entry: one state, the word's", "\\s2", {"state b i size=20"}},
        {"based on itself: applied once", "\\s3", {"state ul"}},
        {"no such entry: only the state", "\\s9", {"state plain"}},
        {"a cycle is applied once per entry", "\\s4", {"state outl caps"}},
        {"text a style writes goes in with the state the style made so far; a word that would "
         "read the document does nothing",
         "\\s6 x",
         {"state i size=20", "text  ", "state b i size=10", "text x"}},
        {"a style applied again is the same",
         "\\s2\\plain\\s2",
         {"state b i size=20", "state size=20", "state b i size=20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = parse("{\\rtf1" + sheet + c.body + "}");
        QStringList log = p->target.log();
        ASSERT_EQ(p->parser.stylesheets.size(), 6u);
        // pre, the state after \rtf1 and after \stylesheet, then the style's.
        EXPECT_EQ(log.mid(3, log.size() - 4), c.log);
    }
}

// A style based on a long chain of others is resolved once, and comes out as the chain says.
TEST(RtfParserTest, ALongChainOfBaseStyles) {
    // Numbered from 1000: 222 is the number that means "based on none".
    QByteArray doc = "{\\rtf1{\\stylesheet{\\s1000\\ul Zero;}";
    for (int i = 1; i < 3000; ++i)
        doc += "{\\s" + QByteArray::number(1000 + i) + "\\sbasedon" + QByteArray::number(999 + i) +
               (i % 2 ? "\\b" : "\\b0") + "\\fs" + QByteArray::number(i % 40 + 10) + " S;}";
    doc += "}\\s3999 a\\s1001 b\\plain\\s3998 c}";
    const auto p = parse(doc);
    EXPECT_EQ(p->target.runs(),
              (QStringList{"b ul size=24.5: a", "b ul size=5.5: b", "ul size=24: c"}));
}

TEST(RtfParserTest, TheListingOfTheTables) {
    ScopedFakeInstalledFonts installed;
    const auto p = parse("{\\rtf1{\\fonttbl{\\f0\\fswiss Helvetica;}}"
                         "{\\colortbl;\\red255\\green0\\blue10;}"
                         "{\\stylesheet{\\s1 \\b\\i Strong;}}");
    // The listing goes to the parser's target.
    p->target.events.clear();
    // Test() writes to the target given to Parse, so that target must still exist; Parsed keeps
    // the two together.
    p->parser.Test();
    const QString r(QChar(13));
    EXPECT_EQ(p->target.text(), r + r + "Fonttable" + r + "0 fswiss Helvetica" + r + r + r +
                                    "Colortable" + r + "FF000A" + r + "FF000A" + r + r + r +
                                    "Stylesheets" + r + "1 Strong1" + r + "b" + r + "i" + r + r +
                                    r + "Encoding ansi");
}

// One document with what a read-me uses: bold, sizes, small capitals, Unicode escapes with
// their fallbacks, escaped bytes of the document's code page, a \bin run and skipped groups.
TEST(RtfParserTest, AStyledDocument) {
    ScopedFakeInstalledFonts installed({"Helvetica"});
    const QByteArray doc =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}\r\n"
        "{\\colortbl;\\red0\\green0\\blue255;}\r\n"
        "{\\info{\\title Read me}}{\\*\\generator Writer 1.0;}\r\n"
        "\\pard\\qc\\b\\fs36 Title\\b0\\par\r\n"
        "\\pard\\fs24 Caf\\'e9 \\u8212\\'97 dash\\tab \\u8220?quoted\\u8221?\\par\r\n"
        "{\\scaps x}{\\smcaps Hello}{\\pict\\wmetafile8 0102}{\\pict\\pngblip 89ab}"
        "{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt link}}\\bin4 {}{}"
        "{\\cf1 blue}\\emdash\\bullet\\{\\}\\\\\\~end}";
    const auto p = parse(doc);
    // The "?" after each \\u is its fallback, skipped; the field shows its result.
    EXPECT_EQ(p->target.text(), QStringLiteral("Title\rCaf\u00E9 \u2014 dash \u201Cquoted\u201D\r"
                                               "xHello89ablinkblue\u2014\u2022{}\\\u00A0end"));
    // What the text after each state looked like, against the document's font and code page.
    RtfState base;
    base.font = "Helvetica";
    base.encoding = RtfState::WindowsLatin1;
    EXPECT_EQ(p->target.runs(base),
              (QStringList{"b size=18 align=2: Title", "size=18 align=2: \r", "plain: Caf\u00E9",
                           "plain:  \u2014", "plain:  dash ", "plain: \u201C",
                           "plain: quoted\u201D", "plain: \r", "plain: x", "smcaps: Hello",
                           "plain: 89ab", "plain: link", "cf=#0000ff: blue\u2014", "plain: \u2022",
                           "plain: {", "plain: }", "plain: \\", "plain: \u00A0", "plain: end"}));
    EXPECT_EQ(p->parser.rtfVersion(), 1);
}

TEST(RtfParserTest, ControlWordsOnTheTopState) {
    // Only 1, or no number, switches bold on, so \b2 leaves it off. \fs counts half points (25
    // gives 12.5) and \expnd quarter points (-2 gives -0.5). \pard resets the alignment; \plain
    // clears bold but leaves alignment and size.
    const struct {
        QByteArray words;
        QString state;
    } cases[] = {
        {"\\b", "b"},
        {"\\b\\b0", "plain"},
        {"\\b2", "plain"},
        {"\\i\\ul\\outl\\shad\\caps\\smcaps", "i ul outl shad caps smcaps"},
        {"\\uld", "ul"},
        {"\\uldb0", "ul"},
        {"\\ul\\ulnone", "plain"},
        {"\\fs25", "size=12.5"},
        {"\\expnd-2", "expnd=-0.5"},
        {"\\ql", "plain"},
        {"\\qc", "align=2"},
        {"\\qr", "align=3"},
        {"\\qj", "align=4"},
        {"\\qr\\pard", "plain"},
        {"\\b\\fs30\\qc\\plain", "size=15 align=2"},
        {"\\f1", "plain"},  // no font table
        {"\\cf3", "plain"}, // no colour table: black
        {"\\ansi\\deff4", "enc=0x500"},
        {"\\mac", "plain"},
        {"\\pca\\ansicpg437", "enc=0x500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.toStdString());
        const auto p = parse("{" + c.words + " }");
        // lastState() is null when no state came, so the test has to stop before the next line
        // reads it.
        ASSERT_TRUE(p->target.lastState());
        EXPECT_EQ(describe(*p->target.lastState()), c.state);
    }
}

TEST(RtfParserTest, TextWritingWords) {
    const struct {
        QByteArray words;
        QString text;
    } cases[] = {
        {"\\par\\line", "\r\r"},
        {"a\\\r\nb", "a\rb"},
        {"\\tab", " "},
        {"\\endash\\emdash\\bullet", "\u2013\u2014\u2022"},
        {"\\lquote\\rquote\\ldblquote\\rdblquote", "\u2018\u2019\u201C\u201D"},
        {"\\u8212\\'d1", "\u2014"},
        {"\\u8212?", "\u2014"},
        {"\\u8212\\u8213", "\u2014"}, // the second is the first one's fallback
        {"\\u-4064 x", "\uF020"},
        {"\\uc1\\u233\\'e9", "\u00E9"},
        {"\\~\\-\\_\\:", "\u00A0"},
        {"\\ansicpg1251\\'c4", "\u0414"},
        {"\\ansicpg1252\\'80\\mac\\'80", "\u20AC\u00C4"},
        {"{\\*\\unknown skipped}{\\header h}{\\footer f}{\\xe x}{\\tc t}{\\object o}shown",
         "shown"},
        {"\xe9", "\u00C8"}, // an unescaped byte in a Mac document
        {"\\ansi\xe9", "\u00E9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.toStdString());
        EXPECT_EQ(parse("{" + c.words + "}")->target.text(), c.text);
    }
}

TEST(RtfParserTest, DateWordsWriteTodaysDate) {
    // Uses the short form of the default locale, so the expected text follows the machine's
    // settings.
    const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    EXPECT_EQ(parse("{\\chdpa}")->target.text(), today);
    // These two need only write something; a time could change between the parse and the check.
    EXPECT_FALSE(parse("{\\chdate}")->target.text().isEmpty());
    EXPECT_FALSE(parse("{\\chtime}")->target.text().isEmpty());
}

TEST(RtfParserTest, FontsOfTheBodyAndTheirCharacterSets) {
    // Sym is not installed, but its family \ftech leads to Symbol. Missing has no family word and
    // is not installed either, so its run names no font: it equals that of a new state. The
    // character set of each entry shows in the encoding of its run, 0xa03 for 136 and 0x500 for 0.
    ScopedFakeInstalledFonts installed({"Monaco", "Symbol"});
    const auto p = parse("{\\rtf1\\mac{\\fonttbl{\\f0\\fnil Monaco;}{\\f1\\ftech\\fcharset136 Sym;}"
                         "{\\f2\\fcharset0 Missing;}}\\f1 a\\f2 b\\f0 c}");
    EXPECT_EQ(p->target.runs(), (QStringList{"font=Symbol enc=0xa03: a", "enc=0x500: b",
                                             "font=Monaco enc=0x500: c"}));
}

} // namespace

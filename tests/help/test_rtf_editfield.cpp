#include "RtfFixture.h"

#include "help/rtf/RtfEditField.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QWidget>

namespace {

class RtfEditFieldTest : public ::testing::Test {
protected:
    RtfEditFieldTest() : field(new RtfEditField(&window)) {
        window.resize(540, 472);
        field->setGeometry(30, 84, 480, 303);
    }
    // The format of the character at position i (0-based) of the field's document.
    QTextCharFormat formatAt(int i) const {
        QTextCursor c(field->document());
        c.setPosition(i);
        c.setPosition(i + 1, QTextCursor::KeepAnchor);
        return c.charFormat();
    }
    // Sizes are in the program's unit: a point is drawn as a pixel, as every control does.
    static int pixels(const QTextCharFormat& f) {
        EXPECT_FALSE(f.hasProperty(QTextFormat::FontPointSize));
        return f.property(QTextFormat::FontPixelSize).toInt();
    }
    Qt::Alignment alignmentOfParagraph(int n) const {
        return field->document()->findBlockByNumber(n).blockFormat().alignment();
    }
    void fill(const QByteArray& rtf) {
        RtfParser parser;
        BinaryStream s = BinaryStream::fromBytes(rtf);
        parser.Parse(s, *field);
    }

    // Declared first so that the fake fonts are in place before the field is made and outlast it.
    // window must also come before field, whose initializer uses it as the parent.
    ScopedFakeInstalledFonts installed{{"Liberation Serif"}};
    QWidget window;
    // Owned by window, which deletes it as its child.
    RtfEditField* field;
};

TEST_F(RtfEditFieldTest, IsOutOfSightWhileFilledAndBackAfter) {
    field->setPlainText("Loading...");
    EXPECT_TRUE(field->Preprocess());
    // One pixel below the lower edge of the 472 high window.
    EXPECT_EQ(field->y(), 473);
    EXPECT_EQ(field->Text(), "");
    field->Write("a");
    EXPECT_EQ(field->Text(), ""); // buffered until the next state or the end
    EXPECT_TRUE(field->Postprocess());
    EXPECT_EQ(field->y(), 84);
    EXPECT_EQ(field->Text(), "a");
}

TEST_F(RtfEditFieldTest, TheFormatsOfADocumentAreInItsText) {
    fill("{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Liberation Serif;}{\\f1\\fswiss Nowhere;}}"
         "{\\colortbl;\\red200\\green10\\blue20;}"
         "\\pard\\qc\\f0\\b\\fs36 Title\\par"
         "\\pard\\qr\\plain\\fs25\\i Right\\par"
         "\\pard\\qj\\plain\\f1\\ul\\cf1 Just\\ulnone\\outl\\shad\\expnd4 Out\\expnd-4 In}");
    EXPECT_EQ(field->Text(), "Title\rRight\rJustOutIn");
    const QTextCharFormat title = formatAt(0);
    EXPECT_EQ(title.fontFamilies().toStringList(), QStringList{"Liberation Serif"});
    EXPECT_EQ(pixels(title), 18);
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(alignmentOfParagraph(0), Qt::AlignHCenter);

    const QTextCharFormat right = formatAt(6);
    EXPECT_EQ(pixels(right), 12); // 12.5 points in whole points
    EXPECT_TRUE(right.fontItalic());
    EXPECT_EQ(right.fontWeight(), QFont::Normal);
    EXPECT_EQ(alignmentOfParagraph(1), Qt::AlignRight);

    const QTextCharFormat just = formatAt(12);
    // Not installed, nor its family's stand-by: the program's own font.
    EXPECT_EQ(just.fontFamilies().toStringList(), QStringList{QApplication::font().family()});
    EXPECT_EQ(just.property(RtfEditField::kFontNameProperty).toString(), "System");
    EXPECT_TRUE(just.fontUnderline());
    EXPECT_EQ(just.foreground().color(), QColor(200, 10, 20));
    EXPECT_EQ(alignmentOfParagraph(2), Qt::AlignLeft); // justified shows left-aligned

    const QTextCharFormat out = formatAt(16);
    EXPECT_FALSE(out.fontUnderline());
    EXPECT_NE(out.textOutline().style(), Qt::NoPen);
    EXPECT_TRUE(out.property(RtfEditField::kShadowProperty).toBool());
    EXPECT_GT(out.fontLetterSpacing(), 0);
    EXPECT_LT(formatAt(19).fontLetterSpacing(), 0);
}

TEST_F(RtfEditFieldTest, CapitalsAndSmallCapitals) {
    fill("{\\rtf1\\fs24{\\caps caps text}{\\smcaps Hello, World 2}{\\caps\\smcaps "
         "ab}\\fs18{\\smcaps x}}");
    EXPECT_EQ(field->Text(), "CAPS TEXTHELLO, WORLD 2ABX");
    EXPECT_EQ(pixels(formatAt(0)), 12);
    // H, the comma, the spaces and the digit at the typing size; the rest smaller.
    const QString smcaps = "HELLO, WORLD 2";
    for (int i = 0; i < smcaps.size(); ++i) {
        SCOPED_TRACE(i);
        const bool small = QString("ello").contains(QString("Hello, World 2")[i]) ||
                           QString("orld").contains(QString("Hello, World 2")[i]);
        EXPECT_EQ(pixels(formatAt(9 + i)), small ? 10 : 12);
    }
    EXPECT_EQ(pixels(formatAt(23)), 10); // both set: small capitals
    EXPECT_EQ(pixels(formatAt(25)), 8);  // 9 points: 8
}

TEST_F(RtfEditFieldTest, TextBeforeAnyStateGoesInWithTheFieldsOwnStyle) {
    // No state is sent at all, so it is Postprocess that has to flush the two buffered writes, as
    // one paragraph.
    field->Preprocess();
    field->Write("plain ");
    field->Write("text");
    field->Postprocess();
    EXPECT_EQ(field->Text(), "plain text");
    EXPECT_EQ(field->document()->blockCount(), 1);
}

TEST_F(RtfEditFieldTest, StyleChangedComparesWhatTheFieldShows) {
    fill("{\\rtf1\\qj\\b x}");
    // Puts the caret behind the x, so GetState reports the format of that character. The alignment
    // comes back as Left because the field shows justified text that way.
    field->setSelStart(1);
    RtfState s = field->GetState();
    EXPECT_TRUE(s.bold);
    EXPECT_EQ(s.alignment, RtfState::Left);
    RtfState justified = s;
    justified.alignment = RtfState::Justified;
    EXPECT_FALSE(field->StyleChanged(justified));
    RtfState centred = s;
    centred.alignment = RtfState::Centred;
    EXPECT_TRUE(field->StyleChanged(centred));
    RtfState spaced = s;
    spaced.expanded = 2; // neither 3, 0 nor -3: not compared
    EXPECT_FALSE(field->StyleChanged(spaced));
    spaced.expanded = 3;
    EXPECT_TRUE(field->StyleChanged(spaced));
    // Both capitals flags and the background colour are left out of the comparison, so a state
    // that differs only in these is no change.
    RtfState caps = s;
    caps.capitals = caps.smallcapitals = true;
    caps.backgroundcolor = Qt::red;
    EXPECT_FALSE(field->StyleChanged(caps));
    RtfState plain = s;
    plain.bold = false;
    EXPECT_TRUE(field->StyleChanged(plain));
}

TEST_F(RtfEditFieldTest, ExportSendsEachCharacterAndAStateAtEveryChange) {
    // An empty field still sends one state and one empty write, logged as "text " with nothing
    // after it.
    RecordingTarget empty;
    field->Export(empty);
    EXPECT_EQ(empty.log(), (QStringList{"pre", "state plain", "text ", "post"}));

    fill("{\\rtf1 a\\b b}");
    RecordingTarget two;
    field->Export(two);
    EXPECT_EQ(two.log(),
              (QStringList{"pre", "state plain", "text a", "state b", "text b", "post"}));

    RecordingTarget refusing;
    // When Preprocess answers false, Export sends neither states nor text and does not call
    // Postprocess.
    refusing.ready = false;
    field->Export(refusing);
    EXPECT_EQ(refusing.log(), QStringList{"pre"});
}

// A document through the field and back out into a second field: the same text and formats.
TEST_F(RtfEditFieldTest, ExportRoundTrip) {
    fill("{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}{\\colortbl;\\red0\\green128\\blue0;}"
         "\\pard\\qc\\b\\fs32 Korvessa\\par\\pard\\b0\\fs24 Copies \\i songs\\i0  "
         "\\cf1\\ul off\\ulnone\\cf0  an iPod\\par\\qr\\outl\\shad\\expnd4 end}");
    // Also a child of window, but a local: it is destroyed before the fixture's window and takes
    // itself off the parent's list, so it is not deleted twice.
    RtfEditField copy(&window);
    copy.setGeometry(0, 0, 300, 200);
    field->Export(copy);
    EXPECT_EQ(copy.Text(), field->Text());
    // characterCount() includes the paragraph separator that ends each Qt document, hence one
    // less.
    const int n = field->document()->characterCount() - 1;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        // Position i + 1 is behind character i, so both fields report the state of the same
        // character.
        field->setSelStart(i + 1);
        copy.setSelStart(i + 1);
        EXPECT_EQ(describe(copy.GetState()), describe(field->GetState()));
    }
}

} // namespace

namespace {

// What a crafted document may cost is bounded: a paragraph keeps at most so many runs, and a
// giant word gets invisible break opportunities; ordinary text is left as it is.
TEST_F(RtfEditFieldTest, AParagraphPastItsRunsKeepsTheLastStyle) {
    QByteArray doc = "{\\rtf1 ";
    const int toggles = RtfEditField::kMostRunsInAParagraph; // twice as many runs
    for (int i = 0; i < toggles; ++i)
        doc += "\\b a\\b0 b ";
    doc += "\\par\\b next\\b0  plain}";
    fill(doc);
    const QTextBlock first = field->document()->firstBlock();
    int fragments = 0;
    for (auto it = first.begin(); !it.atEnd(); ++it)
        ++fragments;
    // The last run holds the rest of the paragraph.
    EXPECT_EQ(fragments, RtfEditField::kMostRunsInAParagraph + 1);
    EXPECT_EQ(first.text().size(), toggles * 3); // no text lost
    // The next paragraph has its styles again.
    const int next = first.length();
    EXPECT_EQ(formatAt(next).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(next + 5).fontWeight(), QFont::Normal);
    EXPECT_EQ(field->Text().section(QChar(13), 1), "next plain");
}

TEST_F(RtfEditFieldTest, AGiantWordGetsBreakOpportunities) {
    const int n = RtfEditField::kLongestWord;
    fill("{\\rtf1 " + QByteArray(n, 'x') + " " + QByteArray(n, 'y') + "\\b " +
         QByteArray(n + 5, 'z') + "}");
    const QString zws(QChar(0x200B));
    // A word goes on across a change of style.
    EXPECT_EQ(field->Text(), QString(n, 'x') + " " + QString(n, 'y') + zws + QString(n, 'z') + zws +
                                 QString(5, 'z'));
}

} // namespace

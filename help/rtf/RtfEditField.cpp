/*
 * Turns states and text into runs of styled text in a text edit, and reads such runs back as
 * states. Filling runs from Preprocess through alternating SetState and Write calls to
 * Postprocess; Write only gathers text, which goes into the document when the next state or the
 * end arrives, in the style held in typing_. Export goes the other way: it moves the insertion
 * point through the text and sends another target a state whenever the style changes.
 */
#include "help/rtf/RtfEditField.h"

#include "framework/Text.h"
#include "framework/Thread.h"
#include "framework/UserCancel.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kDefaultSize = 12;
// Qt refuses sizes below 1 point; larger ones than this only slow the layout down.
constexpr int kLargestSize = 999;

// Cuts off the fraction and keeps the result usable: 0.5 becomes 0 and so the default 12, and 1500
// is held at 999.
int wholePoints(double size) {
    const int s = int(size); // 12.5 points show as 12
    return s < 1 ? kDefaultSize : std::min(s, kLargestSize);
}

Qt::Alignment qtAlignment(int alignment) {
    switch (alignment) {
    case RtfState::Centred:
        return Qt::AlignHCenter;
    case RtfState::Right:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft; // justified text is shown left-aligned
    }
}

// Justified never comes back from here, because qtAlignment stored it as left; StyleChanged allows
// for that.
int fieldAlignment(Qt::Alignment a) {
    if (a & Qt::AlignHCenter) return RtfState::Centred;
    if (a & Qt::AlignRight) return RtfState::Right;
    return RtfState::Left;
}

} // namespace

RtfEditField::RtfEditField(QWidget* parent) : QTextEdit(parent), cursor_(document()) {
    setAcceptRichText(false);
    typing_ = currentCharFormat();
}

// An edit block still open when a fill was broken off is closed while the document still exists.
RtfEditField::~RtfEditField() {
    if (editing_) cursor_.endEditBlock();
}

QString RtfEditField::familyFor(const QString& fontName) {
    if (textEquals(fontName, QStringLiteral("System"))) return QApplication::font().family();
    return fontName;
}

// characterCount includes the document's final paragraph end, so an empty document counts 1 and
// the highest position is one less than the count.
void RtfEditField::setSelStart(int i) {
    selStart_ = std::clamp(i, 0, std::max(0, document()->characterCount() - 1));
}

QString RtfEditField::Text() const {
    QString t = document()->toPlainText();
    t.replace(QLatin1Char('\n'), QChar(13));
    return t;
}

bool RtfEditField::Preprocess() {
    oldtop = y();
    move(x(), (window() ? window()->height() : height()) + 1);
    // A block left open by an unfinished fill is closed before cursor_ is replaced below; the
    // begin and end calls have to balance.
    if (editing_) cursor_.endEditBlock();
    clear();
    // The filled text leaves no undo steps. Undo stays off afterwards, since Postprocess does not
    // turn it on again.
    document()->setUndoRedoEnabled(false);
    cursor_ = QTextCursor(document());
    // The layout is done once, when the document is complete.
    cursor_.beginEditBlock();
    editing_ = true;
    currentstate = RtfState();
    buffer.clear();
    selStart_ = 0;
    return true;
}

bool RtfEditField::Postprocess() {
    // No further state follows the last text, so it is put in here, while the edit block is still
    // open.
    WriteBuffer();
    if (editing_) cursor_.endEditBlock();
    editing_ = false;
    move(x(), oldtop);
    return true;
}

void RtfEditField::Write(const QString& text) {
    buffer += text;
}

// Makes state the style of the text written from now on. The background colour is not carried
// over, and the capitals switches are applied to the text itself in WriteBuffer.
void RtfEditField::SetState(const RtfState& state) {
    // The waiting text belongs to the previous state and must go in before currentstate and
    // typing_ change.
    WriteBuffer();
    currentstate = state;
    QTextCharFormat f;
    f.setFontFamilies({familyFor(state.font)});
    f.setProperty(kFontNameProperty, state.font);
    f.setFontPointSize(wholePoints(state.textsize));
    f.setForeground(state.foregroundcolor);
    f.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(state.italic);
    f.setFontUnderline(state.underline);
    // Only the sign counts: expanded values of 1 and 3 both give the one fixed spacing.
    if (state.expanded > 0)
        f.setFontLetterSpacing(kExtendSpacing);
    else if (state.expanded < 0)
        f.setFontLetterSpacing(kCondenseSpacing);
    if (state.expanded != 0) f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    if (state.outline) f.setTextOutline(QPen(state.foregroundcolor, 0));
    f.setProperty(kShadowProperty, state.shadow);
    typing_ = f;
    // The alignment is the paragraph's, the one the insertion point is in.
    cursor_.movePosition(QTextCursor::End);
    QTextBlockFormat b;
    b.setAlignment(qtAlignment(state.alignment));
    cursor_.mergeBlockFormat(b);
}

// Appends at the end of the document. Each carriage return and each line feed starts a paragraph,
// so a pair of them starts two.
void RtfEditField::insert(const QString& text, const QTextCharFormat& format) {
    QString t = text;
    t.replace(QChar(13), QChar::ParagraphSeparator);
    t.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
    cursor_.movePosition(QTextCursor::End);
    cursor_.insertText(t, format);
    selStart_ = cursor_.position();
}

// Small capitals go before capitals when both are on. Letters that change in upper case are shown
// at four fifths of the size, the others at full size.
void RtfEditField::WriteBuffer() {
    if (buffer.isEmpty()) return;
    const bool smallCaps = currentstate && currentstate->smallcapitals;
    const bool caps = currentstate && currentstate->capitals;
    if (smallCaps) {
        const int size = int(typing_.fontPointSize() > 0 ? typing_.fontPointSize() : kDefaultSize);
        QTextCharFormat smaller = typing_;
        // Rounded up: size 12 gives 9.6 and so 10, and size 1 stays 1.
        smaller.setFontPointSize(std::max(1, int(std::ceil(size * 0.8))));
        // Runs of the same size go in together.
        QString run;
        bool runSmall = false;
        auto flush = [&] {
            if (!run.isEmpty()) insert(run, runSmall ? smaller : typing_);
            run.clear();
        };
        for (const QChar c : std::as_const(buffer)) {
            // Compared as strings because one letter can become two, as ß becomes SS.
            const QString upper = QString(c).toUpper();
            const bool small = upper != QString(c);
            if (small != runSmall) {
                flush();
                runSmall = small;
            }
            run += upper;
            yieldPoint();
        }
        // The loop only flushes when the size changes, so the last run is still waiting here.
        flush();
    } else if (caps) {
        insert(buffer.toUpper(), typing_);
    } else {
        insert(buffer, typing_);
    }
    buffer.clear();
}

QTextCharFormat RtfEditField::formatOfCharacter(int position) const {
    const QTextBlock block = document()->findBlock(position);
    QTextCharFormat last = block.charFormat();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        // Fragments come in order, so the first one ending beyond position holds it. With runs at
        // 0 to 4 and 5 to 7, position 5 fails 5 < 5 and is found by 5 < 8.
        if (position < f.position() + f.length()) return f.charFormat();
        last = f.charFormat();
    }
    // The paragraph's end takes the style of the character before it.
    return last;
}

Qt::Alignment RtfEditField::alignmentAt(int position) const {
    return document()->findBlock(position).blockFormat().alignment();
}

RtfState RtfEditField::GetState() const {
    // Insertion point 3 stands after the third character, which has position 2. At 0 the first
    // character is used.
    const int at = std::max(0, selStart_ - 1);
    // A count of 1 means an empty document, which has no character to ask; the typing style
    // answers instead.
    const QTextCharFormat f =
        selStart_ > 0 || document()->characterCount() > 1 ? formatOfCharacter(at) : typing_;
    // Capitals and background are not read back: the text is already stored in upper case, and the
    // background was never set.
    RtfState s;
    const QVariant name = f.property(kFontNameProperty);
    s.font = name.isValid() ? name.toString()
                            : f.fontFamilies().toStringList().value(0, QStringLiteral("System"));
    s.textsize = f.fontPointSize() > 0 ? f.fontPointSize() : kDefaultSize;
    s.foregroundcolor = f.foreground().color();
    s.bold = f.fontWeight() >= QFont::Bold;
    s.italic = f.fontItalic();
    s.underline = f.fontUnderline();
    s.outline = f.hasProperty(QTextFormat::TextOutline) && f.textOutline().style() != Qt::NoPen;
    s.shadow = f.property(kShadowProperty).toBool();
    const double spacing =
        f.hasProperty(QTextFormat::FontLetterSpacing) ? f.fontLetterSpacing() : 0;
    s.expanded = spacing > 0 ? 3 : spacing < 0 ? -3 : 0;
    s.alignment = fieldAlignment(alignmentAt(at));
    return s;
}

bool RtfEditField::StyleChanged(const RtfState& state) const {
    const RtfState here = GetState();
    if (!textEquals(state.font, here.font)) return true;
    if (state.textsize != here.textsize) return true;
    if (state.foregroundcolor != here.foregroundcolor) return true;
    if (state.bold != here.bold || state.italic != here.italic ||
        state.underline != here.underline || state.outline != here.outline ||
        state.shadow != here.shadow)
        return true;
    const bool extended = here.expanded > 0, condensed = here.expanded < 0;
    // The fraction is cut off first, so 3.5 is compared as 3 and 0.75 as normal spacing.
    switch (int(state.expanded)) {
    case 3:
        if (!extended) return true;
        break;
    case 0:
        if (extended || condensed) return true;
        break;
    case -3:
        if (!condensed) return true;
        break;
    default:
        break; // not compared
    }
    if (state.alignment == RtfState::Justified) return here.alignment != RtfState::Left;
    return state.alignment != here.alignment;
}

// Every state sent comes from GetState, so it holds what the field shows. The insertion point is
// moved along and is left at the last character reached.
void RtfEditField::Export(RtfTarget& target) {
    if (progress) progress->setMaximum(100);
    if (!target.Preprocess()) return;
    const QString text = Text();
    const int length = int(text.size());
    // In an empty text this is clamped to 0, the target gets the typing style and an empty string,
    // and the loop does not run.
    setSelStart(1);
    RtfState s = GetState();
    target.SetState(s);
    target.Write(text.left(1));
    for (int i = 2; i <= length; ++i) {
        // Cancelling ends the loop only; Postprocess still runs, so the target can finish what it
        // was given.
        if (UserCancelled()) break;
        // Multiplied in 64 bits, as i * 100 would overflow an int beyond about 21 million
        // characters.
        if (progress && i % 100 == 0) progress->setValue(int(qint64(i) * 100 / length));
        setSelStart(i);
        if (StyleChanged(s)) {
            s = GetState();
            target.SetState(s);
        }
        // The character at index i - 1 is the one whose style GetState reports for insertion point
        // i, so state and text match.
        target.Write(text.mid(i - 1, 1));
        yieldPoint();
    }
    target.Postprocess();
}

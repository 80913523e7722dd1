/*
 * Turns states and text into styled runs of a QTextDocument, and plays such runs back to another
 * target. While filling, Preprocess opens one edit block, Write only buffers, and SetState empties
 * the buffer through WriteBuffer before a new look or alignment takes hold, so that buffered text
 * still matches look_ and typing_; Postprocess puts in the rest and closes the block. Reading goes
 * through selStart_: GetState rebuilds a state from the character before it, StyleChanged compares
 * with that, and Export moves it along the text.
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
// Qt refuses sizes below 1; larger ones than this only slow the layout down.
constexpr int kLargestSize = 999;

// Cuts fractions off and keeps the result within 1 to kLargestSize: 0.9 becomes 0 and so the
// default 12, and 1500 becomes 999.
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

int fieldAlignment(Qt::Alignment a) {
    if (a & Qt::AlignHCenter) return RtfState::Centred;
    if (a & Qt::AlignRight) return RtfState::Right;
    return RtfState::Left;
}

// A size in the program's unit: the program's controls take a point as a pixel, and so does
// the field, so that 12-point text of a document matches their 12-point text.
int sizeOf(const QTextCharFormat& f) {
    const int px = f.property(QTextFormat::FontPixelSize).toInt();
    return px > 0 ? px : kDefaultSize;
}

void setSize(QTextCharFormat& f, int size) {
    f.clearProperty(QTextFormat::FontPointSize);
    f.setProperty(QTextFormat::FontPixelSize, size);
}

} // namespace

RtfEditField::RtfEditField(QWidget* parent) : QTextEdit(parent), cursor_(document()) {
    setAcceptRichText(false);
    typing_ = currentCharFormat();
}

RtfEditField::~RtfEditField() {
    // A fill that never reached Postprocess still has its edit block open; it is closed here,
    // while the document exists.
    if (editing_) cursor_.endEditBlock();
}

QString RtfEditField::familyFor(const QString& fontName) {
    if (textEquals(fontName, QStringLiteral("System"))) return QApplication::font().family();
    return fontName;
}

void RtfEditField::setSelStart(int i) {
    // characterCount includes the final paragraph separator, so a text of 3 characters allows 0 to
    // 3 and an empty one only 0.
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
    if (editing_) cursor_.endEditBlock();
    clear();
    document()->setUndoRedoEnabled(false);
    cursor_ = QTextCursor(document());
    // The layout is done once, when the document is complete.
    cursor_.beginEditBlock();
    editing_ = true;
    currentstate = RtfState();
    buffer.clear();
    selStart_ = 0;
    look_.reset();
    // No alignment from qtAlignment equals -1, so the first SetState of a fill sets the
    // paragraph's alignment whatever it is.
    blockAlignment_ = -1;
    runsInBlock_ = 0;
    bufferEndsParagraph_ = false;
    wordLength_ = 0;
    return true;
}

bool RtfEditField::Postprocess() {
    WriteBuffer();
    if (editing_) cursor_.endEditBlock();
    editing_ = false;
    move(x(), oldtop);
    return true;
}

void RtfEditField::Write(const QString& text) {
    buffer += text;
    if (!bufferEndsParagraph_)
        bufferEndsParagraph_ = text.contains(QChar(13)) || text.contains(QLatin1Char('\n'));
}

// Reduces a state to what sets one run apart from another, so that small differences make no new
// run: sizes 12.2 and 12.7 both give 12, and only the sign of expanded counts.
RtfEditField::Look RtfEditField::lookOf(const RtfState& state) {
    Look l;
    l.font = state.font;
    l.size = wholePoints(state.textsize);
    l.colour = state.foregroundcolor.rgb();
    l.bold = state.bold;
    l.italic = state.italic;
    l.underline = state.underline;
    l.outline = state.outline;
    l.shadow = state.shadow;
    l.spacing = state.expanded > 0 ? 1 : state.expanded < 0 ? -1 : 0;
    l.capitals = state.capitals;
    l.smallCapitals = state.smallcapitals;
    return l;
}

QTextCharFormat RtfEditField::formatFor(const Look& l) {
    QTextCharFormat f;
    f.setFontFamilies({familyFor(l.font)});
    // Keeps the document's own name beside the family shown, so that GetState returns System
    // rather than the application's font.
    f.setProperty(kFontNameProperty, l.font);
    setSize(f, l.size);
    const QColor colour = QColor::fromRgb(l.colour);
    f.setForeground(colour);
    f.setFontWeight(l.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(l.italic);
    f.setFontUnderline(l.underline);
    if (l.spacing != 0) {
        f.setFontLetterSpacing(l.spacing > 0 ? kExtendSpacing : kCondenseSpacing);
        f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    }
    if (l.outline) f.setTextOutline(QPen(colour, 0));
    f.setProperty(kShadowProperty, l.shadow);
    return f;
}

// Starts a new run only when the look differs from look_. The buffer is written first because
// WriteBuffer uses look_ and typing_, which must still describe the text collected under them.
void RtfEditField::SetState(const RtfState& state) {
    currentstate = state;
    const Look look = lookOf(state);
    if (look != look_) {
        // A paragraph past its runs keeps the style it has until it ends.
        const bool crowded =
            runsInBlock_ >= kMostRunsInAParagraph && !buffer.isEmpty() && !bufferEndsParagraph_;
        if (!crowded) {
            WriteBuffer();
            // Slot 0 holds the format in use, slot 1 the one before. Looks A, B, A build two
            // formats and then swap; a third look C moves A to slot 1 and drops B.
            if (look == lastLooks_[1]) {
                std::swap(lastLooks_[0], lastLooks_[1]);
                std::swap(lastFormats_[0], lastFormats_[1]);
            } else if (look != lastLooks_[0]) {
                lastLooks_[1] = std::move(lastLooks_[0]);
                lastFormats_[1] = std::move(lastFormats_[0]);
                lastLooks_[0] = look;
                lastFormats_[0] = formatFor(look);
            }
            look_ = look;
            typing_ = lastFormats_[0];
        }
    }
    // The alignment is the paragraph's, the one the insertion point is in.
    if (const int a = int(qtAlignment(state.alignment)); a != blockAlignment_) {
        // Buffered line ends must be in the document first, since the alignment goes to its last
        // paragraph. Later paragraphs inherit it from the one before, which keeps blockAlignment_
        // true.
        WriteBuffer();
        QTextBlockFormat b;
        b.setAlignment(Qt::Alignment(a));
        cursor_.movePosition(QTextCursor::End);
        cursor_.mergeBlockFormat(b);
        blockAlignment_ = a;
    }
}

// Appends text in one format, each line end becoming a paragraph separator. wordLength_ carries
// over between calls, so a word split over several runs is still measured whole.
void RtfEditField::insert(const QString& text, const QTextCharFormat& format) {
    QString t;
    t.reserve(text.size());
    for (const QChar c : text) {
        if (c == QChar(13) || c == QLatin1Char('\n') || c == QChar::ParagraphSeparator) {
            t += QChar::ParagraphSeparator;
            runsInBlock_ = 0;
            wordLength_ = 0;
            continue;
        }
        if (c.isSpace()) {
            wordLength_ = 0;
        } else if (++wordLength_ > kLongestWord) {
            // The 201st character of a word gets a break before it and counts as 1 again, so the
            // next break falls before the 401st.
            t += QChar(0x200B);
            wordLength_ = 1;
        }
        t += c;
    }
    if (t.isEmpty()) return;
    if (!t.endsWith(QChar::ParagraphSeparator)) ++runsInBlock_;
    cursor_.movePosition(QTextCursor::End);
    cursor_.insertText(t, format);
    selStart_ = cursor_.position();
}

void RtfEditField::WriteBuffer() {
    if (buffer.isEmpty()) return;
    const bool smallCaps = look_ && look_->smallCapitals;
    const bool caps = look_ && look_->capitals;
    if (smallCaps) {
        const int size = sizeOf(typing_);
        QTextCharFormat smaller = typing_;
        // Rounded up and at least 1: 12 gives 9.6 and so 10.
        setSize(smaller, std::max(1, int(std::ceil(size * 0.8))));
        // Runs of the same size go in together; a paragraph past its runs takes the rest at
        // one size.
        QString run;
        bool runSmall = false;
        auto flush = [&] {
            if (!run.isEmpty()) insert(run, runSmall ? smaller : typing_);
            run.clear();
        };
        for (const QChar c : std::as_const(buffer)) {
            const QString upper = QString(c).toUpper();
            // A character is small when upper-casing changes it, so digits and capitals keep the
            // full size: Ab1 becomes the three runs A, B and 1, only B being small.
            const bool small = upper != QString(c) && runsInBlock_ < kMostRunsInAParagraph;
            if (small != runSmall) {
                flush();
                runSmall = small;
            }
            run += upper;
            yieldPoint();
        }
        flush();
    } else if (caps) {
        insert(buffer.toUpper(), typing_);
    } else {
        insert(buffer, typing_);
    }
    buffer.clear();
    bufferEndsParagraph_ = false;
}

// Fragment positions count from the document's start. With ab at 0 and cd at 2, position 2 fails 2
// < 2 but passes 2 < 4, the second fragment. An empty paragraph has no fragments and gives its own
// character format.
QTextCharFormat RtfEditField::formatOfCharacter(int position) const {
    const QTextBlock block = document()->findBlock(position);
    QTextCharFormat last = block.charFormat();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (position < f.position() + f.length()) return f.charFormat();
        last = f.charFormat();
    }
    // The paragraph's end takes the style of the character before it.
    return last;
}

Qt::Alignment RtfEditField::alignmentAt(int position) const {
    return document()->findBlock(position).blockFormat().alignment();
}

// Capitals are not set here, because WriteBuffer already stored such text in upper case. At
// insertion point 0 the first character is read; an empty document gives typing_.
RtfState RtfEditField::GetState() const {
    const int at = std::max(0, selStart_ - 1);
    const QTextCharFormat f =
        selStart_ > 0 || document()->characterCount() > 1 ? formatOfCharacter(at) : typing_;
    RtfState s;
    const QVariant name = f.property(kFontNameProperty);
    s.font = name.isValid() ? name.toString()
                            : f.fontFamilies().toStringList().value(0, QStringLiteral("System"));
    s.textsize = sizeOf(f);
    s.foregroundcolor = f.foreground().color();
    s.bold = f.fontWeight() >= QFont::Bold;
    s.italic = f.fontItalic();
    s.underline = f.fontUnderline();
    s.outline = f.hasProperty(QTextFormat::TextOutline) && f.textOutline().style() != Qt::NoPen;
    s.shadow = f.property(kShadowProperty).toBool();
    const double spacing =
        f.hasProperty(QTextFormat::FontLetterSpacing) ? f.fontLetterSpacing() : 0;
    // StyleChanged compares exactly these amounts, so a state read here matches the same text
    // there.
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
    // qtAlignment shows justified text left-aligned, so Justified matches Left.
    if (state.alignment == RtfState::Justified) return here.alignment != RtfState::Left;
    return state.alignment != here.alignment;
}

// Sends a state before the first character and again wherever the style differs from the last one
// sent. An empty text gives one state and one empty Write. Cancelling only ends the loop, so the
// target's Postprocess still runs.
void RtfEditField::Export(RtfTarget& target) {
    if (progress) progress->setMaximum(100);
    if (!target.Preprocess()) return;
    const QString text = Text();
    const int length = int(text.size());
    setSelStart(1);
    RtfState s = GetState();
    target.SetState(s);
    target.Write(text.left(1));
    for (int i = 2; i <= length; ++i) {
        if (UserCancelled()) break;
        if (progress && i % 100 == 0) progress->setValue(int(qint64(i) * 100 / length));
        // Insertion point i reads the style of the character at index i - 1, the one written
        // below; Text keeps one character per document position, so the two agree.
        setSelStart(i);
        if (StyleChanged(s)) {
            s = GetState();
            target.SetState(s);
        }
        target.Write(text.mid(i - 1, 1));
        yieldPoint();
    }
    target.Postprocess();
}

// The control words the reader carries out. Words it does not know, and the many it knows
// to have no effect on what it shows (page layout, tabs stops, borders, table cells,
// sections, footnote settings, the non-breaking symbols), change nothing: like every word
// they only send the state.
#include "framework/Thread.h"
#include "help/rtf/RtfModule.h"
#include "help/rtf/RtfParser.h"
#include "help/rtf/RtfTarget.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>

namespace {

// What the reader does for a control word; several words may share one entry. Both DoCommand() and
// styleRole() switch on it. A new entry left out of styleRole() falls to its default and is
// dropped from styles, even if DoCommand() carries it out.
enum class Op {
    Rtf,
    Encoding,
    AnsiCodePage,
    DefaultFont,
    FontTable,
    ColourTable,
    Stylesheet,
    Style,
    Info,
    SkipGroup,
    Pard,
    AlignLeft,
    AlignCentre,
    AlignRight,
    AlignJustify,
    Plain,
    Bold,
    Italic,
    Underline,
    Capitals,
    SmallCapitals,
    Outline,
    Shadow,
    UnderlineOn,
    UnderlineNone,
    FontSize,
    Expand,
    Font,
    Foreground,
    Background,
    LineEnd,
    Tab,
    Character,
    LongDate,
    ShortDate,
    ShortTime,
    Literal,
    Escaped,
    Unicode,
    UnicodeSkip,
    Cell,
    NonBreakingSpace,
};

// Control words are matched with regard to case, as RTF writes them (in lower case).
const QHash<QByteArray, Op>& words() {
    // Filled at the first call and unchanged afterwards, so the iterators that callers take from
    // it stay valid.
    static const QHash<QByteArray, Op> table = [] {
        QHash<QByteArray, Op> t;
        t.insert("rtf", Op::Rtf);
        for (const char* w : {"ansi", "mac", "pc", "pca", "deflang"})
            t.insert(w, Op::Encoding);
        t.insert("ansicpg", Op::AnsiCodePage);
        t.insert("deff", Op::DefaultFont);
        t.insert("fonttbl", Op::FontTable);
        t.insert("colortbl", Op::ColourTable);
        t.insert("stylesheet", Op::Stylesheet);
        t.insert("s", Op::Style);
        t.insert("info", Op::Info);
        // Groups whose content is not shown. "*" marks a destination that a reader may ignore, so
        // a group beginning with \* is skipped whole, whatever word follows.
        for (const char* w : {"macpict", "pmmetafile", "wmetafile", "dibitmap", "wbitmap", "header",
                              "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
                              "footerf", "fldinst", "xe", "tc", "object", "*"})
            t.insert(w, Op::SkipGroup);
        t.insert("pard", Op::Pard);
        t.insert("ql", Op::AlignLeft);
        t.insert("qc", Op::AlignCentre);
        t.insert("qr", Op::AlignRight);
        t.insert("qj", Op::AlignJustify);
        t.insert("plain", Op::Plain);
        t.insert("b", Op::Bold);
        t.insert("i", Op::Italic);
        t.insert("ul", Op::Underline);
        t.insert("caps", Op::Capitals);
        t.insert("smcaps", Op::SmallCapitals);
        t.insert("outl", Op::Outline);
        t.insert("shad", Op::Shadow);
        for (const char* w : {"uld", "uldb", "ulw"})
            t.insert(w, Op::UnderlineOn);
        t.insert("ulnone", Op::UnderlineNone);
        t.insert("fs", Op::FontSize);
        t.insert("expnd", Op::Expand);
        t.insert("f", Op::Font);
        t.insert("cf", Op::Foreground);
        t.insert("cb", Op::Background);
        // A backslash before a raw line feed or carriage return is RTF's other spelling of \par,
        // hence the two one-character entries.
        for (const char* w : {"par", "line", "row", "\n", "\r", "\x03"})
            t.insert(w, Op::LineEnd);
        t.insert("tab", Op::Tab);
        for (const char* w :
             {"emdash", "endash", "bullet", "lquote", "rquote", "ldblquote", "rdblquote"})
            t.insert(w, Op::Character);
        t.insert("chdate", Op::LongDate);
        t.insert("chdpl", Op::LongDate);
        t.insert("chdpa", Op::ShortDate);
        t.insert("chtime", Op::ShortTime);
        for (const char* w : {"{", "}", "\\"})
            t.insert(w, Op::Literal);
        t.insert("'", Op::Escaped);
        t.insert("u", Op::Unicode);
        t.insert("uc", Op::UnicodeSkip);
        t.insert("cell", Op::Cell);
        t.insert("~", Op::NonBreakingSpace);
        return t;
    }();
    return table;
}

// Expects one of the seven words entered under Op::Character. The last one, rdblquote, is not
// tested for, so a word added to the table without a line here would come out as a closing double
// quote.
QString character(const QByteArray& word) {
    if (word == "emdash") return QStringLiteral("\u2014");
    if (word == "endash") return QStringLiteral("\u2013");
    if (word == "bullet") return QStringLiteral("\u2022");
    if (word == "lquote") return QStringLiteral("\u2018");
    if (word == "rquote") return QStringLiteral("\u2019");
    if (word == "ldblquote") return QStringLiteral("\u201C");
    return QStringLiteral("\u201D");
}

// What a stored word of a style does, for resolving the style once.
enum class StyleRole {
    Set,  // sets properties outright, whatever the state held: only the last one counts
    Text, // writes text, shown in the state the words before it made
    Keep, // changes the state in a way that depends on it (character sets)
    Drop, // changes nothing, or would read the document's stream from where \s stands
};

// Sorts an operation for addStyleWord(). Font is Keep and not Set because it may also change the
// character set, or leave the earlier one standing. Unicode falls to the default: carrying it out
// skips fallback text in the document's stream, which at the place of \s is ordinary content.
StyleRole styleRole(Op op) {
    switch (op) {
    case Op::Rtf:
    case Op::DefaultFont:
    case Op::Pard:
    case Op::AlignLeft:
    case Op::AlignCentre:
    case Op::AlignRight:
    case Op::AlignJustify:
    case Op::Plain:
    case Op::Bold:
    case Op::Italic:
    case Op::Underline:
    case Op::Capitals:
    case Op::SmallCapitals:
    case Op::Outline:
    case Op::Shadow:
    case Op::UnderlineOn:
    case Op::UnderlineNone:
    case Op::FontSize:
    case Op::Expand:
    case Op::Foreground:
    case Op::Background:
    case Op::UnicodeSkip:
        return StyleRole::Set;
    case Op::LineEnd:
    case Op::Tab:
    case Op::Character:
    case Op::LongDate:
    case Op::ShortDate:
    case Op::ShortTime:
    case Op::Literal:
    case Op::Escaped:
    case Op::Cell:
    case Op::NonBreakingSpace:
        return StyleRole::Text;
    case Op::Encoding:
    case Op::AnsiCodePage:
    case Op::Font:
        return StyleRole::Keep;
    default:
        return StyleRole::Drop;
    }
}

// A resolved style holds at most this many words; a longer one loses its deepest bases'.
constexpr size_t kMostStyleWords = 64;

} // namespace

// Appends one word to a style's resolved list, dropping the setting it replaces. With b 1, fs 24
// in the list, adding b 0 leaves fs 24, b 0. With b 1, tab, b 0 all three stay, since the tab is
// to be written in bold. Unknown words are ignored.
void RtfParser::addStyleWord(std::vector<StyleWord>& words, const QByteArray& word, int param) {
    const auto it = ::words().constFind(word);
    if (it == ::words().constEnd()) return;
    const StyleRole role = styleRole(*it);
    if (role == StyleRole::Drop) return;
    if (role == StyleRole::Set) {
        // An earlier one of the same word is overridden, unless text came between.
        for (size_t i = words.size(); i-- > 0;) {
            // Dereferenced without a test against the end: the list must hold known words only,
            // which the lookup at the top ensures for those added here.
            const auto other = ::words().constFind(words[i].word);
            if (styleRole(*other) == StyleRole::Text) break;
            if (words[i].word == word) {
                // One removal is enough, because an older duplicate in this stretch was removed
                // when this one was added.
                words.erase(words.begin() + qsizetype(i));
                break;
            }
        }
    }
    // Added at the end even when it replaces an earlier one, because order matters between
    // different words: a \b after \plain must stay after it.
    words.push_back({word, param});
    // A call adds one word, so removing one restores the limit: the 65th pushes out the first.
    if (words.size() > kMostStyleWords) words.erase(words.begin());
}

// Carries out one control word: it changes the front state or writes text, then sends the target
// the resulting state. An unknown word skips the switch but still reaches the sending at the end.
// While a style is being applied, the method returns before that step.
void RtfParser::DoCommand(const QByteArray& word, int param) {
    const auto it = words().constFind(word);
    RtfState& top = state.front();
    // Only a second byte completes a first one.
    if (word != "'") endLeadByte();
    if (it != words().constEnd()) {
        switch (*it) {
        case Op::Rtf:
            rtfversion = param;
            break;
        case Op::Encoding:
            // The word alone selects the character set here, so its number is not passed on; for
            // \ansicpg the number is the code page and is.
            top.SetEncoding(word, 0);
            break;
        case Op::AnsiCodePage:
            top.SetEncoding(word, param);
            break;
        case Op::DefaultFont:
            // Only noted here. The name is looked up when the font table has been read, so \deff
            // has to come before \fonttbl, as it does in an RTF header.
            defaultfontid = param;
            break;
        case Op::FontTable:
            if (!input) break;
            fonttable = std::make_unique<RtfFont>();
            if (!fonttable->parse(*input)) {
                // With the table gone, later \f words leave font and character set as they are.
                fonttable.reset();
                break;
            }
            if (const QString f = fonttable->getfont(defaultfontid); !f.isEmpty())
                state.front().font = f;
            closeGroupReadThrough();
            break;
        case Op::ColourTable:
            if (!input) break;
            colortable = std::make_unique<RtfColor>();
            colortable->parse(*input);
            // The rest of the group has already been taken from the stream, so the group is ended
            // here. The stylesheet, info and skipped groups below need the same call after their
            // reading.
            closeGroupReadThrough();
            break;
        case Op::Stylesheet:
            ParseStylesheet();
            closeGroupReadThrough();
            break;
        case Op::Style:
            ApplyStyle(param);
            break;
        case Op::Info:
            ParseInfo();
            closeGroupReadThrough();
            break;
        case Op::SkipGroup:
            if (!input) break;
            RtfModule::RtfIgnoreGroup(*input);
            closeGroupReadThrough();
            break;
        case Op::Pard:
        // \pard shares this case: of the paragraph's properties it resets the alignment alone.
        case Op::AlignLeft:
            top.alignment = RtfState::Left;
            break;
        case Op::AlignCentre:
            top.alignment = RtfState::Centred;
            break;
        case Op::AlignRight:
            top.alignment = RtfState::Right;
            break;
        case Op::AlignJustify:
            top.alignment = RtfState::Justified;
            break;
        case Op::Plain:
            top.SetPlain();
            break;
        // Only 1 (also given when the word has no number) turns a switch on.
        case Op::Bold:
            top.bold = param == 1;
            break;
        case Op::Italic:
            top.italic = param == 1;
            break;
        case Op::Underline:
            top.underline = param == 1;
            break;
        case Op::Capitals:
            top.capitals = param == 1;
            break;
        case Op::SmallCapitals:
            top.smallcapitals = param == 1;
            break;
        case Op::Outline:
            top.outline = param == 1;
            break;
        case Op::Shadow:
            top.shadow = param == 1;
            break;
        case Op::UnderlineOn:
            top.underline = true;
            break;
        case Op::UnderlineNone:
            top.underline = false;
            break;
        case Op::FontSize:
            // RTF gives sizes in half points, so \fs25 makes 12.5; dividing by 2.0 keeps the half.
            top.textsize = param / 2.0;
            break;
        case Op::Expand:
            // Given in quarter points: \expnd8 makes 2.
            top.expanded = param / 4.0;
            break;
        case Op::Font: {
            if (!fonttable) break;
            // Set before the character set is looked at, so a dingbats font still takes effect by
            // name while the earlier encoding stays in force.
            top.font = fonttable->getfont(param);
            const int charset = fonttable->getcharset(param);
            // The symbol character set is the Symbol font's only; other fonts of it (the
            // dingbats) have their own pictures, which no table here knows.
            if (charset == 2 &&
                !fonttable->nameOf(param).startsWith(QLatin1String("Symbol"), Qt::CaseInsensitive))
                break;
            // Bytes after \f are to be decoded in the character set the font table gives for that
            // font.
            top.SetEncoding("fcharset", charset);
            break;
        }
        // Without a colour table every number is one the table lacks: black.
        case Op::Foreground:
            top.foregroundcolor = colortable ? colortable->getcolor(param) : QColor(Qt::black);
            break;
        case Op::Background:
            top.backgroundcolor = colortable ? colortable->getcolor(param) : QColor(Qt::black);
            break;
        case Op::LineEnd:
            Write(QString(QChar(13)));
            break;
        case Op::Tab:
            // A tab is shown as one space; the tab character itself is what \cell writes.
            Write(QStringLiteral(" "));
            break;
        case Op::Character:
            Write(character(word));
            break;
        case Op::LongDate:
            // The date of reading, in the default locale's format, so the same document shows
            // another text on another day.
            Write(QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
            break;
        case Op::ShortDate:
            Write(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
            break;
        case Op::ShortTime:
            Write(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
            break;
        case Op::Literal:
            // The word is itself the character to show: a brace or backslash that was escaped.
            Write(QString::fromLatin1(word));
            break;
        case Op::Escaped:
            // The byte is passed on undecoded, as it may be just the first half of a two-byte
            // character.
            writeByte(param);
            break;
        case Op::Unicode:
            writeUnicode(param);
            break;
        case Op::UnicodeSkip:
            // A negative number counts as 0, which makes writeUnicode() skip nothing.
            top.unicodeskip = std::max(0, param);
            break;
        case Op::Cell:
            Write(QStringLiteral("\t"));
            break;
        case Op::NonBreakingSpace:
            Write(QStringLiteral("\u00A0"));
            break;
        }
    }
    // A style's words send no state each; the word "s" sends the one they made.
    if (applyingStyle_) return;
    // Text gathered so far has to go out before the new state, or the target would show it in that
    // state.
    flushText();
    // The target gets a clone, as later words go on changing the parser's own state.
    if (currenttarget) currenttarget->SetState(state.front().Clone());
}

void RtfParser::writeUnicode(int param) {
    const int code = RtfState::UnicodeValue(param);
    const bool high = code >= 0xD800 && code <= 0xDBFF;
    const bool low = code >= 0xDC00 && code <= 0xDFFF;
    if (low && highSurrogate_) {
        const char32_t joined =
            0x10000 + ((char32_t(highSurrogate_) - 0xD800) << 10) + (char32_t(code) - 0xDC00);
        // Used up; left set, it would be joined to the next low surrogate as well.
        highSurrogate_ = 0;
        Write(QString::fromUcs4(&joined, 1));
    } else {
        // The held half got no partner. It is dealt with first, so that it keeps its place in the
        // text and is not overwritten by a new high surrogate.
        if (highSurrogate_) endSurrogate();
        if (high)
            highSurrogate_ = char16_t(code);
        else
            Write(state.front().DecodeUnicode(code));
    }
    skipFallback(state.front().unicodeskip);
}

void RtfParser::skipFallback(int count) {
    if (!input) return;
    QByteArray word;
    int param = 0;
    for (int skipped = 0; skipped < count && !input->eof();) {
        const auto byte = input->readUInt8();
        if (byte == '{' || byte == '}') {
            // The fallback ends with its group.
            RtfModule::giveBack(*input);
            return;
        }
        // Raw line breaks in RTF source are not text, so they do not use up the count.
        if (byte == 13 || byte == 10) continue;
        if (byte == '\\') {
            RtfModule::RtfParseCommand(*input, word, param);
            // The number of \bin is the length of the raw data behind it. That data may contain
            // braces and backslashes, so it is passed over as a block and counts as one with its
            // word.
            if (word == "bin") RtfModule::skipBinary(*input, param);
        }
        ++skipped;
        // The count comes from the document and can be large, so other work gets a turn after each
        // skipped item.
        yieldPoint();
    }
}

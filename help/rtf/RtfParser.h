#pragma once
#include "framework/BinaryStream.h"
#include "help/rtf/RtfColor.h"
#include "help/rtf/RtfFont.h"
#include "help/rtf/RtfState.h"
#include "help/rtf/RtfStylesheet.h"

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <deque>
#include <memory>
#include <vector>

class RtfTarget;

// Turns an RTF document into styled text: reads it byte by byte, keeps a stack of formatting
// states for its groups and the document's font, colour and style tables, and drives a
// target with the text and the state after every control word.
//
// One parser serves one parse. It is a reader only; it never writes RTF. It shows no message
// and stops on nothing but the end of the data, the closing brace of the outermost group and
// the user's cancel request; whatever the bytes, Postprocess follows a successful Preprocess.
//
// Its work and memory stay in proportion to the document: groups nest at most kDeepestGroup
// deep (a group opened deeper is skipped whole), a group that a table reader or a skipped
// destination reads through its closing brace closes there as any other group does (keeping
// what was set in it for the text that follows), and a style's chain of base styles is
// resolved once, into the few words that make its effect.
class RtfParser {
public:
    static constexpr size_t kDeepestGroup = 1000;

    RtfParser();

    // Parses the whole stream into target. The parser keeps both references until dropped.
    void Parse(BinaryStream& stream, RtfTarget& target);
    // Carries out one control word (or symbol) and then sends the target the top state.
    void DoCommand(const QByteArray& word, int param);
    // Reads the entries of a stylesheet group, its closing brace included.
    void ParseStylesheet();
    // Skips the rest of the information group.
    void ParseInfo();
    // Applies the entry numbered id, its base entries first.
    void ApplyStyle(int id);
    // Text to the target (nothing without one).
    void Write(const QString& text);
    // A plain listing of the tables, to the target.
    void Test();
    void Version() {}
    // A bar the parse moves from 0 to 100; set before Parse.
    void SetProgressBar(QProgressBar* bar) { progress = bar; }

    // Element 0 is the top: the state of the text being read. Never empty; the last element
    // is the base state, never removed.
    std::deque<RtfState> state;
    std::vector<std::unique_ptr<RtfStylesheet>> stylesheets;
    std::unique_ptr<RtfColor> colortable;
    std::unique_ptr<RtfFont> fonttable;
    QPointer<QProgressBar> progress;

    int rtfVersion() const { return rtfversion; }
    int defaultFontId() const { return defaultfontid; }

protected:
    QString encoding = QStringLiteral("ansi"); // shown only by Test
    int rtfversion = 0;
    BinaryStream* input = nullptr;
    int defaultfontid = 0;
    RtfTarget* currenttarget = nullptr;

private:
    struct StyleWord {
        QByteArray word;
        int param;
    };
    // The words of entry id with those of its bases, base first, without the words that would
    // change nothing or read the document's stream, and with only the last of each word that
    // sets a property outright.
    const std::vector<StyleWord>& resolvedStyle(int id);
    // Adds a stored word to a resolved style (in RtfControlWords.cpp, which knows the words).
    static void addStyleWord(std::vector<StyleWord>& words, const QByteArray& word, int param);
    void closeGroupReadThrough();
    void writeUnicode(int param);
    // Skips the fallback of a \u value: the state's count of characters, an escaped byte, a
    // plain character or a whole control word each counting one, up to the group's end.
    void skipFallback(int count);
    // A byte of the document's text, escaped or not, in the state's character set; the
    // first byte of a double-byte character waits for its second.
    void writeByte(int byte);
    // A first byte or half a surrogate pair that nothing completed: a replacement character.
    void endLeadByte() {
        if (leadByte_ < 0) return;
        leadByte_ = -1;
        writeReplacement();
    }
    void endSurrogate() {
        highSurrogate_ = 0;
        writeReplacement();
    }
    void writeReplacement() { Write(QString(QChar(QChar::ReplacementCharacter))); }
    void flushText();
    int leadByte_ = -1;
    int leadEncoding_ = 0;
    char16_t highSurrogate_ = 0;
    // While a style's words are applied: no state after each word, only before text.
    bool applyingStyle_ = false;
    QHash<int, std::vector<StyleWord>> resolved_;
    // Plain text gathered until the next control word, brace or end, so that the target
    // gets it in runs rather than byte by byte.
    QString pending_;
    QHash<int, size_t> styleIndex_; // id -> position of its first entry
};

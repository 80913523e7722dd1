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
class RtfParser {
public:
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
    void writeUnicode(int param);
    void flushText();
    // Plain text gathered until the next control word, brace or end, so that the target
    // gets it in runs rather than byte by byte.
    QString pending_;
    QHash<int, size_t> styleIndex_; // id -> position of its first entry
};

/*
 * Walks an RTF stream byte by byte and drives a target with it. Braces push and pop copies of the
 * state, the innermost group's in front; backslash words go to DoCommand, and other text gathers
 * in pending_ until flushText hands it over in one piece. A style's words are resolved through its
 * bases, cached in resolved_ and replayed as ordinary commands. Write does nothing until Parse has
 * set currenttarget.
 */
#include "help/rtf/RtfParser.h"

#include "framework/Thread.h"
#include "framework/UserCancel.h"
#include "help/rtf/RtfModule.h"
#include "help/rtf/RtfTarget.h"

#include <QSet>

RtfParser::RtfParser() {
    state.emplace_back();
}

void RtfParser::Write(const QString& text) {
    if (!currenttarget) return;
    if (highSurrogate_) endSurrogate();
    // Text that a style's word writes goes in with the state the style has made so far.
    if (applyingStyle_) {
        flushText();
        currenttarget->SetState(state.front().Clone());
    }
    pending_ += text;
}

// Takes one level off but keeps the current state: with B inside A, B stays and A is dropped.
// Parse pops only for closing braces it reads itself.
void RtfParser::closeGroupReadThrough() {
    if (state.size() <= 1) return;
    RtfState top = std::move(state.front());
    state.pop_front();
    state.front() = std::move(top);
}

void RtfParser::flushText() {
    if (pending_.isEmpty()) return;
    if (currenttarget) currenttarget->Write(pending_);
    pending_.clear();
}

// A refusal by Preprocess ends the parse at once, without Postprocess. A cancel only leaves the
// loop, so held characters and pending text still go out before Postprocess.
void RtfParser::Parse(BinaryStream& stream, RtfTarget& target) {
    input = &stream;
    currenttarget = &target;
    if (progress) progress->setMaximum(100);
    // Below 100 bytes this is 0, and the progress test then skips the modulo that would divide by
    // it.
    const qint64 step = stream.length() / 100;
    if (!target.Preprocess()) return;

    QByteArray word;
    int param = 0; // a control symbol leaves it as the word before had it
    while (!stream.eof()) {
        const auto byte = stream.readUInt8();
        if (UserCancelled()) break;
        if (step > 0 && progress && stream.position() % step == 0)
            progress->setValue(int(stream.position() / step));
        if (byte == '{') {
            endLeadByte();
            flushText();
            // A group nested too deep is read to its closing brace without a push, so braces and
            // stack stay matched.
            if (state.size() > kDeepestGroup)
                RtfModule::RtfIgnoreGroup(stream);
            else
                state.push_front(state.front().Clone());
        } else if (byte == '}') {
            endLeadByte();
            flushText();
            // The outermost group's end ends the document.
            if (state.size() <= 1) break;
            state.pop_front();
        } else if (byte == '\\') {
            RtfModule::RtfParseCommand(stream, word, param);
            if (word == "bin") {
                flushText();
                RtfModule::skipBinary(stream, param);
            } else {
                DoCommand(word, param);
            }
        } else if (byte == 13 || byte == 10 || byte == 3) {
            // Line breaks of the document's text come from \par and \line only.
        } else if (byte < 0x80 && leadByte_ < 0) {
            // Reached only with no lead byte held: in Shift-JIS, for one, the second byte of a
            // pair may be below 0x80 and has to go to writeByte.
            if (highSurrogate_) endSurrogate();
            pending_ += QChar(byte);
        } else {
            // A byte written unescaped is read in the document's character set, as an
            // escaped one is.
            writeByte(byte);
        }
        yieldPoint();
    }
    endLeadByte();
    if (highSurrogate_) endSurrogate();
    flushText();
    target.Postprocess();
}

// Holds a lead byte back until the next byte arrives: in Shift-JIS, 0x83 waits and 0x41 completes
// one character. If the encoding changed in between or the pair does not decode, the lead byte is
// ended alone and the new byte starts afresh, possibly as a lead byte itself.
void RtfParser::writeByte(int byte) {
    const RtfState& top = state.front();
    if (leadByte_ >= 0) {
        const int lead = leadByte_;
        if (leadEncoding_ == top.encoding) {
            if (const QString pair = top.DecodePair(lead, byte); !pair.isEmpty()) {
                leadByte_ = -1;
                Write(pair);
                return;
            }
        }
        endLeadByte();
    }
    if (top.IsLeadByte(byte)) {
        leadByte_ = byte;
        leadEncoding_ = top.encoding;
        return;
    }
    Write(top.Decode(byte));
}

void RtfParser::ParseStylesheet() {
    resolved_.clear();
    // The stream already stands inside the table's group. An entry does not raise the depth, since
    // its Parse is relied on to consume the entry's closing brace.
    int depth = 1;
    while (input && !input->eof()) {
        const auto byte = input->readUInt8();
        if (byte == '{') {
            auto entry = std::make_unique<RtfStylesheet>();
            entry->Parse(*input);
            // The first entry of a number is the one applied.
            if (!styleIndex_.contains(entry->id)) styleIndex_.insert(entry->id, stylesheets.size());
            stylesheets.push_back(std::move(entry));
        } else if (byte == '}') {
            --depth;
        }
        if (depth == 0) break;
        yieldPoint();
    }
}

void RtfParser::ParseInfo() {
    if (input) RtfModule::RtfIgnoreGroup(*input);
}

// Gives a style's words with those of its bases ahead of them. If 3 is based on 1, the chain is 3,
// 1; read backwards, it stores 1's words under 1, then both sets under 3. A missing base ends the
// chain.
const std::vector<RtfParser::StyleWord>& RtfParser::resolvedStyle(int id) {
    if (const auto it = resolved_.constFind(id); it != resolved_.constEnd()) return *it;
    // The entry and its bases not resolved yet, nearest first. A chain that comes back to an
    // entry already in it ends there, so each entry of a cycle is applied once.
    std::vector<const RtfStylesheet*> chain;
    QSet<int> seen;
    std::vector<StyleWord> words;
    for (int next = id;;) {
        if (const auto done = resolved_.constFind(next); done != resolved_.constEnd()) {
            words = *done;
            break;
        }
        const auto it = styleIndex_.constFind(next);
        if (it == styleIndex_.constEnd() || seen.contains(next)) break;
        seen.insert(next);
        const RtfStylesheet* entry = stylesheets[*it].get();
        chain.push_back(entry);
        yieldPoint();
        if (entry->sbasedon == RtfStylesheet::kNone || entry->sbasedon == entry->id) break;
        next = entry->sbasedon;
    }
    if (chain.empty()) return resolved_[id]; // no such entry: nothing to apply
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const RtfStylesheet& entry = **it;
        for (size_t i = 0; i < entry.commands.size(); ++i)
            addStyleWord(words, entry.commands[i], entry.parameters[i]);
        resolved_.insert(entry.id, words);
    }
    return resolved_[id];
}

// While applyingStyle_ is set, Write sends the state along with the text. A nested call leaves the
// flag set, and the outermost one clears it.
void RtfParser::ApplyStyle(int id) {
    const std::vector<StyleWord>& words = resolvedStyle(id);
    const bool outer = !applyingStyle_;
    applyingStyle_ = true;
    for (const StyleWord& w : words) {
        DoCommand(w.word, w.param);
        yieldPoint();
    }
    if (outer) applyingStyle_ = false;
}

void RtfParser::Test() {
    const QString end(QChar(13));
    if (fonttable) {
        Write(end + end + QStringLiteral("Fonttable") + end);
        for (int i = 1; i <= fonttable->count(); ++i)
            Write(QString::number(fonttable->id[size_t(i)]) + QLatin1Char(' ') +
                  QString::fromLatin1(fonttable->family[size_t(i)]) + QLatin1Char(' ') +
                  fonttable->name[size_t(i)] + end);
    }
    if (colortable) {
        Write(end + end + QStringLiteral("Colortable") + end);
        for (int i = 1; i <= colortable->count(); ++i) {
            const QColor c = colortable->getcolor(i);
            Write(RtfModule::Hex2(c.red()) + RtfModule::Hex2(c.green()) +
                  RtfModule::Hex2(c.blue()) + end);
        }
    }
    Write(end + end + QStringLiteral("Stylesheets") + end);
    for (const auto& s : stylesheets) {
        Write(QString::number(s->id) + QLatin1Char(' ') + s->label +
              QString::number(qsizetype(s->commands.size()) - 1) + end);
        for (const QByteArray& c : s->commands)
            Write(QString::fromLatin1(c) + end);
    }
    Write(end + end + QStringLiteral("Encoding ") + encoding);
    // Write only buffers, and no later brace or end of parse can be counted on to send this.
    flushText();
}

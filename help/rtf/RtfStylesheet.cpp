/*
 * Reads one style sheet entry into a number, links to other styles, a label and a list of control
 * words, and later replays that list through the parser. The two vectors run in parallel, so a
 * word and its parameter must be added together.
 */
#include "help/rtf/RtfStylesheet.h"

#include "framework/Thread.h"
#include "help/rtf/RtfModule.h"
#include "help/rtf/RtfParser.h"

void RtfStylesheet::Parse(BinaryStream& stream) {
    int depth = 1;
    QByteArray word;
    int param = 0;
    while (!stream.eof()) {
        const char c = static_cast<char>(stream.readUInt8());
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (c == '\\') {
            RtfModule::RtfParseCommand(stream, word, param);
            if (word == "s") {
                id = param;
            } else if (word == "sbasedon") {
                sbasedon = param;
            } else if (word == "snext") {
                snext = param;
            } else if (word == "*") {
                // The skip also consumes the closing brace of the group holding the \*, so depth
                // drops here: from 1 it ends the entry, from 2 reading goes on.
                RtfModule::RtfIgnoreGroup(stream);
                --depth;
            } else {
                commands.push_back(word);
                parameters.push_back(param);
            }
        } else if (c != ' ' && c != '\r' && c != '\n') {
            // The byte just read is the label's first.
            RtfModule::giveBack(stream);
            label = QString::fromLatin1(RtfModule::RtfParseLabel(stream));
        }
        if (depth <= 0) return;
        yieldPoint();
    }
}

void RtfStylesheet::Apply(RtfParser& parser) const {
    for (size_t i = 0; i < commands.size(); ++i) {
        parser.DoCommand(commands[i], parameters[i]);
        yieldPoint();
    }
}

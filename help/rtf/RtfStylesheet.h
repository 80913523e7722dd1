#pragma once
#include "framework/BinaryStream.h"

#include <QByteArray>
#include <QString>
#include <vector>

class RtfParser;

// One entry of a document's style sheet: its number, the style it is based on, and its
// formatting control words, which applying the style runs through the parser.
class RtfStylesheet {
public:
    static constexpr int kNone = 222; // sbasedon and id of an entry that named none

    RtfStylesheet() = default;

    // Reads one entry through its closing brace, the stream standing just inside its
    // opening brace. An entry starting with \* (a character style) is skipped whole.
    void Parse(BinaryStream& stream);
    // Runs the stored commands, in order, through the parser's control-word handler. The
    // base style is the parser's business.
    void Apply(RtfParser& parser) const;
    void Version() {}

    int sbasedon = kNone;
    int snext = -1;
    std::vector<QByteArray> commands;
    std::vector<int> parameters;
    int id = kNone;
    QString label;
};

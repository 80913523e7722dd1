#pragma once
#include "framework/BinaryStream.h"

#include <QByteArray>
#include <QString>

// The lexical routines of the RTF reader. Each reads the document one byte at a time from a
// stream standing inside it and can give one byte back; a "character" here is one byte.
// Every loop is a yield point.
namespace RtfModule {

// Called just after a backslash. Returns through word and param:
//   \'hh           word "'", param the two hexadecimal digits' value (0 when none);
//   a control word word its letters, param its number (1 when none); the one space that ends
//                  it is consumed, any other ending byte is given back;
//   a symbol       word that one character, param left as it was;
//   end of data    word empty, param 1.
// A number too long for 32 bits is held at the nearest 32-bit value.
void RtfParseCommand(BinaryStream& stream, QByteArray& word, int& param);

bool RtfIsAlpha(char c);
// A digit or "-".
bool RtfIsNumeric(char c);

// The plain text of a table entry: up to ";" (consumed) or "\", "{", "}" (given back).
QByteArray RtfParseLabel(BinaryStream& stream);

// Skips the rest of the group the stream stands in, its closing brace included; escaped
// braces do not count and \binN data is skipped unread.
void RtfIgnoreGroup(BinaryStream& stream);

// n in upper-case hexadecimal, at least two digits.
QString Hex2(int n);

// The stream's byte read last, given back.
inline void giveBack(BinaryStream& stream) {
    stream.setPosition(stream.position() - 1);
}
// Moves past count bytes of \bin data; a count below 1 moves nothing.
inline void skipBinary(BinaryStream& stream, int count) {
    if (count > 0) stream.setPosition(stream.position() + count);
}

} // namespace RtfModule

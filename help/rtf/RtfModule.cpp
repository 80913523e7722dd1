/*
 * Cuts the bytes of an RTF document into control words, table labels and skipped groups for the
 * parser and the style sheet reader. Nothing is remembered between calls: the stream's position is
 * the one shared state, so each routine must leave it exactly where the next read should begin. A
 * byte read too far is returned by moving that position back one step. Group skipping goes through
 * the control word reader, so escapes are interpreted in one place.
 */
#include "help/rtf/RtfModule.h"

#include "framework/Thread.h"

#include <cstdint>
#include <limits>

namespace RtfModule {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number at the start of text: an optional "-", then digits; "2-4" gives 2, "-" 0.
int numberValue(const QByteArray& text) {
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == '-';
    if (negative) i = 1;
    int64_t v = 0;
    // Once v passes this limit, further digits are stepped over but not added, so v never exceeds
    // 21474836489 and cannot overflow 64 bits.
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (v <= kLimit) v = v * 10 + (text[i] - '0');
    if (negative) v = -v;
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(v);
}

char readChar(BinaryStream& s) {
    return static_cast<char>(s.readUInt8());
}

} // namespace

bool RtfIsAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool RtfIsNumeric(char c) {
    return (c >= '0' && c <= '9') || c == '-';
}

void RtfParseCommand(BinaryStream& stream, QByteArray& word, int& param) {
    word.clear();
    if (stream.eof()) {
        param = 1;
        return;
    }
    const char c = readChar(stream);
    if (c == '\'') {
        word = "'";
        int value = 0;
        bool digits = true;
        // Both bytes are used up even if one is no hexadecimal digit, and the value stops growing
        // at the first bad one: "e9" gives 14 * 16 + 9 = 233, "4g" gives 4, "g4" gives 0.
        for (int i = 0; i < 2 && !stream.eof(); ++i) {
            const int h = hexValue(readChar(stream));
            if (h < 0) digits = false;
            if (digits) value = value * 16 + h;
        }
        param = value;
        return;
    }
    if (!RtfIsAlpha(c)) {
        word = QByteArray(1, c);
        return;
    }
    word += c;
    bool ended = true; // a delimiter was read
    char d = 0;
    for (;;) {
        if (stream.eof()) {
            ended = false;
            break;
        }
        d = readChar(stream);
        if (!RtfIsAlpha(d)) break;
        word += d;
        yieldPoint();
    }
    QByteArray number;
    if (ended) {
        while (RtfIsNumeric(d)) {
            number += d;
            yieldPoint();
            if (stream.eof()) {
                ended = false;
                break;
            }
            d = readChar(stream);
        }
    }
    param = number.isEmpty() ? 1 : numberValue(number);
    // At the end of the data d still holds the word's own last byte, which must not be read again.
    // In "\b0\i" the second backslash goes back; in "\b0 x" the space is dropped.
    if (ended && d != ' ') giveBack(stream);
}

QByteArray RtfParseLabel(BinaryStream& stream) {
    QByteArray label;
    while (!stream.eof()) {
        const char c = readChar(stream);
        if (c == ';') break;
        if (c == '\\' || c == '{' || c == '}') {
            giveBack(stream);
            break;
        }
        label += c;
        yieldPoint();
    }
    return label;
}

void RtfIgnoreGroup(BinaryStream& stream) {
    // The caller has already read the group's opening brace.
    int depth = 1;
    QByteArray word;
    int param = 0;
    while (!stream.eof()) {
        const char c = readChar(stream);
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0) return;
        } else if (c == '\\') {
            RtfParseCommand(stream, word, param);
            // Binary data may contain brace or backslash bytes, which would upset the depth count.
            if (word == "bin") skipBinary(stream, param);
        }
        yieldPoint();
    }
}

QString Hex2(int n) {
    return QString::number(static_cast<unsigned>(n), 16)
        .toUpper()
        .rightJustified(2, QLatin1Char('0'));
}

} // namespace RtfModule

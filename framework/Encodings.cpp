/*
 * Converts between QString and the byte forms used outside the program: UTF-16 little-endian,
 * UTF-8 and Mac OS Roman. UTF-8 is left to Qt, while the other two are converted here unit by unit
 * or, where the machine's byte order already fits, by one block copy. One table serves Mac OS
 * Roman both ways, by index when reading and by search when writing. No function here reports an
 * error.
 */
#include "framework/Encodings.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {
// Mac OS Roman 0x80..0xFF.
constexpr std::array<char16_t, 128> kMacRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4,
    0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF,
    0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020,
    0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4,
    0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202,
    0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1,
    0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3,
    0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A,
    0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC,
    0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF,
    0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};
}  // namespace

namespace Encodings {

QString fromUtf16LE(const char* p, qsizetype bytes) {
    // Five bytes make two units and the fifth is dropped; a zero or negative length gives an empty
    // text.
    const qsizetype units = bytes > 0 ? bytes / 2 : 0;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // A database load makes one of these per song: the text's block is allocated and filled
    // here, without the general constructor's detours (an empty text is made as before).
    if (units > 0) {
        auto [header, data] = QTypedArrayData<char16_t>::allocate(units);
        Q_CHECK_PTR(data);
        // A byte copy, because p may lie at an odd address where reading char16_t directly would
        // not be allowed. The null that follows is the terminator QString expects and is not
        // counted in its size.
        std::memcpy(data, p, static_cast<size_t>(units) * 2);
        data[units] = u'\0';
        return QString(QString::DataPointer(header, data, units));
    }
    return QString(0, Qt::Uninitialized);
#else
    QString s(units, Qt::Uninitialized);
    // The bytes go through uint8_t because a signed char of 0xE9 would extend to 0xFFE9 and spoil
    // the high half.
    for (qsizetype i = 0; i < units; ++i)
        s[i] = QChar(char16_t(uint8_t(p[2 * i]) | uint8_t(p[2 * i + 1]) << 8));
    return s;
#endif
}

QString fromUtf16LE(const QByteArray& bytes) {
    return fromUtf16LE(bytes.constData(), bytes.size());
}

QByteArray toUtf16LE(const QString& s) {
    QByteArray b(s.size() * 2, '\0');
    // Low byte first whatever the machine: U+20AC is written as AC 20. No byte order mark is
    // added, and a surrogate pair simply takes four bytes.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        b[2 * i] = static_cast<char>(c & 0xff);
        b[2 * i + 1] = static_cast<char>(c >> 8);
    }
    return b;
}

QString fromUtf8(const QByteArray& bytes) { return QString::fromUtf8(bytes); }
QByteArray toUtf8(const QString& s) { return s.toUtf8(); }

QString fromMacRoman(const QByteArray& bytes) {
    QString s(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Unsigned, so that high bytes index the table from 0 to 127: byte 0x83 reads entry 3.
        const auto c = static_cast<unsigned char>(bytes[i]);
        s[i] = c < 0x80 ? QChar(c) : QChar(kMacRomanHigh[c - 0x80]);
    }
    return s;
}

QByteArray toMacRoman(const QString& s) {
    QByteArray b;
    b.reserve(s.size());
    for (QChar ch : s) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            b.append(static_cast<char>(c));
            continue;
        }
        // Stays '?' when the search finds nothing. The loop sees single UTF-16 units, so a
        // character outside the basic plane, stored as two surrogates, becomes two question marks.
        char out = '?';
        for (int k = 0; k < 128; ++k)
            if (kMacRomanHigh[k] == c) {
                out = static_cast<char>(0x80 + k);
                break;
            }
        b.append(out);
    }
    return b;
}

}  // namespace Encodings

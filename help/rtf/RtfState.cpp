#include "help/rtf/RtfState.h"

#include "framework/Encodings.h"

#include <QByteArray>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <bitset>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>

namespace {

// The converter's name for each encoding value the state can hold besides Mac OS Roman.
// The Mac character sets of two bytes are read through their Windows counterparts, which
// hold the same characters at the same codes for all but a few Mac-only symbols.
const char* iconvName(int encoding) {
    switch (encoding) {
    case RtfState::MacJapanese:
        return "CP932";
    case RtfState::MacChineseTraditional:
        return "CP950";
    case RtfState::MacKorean:
        return "CP949";
    case RtfState::MacChineseSimplified:
        return "CP936";
    case RtfState::MacCyrillic:
        return "MAC-CYRILLIC";
    case RtfState::MacCentralEurope:
        return "MAC-CENTRALEUROPE";
    case RtfState::DosLatinUS:
        return "CP437";
    case RtfState::DosPortuguese:
        return "CP860";
    case RtfState::DosHebrew:
        return "CP862";
    case RtfState::DosCanadianFrench:
        return "CP863";
    case RtfState::DosArabic:
        return "CP864";
    case RtfState::DosNordic:
        return "CP865";
    case RtfState::DosRussian:
        return "CP866";
    case RtfState::DosThai:
        return "CP874";
    case RtfState::DosJapanese:
        return "CP932";
    case RtfState::DosChineseSimplified:
        return "CP936";
    case RtfState::DosKorean:
        return "CP949";
    case RtfState::DosChineseTraditional:
        return "CP950";
    case RtfState::WindowsLatin1:
        return "CP1252";
    case RtfState::WindowsLatin2:
        return "CP1250";
    case RtfState::WindowsCyrillic:
        return "CP1251";
    case RtfState::WindowsGreek:
        return "CP1253";
    case RtfState::WindowsLatin5:
        return "CP1254";
    case RtfState::WindowsHebrew:
        return "CP1255";
    case RtfState::WindowsArabic:
        return "CP1256";
    case RtfState::WindowsBaltic:
        return "CP1257";
    case RtfState::WindowsVietnamese:
        return "CP1258";
    case RtfState::WindowsKoreanJohab:
        return "JOHAB";
    case RtfState::Big5:
        return "BIG5";
    default:
        return nullptr;
    }
}

// One or two bytes converted on their own, from a fresh shift state; empty when the converter
// has no character for them. incomplete tells whether they only start a character.
QString convert(iconv_t cd, const char* bytes, size_t count, bool* incomplete = nullptr) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {};
    std::copy_n(bytes, std::min<size_t>(count, 2), in);
    char32_t out[4] = {};
    char* inp = in;
    size_t inLeft = std::min<size_t>(count, 2);
    char* outp = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1)) {
        if (incomplete) *incomplete = errno == EINVAL;
        return {};
    }
    // Flush what a stateful converter may hold back (the Vietnamese page combines marks).
    iconv(cd, nullptr, nullptr, &outp, &outLeft);
    const auto n = static_cast<qsizetype>((sizeof out - outLeft) / sizeof(char32_t));
    return QString::fromUcs4(out, n);
}

// The Symbol font's characters from 0x20 up, in Unicode (0 where the font has none). Below
// 0x80 the letters are Greek and a few signs mathematical; above, arrows, mathematics and the
// pieces of large brackets.
constexpr char16_t kSymbol[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,
    0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7,
    0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,
    0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    // 0x80 to 0x9F: none
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194,
    0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284,
    0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3,
    0x23A7, 0x23A8, 0x23A9, 0x23AA, 0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0};

// Mac OS Turkish is Mac OS Roman but for six letters, at 0xDA to 0xDF, and one empty place.
constexpr char16_t kMacTurkishLetters[6] = {0x011E, 0x011F, 0x0130, 0x0131, 0x015E, 0x015F};

QString macTurkish(unsigned char byte) {
    if (byte >= 0xDA && byte <= 0xDF) return QString(QChar(kMacTurkishLetters[byte - 0xDA]));
    if (byte == 0xF5) return {};
    return Encodings::fromMacRoman(QByteArray(1, static_cast<char>(byte)));
}

struct ByteTable {
    std::array<QString, 256> characters;
    std::bitset<256> leads;  // bytes that start a character of two
    iconv_t pairs = nullptr; // the converter, kept for the pairs; none for one-byte sets
};

// The 256 characters of an encoding, converted once; nullptr when there is no converter.
const ByteTable* tableFor(int encoding) {
    static std::map<int, std::unique_ptr<ByteTable>> tables;
    const auto it = tables.find(encoding);
    if (it != tables.end()) return it->second.get();
    std::unique_ptr<ByteTable> table;
    if (encoding == RtfState::Symbol || encoding == RtfState::MacTurkish) {
        table = std::make_unique<ByteTable>();
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            if (encoding == RtfState::MacTurkish)
                table->characters[b] = macTurkish(byte);
            else if (b >= 0x20 && kSymbol[b - 0x20] != 0)
                table->characters[b] = QString(QChar(kSymbol[b - 0x20]));
        }
    } else if (encoding == RtfState::MacGreek) {
        // The C library has no Mac Greek; the platform's converter (Qt's, through ICU) has.
        if (QStringDecoder decoder("x-mac-greek"); decoder.isValid()) {
            table = std::make_unique<ByteTable>();
            for (int b = 0; b < 256; ++b)
                table->characters[b] = decoder(QByteArray(1, static_cast<char>(b)));
        }
    } else if (const char* name = iconvName(encoding)) {
        const iconv_t cd = iconv_open("UTF-32LE", name);
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            table = std::make_unique<ByteTable>();
            for (int b = 0; b < 256; ++b) {
                const auto byte = static_cast<unsigned char>(b);
                bool lead = false;
                table->characters[b] = convert(cd, reinterpret_cast<const char*>(&byte), 1, &lead);
                table->leads[b] = b >= 0x80 && lead;
            }
            if (table->leads.any())
                table->pairs = cd; // kept for the life of the process
            else
                iconv_close(cd);
        }
    }
    return tables.emplace(encoding, std::move(table)).first->second.get();
}

int encodingForCodePage(int codePage, int current) {
    switch (codePage) {
    case 860:
        return RtfState::DosPortuguese;
    case 862:
        return RtfState::DosHebrew;
    case 863:
        return RtfState::DosCanadianFrench;
    case 864:
        return RtfState::DosArabic;
    case 865:
        return RtfState::DosNordic;
    case 866:
        return RtfState::DosRussian;
    case 874:
        return RtfState::DosThai;
    case 932:
        return RtfState::DosJapanese;
    case 936:
        return RtfState::DosChineseSimplified;
    case 949:
        return RtfState::DosKorean;
    case 950:
        return RtfState::DosChineseTraditional;
    case 1250:
        return RtfState::WindowsLatin2;
    case 1251:
        return RtfState::WindowsCyrillic;
    case 1252:
        return RtfState::WindowsLatin1;
    case 1253:
        return RtfState::WindowsGreek;
    case 1254:
        return RtfState::WindowsLatin5;
    case 1255:
        return RtfState::WindowsHebrew;
    case 1256:
        return RtfState::WindowsArabic;
    case 1257:
        return RtfState::WindowsBaltic;
    case 1258:
        return RtfState::WindowsVietnamese;
    case 1361:
        return RtfState::WindowsKoreanJohab;
    case 10000:
        return RtfState::MacRoman;
    case 10001:
        return RtfState::MacJapanese;
    case 10002:
        return RtfState::MacChineseTraditional;
    case 10003:
        return RtfState::MacKorean;
    case 10004:
        return RtfState::MacArabic;
    case 10005:
        return RtfState::MacHebrew;
    case 10006:
        return RtfState::MacGreek;
    case 10007:
        return RtfState::MacCyrillic;
    case 10008:
        return RtfState::MacChineseSimplified;
    case 10029:
        return RtfState::MacCentralEurope;
    case 10081:
        return RtfState::MacTurkish;
    default:
        return current; // 437, 850 and the other DOS pages among them
    }
}

int encodingForCharset(int charset, int current, int document) {
    switch (charset) {
    case 0:
        return RtfState::WindowsLatin1;
    case 1: // the default character set: the document's own
        return document;
    case 2:
        return RtfState::Symbol;
    case 77:
        return RtfState::MacRoman;
    case 78:
        return RtfState::MacJapanese;
    case 128:
        return RtfState::DosJapanese;
    case 129:
        return RtfState::DosKorean;
    case 130:
        return RtfState::WindowsKoreanJohab;
    case 134:
        return RtfState::DosChineseSimplified;
    case 136:
        return RtfState::Big5;
    case 161:
        return RtfState::WindowsGreek;
    case 162:
        return RtfState::WindowsLatin5;
    case 163:
        return RtfState::WindowsVietnamese;
    case 177:
        return RtfState::WindowsHebrew;
    case 178:
        return RtfState::WindowsArabic;
    case 186:
        return RtfState::WindowsBaltic;
    case 204:
        return RtfState::WindowsCyrillic;
    case 222:
        return RtfState::DosThai;
    case 238:
        return RtfState::WindowsLatin2;
    case 255:
        return RtfState::DosLatinUS;
    default:
        return current; // -1 (no \fcharset) among them
    }
}

} // namespace

RtfState::RtfState() {
    SetPlain();
}

void RtfState::SetPlain() {
    bold = italic = underline = outline = shadow = capitals = smallcapitals = false;
    expanded = 0;
}

void RtfState::SetEncoding(const QByteArray& word, int param) {
    if (word == "mac")
        encoding = documentencoding = MacRoman;
    else if (word == "ansi" || word == "pc" || word == "pca")
        encoding = documentencoding = WindowsLatin1;
    else if (word == "ansicpg")
        encoding = documentencoding = encodingForCodePage(param, encoding);
    else if (word == "fcharset")
        encoding = encodingForCharset(param, encoding, documentencoding);
}

QString RtfState::Decode(int code) const {
    if (code < 0 || code > 255) return {};
    if (encoding <= MacRoman)
        return Encodings::fromMacRoman(QByteArray(1, static_cast<char>(code)));
    const ByteTable* table = tableFor(encoding);
    return table ? table->characters[size_t(code)] : QString();
}

bool RtfState::IsLeadByte(int code) const {
    if (code < 0x80 || code > 255 || encoding <= MacRoman) return false;
    const ByteTable* table = tableFor(encoding);
    return table && table->leads[size_t(code)];
}

QString RtfState::DecodePair(int lead, int trail) const {
    if (!IsLeadByte(lead) || trail < 0 || trail > 255) return {};
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    return convert(tableFor(encoding)->pairs, pair, 2);
}

QString RtfState::DecodeUnicode(int code) const {
    code = UnicodeValue(code);
    if (code <= 0 || code > 0x10FFFF) return {};
    if (code >= 0xD800 && code <= 0xDFFF) return QString(QChar(QChar::ReplacementCharacter));
    if (encoding == Symbol && code >= 0xF020 && code <= 0xF0FF) return Decode(code - 0xF000);
    if (code <= 0xFFFF) return QString(QChar(static_cast<char16_t>(code)));
    const char32_t c = static_cast<char32_t>(code);
    return QString::fromUcs4(&c, 1);
}

#include "help/rtf/RtfState.h"

#include "framework/Encodings.h"

#include <QByteArray>
#include <array>
#include <iconv.h>
#include <map>
#include <memory>

namespace {

// The converter's name for each encoding value the state can hold besides Mac OS Roman.
const char* iconvName(int encoding) {
    // Any value the two mapping functions below can return, Mac OS Roman apart, needs a name here;
    // without one, all its bytes decode to empty text.
    switch (encoding) {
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

// One byte converted on its own; empty when the converter has no character for it.
QString convertByte(iconv_t cd, unsigned char byte) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr); // a fresh shift state for every byte
    char in[1] = {static_cast<char>(byte)};
    char32_t out[4] = {};
    char* inp = in;
    size_t inLeft = 1;
    char* outp = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    // Besides undefined bytes, this fails for a lead byte without its second half, such as 0x82 in
    // CP932.
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1)) return {};
    // Flush what a stateful converter may hold back (the Vietnamese page combines marks).
    iconv(cd, nullptr, nullptr, &outp, &outLeft);
    // Each character takes four bytes of out, so 12 bytes left of 16 means n = 1.
    const auto n = static_cast<qsizetype>((sizeof out - outLeft) / sizeof(char32_t));
    return QString::fromUcs4(out, n);
}

using ByteTable = std::array<QString, 256>;

// The 256 characters of an encoding, converted once; nullptr when there is no converter.
const ByteTable* tableFor(int encoding) {
    // Entries are never removed and each table has its own allocation, so a returned pointer stays
    // valid while other encodings are added.
    static std::map<int, std::unique_ptr<ByteTable>> tables;
    const auto it = tables.find(encoding);
    if (it != tables.end()) return it->second.get();
    std::unique_ptr<ByteTable> table;
    if (const char* name = iconvName(encoding)) {
        // With the byte order named, iconv writes no byte order mark, which would otherwise count
        // as a character.
        const iconv_t cd = iconv_open("UTF-32LE", name);
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            table = std::make_unique<ByteTable>();
            for (int b = 0; b < 256; ++b)
                (*table)[b] = convertByte(cd, static_cast<unsigned char>(b));
            iconv_close(cd);
        }
    }
    // A failure is stored as a null table too, so iconv_open is not tried again for every byte of
    // that encoding.
    return tables.emplace(encoding, std::move(table)).first->second.get();
}

// An unmapped page keeps what an earlier word chose: after \ansi, \ansicpg1251 moves to
// WindowsCyrillic, while \ansicpg437 stays at WindowsLatin1.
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
    default:
        return current; // 437, 850 and the other DOS pages among them
    }
}

// Few charsets are mapped, so the document's code page often remains in force: after \ansicpg1251,
// \fcharset204 keeps WindowsCyrillic, but \fcharset0 switches to WindowsLatin1.
int encodingForCharset(int charset, int current) {
    switch (charset) {
    case 0:
        return RtfState::WindowsLatin1;
    case 77:
        return RtfState::MacRoman;
    case 136:
        return RtfState::Big5;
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
        encoding = MacRoman;
    else if (word == "ansi" || word == "pc" || word == "pca")
        encoding = WindowsLatin1;
    else if (word == "ansicpg")
        encoding = encodingForCodePage(param, encoding);
    else if (word == "fcharset")
        encoding = encodingForCharset(param, encoding);
}

QString RtfState::Decode(int code) const {
    if (code < 0 || code > 255) return {};
    if (encoding <= MacRoman)
        return Encodings::fromMacRoman(QByteArray(1, static_cast<char>(code)));
    // The same byte depends on the encoding: 0xE9 is "é" in WindowsLatin1 and "й" in
    // WindowsCyrillic.
    const ByteTable* table = tableFor(encoding);
    return table ? (*table)[code] : QString();
}

QString RtfState::DecodeUnicode(int code) const {
    // For example, -3913 becomes 61623 (0xF0B7). Anything below -32768 stays negative and gives
    // empty text.
    if (code < 0 && code >= -32768) code += 65536;
    if (code <= 0 || code > 0x10FFFF) return {};
    if (code <= 0xFFFF) return QString(QChar(static_cast<char16_t>(code)));
    const char32_t c = static_cast<char32_t>(code);
    return QString::fromUcs4(&c, 1);
}

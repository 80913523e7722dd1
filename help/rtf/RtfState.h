#pragma once
#include <QColor>
#include <QString>

// The formatting of an RTF document at one point: character formatting, paragraph alignment,
// and the character set its escaped bytes are written in. The parser keeps one per open
// group and hands the target a copy after every control word; the styled field reads one
// back from its own text.
//
// Text it decodes is Unicode: the field it feeds is Unicode, so an escaped byte or a \u
// value keeps every character its document meant, whatever character set it came from.
class RtfState {
public:
    // Encoding values: the Mac OS text-encoding base values RTF documents are mapped to.
    enum Encoding : int {
        MacRoman = 0,
        MacJapanese = 1,
        MacChineseTraditional = 2,
        MacKorean = 3,
        MacArabic = 4,
        MacHebrew = 5,
        MacGreek = 6,
        MacCyrillic = 7,
        MacChineseSimplified = 25,
        MacCentralEurope = 29,
        Symbol = 33,
        MacTurkish = 35,
        Unicode = 0x100,
        DosLatinUS = 0x400,
        DosPortuguese = 0x415,
        DosHebrew = 0x417,
        DosCanadianFrench = 0x418,
        DosArabic = 0x419,
        DosNordic = 0x41A,
        DosRussian = 0x41B,
        DosThai = 0x41D,
        DosJapanese = 0x420,
        DosChineseSimplified = 0x421,
        DosKorean = 0x422,
        DosChineseTraditional = 0x423,
        WindowsLatin1 = 0x500,
        WindowsLatin2 = 0x501,
        WindowsCyrillic = 0x502,
        WindowsGreek = 0x503,
        WindowsLatin5 = 0x504,
        WindowsHebrew = 0x505,
        WindowsArabic = 0x506,
        WindowsBaltic = 0x507,
        WindowsVietnamese = 0x508,
        WindowsKoreanJohab = 0x510,
        Big5 = 0xA03,
    };
    enum Alignment : int { Left = 1, Centred = 2, Right = 3, Justified = 4 };

    RtfState();

    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString font = QStringLiteral("System"); // already resolved through the font table
    double textsize = 12;                    // points
    bool outline = false;
    bool shadow = false;
    QColor foregroundcolor = Qt::black;
    QColor backgroundcolor = Qt::black; // carried along, never shown
    double expanded = 0;                // character spacing in points
    int encoding = MacRoman;            // of the escaped bytes
    bool capitals = false;
    bool smallcapitals = false;
    int alignment = Left;
    int nativeencoding = Unicode; // what Decode and DecodeUnicode produce
    // The document's own character set (from \ansi, \mac, \ansicpg ...), which a font of
    // the default character set (\fcharset1) goes back to.
    int documentencoding = MacRoman;
    // How many fallback characters follow a \u value (\ucN); kept per group.
    int unicodeskip = 1;

    // Clears the character flags and the spacing; font, size, colours, encoding and
    // alignment stay.
    void SetPlain();
    // An independent copy (the state is a value; copying shares nothing).
    RtfState Clone() const { return *this; }
    // The character of the escaped byte code (0 to 255) in the state's encoding; empty when
    // no converter has it (a lone byte of a double-byte character set, a code out of range).
    QString Decode(int code) const;
    // Whether code starts a character of two bytes in the state's encoding (the double-byte
    // character sets), and the character of such a pair; empty when the pair is none.
    bool IsLeadByte(int code) const;
    QString DecodePair(int lead, int trail) const;
    // Sets encoding from a control word ("mac", "ansi", "pc", "pca", "ansicpg", "fcharset",
    // "deflang") and its number; words and numbers without a mapping change nothing.
    void SetEncoding(const QByteArray& word, int param);
    // The character of a \u value: a negative value is the 16-bit value written as signed
    // (RTF writes values above 32767 that way). Empty for 0 and for values no character has;
    // U+FFFD for half of a surrogate pair (the parser joins whole pairs). In the Symbol
    // font, the private characters U+F020 to U+F0FF that stand for its bytes are read as
    // those bytes.
    QString DecodeUnicode(int code) const;
    // The value a \u number stands for: RTF writes 16-bit values above 32767 as negative.
    static int UnicodeValue(int param) {
        return param < 0 && param >= -32768 ? param + 65536 : param;
    }
    void Version() {}

    bool operator==(const RtfState& o) const = default;
};

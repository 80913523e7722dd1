/*
 * Converts between UTF-16 text and file-name bytes so that bytes which are not UTF-8 survive the
 * trip. Decoding takes one well-formed sequence at a time and turns a byte that starts none into a
 * lone low surrogate; encoding walks the UTF-16 units and turns those surrogates back into single
 * bytes. This round trip holds because the decoder refuses encoded surrogates, which leaves U+DC80
 * to U+DCFF free as markers. The functions share no state and can be called in any order.
 */
#include "framework/NativePath.h"

namespace NativePath {

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kEscapeBase = 0xDC00;  // + a stray byte 0x80..0xFF

// Expects a code point up to U+10FFFF that is no surrogate; nothing here checks it. U+00E9 gives
// 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
void appendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at p (at most n bytes there), 0 when none.
int sequenceLength(const unsigned char* p, qsizetype n, char32_t& c) {
    const unsigned char b = p[0];
    int len = 0;
    char32_t min = 0;
    if (b < 0x80) {
        c = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        len = 2, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4, c = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is refused before its missing bytes would be read.
    if (n < len) return 0;
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        c = c << 6 | (p[i] & 0x3F);
    }
    // Overlong forms, encoded surrogates and values past U+10FFFF are not UTF-8.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

QByteArray encode(const QString& path) {
    QByteArray out;
    out.reserve(path.size() * 3 / 2 + 1);
    const qsizetype n = path.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = path[i].unicode();
        // Pairs are tested first, since the low half of a real pair can lie in the stray-byte
        // range: U+10080 is D800 DC80 and must become F0 90 82 80, not a lone byte 80.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(path[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, path[i + 1].unicode()));
            ++i;
        } else if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
            out += char(u - kEscapeBase);  // a stray byte of a name that is not UTF-8
        } else if (QChar::isSurrogate(u)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

QString decode(const char* name, qsizetype length) {
    QString out;
    out.reserve(length);
    const auto* p = reinterpret_cast<const unsigned char*>(name);
    qsizetype i = 0;
    while (i < length) {
        char32_t c = 0;
        const int len = sequenceLength(p + i, length - i, c);
        if (len == 0) {
            // A byte below 0x80 never gets here, being a sequence by itself. Only one byte is
            // consumed, so that valid text right after it is still read: E9 74 gives U+DCE9, then
            // "t".
            out += QChar(char16_t(kEscapeBase + p[i]));
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
        i += len;
    }
    return out;
}

QString decode(const QByteArray& name) { return decode(name.constData(), name.size()); }

QString displayForm(const QString& text) {
    if (!hasLoneSurrogate(text)) return text;
    QString out = text;
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = out[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(out[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(u))
            out[i] = QChar(kReplacement);
    }
    return out;
}

bool hasLoneSurrogate(const QString& text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (!QChar::isSurrogate(u)) continue;
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        return true;
    }
    return false;
}

}  // namespace NativePath

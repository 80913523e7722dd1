#include "framework/Text.h"

#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

int textCompare(const QString& a, const QString& b) {
    const int r = a.compare(b, Qt::CaseInsensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

namespace {

// The key unit of unit c of a text, prev the unit before it (0 at the start). The
// comparison folds each unit alone, except that a low surrogate right after a high one
// folds as the pair's code point. Folding keeps a surrogate a surrogate, a unit that is none
// out of the surrogates, and a supplementary code point behind the same high surrogate
// (the tests check this for every code point), so two texts with equal keys up to a unit
// agree on whether that unit follows a high surrogate, and the key unit only has to order
// the values that can meet there.
inline char16_t keyUnit(char16_t c, char16_t prev) {
    if (c < 0x80) {
        // The fold of ASCII is its lower case; below 0xDC00 nothing shifts.
        return unsigned(c - u'A') < 26u ? char16_t(c + 32) : c;
    }
    if (QChar::isHighSurrogate(prev)) {
        // The pair: above every single unit (0xFC00 up).
        if (QChar::isLowSurrogate(c))
            return char16_t(QChar::lowSurrogate(QChar::toCaseFolded(QChar::surrogateToUcs4(prev, c))) +
                            0x2000);
        // No low surrogate can be here: the units above them close the gap.
        const char16_t f = char16_t(QChar::toCaseFolded(char32_t(c)));
        return f >= 0xDC00 ? char16_t(f - 0x400) : f;
    }
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

// A key is kept in 64-bit words, the first unit in the top bits, so that comparing words
// as numbers compares several units at once; the last word is filled up with zeros. Where
// every unit of every key of a list is below 0x100 (as with names in Latin letters) the
// units are kept in 8 bits, eight to a word, else in 16 bits, four to a word.
template <int Bits> constexpr qsizetype kWordUnits = 64 / Bits;
template <int Bits> qsizetype wordsFor(qsizetype units) {
    return (units + kWordUnits<Bits> - 1) / kWordUnits<Bits>;
}

// Writes the key of the n units at p as wordsFor(n) words at out; false (with 8-bit
// units) when a unit does not fit.
template <int Bits> bool writeKeyWords(const char16_t* p, qsizetype n, uint64_t* out) {
    constexpr qsizetype perWord = kWordUnits<Bits>;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight ASCII units at a time, lower-cased: two words of 16-bit units (each half's
    // units reversed into the order they take in a little-endian word) or one of 8-bit.
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    const __m128i beforeA = _mm_set1_epi16('A' - 1), afterZ = _mm_set1_epi16('Z' + 1);
    const __m128i toLower = _mm_set1_epi16(32);
    while (i + 8 <= n) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128())) != 0xFFFF)
            break;
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi16(v, beforeA), _mm_cmplt_epi16(v, afterZ));
        v = _mm_add_epi16(v, _mm_and_si128(upper, toLower));
        if constexpr (Bits == 16) {
            v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x1B), 0x1B);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i / perWord), v);
        } else {
            out[i / perWord] =
                __builtin_bswap64(uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(v, v))));
        }
        i += 8;
    }
#endif
    uint64_t word = 0;
    for (; i < n; ++i) {
        const char16_t k = keyUnit(p[i], i > 0 ? p[i - 1] : 0);
        if constexpr (Bits == 8) {
            if (k > 0xFF) return false;
        }
        word = word << Bits | k;
        if (i % perWord == perWord - 1) {
            out[i / perWord] = word;
            word = 0;
        }
    }
    if (n % perWord) out[n / perWord] = word << (Bits * (perWord - n % perWord));
    return true;
}

struct KeyEntry {
    uint64_t head;
    uint32_t index;
    uint32_t size;
};

// Fills order with an entry for each text of list, in the list's order, and sorts it by the
// texts' keys, stably; false when a key does not fit units of Bits bits.
template <int Bits> bool sortByKeys(const std::vector<QString>& list, std::vector<KeyEntry>& order) {
    constexpr uint32_t perWord = uint32_t(kWordUnits<Bits>);
    const size_t n = list.size();
    size_t words = 1;
    for (const QString& s : list) words += size_t(wordsFor<Bits>(s.size()));
    // Every key in one block, but for its first word: each entry carries that, and it
    // settles most comparisons without reading the block. A key is written one word early,
    // over the last word of the one before, which is put back.
    std::unique_ptr<uint64_t[]> keys(new uint64_t[words]);
    std::unique_ptr<uint32_t[]> starts(new uint32_t[n]);
    keys[0] = 0;
    uint32_t at = 1;
    for (size_t i = 0; i < n; ++i) {
        const QString& s = list[i];
        const uint32_t size = uint32_t(s.size());
        uint64_t* k = keys.get() + at - 1;
        const uint64_t before = *k;
        if (!writeKeyWords<Bits>(QStringView(s).utf16(), size, k)) return false;
        // A shorter key's missing units count as zeros: a word can only differ where the
        // keys do, never order them the wrong way, and a tie reads on to the length.
        order[i] = KeyEntry{size ? *k : 0, uint32_t(i), size};
        *k = before;
        starts[i] = at - 1;
        if (size) at += uint32_t(wordsFor<Bits>(size)) - 1;
    }
    const uint64_t* const block = keys.get();
    const uint32_t* const start = starts.get();
    std::stable_sort(order.begin(), order.end(), [block, start](const KeyEntry& a, const KeyEntry& b) {
        if (a.head != b.head) return a.head < b.head;
        const uint32_t m = std::min(a.size, b.size);
        const uint64_t* ka = block + start[a.index];
        const uint64_t* kb = block + start[b.index];
        for (uint32_t j = 1; j * perWord < m; ++j)
            if (ka[j] != kb[j]) return ka[j] < kb[j];
        return a.size < b.size;
    });
    return true;
}

} // namespace

std::u16string textSortKey(QStringView s) {
    const char16_t* p = s.utf16();
    std::u16string key(size_t(s.size()), u'\0');
    for (qsizetype i = 0; i < s.size(); ++i)
        key[size_t(i)] = keyUnit(p[i], i > 0 ? p[i - 1] : 0);
    return key;
}

void textStableSort(std::vector<QString>& list) {
    const size_t n = list.size();
    if (n < 2) return;
    size_t units = 0;
    for (const QString& s : list) units += size_t(s.size());
    if (n > UINT32_MAX / 4 || units > UINT32_MAX / 2) {
        std::stable_sort(list.begin(), list.end(), TextLess());
        return;
    }
    // Names in Latin letters are the rule: the narrow keys are tried first, and a list with
    // any other letter is keyed again in 16 bits.
    std::vector<KeyEntry> order(n);
    if (!sortByKeys<8>(list, order)) sortByKeys<16>(list, order);
    // Each text to its place along the cycles of the order, without a second list.
    for (size_t k = 0; k < n; ++k) {
        if (order[k].index == k) continue;
        QString held = std::move(list[k]);
        size_t j = k;
        for (;;) {
            const size_t from = order[j].index;
            order[j].index = uint32_t(j);
            if (from == k) {
                list[j] = std::move(held);
                break;
            }
            list[j] = std::move(list[from]);
            j = from;
        }
    }
}

int textIndexOf(const QString& hay, const QString& needle, int start) {
    return static_cast<int>(hay.indexOf(needle, start, Qt::CaseInsensitive));
}

bool textStartsWith(const QString& s, const QString& prefix) {
    return s.startsWith(prefix, Qt::CaseInsensitive);
}

bool textEndsWith(const QString& s, const QString& suffix) {
    return s.endsWith(suffix, Qt::CaseInsensitive);
}

double Val(const QString& s) {
    const QByteArray b = s.trimmed().toLatin1();
    const char* p = b.constData();
    // Only a plain decimal prefix counts: sign, digits, one point, an exponent.
    int i = 0;
    if (p[i] == '+' || p[i] == '-') ++i;
    bool digits = false;
    while (p[i] >= '0' && p[i] <= '9') ++i, digits = true;
    if (p[i] == '.') {
        ++i;
        while (p[i] >= '0' && p[i] <= '9') ++i, digits = true;
    }
    if (!digits) return 0;
    if (p[i] == 'e' || p[i] == 'E') {
        int j = i + 1;
        if (p[j] == '+' || p[j] == '-') ++j;
        if (p[j] >= '0' && p[j] <= '9') {
            while (p[j] >= '0' && p[j] <= '9') ++j;
            i = j;
        }
    }
    return std::strtod(QByteArray(p, i).constData(), nullptr);
}

QString Str(long long v) {
    // The digits are written straight into the text: the readers make tens of thousands of
    // these (playlist entries, ids), and the general number formatting costs several times
    // more. The same text as QString::number(v).
    char16_t digits[20];
    int n = 0;
    unsigned long long u = v < 0 ? 0ull - static_cast<unsigned long long>(v)
                                 : static_cast<unsigned long long>(v);
    do {
        digits[19 - n++] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0) digits[19 - n++] = u'-';
    return QString(reinterpret_cast<const QChar*>(digits + 20 - n), n);
}

QString Str(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 7);
}

QString Format(double v, const QString& pattern) {
    const int point = static_cast<int>(pattern.indexOf('.'));
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString fracPart = point < 0 ? QString() : pattern.mid(point + 1);
    int fracZeros = 0, fracHashes = 0;
    for (QChar c : fracPart) {
        if (c == '0') ++fracZeros;
        else if (c == '#') ++fracHashes;
    }
    int intZeros = 0;
    bool grouping = false;
    for (QChar c : intPart) {
        if (c == '0') ++intZeros;
        else if (c == ',') grouping = true;
    }
    const int decimals = fracZeros + fracHashes;
    const bool negative = v < 0;
    // Halves round away from zero, as the framework's Format does.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(std::fabs(v) * scale) / scale;
    QString digits = QString::number(rounded, 'f', decimals);
    QString ip = digits, fp;
    const int dp = static_cast<int>(digits.indexOf('.'));
    if (dp >= 0) {
        ip = digits.left(dp);
        fp = digits.mid(dp + 1);
    }
    // Optional fraction digits drop trailing zeros beyond the required ones.
    while (fp.size() > fracZeros && fp.endsWith('0')) fp.chop(1);
    // "#" in the integer part writes no digit for a zero integer part.
    if (ip == "0" && intZeros == 0) ip.clear();
    while (ip.size() < intZeros) ip.prepend('0');
    if (grouping && ip.size() > 3) {
        for (int i = static_cast<int>(ip.size()) - 3; i > 0; i -= 3) ip.insert(i, ',');
    }
    QString out = ip;
    if (point >= 0 && (!fp.isEmpty() || fracZeros > 0)) out += '.' + fp;
    if (negative && (out.contains(QRegularExpression("[1-9]")))) out.prepend('-');
    return out;
}

int CountFields(const QString& s, const QString& sep) {
    if (sep.isEmpty()) return s.isEmpty() ? 0 : 1;
    return static_cast<int>(s.count(sep)) + 1;
}

QString NthField(const QString& s, const QString& sep, int n) {
    if (n < 1 || sep.isEmpty()) return QString();
    const QStringList parts = s.split(sep);
    return n <= parts.size() ? parts[n - 1] : QString();
}

#include "device/DatabaseReader.h"

#include "device/Module1.h"
#include "device/Playlists.h"
#include "device/SongRow.h"
#include "device/TableNotices.h"
#include "framework/Date.h"
#include "framework/DeviceBytes.h"
#include "framework/Encodings.h"
#include "framework/Exceptions.h"
#include "framework/FileRead.h"
#include "framework/Text.h"
#include "framework/Thread.h"
#include "platform/Volumes.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QTime>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#if defined(__x86_64__) || defined(__SSE2__)
#include <immintrin.h>
#endif

namespace DatabaseReader {

namespace {

// A data object's text is at most this many bytes; longer lengths are cut to it.
constexpr int kMaxTextBytes = 6000;

// The tag search. Every byte of a database is looked at about twice, so it compares 16 or
// 32 starting positions at once where the processor allows.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KORVESSA_AVX2_SEARCH 1
__attribute__((target("avx2"))) qsizetype findWide(const char* base, qsizetype& i, qsizetype end,
                                                   const char* tag) {
    const __m256i t0 = _mm256_set1_epi8(tag[0]), t1 = _mm256_set1_epi8(tag[1]);
    const __m256i t2 = _mm256_set1_epi8(tag[2]), t3 = _mm256_set1_epi8(tag[3]);
    for (; i + 35 <= end; i += 32) {
        const auto* q = reinterpret_cast<const __m256i*>(base + i);
        const __m256i e0 = _mm256_cmpeq_epi8(_mm256_loadu_si256(q), t0);
        const __m256i e1 = _mm256_cmpeq_epi8(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + i + 1)), t1);
        const __m256i e2 = _mm256_cmpeq_epi8(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + i + 2)), t2);
        const __m256i e3 = _mm256_cmpeq_epi8(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + i + 3)), t3);
        const unsigned m = unsigned(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_and_si256(e0, e1), _mm256_and_si256(e2, e3))));
        if (m) return i + __builtin_ctz(m);
    }
    return -1;
}
const bool g_wide = __builtin_cpu_supports("avx2");
#endif

qsizetype find(const char* base, qsizetype from, qsizetype end, const char* tag) {
    if (from < 0) from = 0;
    if (end - from < 4) return -1;
    qsizetype i = from;
#ifdef KORVESSA_AVX2_SEARCH
    if (g_wide && end - i >= 64) {
        const qsizetype hit = findWide(base, i, end, tag);
        if (hit >= 0) return hit;
    }
#endif
#if defined(__SSE2__)
    const __m128i t0 = _mm_set1_epi8(tag[0]), t1 = _mm_set1_epi8(tag[1]);
    const __m128i t2 = _mm_set1_epi8(tag[2]), t3 = _mm_set1_epi8(tag[3]);
    for (; i + 19 <= end; i += 16) {
        const char* q = base + i;
        const __m128i e0 = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), t0);
        const __m128i e1 =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 1)), t1);
        const __m128i e2 =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 2)), t2);
        const __m128i e3 =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 3)), t3);
        const int m =
            _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(e0, e1), _mm_and_si128(e2, e3)));
        if (m) return i + __builtin_ctz(unsigned(m));
    }
#endif
    for (; i + 4 <= end; ++i)
        if (base[i] == tag[0] && base[i + 1] == tag[1] && base[i + 2] == tag[2] &&
            base[i + 3] == tag[3])
            return i;
    return -1;
}

// Every record tag begins with "mh", and no tag the reader looks for can overlap another, so
// one pass that stops at each "mh" finds all of them at once. The positions of "mh" in
// [from, end - 3) are written to out (at most kPairBatch); returns where the search stopped.
constexpr int kPairBatch = 256;
#ifdef KORVESSA_AVX2_SEARCH
__attribute__((target("avx2"))) qsizetype pairsWide(const char* base, qsizetype from,
                                                    qsizetype end, qsizetype* out, int& n) {
    const __m256i m = _mm256_set1_epi8('m'), h = _mm256_set1_epi8('h');
    qsizetype i = from;
    for (; i + 35 <= end && n <= kPairBatch - 32; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + i + 1));
        unsigned mask = unsigned(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(a, m), _mm256_cmpeq_epi8(b, h))));
        while (mask) {
            out[n++] = i + __builtin_ctz(mask);
            mask &= mask - 1;
        }
    }
    return i;
}

// The same, 64 positions at a time, where the processor compares 512-bit registers byte by
// byte: the part being read is in the cache, so the search is what its time goes to.
__attribute__((target("avx512f,avx512bw"))) qsizetype pairsWider(const char* base, qsizetype from,
                                                                 qsizetype end, qsizetype* out,
                                                                 int& n) {
    const __m512i m = _mm512_set1_epi8('m'), h = _mm512_set1_epi8('h');
    qsizetype i = from;
    for (; i + 67 <= end && n <= kPairBatch - 64; i += 64) {
        const __m512i a = _mm512_loadu_si512(base + i);
        const __m512i b = _mm512_loadu_si512(base + i + 1);
        unsigned long long mask = _mm512_cmpeq_epi8_mask(a, m) & _mm512_cmpeq_epi8_mask(b, h);
        while (mask) {
            out[n++] = i + __builtin_ctzll(mask);
            mask &= mask - 1;
        }
    }
    return i;
}
const bool g_wider = __builtin_cpu_supports("avx512bw");
#endif

qsizetype pairs(const char* base, qsizetype from, qsizetype end, qsizetype* out, int& n) {
    qsizetype i = from;
#ifdef KORVESSA_AVX2_SEARCH
    if (g_wider) {
        i = pairsWider(base, i, end, out, n);
        if (n > kPairBatch - 64) return i;
    }
    if (g_wide) {
        i = pairsWide(base, i, end, out, n);
        if (n > kPairBatch - 32) return i;
    }
#endif
#if defined(__SSE2__)
    const __m128i m = _mm_set1_epi8('m'), h = _mm_set1_epi8('h');
    for (; i + 19 <= end && n <= kPairBatch - 16; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i + 1));
        unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, m), _mm_cmpeq_epi8(b, h))));
        while (mask) {
            out[n++] = i + __builtin_ctz(mask);
            mask &= mask - 1;
        }
    }
    if (n > kPairBatch - 16) return i;
#endif
    for (; i + 4 <= end && n < kPairBatch; ++i)
        if (base[i] == 'm' && base[i + 1] == 'h') out[n++] = i;
    return n < kPairBatch ? end : i;
}

// The tag search over a file given part by part (or whole, as one last part).
class TagScan {
public:
    TagScan(qsizetype size, qsizetype keep)
        : size_(size), objectBound_(size_t(size / 48 + 4096)), keep_(keep) {}

    // The file's bytes [at, at + n) in p: every tag that starts in them and ends within them
    // is taken. Returns where the next part must begin: a tag may start in the last three
    // bytes of a part that is not the last.
    qsizetype feed(const char* p, qsizetype at, qsizetype n, bool last) {
        qsizetype found[kPairBatch];
        qsizetype i = 0;
        while (i < n) {
            int k = 0;
            i = pairs(p, i, n, found, k);
            for (int j = 0; j < k; ++j)
                take(at + found[j], p[found[j] + 2], p[found[j] + 3]);
        }
        return last ? at + n : at + std::max<qsizetype>(n - 3, 1);
    }
    Tags finish() {
        if (s_.lastChunkEnd < 0) s_.lastChunkEnd = size_;
        return std::move(s_);
    }
    // What the scan found so far: a reader that decodes as it goes takes the positions out.
    Tags& found() { return s_; }

private:
    void take(qsizetype q, char c2, char c3) {
        if (c2 == 'i' && c3 == 't') {
            // A track after objects that were passed over: its chunk finds its own.
            if (objectsPassedOver_ && s_.objectsKept) dropObjects();
            if (s_.trackCount < keep_) s_.tracks.push_back(q);
            ++s_.trackCount;
            s_.lastChunkEnd = -1;
            yieldPoint();
        } else if (c2 == 'o' && c3 == 'd') {
            if (!s_.objectsKept) return;
            // Past the end of the last chunk (a data set after the last track) an object
            // belongs to no chunk: the playlists' many are not kept unless a track follows.
            if (s_.trackCount > 0 && s_.lastChunkEnd >= 0) {
                objectsPassedOver_ = true;
                return;
            }
            if (s_.objects.size() >= objectBound_ || q > qsizetype(UINT32_MAX)) {
                dropObjects();
            } else {
                s_.objects.push_back(uint32_t(q));
            }
        } else if (c2 == 's' && c3 == 'd') {
            if (s_.lastChunkEnd < 0) s_.lastChunkEnd = q;
        } else if (c2 == 'y' && c3 == 'p') {
            if (s_.firstPlaylist < 0)
                s_.firstPlaylist = q;
            else if (s_.secondPlaylist < 0)
                s_.secondPlaylist = q;
            else if (s_.listsEnd >= 0 && s_.playlistAfterLists < 0)
                s_.playlistAfterLists = q;
        } else if (c2 == 'l' && c3 == 'p') {
            if (s_.secondPlaylist >= 0 && s_.listsEnd < 0) s_.listsEnd = q;
        }
    }
    void dropObjects() {
        s_.objectsKept = false;
        std::vector<uint32_t>().swap(s_.objects);
    }
    Tags s_;
    qsizetype size_;
    size_t objectBound_;
    qsizetype keep_;
    bool objectsPassedOver_ = false;
};

using DeviceBytes::byteAt;
using Encodings::fromUtf16LE;

// The texts of the database's dates. The stored seconds are local wall-clock time, so the
// day and the time of day split without any time-zone work; each day's and each second's
// text is made once (at most 49711 days and 86400 seconds).
struct DateTextCache {
    QLocale locale;
    std::vector<QString> days;
    std::vector<QString> times;
    // Without seconds in the short time form, the time texts go by the minute: 1440 of
    // them, which stay in the processor's cache.
    uint32_t timeUnit = 1;
    // With seconds, a minute's 60 texts mostly differ only in the two digits of the
    // seconds: where they stand in that minute's text, -1 where the locale's form is not
    // like that (each second is then formatted by the locale), -2 not yet known.
    std::vector<int> secondsAt;
    std::vector<QString> minuteTexts;

    // Forgets the texts when the user's locale changed; called before each pass.
    void refresh() {
        const QLocale now;
        if (now != locale || times.empty()) {
            locale = now;
            timeUnit = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('s')) ? 1 : 60;
            days.assign(size_t(UINT32_MAX / 86400 + 1), QString());
            times.assign(86400 / timeUnit, QString());
            secondsAt.assign(timeUnit == 1 ? 1440 : 0, -2);
            minuteTexts.assign(timeUnit == 1 ? 1440 : 0, QString());
        }
    }

    // The text of the time of day `slot` (in time units since midnight).
    QString timeOfDay(uint32_t slot) {
        const int seconds = int(slot * timeUnit);
        if (timeUnit != 1) return locale.toString(QTime(0, 0).addSecs(seconds), QLocale::ShortFormat);
        const uint32_t minute = slot / 60;
        int& at = secondsAt[minute];
        if (at == -2) {
            // The minute's first and last second: when they differ in exactly "00" and "59"
            // at the same place, every second of the minute is that text with its digits.
            const QTime first = QTime(0, 0).addSecs(int(minute) * 60);
            const QString a = locale.toString(first, QLocale::ShortFormat);
            const QString b = locale.toString(first.addSecs(59), QLocale::ShortFormat);
            at = -1;
            if (a.size() == b.size()) {
                qsizetype from = 0;
                while (from < a.size() && a[from] == b[from])
                    ++from;
                if (from + 2 <= a.size() && a[from] == QLatin1Char('0') &&
                    a[from + 1] == QLatin1Char('0') && b[from] == QLatin1Char('5') &&
                    b[from + 1] == QLatin1Char('9') &&
                    QStringView(a).mid(from + 2) == QStringView(b).mid(from + 2))
                    at = int(from);
            }
            minuteTexts[minute] = a;
        }
        if (at < 0) return locale.toString(QTime(0, 0).addSecs(seconds), QLocale::ShortFormat);
        QString t = minuteTexts[minute];
        const int s = int(slot % 60);
        QChar* d = t.data();
        d[at] = QLatin1Char(char('0' + s / 10));
        d[at + 1] = QLatin1Char(char('0' + s % 10));
        return t;
    }

    QString text(uint32_t v) {
        const uint32_t day = v / 86400, slot = v % 86400 / timeUnit;
        QString& d = days[day];
        if (d.isNull()) d = locale.toString(QDate(1904, 1, 1).addDays(day), QLocale::ShortFormat);
        QString& t = times[slot];
        if (t.isNull()) t = timeOfDay(slot);
        // One allocation for the cell's text.
        QString out(d.size() + 2 + t.size(), Qt::Uninitialized);
        QChar* o = out.data();
        std::copy(d.cbegin(), d.cend(), o);
        o[d.size()] = o[d.size() + 1] = QLatin1Char(' ');
        std::copy(t.cbegin(), t.cend(), o + d.size() + 2);
        return out;
    }
};

DateTextCache& dateCache() {
    static DateTextCache cache;
    return cache;
}

// Small-number texts that recur in every row, made once.
struct NumberTexts {
    QString track[100];
    QString small[4096]; // bit rates, years
    QHash<int32_t, QString> plain;
    NumberTexts() {
        for (int i = 0; i < 100; ++i)
            track[i] = Format(i, "00");
    }
    const QString& number(int32_t v) {
        if (v >= 0 && v < 4096) {
            QString& text = small[v];
            if (text.isNull()) text = QString::number(v);
            return text;
        }
        auto it = plain.constFind(v);
        if (it == plain.constEnd()) {
            if (plain.size() > 4096) plain.clear();
            it = plain.insert(v, Str(static_cast<long long>(v)));
        }
        return *it;
    }
};

// The Num texts "0", "1", ... are the same in every load: made once and shared. Track ids up
// to kSharedIdTexts use them too.
constexpr int kSharedIdTexts = 2 * kMaxSongs;
const QString& rowNumber(int t) {
    static std::vector<QString> texts;
    if (t < 0) throw OutOfBoundsException();
    while (int(texts.size()) <= t)
        texts.push_back(QString::number(texts.size()));
    return texts[size_t(t)];
}

// A text given as UTF-16 little-endian bytes, trimmed of white space at both ends as
// QString::trimmed does it: where it starts (in code units from p) and how many units it has.
std::pair<qsizetype, qsizetype> trimmedUnits(const char* p, qsizetype bytes) {
    auto unit = [p](qsizetype i) {
        return char16_t(uint8_t(p[2 * i]) | uint8_t(p[2 * i + 1]) << 8);
    };
    qsizetype first = 0, last = bytes / 2;
    while (first < last && QChar::isSpace(unit(first)))
        ++first;
    while (last > first && QChar::isSpace(unit(last - 1)))
        --last;
    return {first, last - first};
}

// Unaligned loads of a text's bytes, in the processor's order: the hash and the comparison
// only need the same bytes to give the same words.
inline uint64_t load64(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}
inline uint32_t load32(const char* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

// Whether n bytes at a and b are equal. Names are short: a block at a time, the last block
// overlapping the one before it, rather than a call out for every comparison.
inline bool sameBytes(const char* a, const char* b, qsizetype n) {
#if defined(__SSE2__)
    if (n >= 16) {
        auto differ = [a, b](qsizetype i) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            return _mm_movemask_epi8(_mm_cmpeq_epi8(x, y)) != 0xFFFF;
        };
        for (qsizetype i = 0; i + 16 < n; i += 16)
            if (differ(i)) return false;
        return !differ(n - 16);
    }
#endif
    if (n >= 8) {
        for (qsizetype i = 0; i + 8 < n; i += 8)
            if (load64(a + i) != load64(b + i)) return false;
        return load64(a + n - 8) == load64(b + n - 8);
    }
    if (n >= 4) return load32(a) == load32(b) && load32(a + n - 4) == load32(b + n - 4);
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Texts by their bytes: an open-addressing table whose keys are kept together in one
// arena, since comparing against the text's first occurrence far back in the database
// would miss the cache every time. A key's value is made by V::forKey(bytes, n) when the
// key is first seen.
template <class V> class InternTable {
public:
    // A device holds a few thousand distinct names of a kind: room for them from the start
    // spares the table its early regrowths and rehashes.
    InternTable() {
        slots_.assign(kStartSlots, kEmptySlot);
        entries_.reserve(kStartSlots / 2);
        keys_.reserve(kStartSlots * 16);
    }

    V& find(const char* p, qsizetype n) {
        // Songs of one album follow each other: most texts are the previous song's.
        if (last_ != kNoEntry) {
            Entry& e = entries_[last_];
            if (e.n == n && sameBytes(keys_.data() + e.key, p, n)) return e.value;
        }
        return lookUp(p, n);
    }

private:
    static constexpr size_t kStartSlots = 4096;
    static constexpr uint32_t kNoEntry = UINT32_MAX;   // last_ before the first text
    static constexpr uint64_t kEmptySlot = UINT64_MAX; // a slot holding no entry
    struct Entry {
        size_t key; // offset in keys_
        qsizetype n;
        uint64_t hash;
        V value;
    };
    // Any other text: found by its hash, or added.
    __attribute__((noinline)) V& lookUp(const char* p, qsizetype n) {
        const uint64_t h = hash(p, n);
        // A slot holds its entry's index and the high half of its hash, so that a slot of
        // another text is passed over without looking at its entry.
        const uint32_t tag = uint32_t(h >> 32);
        size_t mask = slots_.size() - 1;
        size_t i = size_t(h) & mask;
        for (uint64_t s; (s = slots_[i]) != kEmptySlot; i = (i + 1) & mask) {
            if (uint32_t(s >> 32) != tag) continue;
            Entry& e = entries_[uint32_t(s)];
            if (e.n == n && sameBytes(keys_.data() + e.key, p, n)) {
                last_ = uint32_t(s);
                return e.value;
            }
        }
        if ((entries_.size() + 1) * 2 > slots_.size()) {
            grow();
            mask = slots_.size() - 1;
            for (i = size_t(h) & mask; slots_[i] != kEmptySlot; i = (i + 1) & mask) {
            }
        }
        last_ = uint32_t(entries_.size());
        slots_[i] = uint64_t(tag) << 32 | last_;
        entries_.push_back({keys_.size(), n, h, V::forKey(p, n)});
        keys_.insert(keys_.end(), p, p + n);
        return entries_.back().value;
    }
    // Two words to one: the halves of their product, folded.
    static uint64_t fold(uint64_t a, uint64_t b) {
        const unsigned __int128 m = static_cast<unsigned __int128>(a) * b;
        return uint64_t(m) ^ uint64_t(m >> 64);
    }
    // Sixteen bytes at a time, the last block overlapping the one before it, as sameBytes
    // reads them: the same bytes always give the same hash.
    static uint64_t hash(const char* p, qsizetype n) {
        constexpr uint64_t k0 = 0xa0761d6478bd642full, k1 = 0xe7037ed1a0b428dbull;
        uint64_t h = k0 ^ (uint64_t(n) * k1);
        if (n >= 16) {
            for (qsizetype i = 0; i + 16 < n; i += 16)
                h = fold(load64(p + i) ^ k0 ^ h, load64(p + i + 8) ^ k1);
            h = fold(load64(p + n - 16) ^ k0 ^ h, load64(p + n - 8) ^ k1);
        } else if (n >= 8) {
            h = fold(load64(p) ^ k0 ^ h, load64(p + n - 8) ^ k1);
        } else if (n >= 4) {
            h = fold((uint64_t(load32(p)) << 32 | load32(p + n - 4)) ^ k0 ^ h, k1);
        } else if (n > 0) {
            const uint64_t w = uint64_t(uint8_t(p[0])) << 16 | uint64_t(uint8_t(p[n / 2])) << 8 |
                               uint8_t(p[n - 1]);
            h = fold(w ^ k0 ^ h, k1);
        }
        return fold(h, k1 ^ k0);
    }
    void grow() {
        std::vector<uint64_t> fresh(std::max<size_t>(64, slots_.size() * 2), kEmptySlot);
        const size_t mask = fresh.size() - 1;
        for (size_t k = 0; k < entries_.size(); ++k) {
            const uint64_t h = entries_[k].hash;
            size_t i = size_t(h) & mask;
            while (fresh[i] != kEmptySlot)
                i = (i + 1) & mask;
            fresh[i] = (h >> 32) << 32 | k;
        }
        slots_ = std::move(fresh);
    }
    std::vector<Entry> entries_;
    std::vector<uint64_t> slots_;
    std::vector<char> keys_;
    uint32_t last_ = kNoEntry;
};

// The duplicate test over one list, with a table of the names' sort keys (equal exactly when
// textEquals says so) so that a load of 60000 songs does not compare every name with every
// element; the list keeps the order and the first spelling, exactly as the
// element-by-element test does. The keys are held as the name table holds its texts, in one
// arena: a load adds thousands of names, and a node and a string apiece would cost more
// than the test.
class NameIndex {
public:
    explicit NameIndex(Array<QString>& list) : list_(list) {
        for (const QString& s : list_)
            seen(s).listed = true;
    }
    void add(const QString& name) {
        Seen& s = seen(name);
        if (s.listed) return;
        s.listed = true;
        list_.append(name);
    }

private:
    struct Seen {
        bool listed = false;
        static Seen forKey(const char*, qsizetype) { return {}; }
    };
    Seen& seen(const QString& name) {
        const std::u16string key = textSortKey(name);
        return keys_.find(reinterpret_cast<const char*>(key.data()),
                          qsizetype(key.size() * sizeof(char16_t)));
    }
    Array<QString>& list_;
    InternTable<Seen> keys_;
};

// One decoding pass: the caches and the lists' indexes. It writes the song table's cells in
// the forms its columns keep (numbers, dictionary indexes, spans), making no cell text.
class Decoder {
public:
    // The dates' texts are made when their cells are read, not here.
    Decoder() : albums_(Module1::aAlbum), artists_(Module1::aArtist) {
        using namespace Module1;
        // Each interned kind of text goes to its own column's dictionary.
        const int columns[5] = {albCol, artCol, genCol, typeCol, compCol};
        for (int k = 0; k < 5; ++k)
            column_[k] = columns[k];
        unnamed_[0] = {QStringLiteral("Unnamed Album")};
        unnamed_[1] = {QStringLiteral("Unnamed Artist")};
        unnamed_[2] = {QString()};
        unnamed_[3] = {QString()};
        unnamed_[4] = {QStringLiteral("Unnamed Composer")};
    }

    // Chunk t: len bytes from c, which lies at offset from of the file; held bytes from c
    // may be read (len or more). objects (to objectsEnd) are the positions of its "mhod"
    // tags in the file, when the scan kept them; nullptr: the chunk finds them itself.
    void decodeChunk(int t, const char* c, qsizetype len, qsizetype from, qsizetype held,
                     const uint32_t* objects, const uint32_t* objectsEnd);

private:
    // A text that repeats from song to song (album, artist, genre, kind, composer) is
    // decoded once and shared: the table's dictionary index of its column (kNoId until it is
    // first written); listed tells whether it went to its list already.
    struct Interned {
        QString text;
        bool listed = false;
        uint32_t id = SongTable::kNoId;
        static Interned forKey(const char* p, qsizetype bytes) { return {fromUtf16LE(p, bytes)}; }
    };
    Interned& intern(int slot, const char* p, qsizetype bytes) {
        return interned_[slot].find(p, bytes);
    }
    void addOnce(NameIndex& list, Interned& name) {
        if (name.listed) return;
        list.add(name.text);
        name.listed = true;
    }
    // Writes an interned text into row t of its kind's column.
    void putName(int t, int slot, Interned& name) {
        SongTable& songs = Module1::aSongs;
        const int c = column_[slot];
        if (name.id == SongTable::kNoId) name.id = songs.addToDictionary(c, name.text);
        if (name.id != SongTable::kNoId)
            songs.setDictionaryId(t, c, name.id);
        else
            songs.set(t, c, name.text);
    }

    InternTable<Interned> interned_[5];
    Interned unnamed_[5];
    int column_[5] = {};
    NameIndex albums_;
    NameIndex artists_;
    // The data objects gone through: the scheduler is given a yield point every few of
    // them, about once a song, and as often within a chunk that holds many.
    static constexpr unsigned kObjectsPerYield = 8;
    unsigned objectsSeen_ = 0;
};

NumberTexts& numbers() {
    static NumberTexts texts;
    return texts;
}

// Time texts by whole seconds, made once.
const QString& cachedTimeText(int32_t milliseconds) {
    constexpr int kCachedSeconds = 4 * 3600;
    static std::vector<QString> texts(kCachedSeconds);
    static QString other;
    const int32_t seconds = milliseconds / 1000;
    if (seconds < 0 || seconds >= kCachedSeconds) return other = timeText(milliseconds);
    QString& text = texts[size_t(seconds)];
    if (text.isNull()) text = timeText(milliseconds);
    return text;
}

constexpr int kObjectsAhead = 12;

void Decoder::decodeChunk(int t, const char* c, qsizetype len, qsizetype from, qsizetype held,
                          const uint32_t* objects, const uint32_t* objectsEnd) {
    using namespace Module1;
    using Shown = SongTable::Shown;
    SongTable& songs = Module1::aSongs;
    songs.setNumber(t, numCol, t, Shown::Plain);

    // The track record: the chunk's bytes at record offsets 4 .. 258, zero past the chunk's
    // end. Its fields lie at offsets 16 .. 107: a chunk that reaches that far is read where
    // it lies, a shorter one from a zero-filled copy.
    constexpr qsizetype kFieldsEnd = 108;
    unsigned char shortRecord[kFieldsEnd - 4];
    const unsigned char* r = reinterpret_cast<const unsigned char*>(c);
    if (len < kFieldsEnd - 4) {
        std::memset(shortRecord, 0, sizeof shortRecord);
        std::memcpy(shortRecord, c, size_t(std::max<qsizetype>(len, 0)));
        r = shortRecord;
    }
    auto field = [r](int at) { return qFromLittleEndian<uint32_t>(r + at - 4); };
    const int32_t trackId = int32_t(field(16));
    const int rating = r[31 - 4];
    const uint32_t modified = field(32);
    const uint32_t size = field(36);
    const int32_t length = int32_t(field(40));
    const int32_t trackNumber = int32_t(field(44));
    const int32_t year = int32_t(field(52));
    const int32_t bitRate = int32_t(field(56));
    const int32_t playCount = int32_t(field(80));
    const uint32_t lastPlayed = field(88);
    const uint32_t added = field(104);

    songs.setNumber(t, brateCol, bitRate, Shown::Plain);
    songs.setNumber(t, sizCol, size, Shown::Size);
    songs.setNumber(t, trackNumCol, trackNumber, Shown::Track);
    songs.setNumber(t, timCol, length, Shown::Time);
    songs.setNumber(t, songIDcol, trackId, Shown::Plain);
    SongModule::aSongsTime(t) = length;
    // The per-row size is an Int32; a file of 2 GiB or more is kept at its largest value
    // rather than turning negative (the Size cell shows the true size).
    SongModule::aSongsSize(t) = size > uint32_t(INT_MAX) ? INT_MAX : int(size);

    songs.setNumber(t, ratingsCol, rating, Shown::Rating);
    songs.setNumber(t, yearCol, year, Shown::PlainOrEmpty);
    songs.setNumber(t, SongModule::playCountCol, playCount, Shown::PlainOrEmpty);

    auto& dates = SongModule::aSongDateAML;
    dates(t, 0).setTotalSeconds(added);
    songs.setNumber(t, SongModule::addedCol, added, Shown::Date);
    dates(t, 1).setTotalSeconds(modified);
    songs.setNumber(t, SongModule::modCol, modified, Shown::Date);
    dates(t, 2).setTotalSeconds(lastPlayed);
    songs.setNumber(t, SongModule::lastPlayedCol, lastPlayed, Shown::DateOrEmpty);

    // The row's texts start as the defaults and take what the data objects give; each cell
    // is written once, after the last data object. An interned entry stays where it is
    // until a later text of the same kind is interned, which then takes its place here.
    enum { kAlbum, kArtist, kGenre, kKind, kComposer };
    Interned* names[5] = {&unnamed_[0], &unnamed_[1], &unnamed_[2], &unnamed_[3], &unnamed_[4]};
    // The title, location and comment are unique to the song: only where they lie.
    struct Span {
        const char* p = nullptr;
        qsizetype n = 0;
    } title, location, comment;

    // The data objects: each runs from its "mhod" tag to the next one or the chunk's end.
    const bool composerMode = Module1::IsComposerFiltered;
    auto nextObject = [&](qsizetype after) -> qsizetype {
        if (!objects) return find(c, after, len, "mhod");
        if (objects == objectsEnd) return -1;
        // The objects lie too far apart for the processor to guess: ask for the header of
        // one some way ahead, which the memory then brings in while this one is decoded.
        if (objectsEnd - objects > kObjectsAhead) {
            const qsizetype ahead = qsizetype(objects[kObjectsAhead]) - from;
            if (ahead < held) __builtin_prefetch(c + ahead);
        }
        return qsizetype(*objects++) - from;
    };
    qsizetype o = nextObject(0);
    while (o >= 0) {
        if (++objectsSeen_ % kObjectsPerYield == 0) yieldPoint();
        const qsizetype next = nextObject(o + 4);
        const qsizetype end = next >= 0 ? next : len;
        const char* obj = c + o;
        const qsizetype objLen = end - o;
        o = next;
        // The type, and the low half of the length field taken as a signed 16-bit number (a
        // negative length is an empty text); an object too short for its header reads zero
        // past its end.
        int type, textLen;
        if (objLen >= 40) {
            type = uint8_t(obj[12]);
            textLen = int16_t(qFromLittleEndian<uint16_t>(obj + 28));
        } else {
            type = byteAt(obj, objLen, 12);
            textLen = DeviceBytes::int16LE(obj, objLen, 28);
        }
        if (type > 12) continue;
        textLen = std::clamp(textLen, 0, kMaxTextBytes);
        const qsizetype n = std::min<qsizetype>(textLen, std::max<qsizetype>(0, objLen - 40));
        const char* p = obj + 40;
        switch (type) {
        case 1:
            title = {p, n};
            break;
        case 2:
            location = {p, n};
            break;
        case 3: {
            Interned& a = intern(kAlbum, p, n);
            names[kAlbum] = &a;
            addOnce(albums_, a);
            break;
        }
        case 4: {
            Interned& a = intern(kArtist, p, n);
            names[kArtist] = &a;
            if (!composerMode) addOnce(artists_, a);
            break;
        }
        case 5:
            names[kGenre] = &intern(kGenre, p, n);
            break;
        case 6:
            names[kKind] = &intern(kKind, p, n);
            break;
        case 8:
            comment = {p, n};
            break;
        case 12: {
            Interned& c12 = intern(kComposer, p, n);
            names[kComposer] = &c12;
            if (composerMode) addOnce(artists_, c12);
            break;
        }
        default:
            break;
        }
    }

    // In the order the cells were always written, for a layout whose columns coincide.
    putName(t, kAlbum, *names[kAlbum]);
    putName(t, kArtist, *names[kArtist]);
    putName(t, kComposer, *names[kComposer]);
    putName(t, kGenre, *names[kGenre]);
    putName(t, kKind, *names[kKind]);
    songs.setUtf16LE(t, fldCol, location.p, location.n / 2);
    songs.setUtf16LE(t, commCol, comment.p, comment.n / 2);
    const auto [first, units] = trimmedUnits(title.p, title.n);
    songs.setUtf16LE(t, songCol, title.p + 2 * first, units);
}

// The rows of Module1.aSongs that may still hold a previous load's texts: from rowsRead (the
// rows before it were decoded since the last reset) to lastKeptRow.
int rowsRead = 0;
int lastKeptRow = -1;

// The rows a load may fill (0 .. tableCapacity), as the last reset set them.
int tableCapacity = kMaxSongs;

// The per-row arrays for rows 0 .. rowUbound, empty.
void emptyRowArrays(int rowUbound) {
    auto& dates = SongModule::aSongDateAML;
    dates.clear();
    dates.redim(rowUbound, 2, Date::fromTotalSeconds(0));
    SongModule::aSongsSize.redim(rowUbound);
    std::fill(SongModule::aSongsSize.begin(), SongModule::aSongsSize.end(), 0);
    SongModule::aSongsTime.redim(rowUbound);
    std::fill(SongModule::aSongsTime.begin(), SongModule::aSongsTime.end(), 0);
    SongModule::aSongsName.empty(rowUbound);
}

// The forms the song table keeps its columns in, by the column indexes. Where two of them
// name the same column (indexes not set yet) every column keeps plain texts, and the cells
// are written one over the other as texts.
std::vector<SongTable::ColumnType> songLayout() {
    using namespace Module1;
    using Kind = SongTable::Kind;
    using Shown = SongTable::Shown;
    const std::pair<int, SongTable::ColumnType> columns[] = {
        {numCol, {Kind::Number, Shown::Plain}},
        {songCol, {Kind::Span, Shown::Plain}},
        {artCol, {Kind::Dictionary, Shown::Plain}},
        {albCol, {Kind::Dictionary, Shown::Plain}},
        {genCol, {Kind::Dictionary, Shown::Plain}},
        {typeCol, {Kind::Dictionary, Shown::Plain}},
        {fldCol, {Kind::Span, Shown::Plain}},
        {compCol, {Kind::Dictionary, Shown::Plain}},
        {commCol, {Kind::Span, Shown::Plain}},
        {sizCol, {Kind::Number, Shown::Size}},
        {timCol, {Kind::Number, Shown::Time}},
        {brateCol, {Kind::Number, Shown::Plain}},
        {trackNumCol, {Kind::Number, Shown::Track}},
        {yearCol, {Kind::Number, Shown::PlainOrEmpty}},
        {ratingsCol, {Kind::Number, Shown::Rating}},
        {SongModule::addedCol, {Kind::Number, Shown::Date}},
        {SongModule::modCol, {Kind::Number, Shown::Date}},
        {SongModule::lastPlayedCol, {Kind::Number, Shown::DateOrEmpty}},
        {SongModule::playCountCol, {Kind::Number, Shown::PlainOrEmpty}},
        {songIDcol, {Kind::Number, Shown::Plain}},
    };
    std::vector<SongTable::ColumnType> types(size_t(std::max(songIDcol + 1, 0)));
    std::vector<bool> taken(types.size(), false);
    for (const auto& [c, type] : columns) {
        if (c < 0 || size_t(c) >= types.size() || taken[size_t(c)])
            return std::vector<SongTable::ColumnType>(types.size());
        taken[size_t(c)] = true;
        types[size_t(c)] = type;
    }
    return types;
}

// The song table and the per-row arrays made for rows 0 .. rowUbound, once the track count
// is known: a load of a few thousand songs does not make 60,001 rows. The table starts
// empty, in its columns' forms; spanBytes bounds the texts its arena may take.
void sizeTables(int rowUbound, qsizetype spanBytes) {
    auto& songs = Module1::aSongs;
    songs.reset(rowUbound, songLayout());
    songs.reserveArena(spanBytes / 2);
    lastKeptRow = -1;
    emptyRowArrays(rowUbound);
}

} // namespace

void resetSongTable(int capacity) {
    // The song lists read their cells from the table: rows still listed keep what they show.
    TableNotices::rowsChanging();
    ReadPlaylistsThread::stopAll();
    SongModule::songIdsChanged();
    Module1::aArtist.clear();
    Module1::aArtist.append(QString());
    Module1::aAlbum.clear();
    // The tables are sized when decodeTracks has counted the tracks; until then the rows of
    // the previous load stay as they are.
    tableCapacity = std::max(capacity, 0);
    auto& songs = Module1::aSongs;
    if (songs.columnCount() != Module1::songIDcol + 1) songs.clear();
    lastKeptRow = std::max(lastKeptRow, songs.ubound(1));
    rowsRead = 0;
    // No name, size, time or date of the previous load is left meanwhile.
    emptyRowArrays(songs.ubound(1));
}

int decodeTracks(const QByteArray& db, const DecodeOptions& options) {
    return decodeTracks(db.constData(), db.size(), options);
}

Tags scanTags(const char* base, qsizetype size) {
    TagScan scan(size, qsizetype(tableCapacity) + 2);
    scan.feed(base, 0, size, true);
    return scan.finish();
}

namespace {
// A part of the database file that could not be read fails the read as an unreadable file
// does.
const char* readOrFail(const char* p) {
    if (!p) throw NilObjectException();
    return p;
}

// Where the reader takes a database's bytes from: a file part by part through its window, or
// bytes held whole, as one part.
struct FileParts {
    FileRead::Window& file;
    qsizetype size() const { return file.size(); }
    static qsizetype partBytes() { return FileRead::kPartBytes; }
    const char* bytes(qsizetype from, qsizetype to) { return readOrFail(file.bytes(from, to)); }
    qsizetype heldTo() const { return file.heldTo(); }
};
struct HeldBytes {
    const char* base;
    qsizetype total;
    qsizetype size() const { return total; }
    qsizetype partBytes() const { return std::max<qsizetype>(total, 1); }
    const char* bytes(qsizetype from, qsizetype) const { return base + from; }
    qsizetype heldTo() const { return total; }
};

// The tracks a file says it holds: the count in its first track list header ("mhlt", four
// bytes at 8) among the bytes before its first track; -1 without one. Only room is made from
// it: the rows are the "mhit" tags found, however many the header names.
int declaredTracks(const char* p, qsizetype n) {
    const qsizetype at = find(p, 0, n, "mhlt");
    if (at < 0) return -1;
    const uint32_t declared = DeviceBytes::le32(p, n, at + 8);
    return declared > uint32_t(kMaxSongs) ? kMaxSongs : int(declared);
}

// Room for rows 0 .. rowUbound in the song table and the per-row arrays, the rows decoded
// so far kept.
void growTables(int rowUbound) {
    Module1::aSongs.redim(rowUbound, Module1::aSongs.ubound(2));
    SongModule::aSongDateAML.redim(rowUbound, 2, Date::fromTotalSeconds(0));
    SongModule::aSongsSize.redim(rowUbound);
    SongModule::aSongsTime.redim(rowUbound);
    SongModule::aSongsName.empty(rowUbound);
}

template <class Source> int readFrom(Source& source, Tags& tags, const DecodeOptions& options) {
    const qsizetype size = source.size();
    const qsizetype part = source.partBytes();
    TagScan scan(size, qsizetype(tableCapacity) + 2);
    Tags& found = scan.found();
    Decoder decoder;

    // The tables are made once the first part told how many tracks to expect (all of them
    // when that part was the whole file), and grow (doubling, up to the capacity) when the
    // file holds more.
    int rowUbound = -1, expected = -1, counted = -1;
    auto roomFor = [&](int t) {
        if (rowUbound < 0) {
            rowUbound =
                std::min(tableCapacity, std::max({counted >= 0 ? counted : expected, t, 0}));
            sizeTables(rowUbound, size);
        } else if (t > rowUbound && rowUbound < tableCapacity) {
            rowUbound = int(std::min<qint64>(tableCapacity,
                                             std::max<qint64>(t, 2 * qint64(rowUbound) + 1)));
            growTables(rowUbound);
        }
    };

    int t = 0;              // the next chunk
    qsizetype p = 0;        // where it starts
    std::size_t object = 0; // its first data object among found.objects
    auto decode = [&](qsizetype e) {
        const int i = t + 1;
        if (i % 100 == 0 && options.progress) {
            // The header's count, or the tracks found once they are more.
            const qsizetype tracks = std::max<qsizetype>(expected, found.trackCount);
            options.progress(i, int(std::min<qsizetype>(tracks, INT_MAX - 1)) + 1);
        }
        roomFor(t);
        // The chunk's data objects: those from its start whose tag ends within it.
        const uint32_t* first = nullptr;
        const uint32_t* last = nullptr;
        if (found.objectsKept) {
            while (object < found.objects.size() && qsizetype(found.objects[object]) < p)
                ++object;
            std::size_t end = object;
            while (end < found.objects.size() && qsizetype(found.objects[end]) + 4 <= e)
                ++end;
            first = found.objects.data() + object;
            last = found.objects.data() + end;
            object = end;
        }
        const char* c = source.bytes(p, e);
        decoder.decodeChunk(t, c, e - p, p, source.heldTo() - p, first, last);
        rowsRead = t + 1;
        ++t;
        p = e + 4;
        yieldPoint();
    };

    // Part by part: the part's tags, then every chunk that ends in it, while its bytes are in
    // the processor's cache. A part starts where the chunk under way does, so that chunk is
    // not read again, and is a window long, so the window keeps its size; a chunk longer than
    // half a part is not carried along (the window would move all of it from part to part)
    // but read again when its end is found.
    for (qsizetype scanned = 0; scanned < size;) {
        const qsizetype from = scanned - p < part / 2 ? std::min(p, scanned) : scanned;
        const qsizetype to = std::min(size, from + part);
        const char* w = source.bytes(from, to);
        scanned = scan.feed(w + (scanned - from), scanned, to - scanned, to == size);
        if (expected < 0 && from == 0)
            expected = declaredTracks(w, found.tracks.empty() ? to : found.tracks.front());
        if (to == size) counted = int(std::min<qsizetype>(found.trackCount, INT_MAX - 1));
        for (const qsizetype e : found.tracks)
            decode(e);
        found.tracks.clear();
        // The data objects of the chunks decoded are let go.
        if (object > 0) {
            found.objects.erase(found.objects.begin(),
                                found.objects.begin() + std::ptrdiff_t(std::min(object, found.objects.size())));
            object = 0;
        }
    }
    const qsizetype count = found.trackCount;
    const int trackCount = count > INT_MAX - 1 ? INT_MAX - 1 : int(count);
    if (options.counted) options.counted(trackCount + 1);
    // The last chunk ends at the next data set, or at the end of the file.
    decode(found.lastChunkEnd < 0 ? size : found.lastChunkEnd);
    tags = scan.finish();
    tags.objects.clear();
    return trackCount;
}
} // namespace

int decodeTracks(const char* base, qsizetype size, const DecodeOptions& options) {
    HeldBytes bytes{base, size};
    Tags tags;
    return readFrom(bytes, tags, options);
}

int readTracks(FileRead::Window& file, Tags& tags, const DecodeOptions& options) {
    FileParts parts{file};
    return readFrom(parts, tags, options);
}

Tags scanTags(FileRead::Window& file) {
    TagScan scan(file.size(), qsizetype(tableCapacity) + 2);
    for (qsizetype from = 0; from < file.size();) {
        const qsizetype to = std::min(file.size(), from + FileRead::kPartBytes);
        from = scan.feed(readOrFail(file.bytes(from, to)), from, to - from, to == file.size());
    }
    return scan.finish();
}

QByteArray deviceNameBlock(FileRead::Window& file, const Tags& tags) {
    if (tags.firstPlaylist < 0) return QByteArray();
    return bytesOf(file, tags.firstPlaylist,
                   std::min<qsizetype>(tags.firstPlaylist + 1024, file.size()));
}

QByteArray bytesOf(FileRead::Window& file, qsizetype from, qsizetype to) {
    std::optional<QByteArray> bytes = file.copy(from, to);
    if (!bytes) throw NilObjectException();
    return std::move(*bytes);
}

void emptyRowsNotRead() {
    TableNotices::rowsChanging();
    auto& songs = Module1::aSongs;
    const int last = std::min(lastKeptRow, songs.ubound(1));
    for (int r = rowsRead; r <= last; ++r)
        for (int c = 0; c <= songs.ubound(2); ++c)
            songs(r, c) = QString();
    lastKeptRow = rowsRead - 1;
    SongModule::songIdsChanged();
}

void finishSongTable(int trackCount) {
    using namespace SongModule;
    aSongsNum.clear();
    aSongsNum.redim(trackCount);
    for (int k = 0; k <= trackCount; ++k) {
        aSongsNum(k) = k;
        yieldPoint();
    }
    Module1::aSongs.redim(trackCount, Module1::songIDcol);
    aSongsName.fromSongColumn(trackCount);
    aSongDateAML.redim(trackCount, 2);
    aSongsTime.redim(trackCount);
    aSongsSize.redim(trackCount);
    isAlreadyIniTunes.clear();
    isAlreadyIniTunes.redim(trackCount);
    aSongsSize(0) = 0;
    aSongsTime(0) = 0;
    rowsRead = trackCount + 1;
    lastKeptRow = -1;
    SongModule::songIdsChanged();

    addUniqueName(Module1::aAlbum, QStringLiteral("Unnamed Album"));
    addUniqueName(Module1::aArtist, Module1::IsComposerFiltered ? QStringLiteral("Unnamed Composer")
                                                                : QStringLiteral("Unnamed Artist"));
    textStableSort(Module1::aArtist.raw());
    textStableSort(Module1::aAlbum.raw());
}

int loadSongTable(const QByteArray& db, const DecodeOptions& options) {
    return loadSongTable(db.constData(), db.size(), options);
}

int loadSongTable(const char* db, qsizetype size, const DecodeOptions& options) {
    resetSongTable();
    const int n = decodeTracks(db, size, options);
    finishSongTable(n);
    return n;
}

void addUniqueName(Array<QString>& list, const QString& name) {
    for (const QString& s : list) {
        yieldPoint();
        if (textEquals(s, name)) return;
    }
    list.append(name);
}

QString sizeText(uint32_t bytes) {
    // Megabytes to one decimal. Only a few thousand texts occur, so each is made once. An
    // exact tie is left to the number formatting.
    uint64_t tenths = 0;
    if (!megabyteTenths(bytes, tenths))
        return Format(double(bytes) / 1024.0 / 1024.0, "0.0") + QStringLiteral(" MB");
    static QHash<uint64_t, QString> texts;
    auto it = texts.constFind(tenths);
    if (it == texts.constEnd())
        it = texts.insert(tenths, QString::number(tenths / 10) + QLatin1Char('.') +
                                      QLatin1Char(char('0' + tenths % 10)) + QStringLiteral(" MB"));
    return *it;
}

QString timeText(int32_t milliseconds) {
    const int32_t s = milliseconds / 1000;
    const int32_t m = s / 60;
    return Format(m, "#") + QLatin1Char(':') + Format(s - 60 * m, "00");
}

QString trackText(int32_t trackNumber) {
    return Format(trackNumber, "00");
}

QString ratingText(int stars20) {
    static const std::vector<QString> common = [] {
        std::vector<QString> v(256);
        for (int i = 0; i < 256; ++i) {
            v[size_t(i)] = Str(i / 20.0);
            if (v[size_t(i)] == QLatin1String("0")) v[size_t(i)].clear();
        }
        return v;
    }();
    if (stars20 >= 0 && stars20 < 256) return common[size_t(stars20)];
    const QString s = Str(stars20 / 20.0);
    return s == QLatin1String("0") ? QString() : s;
}

QString cellText(int64_t v, SongTable::Shown shown) {
    using Shown = SongTable::Shown;
    switch (shown) {
    case Shown::PlainOrEmpty:
        if (v == 0) return QString();
        [[fallthrough]];
    case Shown::Plain:
        if (v >= 0 && v < 4096) return numbers().number(int32_t(v));
        if (v >= 0 && v <= kSharedIdTexts) return rowNumber(int(v));
        return QString::number(v);
    case Shown::Size:
        return sizeText(uint32_t(v));
    case Shown::Time:
        return cachedTimeText(int32_t(v));
    case Shown::Track:
        if (v >= 0 && v < 100) return numbers().track[v];
        return trackText(int32_t(v));
    case Shown::Rating:
        return ratingText(int(v));
    case Shown::DateOrEmpty:
        if (v == 0) return QString();
        [[fallthrough]];
    case Shown::Date:
        return dateText(uint32_t(v));
    }
    return QString();
}

QString dateText(uint32_t secondsSince1904) {
    dateCache().refresh();
    return dateCache().text(secondsSince1904);
}

DateTexts::DateTexts() {
    dateCache().refresh();
}

QString DateTexts::text(uint32_t secondsSince1904) const {
    return dateCache().text(secondsSince1904);
}

qsizetype findTag(const QByteArray& data, const char* tag, qsizetype from, qsizetype end) {
    if (end < 0 || end > data.size()) end = data.size();
    return find(data.constData(), from, end, tag);
}

qsizetype countTags(const QByteArray& data, const char* tag, qsizetype from, qsizetype end) {
    if (end < 0 || end > data.size()) end = data.size();
    qsizetype n = 0;
    for (qsizetype p = find(data.constData(), from, end, tag); p >= 0;
         p = find(data.constData(), p + 4, end, tag))
        ++n;
    return n;
}

QByteArray deviceNameBlock(const char* db, qsizetype size, const Tags& tags) {
    if (tags.firstPlaylist < 0) return QByteArray();
    return QByteArray(db + tags.firstPlaylist, std::min<qsizetype>(1024, size - tags.firstPlaylist));
}

qsizetype playlistPartOffset(const Tags& tags, qsizetype size) {
    return tags.firstPlaylist >= 0 && tags.secondPlaylist >= 0 ? tags.secondPlaylist : size;
}

qsizetype playlistPartEnd(const Tags& tags, qsizetype size) {
    if (playlistPartOffset(tags, size) >= size || tags.playlistAfterLists < 0) return size;
    return tags.playlistAfterLists + 4;
}

QByteArray deviceNameBlock(const QByteArray& db) {
    const qsizetype first = findTag(db, "mhyp");
    if (first < 0) return QByteArray();
    return db.mid(first, 1024);
}

qsizetype playlistPartOffset(const QByteArray& db) {
    const qsizetype first = findTag(db, "mhyp");
    if (first < 0) return db.size();
    const qsizetype second = findTag(db, "mhyp", first + 4);
    return second < 0 ? db.size() : second;
}

QByteArray playlistPart(const QByteArray& db) {
    return db.mid(playlistPartOffset(db));
}

namespace {
FolderItem selectedVolume() {
    const int index = SelectedVolume::instance().index();
    const FolderItem root = Platform::volume(index);
    if (root.isNil()) throw NilObjectException();
    return root;
}
} // namespace

FolderItem selectediPodITunesFolder() {
    return selectedVolume().child(QStringLiteral("iPod_Control")).child(QStringLiteral("iTunes"));
}

bool onSelectediPod(const FolderItem& file) {
    return file.resolvesInside(selectedVolume());
}

} // namespace DatabaseReader

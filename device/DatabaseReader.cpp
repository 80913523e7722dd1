#include "device/DatabaseReader.h"

#include "app/Module1.h"
#include "copy/SongModuleState.h"
#include "device/Playlists.h"
#include "framework/Date.h"
#include "framework/Text.h"
#include "framework/Thread.h"
#include "platform/Volumes.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace DatabaseReader {

namespace {

// A data object's text is at most this many bytes; longer lengths are cut to it.
constexpr int kMaxTextBytes = 6000;

std::function<int()>& volumeSource() {
    static std::function<int()> source;
    return source;
}

qsizetype find(const char* base, qsizetype from, qsizetype end, const char* tag) {
    if (from < 0) from = 0;
    if (end - from < 4) return -1;
    const void* hit = memmem(base + from, static_cast<size_t>(end - from), tag, 4);
    return hit ? static_cast<const char*>(hit) - base : -1;
}

// Little-endian reads from a fixed-size record buffer.
inline uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Byte i of [p, p + len), zero past the end.
inline unsigned char byteAt(const char* p, qsizetype len, qsizetype i) {
    return i >= 0 && i < len ? static_cast<unsigned char>(p[i]) : 0;
}

// UTF-16 little-endian code units to text; an odd last byte completes no unit and is
// dropped. Unpaired surrogates are kept as they are.
QString utf16Text(const char* p, qsizetype bytes) {
    const qsizetype units = bytes / 2;
    QString s(units, Qt::Uninitialized);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    std::memcpy(s.data(), p, static_cast<size_t>(units) * 2);
#else
    for (qsizetype i = 0; i < units; ++i)
        s[i] = QChar(char16_t(uint8_t(p[2 * i]) | uint8_t(p[2 * i + 1]) << 8));
#endif
    return s;
}

// Key under which textEquals-equal names meet: each code point case-folded, as the text
// comparison folds them.
QString foldKey(const QString& s) {
    QString k;
    k.reserve(s.size());
    const QChar* p = s.constData();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c < 0x80) {
            k.append(QChar(c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c));
            continue;
        }
        char32_t u = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && p[i + 1].isLowSurrogate())
            u = QChar::surrogateToUcs4(c, p[++i].unicode());
        u = QChar::toCaseFolded(u);
        if (QChar::requiresSurrogates(u)) {
            k.append(QChar(QChar::highSurrogate(u)));
            k.append(QChar(QChar::lowSurrogate(u)));
        } else {
            k.append(QChar(char16_t(u)));
        }
    }
    return k;
}

// The duplicate test over one list, with a hash of folded names so that a load of 60000
// songs does not compare every name with every element; the list keeps the order and the
// first spelling, exactly as the element-by-element test does.
class NameIndex {
public:
    explicit NameIndex(Array<QString>& list) : list_(list) {
        keys_.reserve(1024);
        for (const QString& s : list_)
            keys_.insert(foldKey(s));
    }
    void add(const QString& name) {
        yieldPoint();
        // Songs of one album follow each other: the same name again is already present.
        if (hasLast_ && name == last_) return;
        last_ = name;
        hasLast_ = true;
        QString key = foldKey(name);
        if (keys_.contains(key)) return;
        keys_.insert(std::move(key));
        list_.append(name);
    }

private:
    Array<QString>& list_;
    QSet<QString> keys_;
    QString last_;
    bool hasLast_ = false;
};

struct DateTextCache {
    QLocale locale;
    QHash<uint32_t, QString> days;
    QHash<uint32_t, QString> times;

    QString text(uint32_t v) {
        const QLocale now;
        if (now != locale) {
            locale = now;
            days.clear();
            times.clear();
        }
        const uint32_t day = v / 86400, sec = v % 86400;
        auto d = days.constFind(day);
        if (d == days.constEnd())
            d = days.insert(day,
                            locale.toString(QDate(1904, 1, 1).addDays(day), QLocale::ShortFormat));
        auto t = times.constFind(sec);
        if (t == times.constEnd())
            t = times.insert(sec,
                             locale.toString(QTime(0, 0).addSecs(int(sec)), QLocale::ShortFormat));
        return *d + QStringLiteral("  ") + *t;
    }
};

DateTextCache& dateCache() {
    static DateTextCache cache;
    return cache;
}

// Small-number texts that recur in every row, made once.
struct NumberTexts {
    QString rating[256];
    QString track[100];
    QHash<int32_t, QString> plain; // bit rates, years
    NumberTexts() {
        for (int i = 0; i < 256; ++i) {
            rating[i] = Str(i / 20.0);
            if (rating[i] == QLatin1String("0")) rating[i].clear();
        }
        for (int i = 0; i < 100; ++i)
            track[i] = Format(i, "00");
    }
    const QString& number(int32_t v) {
        auto it = plain.constFind(v);
        if (it == plain.constEnd()) {
            if (plain.size() > 4096) plain.clear();
            it = plain.insert(v, Str(static_cast<long long>(v)));
        }
        return *it;
    }
};

// One decoding pass: the caches and the lists' indexes.
class Decoder {
public:
    Decoder() : albums_(Module1::aAlbum), artists_(Module1::aArtist) {}

    void decodeChunk(int t, const char* c, qsizetype len);

private:
    // Text of a data object, shared with the previous row's text of the same type when the
    // bytes are the same (artists, albums, genres and kinds repeat from song to song).
    QString text(int type, const char* p, qsizetype bytes) {
        Last* last = nullptr;
        switch (type) {
        case 3:
            last = &lastAlbum_;
            break;
        case 4:
            last = &lastArtist_;
            break;
        case 5:
            last = &lastGenre_;
            break;
        case 6:
            last = &lastKind_;
            break;
        case 12:
            last = &lastComposer_;
            break;
        default:
            break;
        }
        if (!last) return utf16Text(p, bytes);
        if (last->bytes.size() == bytes &&
            std::memcmp(last->bytes.constData(), p, size_t(bytes)) == 0)
            return last->text;
        last->bytes = QByteArray(p, bytes);
        last->text = utf16Text(p, bytes);
        return last->text;
    }

    struct Last {
        QByteArray bytes;
        QString text;
    };
    Last lastAlbum_, lastArtist_, lastGenre_, lastKind_, lastComposer_;
    NameIndex albums_;
    NameIndex artists_;
    NumberTexts numbers_;
    QHash<int32_t, QString> timeTexts_;
    const QString unnamedAlbum_ = QStringLiteral("Unnamed Album");
    const QString unnamedArtist_ = QStringLiteral("Unnamed Artist");
    const QString unnamedComposer_ = QStringLiteral("Unnamed Composer");
};

void Decoder::decodeChunk(int t, const char* c, qsizetype len) {
    using namespace Module1;
    auto& songs = Module1::aSongs;
    songs(t, numCol) = QString::number(t);

    // The track record: the chunk's first 255 bytes at offsets 4 .. 258, zero where the
    // chunk is shorter.
    unsigned char rec[259] = {};
    std::memcpy(rec + 4, c, static_cast<size_t>(std::min<qsizetype>(len, 255)));
    const int32_t trackId = int32_t(le32(rec + 16));
    const int rating = rec[31];
    const uint32_t modified = le32(rec + 32);
    const uint32_t size = le32(rec + 36);
    const int32_t length = int32_t(le32(rec + 40));
    const int32_t trackNumber = int32_t(le32(rec + 44));
    const int32_t year = int32_t(le32(rec + 52));
    const int32_t bitRate = int32_t(le32(rec + 56));
    const int32_t playCount = int32_t(le32(rec + 80));
    const uint32_t lastPlayed = le32(rec + 88);
    const uint32_t added = le32(rec + 104);

    songs(t, brateCol) = numbers_.number(bitRate);
    songs(t, sizCol) = sizeText(size);
    songs(t, trackNumCol) = trackNumber >= 0 && trackNumber < 100 ? numbers_.track[trackNumber]
                                                                  : trackText(trackNumber);
    auto tt = timeTexts_.constFind(length / 1000);
    if (tt == timeTexts_.constEnd()) tt = timeTexts_.insert(length / 1000, timeText(length));
    songs(t, timCol) = *tt;
    songs(t, songIDcol) = QString::number(trackId);
    SongModule::aSongsTime(t) = length;
    // The per-row size is an Int32; a file of 2 GiB or more is kept at its largest value
    // rather than turning negative (the Size cell shows the true size).
    SongModule::aSongsSize(t) = size > uint32_t(INT_MAX) ? INT_MAX : int(size);

    songs(t, ratingsCol) = numbers_.rating[rating];
    if (year != 0) songs(t, yearCol) = numbers_.number(year);
    if (playCount != 0) songs(t, SongModule::playCountCol) = QString::number(playCount);

    auto& dates = SongModule::aSongDateAML;
    DateTextCache& dc = dateCache();
    dates(t, 0) = Date::fromTotalSeconds(added);
    songs(t, SongModule::addedCol) = dc.text(added);
    dates(t, 1) = Date::fromTotalSeconds(modified);
    songs(t, SongModule::modCol) = dc.text(modified);
    dates(t, 2) = Date::fromTotalSeconds(lastPlayed);
    if (lastPlayed != 0) songs(t, SongModule::lastPlayedCol) = dc.text(lastPlayed);

    songs(t, albCol) = unnamedAlbum_;
    songs(t, artCol) = unnamedArtist_;
    songs(t, compCol) = unnamedComposer_;

    // The data objects: each runs from its "mhod" tag to the next one or the chunk's end.
    const bool composerMode = Module1::IsComposerFiltered;
    qsizetype o = find(c, 0, len, "mhod");
    while (o >= 0) {
        yieldPoint();
        const qsizetype next = find(c, o + 4, len, "mhod");
        const qsizetype end = next >= 0 ? next : len;
        const char* obj = c + o;
        const qsizetype objLen = end - o;
        const int type = byteAt(obj, objLen, 12);
        o = next;
        if (!(type >= 1 && type <= 6) && type != 8 && type != 12) continue;
        // The low half of the length field, taken as a signed 16-bit number: a negative
        // length is an empty text.
        int textLen = int16_t(uint16_t(byteAt(obj, objLen, 28) | byteAt(obj, objLen, 29) << 8));
        textLen = std::clamp(textLen, 0, kMaxTextBytes);
        const qsizetype avail = std::max<qsizetype>(0, objLen - 40);
        const qsizetype n = std::min<qsizetype>(textLen, avail);
        const QString s = text(type, obj + 40, n);
        switch (type) {
        case 1: {
            const QString title = s.trimmed();
            songs(t, songCol) = title;
            SongModule::aSongsName(t) = title;
            break;
        }
        case 2:
            songs(t, fldCol) = s;
            break;
        case 3:
            songs(t, albCol) = s;
            albums_.add(s);
            break;
        case 4:
            songs(t, artCol) = s;
            if (!composerMode) artists_.add(s);
            break;
        case 5:
            songs(t, genCol) = s;
            break;
        case 6:
            songs(t, typeCol) = s;
            break;
        case 8:
            songs(t, commCol) = s;
            break;
        case 12:
            songs(t, compCol) = s;
            if (composerMode) artists_.add(s);
            break;
        default:
            break;
        }
    }
}

} // namespace

void resetSongTable(int capacity) {
    ReadPlaylistsThread::stopAll();
    Module1::aArtist.clear();
    Module1::aArtist.append(QString());
    Module1::aAlbum.clear();
    Module1::aSongs.clear();
    Module1::aSongs.redim(capacity, Module1::songIDcol);
    if (capacity == kMaxSongs) {
        // A new Date is "now", which takes microseconds to make; 180003 of them on every
        // load would cost far more than the decoding. Empty tables are copied from one
        // made once.
        static const Array2D<Date> blank = [] {
            Array2D<Date> b(kMaxSongs, 2);
            for (int r = 0; r <= kMaxSongs; ++r)
                for (int c = 0; c <= 2; ++c)
                    b(r, c) = Date::fromTotalSeconds(0);
            return b;
        }();
        SongModule::aSongDateAML = blank;
    } else {
        SongModule::aSongDateAML.clear();
        SongModule::aSongDateAML.redim(capacity, 2);
    }
    SongModule::aSongsSize.clear();
    SongModule::aSongsSize.redim(capacity);
    SongModule::aSongsTime.clear();
    SongModule::aSongsTime.redim(capacity);
    SongModule::aSongsName.clear();
    SongModule::aSongsName.redim(capacity);
}

int decodeTracks(const QByteArray& db, const DecodeOptions& options) {
    const char* base = db.constData();
    const qsizetype size = db.size();

    // The track tags. Only as many positions are kept as rows could be filled; the count
    // goes on over the rest (a crafted file may hold millions of tags).
    const qsizetype keep = qsizetype(Module1::aSongs.ubound(1)) + 2;
    std::vector<qsizetype> tags;
    qsizetype count = 0;
    for (qsizetype p = find(base, 0, size, "mhit"); p >= 0; p = find(base, p + 4, size, "mhit")) {
        if (count < keep) tags.push_back(p);
        ++count;
        yieldPoint();
    }
    const int trackCount = count > INT_MAX - 1 ? INT_MAX - 1 : int(count);
    if (options.counted) options.counted(trackCount + 1);

    Decoder decoder;
    qsizetype p = 0;
    for (int i = 1; i <= trackCount + 1; ++i) {
        if (i % 100 == 0 && options.progress) options.progress(i, trackCount + 1);
        const int t = i - 1;
        qsizetype e;
        if (t < trackCount) {
            // Positions past the table's last row were not kept: that row cannot be filled.
            if (size_t(t) >= tags.size()) throw OutOfBoundsException();
            e = tags[size_t(t)];
        } else {
            // The last chunk ends at the next data set, or at the end of the file.
            e = find(base, p, size, "mhsd");
            if (e < 0) e = size;
        }
        decoder.decodeChunk(t, base + p, e - p);
        p = e + 4;
        yieldPoint();
    }
    return trackCount;
}

void finishSongTable(int trackCount) {
    using namespace SongModule;
    aSongsNum.clear();
    aSongsNum.redim(trackCount);
    for (int k = 0; k <= trackCount; ++k) {
        aSongsNum(k) = k;
        yieldPoint();
    }
    aSongsName.redim(trackCount);
    Module1::aSongs.redim(trackCount, Module1::songIDcol);
    aSongDateAML.redim(trackCount, 2);
    aSongsTime.redim(trackCount);
    aSongsSize.redim(trackCount);
    isAlreadyIniTunes.clear();
    isAlreadyIniTunes.redim(trackCount);
    aSongsName(0) = QString();
    aSongsSize(0) = 0;
    aSongsTime(0) = 0;

    addUniqueName(Module1::aAlbum, QStringLiteral("Unnamed Album"));
    addUniqueName(Module1::aArtist, Module1::IsComposerFiltered ? QStringLiteral("Unnamed Composer")
                                                                : QStringLiteral("Unnamed Artist"));
    std::stable_sort(Module1::aArtist.begin(), Module1::aArtist.end(), TextLess());
    std::stable_sort(Module1::aAlbum.begin(), Module1::aAlbum.end(), TextLess());
}

int loadSongTable(const QByteArray& db, const DecodeOptions& options) {
    resetSongTable();
    const int n = decodeTracks(db, options);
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
    return Format(double(bytes) / 1024.0 / 1024.0, "0.0") + QStringLiteral(" MB");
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
    const QString s = Str(stars20 / 20.0);
    return s == QLatin1String("0") ? QString() : s;
}

QString dateText(uint32_t secondsSince1904) {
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

QByteArray deviceNameBlock(const QByteArray& db) {
    const qsizetype first = findTag(db, "mhyp");
    if (first < 0) return QByteArray();
    return db.mid(first, 1024);
}

QByteArray playlistPart(const QByteArray& db) {
    const qsizetype first = findTag(db, "mhyp");
    if (first < 0) return QByteArray();
    const qsizetype second = findTag(db, "mhyp", first + 4);
    if (second < 0) return QByteArray();
    return db.mid(second);
}

FolderItem selectediPodITunesFolder() {
    const int index = volumeSource() ? volumeSource()() : Module1::currentiPod;
    const FolderItem root = Platform::volume(index);
    if (root.isNil()) throw NilObjectException();
    return root.child(QStringLiteral("iPod_Control")).child(QStringLiteral("iTunes"));
}

void setSelectedVolumeSource(std::function<int()> source) {
    volumeSource() = std::move(source);
}

} // namespace DatabaseReader

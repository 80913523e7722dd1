/*
 * Keeps each cell in its column's compact form and turns it back into text on reading. Writes and
 * column resizes go through the column's kind and draw a fresh version, by which index holders can
 * tell that a column changed. Reads look first at the column's own texts, which stand in for
 * number cells that no number can reproduce, and then at the stored form. Span cells point into
 * one shared arena that only grows until the table is cleared or reset, so rewriting such a cell
 * leaves its old units behind.
 */
#include "device/SongTable.h"

#include "device/DatabaseReader.h"
#include "framework/Encodings.h"

#include <algorithm>
#include <cstring>

namespace {
template <class V> void resizeTo(V& v, int rows, typename V::value_type empty) {
    v.resize(size_t(rows), empty);
}
// Swapping with a temporary gives the memory back; clear() on the container would keep its
// capacity.
template <class V> void release(V& v) {
    V().swap(v);
}
} // namespace

void SongTable::outOfBounds() {
    throw OutOfBoundsException();
}

void SongTable::resizeColumn(Column& col, int rows) {
    switch (col.kind) {
    case Kind::Text:
        resizeTo(col.texts, rows, QString());
        break;
    case Kind::Number:
        if (col.wide)
            resizeTo(col.numbers, rows, kEmpty);
        else
            resizeTo(col.narrow, rows, kNarrowEmpty);
        break;
    case Kind::Dictionary:
        resizeTo(col.ids, rows, 0u);
        break;
    case Kind::Span:
        resizeTo(col.spans, rows, Span{});
        break;
    }
    // Texts of rows that were cut off must go too, or they would reappear over the empty cells
    // when the table grows again.
    if (!col.own.isEmpty())
        col.own.removeIf([rows](const QHash<int, QString>::iterator& it) { return it.key() >= rows; });
    refreshFastPath(col);
    col.version = nextVersion();
}

// With the bias 2147483647, -5 is stored as 2147483642 and reads back by subtraction. Sizes and
// dates go without a bias, which leaves them the range up to 4294967294 but no negative numbers.
uint64_t SongTable::biasFor(Shown shown) {
    switch (shown) {
    case Shown::Size:
    case Shown::Date:
    case Shown::DateOrEmpty:
        return 0;
    default:
        return uint64_t(INT32_MAX);
    }
}

// Must run after any change to kind, shown, wide or own: setNumber() trusts fastShown alone and
// would otherwise write into the narrow cells of a widened column, or leave an own text covering
// the new number.
void SongTable::refreshFastPath(Column& col) {
    const bool fast = col.kind == Kind::Number && !col.wide && col.own.isEmpty();
    col.fastShown = fast ? uint8_t(col.shown) : kNoFastPath;
}

// Does not look at own, so callers check there first: a cell with its own text still has an older
// number, or the empty mark, in its slot.
int64_t SongTable::numberAt(const Column& col, int r) {
    if (col.wide) return col.numbers[size_t(r)];
    const uint32_t stored = col.narrow[size_t(r)];
    return stored == kNarrowEmpty ? kEmpty : int64_t(stored) - int64_t(col.bias);
}

void SongTable::storeNumber(Column& col, int r, int64_t value) {
    if (!col.wide) {
        // The unsigned sum makes one compare cover both ends. In a Plain column 3000000000 becomes
        // 5147483647, too large; in a Size column -1 wraps to the top of the 64-bit range. Both
        // widen the column.
        const uint64_t stored = uint64_t(value) + col.bias;
        if (value == kEmpty || stored < kNarrowEmpty) {
            col.narrow[size_t(r)] = value == kEmpty ? kNarrowEmpty : uint32_t(stored);
            return;
        }
        widen(col);
    }
    col.numbers[size_t(r)] = value;
}

// The wide flag is set only after the copy, because numberAt() picks the vector to read by it.
// Going through numberAt() also turns the narrow empty mark into kEmpty.
void SongTable::widen(Column& col) {
    std::vector<int64_t> wide(col.narrow.size());
    for (size_t r = 0; r < wide.size(); ++r)
        wide[r] = numberAt(col, int(r));
    col.numbers = std::move(wide);
    release(col.narrow);
    col.wide = true;
    refreshFastPath(col);
}

// Columns that stay keep their kind, and a widened one stays wide. An upper bound of -1 leaves no
// rows or no columns.
void SongTable::redim(int rowUbound, int colUbound) {
    if (rowUbound < -1 || colUbound < -1) throw OutOfBoundsException();
    rows_ = rowUbound + 1;
    columns_.resize(size_t(colUbound + 1));
    columnCount_ = colUbound + 1;
    for (Column& col : columns_)
        resizeColumn(col, rows_);
    shapeVersion_ = nextVersion();
}

void SongTable::clear() {
    release(columns_);
    release(arena_);
    rows_ = 0;
    columnCount_ = 0;
    shapeVersion_ = nextVersion();
}

void SongTable::reset(int rowUbound, const std::vector<ColumnType>& types) {
    if (rowUbound < -1) throw OutOfBoundsException();
    // Emptied first, so that the old cells and the new are never held at once.
    clear();
    rows_ = rowUbound + 1;
    columns_.resize(types.size());
    columnCount_ = int(types.size());
    for (size_t c = 0; c < types.size(); ++c) {
        columns_[c].kind = types[c].kind;
        columns_[c].shown = types[c].shown;
        columns_[c].bias = biasFor(types[c].shown);
        resizeColumn(columns_[c], rows_);
    }
    shapeVersion_ = nextVersion();
}

void SongTable::reserveArena(qsizetype units) {
    if (units > 0 && size_t(units) > arena_.capacity()) arena_.reserve(size_t(units));
}

QString SongTable::numberText(int64_t v, Shown shown) {
    return DatabaseReader::cellText(v, shown);
}

// On false, v may already have been overwritten.
bool SongTable::parseNumber(const QString& text, Shown shown, int64_t& v) {
    // Only the plain forms are read back; any other text is kept as it is written.
    if (shown != Shown::Plain && shown != Shown::PlainOrEmpty) return false;
    bool ok = false;
    v = text.toLongLong(&ok);
    // The least number is the mark of an empty cell: its text is kept as a text.
    if (!ok || v == kEmpty || (shown == Shown::PlainOrEmpty && v == 0)) return false;
    // Comparing the round trip rejects texts that parse but are written differently: "007" gives
    // 7, which would read back as "7".
    return QString::number(v) == text;
}

QString SongTable::text(int r, int c) const {
    const Column& col = checked(r, c);
    if (!col.own.isEmpty()) {
        const auto it = col.own.constFind(r);
        if (it != col.own.constEnd()) return *it;
    }
    switch (col.kind) {
    case Kind::Text:
        return col.texts[size_t(r)];
    case Kind::Number: {
        const int64_t v = numberAt(col, r);
        return v == kEmpty ? QString() : numberText(v, col.shown);
    }
    case Kind::Dictionary:
        return col.dictionary.texts[col.ids[size_t(r)]];
    case Kind::Span: {
        const Span s = col.spans[size_t(r)];
        if (s.length == 0) return QString();
        // Copies the units, so the text outlives later growth of the arena.
        return QString(reinterpret_cast<const QChar*>(arena_.data() + s.offset), s.length);
    }
    }
    return QString();
}

// The hash is built at the first lookup, so a dictionary filled by addToDictionary() alone never
// pays for it. Where the list holds a text twice, the lowest index wins.
uint32_t SongTable::idFor(Dictionary& d, const QString& text) {
    if (text.isEmpty()) return 0;
    if (!d.indexed) {
        d.ids.reserve(qsizetype(d.texts.size()));
        for (size_t i = 1; i < d.texts.size(); ++i)
            if (!d.ids.contains(d.texts[i])) d.ids.insert(d.texts[i], uint32_t(i));
        d.indexed = true;
    }
    const auto it = d.ids.constFind(text);
    if (it != d.ids.constEnd()) return *it;
    const uint32_t id = uint32_t(d.texts.size());
    d.texts.push_back(text);
    d.ids.insert(text, id);
    return id;
}

SongTable::Span SongTable::toArena(const char16_t* p, qsizetype units) {
    if (units <= 0) return Span{};
    // Offsets and lengths are 32-bit, so the arena as a whole may not pass UINT32_MAX units.
    if (arena_.size() + size_t(units) > UINT32_MAX) throw OutOfBoundsException();
    const Span s{uint32_t(arena_.size()), uint32_t(units)};
    arena_.insert(arena_.end(), p, p + units);
    return s;
}

void SongTable::set(int r, int c, const QString& text) {
    Column& col = checked(r, c);
    col.version = nextVersion();
    if (col.kind != Kind::Number && !col.own.isEmpty()) col.own.remove(r);
    switch (col.kind) {
    case Kind::Text:
        col.texts[size_t(r)] = text;
        return;
    case Kind::Number: {
        int64_t v = kEmpty;
        if (text.isEmpty() || parseNumber(text, col.shown, v)) {
            storeNumber(col, r, text.isEmpty() ? kEmpty : v);
            if (!col.own.isEmpty()) col.own.remove(r);
        } else {
            // The number slot keeps its old content here; the entry in own hides it from every
            // reader.
            col.own.insert(r, text);
        }
        refreshFastPath(col);
        return;
    }
    case Kind::Dictionary:
        col.ids[size_t(r)] = idFor(col.dictionary, text);
        return;
    case Kind::Span:
        col.spans[size_t(r)] = toArena(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
        return;
    }
}

// For an empty cell value is set to kEmpty although the result is false; for an own text or
// another kind of column it is left alone.
bool SongTable::number(int r, int c, int64_t& value) const {
    const Column& col = checked(r, c);
    if (col.kind != Kind::Number) return false;
    if (!col.own.isEmpty() && col.own.contains(r)) return false;
    value = numberAt(col, r);
    return value != kEmpty;
}

bool SongTable::leadingNumber(int r, int c, double& value) const {
    const Column& col = checked(r, c);
    if (col.kind != Kind::Number) return false;
    if (!col.own.isEmpty() && col.own.contains(r)) return false;
    const int64_t v = numberAt(col, r);
    if (v == kEmpty) {
        value = 0;
        return true;
    }
    switch (col.shown) {
    case Shown::Plain:
    case Shown::PlainOrEmpty:
        value = double(v);
        return true;
    case Shown::Size: {
        // The tenths of a megabyte the text shows (DatabaseReader::sizeText): "12.3" is read
        // as 123 / 10. An exact tie is the number formatting's, and the text's to tell.
        uint64_t tenths = 0;
        // 12897485 bytes give 123 tenths, so 12.3. 262144 bytes are exactly 2.5 tenths, a tie, and
        // return false.
        if (!megabyteTenths(uint32_t(v), tenths)) return false;
        value = double(tenths) / 1e1;
        return true;
    }
    default:
        return false;
    }
}

// A number whose form differs from the column's is written as text through set(), which may still
// store it as a number if it parses. kEmpty goes that way too, since as a number it would mean an
// empty cell.
void SongTable::setNumberSlowly(Column& col, int r, int c, int64_t value, Shown shown) {
    if (col.kind != Kind::Number || col.shown != shown || value == kEmpty) {
        set(r, c, numberText(value, shown));
        return;
    }
    col.version = nextVersion();
    if (!col.own.isEmpty()) col.own.remove(r);
    storeNumber(col, r, value);
    // Removing the last own text can reopen the fast path, and widening closes it.
    refreshFastPath(col);
}

int SongTable::numberBits(int c) const {
    const Column& col = column(c);
    if (col.kind != Kind::Number) return 0;
    return col.wide ? 64 : 32;
}

uint32_t SongTable::dictionaryId(int r, int c) const {
    const Column& col = checked(r, c);
    return col.kind == Kind::Dictionary ? col.ids[size_t(r)] : kNoId;
}

// The reference is to the column's live list: adding a text can move its elements, and reshaping
// the table can end its life.
const std::vector<QString>& SongTable::dictionary(int c) const {
    static const std::vector<QString> none;
    const Column& col = column(c);
    return col.kind == Kind::Dictionary ? col.dictionary.texts : none;
}

// Adding the same text twice gives two indexes, so equal ids mean equal texts but different ids
// prove a difference only if the caller adds each text once.
uint32_t SongTable::addToDictionary(int c, const QString& text) {
    if (c < 0 || c >= columnCount()) throw OutOfBoundsException();
    Column& col = columns_[size_t(c)];
    if (col.kind != Kind::Dictionary) return kNoId;
    if (text.isEmpty()) return 0;
    Dictionary& d = col.dictionary;
    const uint32_t id = uint32_t(d.texts.size());
    d.texts.push_back(text);
    if (d.indexed && !d.ids.contains(text)) d.ids.insert(text, id);
    return id;
}

void SongTable::setUtf16LE(int r, int c, const char* p, qsizetype units) {
    Column& col = checked(r, c);
    if (col.kind != Kind::Span) {
        set(r, c, units > 0 ? Encodings::fromUtf16LE(p, units * 2) : QString());
        return;
    }
    col.version = nextVersion();
    Span s{};
    if (units > 0) {
        if (arena_.size() + size_t(units) > UINT32_MAX) throw OutOfBoundsException();
        s = Span{uint32_t(arena_.size()), uint32_t(units)};
        // The offset is taken before the resize and the pointer after it, since growing may move
        // the arena. The new units are uninitialised until the copy below fills them all.
        const size_t at = arena_.size();
        arena_.resize(at + size_t(units));
        char16_t* d = arena_.data() + at;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        std::memcpy(d, p, size_t(units) * 2);
#else
        // Builds each unit from its low byte first: 0x41, 0x00 gives 0x0041.
        for (qsizetype i = 0; i < units; ++i)
            d[i] = char16_t(uint8_t(p[2 * i]) | uint8_t(p[2 * i + 1]) << 8);
#endif
    }
    col.spans[size_t(r)] = s;
}

// Only a number cell shown from its number touches holder, which must then outlive the view.
// Writing any span cell can move the arena and so invalidate views of others.
QStringView SongTable::view(int r, int c, QString& holder) const {
    const Column& col = checked(r, c);
    if (!col.own.isEmpty()) {
        const auto it = col.own.constFind(r);
        if (it != col.own.constEnd()) return QStringView(*it);
    }
    switch (col.kind) {
    case Kind::Text:
        return QStringView(col.texts[size_t(r)]);
    case Kind::Dictionary:
        return QStringView(col.dictionary.texts[col.ids[size_t(r)]]);
    case Kind::Span: {
        const Span s = col.spans[size_t(r)];
        return QStringView(arena_.data() + s.offset, qsizetype(s.length));
    }
    case Kind::Number:
        break;
    }
    holder = text(r, c);
    return QStringView(holder);
}

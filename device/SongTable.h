#pragma once
#include "framework/Exceptions.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The tenths of a megabyte (2^20 bytes) that `bytes` rounds to, as a Size cell shows them
// ("12.3 MB" is 123). False for an exact tie, which is left to the number formatting.
inline bool megabyteTenths(uint32_t bytes, uint64_t& tenths) {
    const uint64_t q = uint64_t(bytes) * 10;
    const uint64_t rem = q & 0xfffff;
    if (rem == 0x80000) return false;
    tenths = (q >> 20) + (rem > 0x80000 ? 1 : 0);
    return true;
}

// The song table, [row, column], as the database reader fills it. To every caller it is a
// table of texts with the framework's array semantics: ubound(1) is the last row, ubound(2)
// the last column (-1 when empty), redim keeps the cells that still fit, and every access is
// checked (a bad index throws OutOfBoundsException). Reading a cell gives its text; writing
// a text stores it, and reading it back gives exactly that text.
//
// Inside, a full device holds 1.2 million cells, so the cells are not kept as texts: each
// column stores its cells in the form its texts come in. A number column keeps the numbers
// (the Num, Size, Time, Bit Rate, Track, Year, Rating, date, Play Count and SongID cells) and
// makes the text when it is read; a dictionary column keeps, per row, the index of its text
// in the column's list of distinct texts (artist, album, composer, genre, kind); a span
// column keeps where its text lies in one arena of UTF-16 shared by the table (title,
// location, comment). A plain text column keeps texts (what a table made by redim holds).
// A text written into a number column that does not read back as the same text from any
// number is kept as it is, beside the numbers. A number column keeps its cells in 32 bits
// (signed, or unsigned for sizes and dates) while every number written fits that form, and
// widens to 64 bits for good the first time one does not: the numbers a device holds all
// fit, and half the memory is half the fresh pages a load touches.
//
// The fast paths (number(), dictionaryId(), view()) let the hot callers read cells without
// making their texts.
class SongTable {
public:
    // How a number column shows its number.
    enum class Shown : uint8_t {
        Plain,        // 123
        PlainOrEmpty, // 123; 0 shows nothing
        Size,         // bytes: "1.0 MB"
        Time,         // milliseconds: "3:07", ":59"
        Track,        // "07"
        Rating,       // stars times 20: "2.5"; 0 shows nothing
        Date,         // seconds since 1904: short date, two spaces, short time
        DateOrEmpty,  // the same; 0 shows nothing
    };
    enum class Kind : uint8_t { Text, Number, Dictionary, Span };
    struct ColumnType {
        Kind kind = Kind::Text;
        Shown shown = Shown::Plain;
    };
    static constexpr uint32_t kNoId = UINT32_MAX;

    class Cell;

    int ubound(int dimension = 1) const {
        return (dimension == 1 ? rows_ : columnCount()) - 1;
    }
    int rowCount() const { return rows_; }
    int columnCount() const { return columnCount_; }
    // Rows 0 .. rowUbound, columns 0 .. colUbound; new columns hold plain texts, new cells
    // are empty.
    void redim(int rowUbound, int colUbound);
    void clear();
    // An empty table of rows 0 .. rowUbound with one column of each type given.
    void reset(int rowUbound, const std::vector<ColumnType>& types);

    Cell operator()(int r, int c);
    QString operator()(int r, int c) const { return text(r, c); }

    QString text(int r, int c) const;
    void set(int r, int c, const QString& text);

    Kind kind(int c) const { return column(c).kind; }
    Shown shown(int c) const { return column(c).shown; }

    // ---- Fast paths. Each checks its indexes as a cell access does.
    // The number a number column's cell shows; false when the cell holds a text of its own,
    // is empty, or the column keeps no numbers.
    bool number(int r, int c, int64_t& value) const;
    // The number the cell's text begins with, as the sort reads number columns ("12",
    // "12.3 MB", an empty cell 0), without making the text; false when only the text can
    // tell (a text of its own, a form not read this way).
    bool leadingNumber(int r, int c, double& value) const;
    // Stores a number; in a column that keeps no numbers, its text.
    void setNumber(int r, int c, int64_t value, Shown shown);
    // The index of a dictionary cell's text in its column's dictionary (0 is the empty
    // text); kNoId when the cell holds a text of its own or the column is no dictionary.
    uint32_t dictionaryId(int r, int c) const;
    // The column's distinct texts by index; empty for a column that is no dictionary.
    const std::vector<QString>& dictionary(int c) const;
    // Adds a text to a dictionary column's dictionary without looking for it (the reader
    // finds its distinct texts itself) and gives its index; kNoId for any other column.
    uint32_t addToDictionary(int c, const QString& text);
    void setDictionaryId(int r, int c, uint32_t id);
    // Stores a text given as UTF-16 little-endian bytes (units code units from p); a span
    // column keeps it in the arena without making a text.
    void setUtf16LE(int r, int c, const char* p, qsizetype units);
    // A view of the cell's text, valid until the table is next written: into the table for
    // text, dictionary and span cells, into holder (which is set to the text) for others.
    QStringView view(int r, int c, QString& holder) const;

    // How many bits number column c keeps per cell: 32 until a number needs more, then 64;
    // 0 for a column that keeps no numbers.
    int numberBits(int c) const;

    // Changes whenever the table's shape changes, and with every write to column c; no two
    // states of any tables share a version (0: a table never changed).
    uint64_t shapeVersion() const { return shapeVersion_; }
    uint64_t columnVersion(int c) const { return column(c).version; }

    // Room for the span texts to come, in UTF-16 code units (the reader gives what its file
    // can hold at most; memory not written is never touched).
    void reserveArena(qsizetype units);

private:
    struct Span {
        uint32_t offset = 0;
        uint32_t length = 0;
    };
    struct Dictionary {
        std::vector<QString> texts{QString()};
        QHash<QString, uint32_t> ids; // made when a text is first written
        bool indexed = false;
    };
    static constexpr uint8_t kNoFastPath = 0xff;
    // A narrow cell holds its number plus the column's bias; this one marks an empty cell.
    static constexpr uint32_t kNarrowEmpty = UINT32_MAX;
    struct Column {
        Kind kind = Kind::Text;
        Shown shown = Shown::Plain;
        // The form setNumber stores straight into a narrow cell: the column's own while it
        // keeps narrow numbers and no texts of its own, kNoFastPath otherwise.
        uint8_t fastShown = kNoFastPath;
        bool wide = false;
        uint64_t version = 0;
        // 2^31 - 1 for the signed form (INT32_MIN + 1 .. INT32_MAX), 0 for the unsigned
        // (0 .. UINT32_MAX - 1): a number fits when number + bias < kNarrowEmpty.
        uint64_t bias = 0;
        std::vector<QString> texts;
        std::vector<uint32_t> narrow; // until the column is wide
        std::vector<int64_t> numbers; // once it is
        std::vector<uint32_t> ids;
        std::vector<Span> spans;
        Dictionary dictionary;
        QHash<int, QString> own; // texts written that the column's form cannot hold
    };
    static constexpr int64_t kEmpty = INT64_MIN;

    // Unsigned compares: a negative index is a large one. The throw is out of line, so that
    // the fast paths stay small enough to be inlined.
    const Column& column(int c) const {
        if (unsigned(c) >= unsigned(columnCount_)) outOfBounds();
        return columns_[size_t(c)];
    }
    Column& checked(int r, int c) {
        if (unsigned(r) >= unsigned(rows_) || unsigned(c) >= unsigned(columnCount_)) outOfBounds();
        return columns_[size_t(c)];
    }
    const Column& checked(int r, int c) const {
        if (unsigned(r) >= unsigned(rows_) || unsigned(c) >= unsigned(columnCount_)) outOfBounds();
        return columns_[size_t(c)];
    }
    [[noreturn]] static void outOfBounds();
    static void resizeColumn(Column& col, int rows);
    static uint64_t biasFor(Shown shown);
    static void refreshFastPath(Column& col);
    static int64_t numberAt(const Column& col, int r);
    static void storeNumber(Column& col, int r, int64_t value);
    static void widen(Column& col);
    static uint64_t nextVersion() { return ++lastVersion_; }
    void setNumberSlowly(Column& col, int r, int c, int64_t value, Shown shown);
    static QString numberText(int64_t v, Shown shown);
    static bool parseNumber(const QString& text, Shown shown, int64_t& v);
    uint32_t idFor(Dictionary& d, const QString& text);
    Span toArena(const char16_t* p, qsizetype units);

    std::vector<Column> columns_;
    // Units are written as the reader copies them in; growing the arena does not clear the
    // room first (the decode of a full device copied some 6 MB of zeros for nothing).
    template <class T> struct Uncleared : std::allocator<T> {
        template <class U> struct rebind {
            using other = Uncleared<U>;
        };
        Uncleared() = default;
        template <class U> Uncleared(const Uncleared<U>&) noexcept {}
        template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
        template <class U, class... A> void construct(U* p, A&&... a) {
            ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
        }
    };
    std::vector<char16_t, Uncleared<char16_t>> arena_;
    int rows_ = 0;
    int columnCount_ = 0; // columns_.size(), kept so that a check needs no division
    uint64_t shapeVersion_ = 0;
    // Versions are drawn from one count for every table, so that a table made anew (or put
    // in another's place) never shows a version an index was made from before.
    static inline uint64_t lastVersion_ = 0;
};

// One cell of the table, as callers read and write it: converts to its text, takes a text.
class SongTable::Cell {
public:
    Cell(SongTable& table, int r, int c) : t_(table), r_(r), c_(c) { t_.checked(r, c); }
    QString text() const { return t_.text(r_, c_); }
    operator QString() const { return text(); }

    Cell& operator=(const QString& s) {
        t_.set(r_, c_, s);
        return *this;
    }
    Cell& operator=(const Cell& o) { return *this = o.text(); }
    Cell& operator=(const char* s) { return *this = QString::fromUtf8(s); }
    Cell& operator=(QLatin1StringView s) { return *this = QString(s); }
    Cell& operator+=(const QString& s) { return *this = text() + s; }
    Cell& operator+=(QChar ch) { return *this = text() + ch; }
    Cell& operator+=(QLatin1Char ch) { return *this = text() + ch; }

    bool isEmpty() const { return text().isEmpty(); }
    bool isNull() const { return text().isNull(); }
    qsizetype size() const { return text().size(); }
    qsizetype length() const { return size(); }
    QString toCaseFolded() const { return text().toCaseFolded(); }
    QString trimmed() const { return text().trimmed(); }
    QString toLower() const { return text().toLower(); }
    QString left(qsizetype n) const { return text().left(n); }
    QString mid(qsizetype p, qsizetype n = -1) const { return text().mid(p, n); }
    int toInt(bool* ok = nullptr) const { return text().toInt(ok); }
    std::string toStdString() const { return text().toStdString(); }

    friend bool operator==(const Cell& a, const QString& b) { return a.text() == b; }
    friend bool operator==(const QString& a, const Cell& b) { return a == b.text(); }
    friend bool operator==(const Cell& a, const char* b) { return a.text() == QString::fromUtf8(b); }
    friend bool operator==(const Cell& a, QLatin1StringView b) { return a.text() == b; }
    friend bool operator==(const Cell& a, const Cell& b) { return a.text() == b.text(); }
    friend QString operator+(const Cell& a, const QString& b) { return a.text() + b; }
    friend QString operator+(const QString& a, const Cell& b) { return a + b.text(); }
    friend QString operator+(const Cell& a, const char* b) { return a.text() + QString::fromUtf8(b); }
    friend QString operator+(const char* a, const Cell& b) { return QString::fromUtf8(a) + b.text(); }

private:
    SongTable& t_;
    int r_, c_;
};

inline SongTable::Cell SongTable::operator()(int r, int c) {
    return Cell(*this, r, c);
}

// The reader writes a million cells in a load: the common case is decided here, always
// inlined (left to itself the compiler calls it, and the call costs as much as the write).
[[gnu::always_inline]] inline void SongTable::setNumber(int r, int c, int64_t value, Shown shown) {
    Column& col = checked(r, c);
    // One test for the column's form and the number's fit: the empty mark and every number
    // outside the narrow form (which widens the column) take the slow way.
    const uint64_t stored = uint64_t(value) + col.bias;
    if (col.fastShown != uint8_t(shown) || stored >= kNarrowEmpty) [[unlikely]] {
        setNumberSlowly(col, r, c, value, shown);
        return;
    }
    col.version = nextVersion();
    col.narrow[size_t(r)] = uint32_t(stored);
}

inline void SongTable::setDictionaryId(int r, int c, uint32_t id) {
    Column& col = checked(r, c);
    if (col.kind != Kind::Dictionary || id >= col.dictionary.texts.size()) outOfBounds();
    col.version = nextVersion();
    col.ids[size_t(r)] = id;
}

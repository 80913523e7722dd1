#include "device/SongRow.h"

#include "device/Module1.h"
#include "framework/Exceptions.h"
#include "framework/Thread.h"
#include "platform/Volumes.h"

#include <QHash>
#include <algorithm>

namespace SongRow {

QStringList headings() {
    QStringList out;
    for (const ColumnInfo& c : kColumns)
        out << QString::fromLatin1(c.heading);
    return out;
}

QString heading(int column) {
    if (column < 0 || column >= kColumnCount) return QString();
    return QString::fromLatin1(kColumns[size_t(column)].heading);
}

QString defaultWidths() {
    QStringList widths;
    for (const ColumnInfo& c : kColumns)
        widths << QString::number(c.defaultWidth);
    return widths.join(QLatin1Char(','));
}

ColumnIndexes columnIndexes;

void resetToStartValues() {
    columnIndexes = ColumnIndexes{};
    SongModule::songRows = SongModule::SongRows{};
}

} // namespace SongRow

namespace Module1 {

void setColumnIndexes() {
    numCol = SongRow::Num;
    songCol = SongRow::Song;
    artCol = SongRow::Artist;
    albCol = SongRow::Album;
    genCol = SongRow::Genre;
    typeCol = SongRow::Type;
    fldCol = SongRow::Location;
    compCol = SongRow::Composer;
    commCol = SongRow::Comments;
    sizCol = SongRow::Size;
    timCol = SongRow::Time;
    brateCol = SongRow::BitRate;
    trackNumCol = SongRow::Track;
    yearCol = SongRow::Year;
    ratingsCol = SongRow::Rating;
    SongModule::addedCol = SongRow::DateAdded;
    SongModule::modCol = SongRow::DateModified;
    SongModule::lastPlayedCol = SongRow::LastPlayed;
    SongModule::playCountCol = SongRow::PlayCount;
    songIDcol = SongRow::SongID;
}

} // namespace Module1

namespace SongModule {

SongRows songRows;

QString SongNames::operator()(int row) const {
    if (row < 0 || row > ubound_) throw OutOfBoundsException();
    const SongTable& songs = Module1::aSongs;
    if (!fromTable_ || row == 0 || row > songs.ubound(1) || Module1::songCol > songs.ubound(2))
        return QString();
    return songs.text(row, Module1::songCol);
}

std::vector<QString> SongNames::raw() const {
    std::vector<QString> names;
    names.reserve(size_t(count()));
    for (int row = 0; row <= ubound_; ++row)
        names.push_back((*this)(row));
    return names;
}

void SongNames::empty(int rowUbound) {
    if (rowUbound < -1) throw OutOfBoundsException();
    ubound_ = rowUbound;
    fromTable_ = false;
}

void SongNames::fromSongColumn(int rowUbound) {
    empty(rowUbound);
    fromTable_ = true;
}

namespace {

// The first row of each SongID text, so that a playlist of 20,000 entries in a library of
// 60,000 songs is not 20,000 walks through the song table. Texts meet under case folding,
// as textEquals compares them. The ids the table keeps as numbers are indexed by number (a
// text can equal such a cell only when it is the number's own text, which has no case);
// any other cell by its folded text. The index is made again when the song table was read
// anew (the reader says so), or its shape or its SongID column changed since.
class SongIdIndex {
public:
    void forget() { built_ = false; }

    int firstRow(const QString& trackId) {
        if (!current()) build();
        bool isNumber = false;
        const qlonglong v = trackId.toLongLong(&isNumber);
        const int byNumber = isNumber && QString::number(v) == trackId ? numberRow(v) : -1;
        return lower(byNumber, textRow(trackId));
    }
    // The same for the text of a number, without making the text where no cell needs it.
    int firstRow(int64_t trackId) {
        if (!current()) build();
        return lower(numberRow(trackId), texts_.isEmpty() ? -1 : textRow(QString::number(trackId)));
    }

private:
    int numberRow(int64_t v) const {
        const auto it = numbers_.constFind(v);
        return it == numbers_.constEnd() ? -1 : *it;
    }
    int textRow(const QString& trackId) const {
        if (texts_.isEmpty()) return -1;
        const auto it = texts_.constFind(trackId.toCaseFolded());
        return it == texts_.constEnd() ? -1 : *it;
    }
    static int lower(int a, int b) { return a < 0 ? b : (b < 0 ? a : std::min(a, b)); }

    struct Shape {
        uint64_t shape = 0;
        uint64_t column = 0;
        int idColumn = -1;
        int rows = -1;
        bool operator==(const Shape&) const = default;
    };
    static Shape shapeNow() {
        const SongTable& songs = Module1::aSongs;
        Shape s{songs.shapeVersion(), 0, Module1::songIDcol, songs.rowCount()};
        if (s.idColumn >= 0 && s.idColumn < songs.columnCount())
            s.column = songs.columnVersion(s.idColumn);
        return s;
    }
    bool current() const { return built_ && shape_ == shapeNow(); }
    void build() {
        numbers_.clear();
        texts_.clear();
        shape_ = shapeNow();
        built_ = false;
        const SongTable& songs = Module1::aSongs;
        // A table without a SongID column throws here, as reading its first row would, and
        // again at every look-up.
        if (shape_.rows > 1) songs.text(1, shape_.idColumn);
        built_ = true;
        if (shape_.rows <= 1) return;
        const bool plainNumbers = songs.kind(shape_.idColumn) == SongTable::Kind::Number &&
                                  songs.shown(shape_.idColumn) == SongTable::Shown::Plain;
        // From the last row up, so that of equal ids the lowest row stays.
        for (int row = shape_.rows - 1; row >= 1; --row) {
            int64_t v = 0;
            if (plainNumbers && songs.number(row, shape_.idColumn, v))
                numbers_.insert(v, row);
            else
                texts_.insert(songs.text(row, shape_.idColumn).toCaseFolded(), row);
        }
    }

    QHash<int64_t, int> numbers_;
    QHash<QString, int> texts_;
    Shape shape_;
    bool built_ = false;
};

SongIdIndex& songIdIndex() {
    static SongIdIndex index;
    return index;
}

} // namespace

int decodeSongID(int trackId) {
    return songIdIndex().firstRow(trackId);
}

int decodeSongID(const QString& trackId) {
    return songIdIndex().firstRow(trackId);
}

void songIdsChanged() {
    songIdIndex().forget();
}

FolderItem convertiPodPath(int volumeIndex, const QString& path) {
    const QStringList fields = path.split(QLatin1Char(':'));
    const FolderItem volume = Platform::volume(volumeIndex);
    FolderItem item = volume;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        if (item.isNil()) break;
        // Nothing can be inside an entry that is not there; FolderItem::child refuses a
        // field that would leave its folder.
        item = item.exists() ? item.child(fields[i]) : FolderItem();
        yieldPoint();
    }
    // A song file, song folder or Music folder that is a link leading out of the device (to
    // a file of the user's) is no song of the device: there is no source, as for a path into
    // a folder that is not there. A file inside is given by its resolved path, so what is
    // read is what was checked.
    if (!item.isNil() && item.exists()) return item.resolvedInside(volume);
    return item;
}

} // namespace SongModule

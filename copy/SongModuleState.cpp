/*
 * Defines the song module's shared globals and serves titles straight from the song table, so a
 * title follows later changes to its cell.
 */
#include "copy/SongModuleState.h"

#include "app/Module1.h"
#include "framework/Exceptions.h"

namespace SongModule {

SongRows songRows;
Library library;
DateColumns dateColumns;
DialogSwitches dialogSwitches;

QString SongNames::operator()(int row) const {
    if (row < 0 || row > ubound_) throw OutOfBoundsException();
    const SongTable& songs = Module1::aSongs;
    // A table with fewer rows gives empty titles, not an exception: with ubound_ 10 and table rows
    // up to 4, row 7 reads empty.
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
    // Must follow empty(), which clears the flag.
    fromTable_ = true;
}

void resetToStartValues() {
    // Assigned in place, so the header's references, such as aSongsNum, stay bound to these
    // objects.
    songRows = SongRows{};
    library = Library{};
    dateColumns = DateColumns{};
    dialogSwitches = DialogSwitches{};
}

} // namespace SongModule

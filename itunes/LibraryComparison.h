#pragma once
#include "framework/CheckedArray.h"

#include <QString>
#include <vector>

// The songs-not-in-iTunes comparison: a device song is in the library when the library
// holds a track of an equal name whose artist, album, track number, length, bit rate and
// kind pass the tests of sameSong. Both sides are put in name order by the one text
// comparison and met in one forward scan, so the work grows with the two sizes added, not
// multiplied.
namespace LibraryComparison {

// Positions 0 .. names.ubound() in the order of their names (the one text comparison).
std::vector<int> nameOrder(const Array<QString>& names);

// Puts the seven iTunes track arrays in name order, all moved alike so that each index
// keeps describing one track.
void sortLibraryByName();

// Whether song-table row `row`, `timeMs` long, is library track j (the names already
// being equal): artist and album equal once trimmed ("Unnamed Artist" and "Unnamed Album"
// on the device stand for none in the library), track number and bit rate equal as
// numbers, lengths less than 1000 ms apart, kinds equal.
bool sameSong(int row, int timeMs, int j);

} // namespace LibraryComparison

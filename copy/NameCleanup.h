#pragma once
#include "copy/CopyList.h"

#include <QString>

// Name clean-up of the copy list (CopyList::CheckCharacters, CopyList::RemovePeriod) and the
// last guard that every name from the device passes before it becomes a folder or file name
// on this system.
namespace NameCleanup {

// The characters that "Remove Special Characters" turns into "_", in the order they are
// replaced. Closing square and curly brackets are not among them; the colon is replaced in
// every case.
inline constexpr char kSpecialCharacters[] = {'\\', '/', '*', '?', '"', '<', '>', '|', '$',
                                              '&',  '(', ')', '[', '{', ';', '~', '`', '\''};

// `name` made usable as one level of a path here: every "/" and NUL becomes "_". Returns ""
// when what is left cannot name an entry of its own: an empty name, or one made of periods
// only ("." and ".." would leave the folder). Names from the device reach the file system
// only through this, whether "Remove Special Characters" is on or off.
QString safeName(const QString& name);

} // namespace NameCleanup

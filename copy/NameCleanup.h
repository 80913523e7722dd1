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

// The beginning of the name a song is copied under before it gets its own (a hidden file, so
// a half-made copy is not taken for a song). safeName never gives a name that begins with
// it, in any case, so a staged file never meets a target.
inline const QString kStagingPrefix = QStringLiteral(".NeedToRename_");

// `name` made usable as one level of a path here: every "/" and NUL becomes "_", an
// unpaired surrogate (a crafted title) becomes U+FFFD, as every file-system call would
// encode it, and a name beginning with the staging prefix gets "_" for its first "."
// (compared ignoring case, as a destination's file system may). Returns "" when what is left
// cannot name an entry of its own: an empty name, or one made of periods only ("." and ".."
// would leave the folder). Names from the device reach the file system only through this,
// whether "Remove Special Characters" is on or off.
QString safeName(const QString& name);

// A folder or file name built from a song's tags: safeName of it, with a leading "." turned
// into "_", so that a title or artist such as ".Leading" (or " .Leading", whose period the
// trim of CheckCharacters bares) never makes a file that the file manager hides.
QString tagName(const QString& name);

} // namespace NameCleanup

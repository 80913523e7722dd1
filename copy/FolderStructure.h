#pragma once
#include "copy/CopyList.h"

#include <vector>

// The destination folder structure (CopyList::CreateEnclosingFolderStructure): the folders
// between the chosen destination folder and a copied song, by Module1::CopyDestFolderType.
namespace FolderStructure {

// Values of Module1::CopyDestFolderType.
enum Type { None = 0, Artist = 1, ArtistAlbum = 2, ComposerAlbum = 3, Album = 4 };

// The copy-list columns that name the levels for `type`, outer level first; none for
// None and for any value outside 1 to 4.
std::vector<int> levelColumns(int type);

} // namespace FolderStructure

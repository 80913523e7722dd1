#include "copy/FolderStructure.h"

#include "copy/NameCleanup.h"
#include "device/Module1.h"

namespace FolderStructure {

std::vector<int> levelColumns(int type) {
    switch (type) {
    case Artist:
        return {CopyList::colArtist};
    case ArtistAlbum:
        return {CopyList::colArtist, CopyList::colAlbum};
    case ComposerAlbum:
        return {CopyList::colComposer, CopyList::colAlbum};
    case Album:
        return {CopyList::colAlbum};
    default:
        return {};
    }
}

} // namespace FolderStructure

FolderItem CopyList::CreateEnclosingFolderStructure(const FolderItem& destination, int row) {
    if (destination.isNil()) return FolderItem();
    if (!destination.exists()) return destination;

    FolderItem current = destination;
    for (int column : FolderStructure::levelColumns(Module1::CopyDestFolderType)) {
        // A name that cannot be a folder of its own here (empty, only periods) adds no
        // level; a "/" in it would make a level of its own, so it becomes "_".
        const QString name = NameCleanup::tagName(aCopyList(row, column));
        if (name.isEmpty()) continue;
        FolderItem level = current.child(name);
        if (level.isNil()) return FolderItem();
        // Made only inside a folder that is there: when an outer level could not be made,
        // the inner ones are not made either and the result does not exist.
        if (!level.exists() && current.isDirectory()) level.createAsFolder();
        current = level;
    }
    return current;
}

#include "device/WorkingCopies.h"

#include "app/MainWindow.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "platform/SpecialFolders.h"

#include <deque>

namespace WorkingCopies {

namespace {

// Whether `item` is a folder in its own right; a link to a folder is not one.
bool isRealFolder(const FolderItem& item) {
    return !item.isSymlink() && item.isDirectory();
}

// Deletes the items of `folder` front to back, from one reading of its listing. An item
// that cannot be deleted stops it: each deletion takes whatever is first, so that item would
// take every remaining turn.
void deleteFirstItems(const FolderItem& folder) {
    for (const QString& name : folder.entryNames()) {
        const FolderItem first = folder.child(name);
        if (first.isNil() || !first.exists()) continue; // gone meanwhile
        if (!first.remove()) return;
    }
}

} // namespace

FolderItem workingCopy(const QString& name) {
    const FolderItem temp = Platform::temporaryFolder();
    if (temp.isNil()) throw NilObjectException();
    return temp.child(name);
}

void deleteWorkingCopies() {
    for (const QString& name : {kITunesDB, kPlayCounts, kOTGPlaylistInfo, kITunesPrefs}) {
        const FolderItem f = workingCopy(name);
        if (f.exists()) f.remove();
    }
}

bool isStagingFolder(const FolderItem& item) {
    return !item.isNil() && isRealFolder(item) && textStartsWith(item.name(), kStagingPrefix);
}

void deleteStagingFolders() {
    const FolderItem music = Platform::musicFolder();
    if (music.isNil() || !music.exists()) return;

    // Found front to back, each put at the front of the list; handled from the back, so in
    // the Music folder's order. Each folder's listing is read once: reading it anew for
    // every item made a Music folder of thousands of files take a minute at start and quit.
    std::deque<FolderItem> staging;
    for (const QString& name : music.entryNames()) {
        const FolderItem item = music.child(name);
        if (isStagingFolder(item)) staging.push_front(item);
    }

    while (!staging.empty()) {
        const FolderItem folder = staging.back();
        staging.pop_back();
        if (!folder.exists()) continue;
        for (const QString& name : folder.entryNames()) {
            const FolderItem first = folder.child(name);
            if (first.isNil() || !first.exists()) continue;
            if (isRealFolder(first)) deleteFirstItems(first);
            // An item that stays takes every later turn of the pass (see deleteFirstItems).
            if (!first.remove()) break;
        }
        folder.remove();
    }
}

} // namespace WorkingCopies

void MainWindow::DeleteTempFiles() {
    WorkingCopies::deleteWorkingCopies();
    WorkingCopies::deleteStagingFolders();
}

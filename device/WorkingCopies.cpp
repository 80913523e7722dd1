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

// Deletes the first item of `folder`, `times` times. Each pass takes whatever is first
// then, so an item that cannot be deleted takes every remaining pass.
void deleteFirstItems(const FolderItem& folder, int times) {
    for (int i = 0; i < times; ++i) {
        const FolderItem first = folder.item(1);
        if (first.isNil()) return; // emptied meanwhile
        first.remove();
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
    // the Music folder's order.
    std::deque<FolderItem> staging;
    const int count = music.count();
    for (int i = 1; i <= count; ++i) {
        const FolderItem item = music.item(i);
        if (isStagingFolder(item)) staging.push_front(item);
    }

    while (!staging.empty()) {
        const FolderItem folder = staging.back();
        staging.pop_back();
        if (!folder.exists()) continue;
        const int n = folder.count();
        for (int i = 0; i < n; ++i) {
            const FolderItem first = folder.item(1);
            if (first.isNil()) break;
            if (isRealFolder(first)) deleteFirstItems(first, first.count());
            first.remove();
        }
        folder.remove();
    }
}

} // namespace WorkingCopies

void MainWindow::DeleteTempFiles() {
    WorkingCopies::deleteWorkingCopies();
    WorkingCopies::deleteStagingFolders();
}

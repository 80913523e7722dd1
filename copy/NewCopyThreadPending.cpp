// Stand-ins for the copy job's add-to-iTunes methods, which belong to the iTunes integration
// and are not built yet. Whoever builds the real one defines it in its own folder and deletes
// the stand-in here in the same commit.
#include "app/ProgressWindow.h"
#include "copy/NewCopyThread.h"
#include "framework/Dialogs.h"

// Not built yet: nothing is added, and the user is told so rather than left to think it was.
void NewCopyThread::AddToItunesLibraryNew() {
    MsgBox(QStringLiteral("Adding songs to iTunes is not available yet."));
}

// Not built yet: the sheet goes; there is no iTunes error sheet to show.
void NewCopyThread::iTunesFrozen() {
    if (ProgressWindow::exists()) ProgressWindow::instance().close();
}

// Not built yet: no library to look in.
bool NewCopyThread::isSongAlreadyIniTunes(int) {
    return false;
}

// Not built yet: the folder as given.
FolderItem NewCopyThread::CreateiTunesFolders(const FolderItem& folder, int) {
    return folder;
}

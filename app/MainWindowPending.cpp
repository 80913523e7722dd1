// Stand-ins for the main window's methods that are not built yet. Each does the least its
// callers rely on. Whoever builds the real method defines it in its own folder and deletes
// the stand-in here in the same commit.
#include "app/MainWindow.h"

#include "app/JobLaunch.h"
#include "app/Module1.h"
#include "framework/MemoryBlock.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "platform/SpecialFolders.h"

// Row shading: none yet.
bool MainWindow::ListBox1d_CellBackgroundPaint(QPainter&, int, int) {
    return false;
}
// Selection change of the search-result list: does nothing.
void MainWindow::ListBox1c_Change() {}
// Row shading: none yet.
bool MainWindow::ListBox1c_CellBackgroundPaint(QPainter&, int, int) {
    return false;
}
// Selection change of the filtered list: does nothing.
void MainWindow::ListBox1b_Change() {}
// Row shading: none yet.
bool MainWindow::ListBox1b_CellBackgroundPaint(QPainter&, int, int) {
    return false;
}
// Type-ahead in the artist list: none yet; the key goes on to the list.
bool MainWindow::ListBox2_KeyDown(const QString&) {
    return false;
}
// Selection change of the artist list: not handled yet.
void MainWindow::ListBox2_Change() {}
// Row shading: none yet.
bool MainWindow::ListBox2_CellBackgroundPaint(QPainter&, int, int) {
    return false;
}
// Rows are not dragged.
bool MainWindow::ListBox1_DragRow(int) {
    return false;
}
// Row shading: none yet.
bool MainWindow::ListBox1_CellBackgroundPaint(QPainter&, int, int) {
    return false;
}
// List engine: not built yet.
void MainWindow::ListTimer_Action() {}

// Type-ahead in the album list: none yet; the key goes on to the list.
bool MainWindow::ListBox3_KeyDown(const QString&) {
    return false;
}
// Selection change of the album list: not handled yet.
void MainWindow::ListBox3_Change() {}
// Row shading: none yet.
bool MainWindow::ListBox3_CellBackgroundPaint(QPainter&, int, int) {
    return false;
}

// Album list view: not built yet.
void MainWindow::BuildAlbumList(int) {}
// Counts line: not built yet.
void MainWindow::CountDisplayedSongs() {}
// Column width sync: not built yet.
void MainWindow::KeepColSizeCorrect() {}
// Playlist reader: not built yet.
void MainWindow::ReadPlayLists(const MemoryBlock&) {}
// Row shading: none yet.
bool MainWindow::PaintRowBack(QPainter&, int) {
    return false;
}
// Device preference check before a read: not built yet.
void MainWindow::ForceManualMode() {}
// Play Counts merge: not built yet.
void MainWindow::ReadPlayCounts() {}
// Select all of the visible song list: not built yet; nothing selected.
bool MainWindow::SelectAllVisible(bool) {
    return false;
}
// Device name from the database: not built yet.
QString MainWindow::ReadiPodName(const MemoryBlock&) {
    return {};
}

// ---- Stand-ins for the jobs and the drawer the toolbar starts (app/JobLaunch.h)

namespace {
// Stand-in for the version-text reader: waits for the download to end, drops the file and
// starts the device poll, as the reader does when it has no new version to announce.
class VersionThreadStandIn : public Thread {
protected:
    void run() override {
        while (Module1::StillDownloading)
            Sleep(50);
        const FolderItem temp = Platform::temporaryFolder();
        if (!temp.isNil()) temp.child(QStringLiteral("korvessa_version.txt")).remove();
        if (MainWindow* w = MainWindow::existing()) w->FindiPodTimer->setMode(Timer::ModeMultiple);
    }
};
} // namespace

// The version-text reader: not built yet; see VersionThreadStandIn.
void JobLaunch::runVersionThread() {
    Thread::start<VersionThreadStandIn>();
}

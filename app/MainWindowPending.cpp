// Stand-ins for the main window's methods that are not built yet. Each does the least its
// callers rely on. Whoever builds the real method defines it in its own folder and deletes
// the stand-in here in the same commit.
#include "app/MainWindow.h"

#include "framework/MemoryBlock.h"
#include "framework/Timer.h"

// Sort comparison: false lets the list compare the cell texts.
bool MainWindow::ListBox1d_CompareRows(int, int, int, int&) {
    return false;
}
// Click in a song list: no preview yet.
bool MainWindow::ListBox1d_CellClick(int, int, int, int) {
    return false;
}
// Row shading: none yet.
bool MainWindow::ListBox1d_CellBackgroundPaint(QPainter&, int, int) {
    return false;
}
// Sort comparison: false lets the list compare the cell texts.
bool MainWindow::ListBox1c_CompareRows(int, int, int, int&) {
    return false;
}
// Selection change of the search-result list: does nothing.
void MainWindow::ListBox1c_Change() {}
// Click in a song list: no preview yet.
bool MainWindow::ListBox1c_CellClick(int, int, int, int) {
    return false;
}
// Row shading: none yet.
bool MainWindow::ListBox1c_CellBackgroundPaint(QPainter&, int, int) {
    return false;
}
// Sort comparison: false lets the list compare the cell texts.
bool MainWindow::ListBox1b_CompareRows(int, int, int, int&) {
    return false;
}
// Selection change of the filtered list: does nothing.
void MainWindow::ListBox1b_Change() {}
// Click in a song list: no preview yet.
bool MainWindow::ListBox1b_CellClick(int, int, int, int) {
    return false;
}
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
// Click in a song list: no preview yet.
bool MainWindow::ListBox1_CellClick(int, int, int, int) {
    return false;
}
// Sort comparison: false lets the list compare the cell texts.
bool MainWindow::ListBox1_CompareRows(int, int, int, int&) {
    return false;
}
// List engine: not built yet.
void MainWindow::ListTimer_Action() {}

// Version download events: not built yet.
void MainWindow::TCPSocket1_Error(int) {}
// Version download events: not built yet.
void MainWindow::TCPSocket1_Connected() {}
// Version download events: not built yet.
void MainWindow::TCPSocket1_DownloadComplete(const QString&, int,
                                             const QList<std::pair<QByteArray, QByteArray>>&,
                                             const FolderItem&) {}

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

// Toolbar faces and actions: not built yet.
void MainWindow::ToolBarControl_Open() {}
// Toolbar faces and actions: not built yet.
void MainWindow::RefreshButton_Open() {}
// Toolbar faces and actions: not built yet.
void MainWindow::RefreshButton_Action() {}
// Toolbar faces and actions: not built yet.
void MainWindow::CopyButton_Open() {}
// Toolbar faces and actions: not built yet.
void MainWindow::CopyButton_Action() {}
// Toolbar faces and actions: not built yet.
void MainWindow::BackupButton_Open() {}
// Toolbar faces and actions: not built yet.
void MainWindow::BackupButton_Action() {}
// Toolbar faces and actions: not built yet.
void MainWindow::SettingsButton_Open() {}
// Toolbar faces and actions: not built yet.
void MainWindow::SettingsButton_Action() {}
// Toolbar faces and actions: not built yet.
void MainWindow::EjectButton_Action() {}
// Toolbar faces and actions: not built yet.
void MainWindow::EjectButton_Open() {}
// Toolbar faces and actions: not built yet.
void MainWindow::PlayListButton_Action() {}
// Toolbar faces and actions: not built yet.
void MainWindow::PlayListButton_Open() {}

// Search field: not built yet.
void MainWindow::SearchField_TextChange() {}
// Search field: not built yet; the key goes on to the field.
bool MainWindow::SearchField_KeyDown(const QString&) {
    return false;
}
// The clear box of the search field: not drawn yet.
void MainWindow::CancelSearchCanvas_Paint(QPainter&) {}
// The clear box of the search field: not built yet.
bool MainWindow::CancelSearchCanvas_MouseDown(int, int) {
    return false;
}
// The clear box of the search field: not built yet.
void MainWindow::CancelSearchCanvas_MouseUp(int, int) {}

// Toolbar faces and actions: not built yet.
void MainWindow::AddButton_Open() {}
// Toolbar faces and actions: not built yet.
void MainWindow::AddButton_Action() {}

// Preview: not built yet.
void MainWindow::MoviePlayer1_MouseEnter() {}
// Preview: not built yet.
void MainWindow::MoviePlayer1_Play() {}
// Preview: not built yet.
void MainWindow::OpenMovieButton_Action() {}

// Space key for the preview: not built yet; the key goes on.
bool MainWindow::Event_KeyDown(const QString&) {
    return false;
}

// Album list view: not built yet.
void MainWindow::BuildAlbumList(int) {}
// Copy job launch: not built yet.
void MainWindow::BackupAction() {}
// Copy job launch: not built yet.
void MainWindow::CopyAction() {}
// Counts line: not built yet.
void MainWindow::CountDisplayedSongs() {}
// Version check: not built yet. Its end starts the device poll, so this does that at once.
void MainWindow::CheckVersion() {
    if (FindiPodTimer) FindiPodTimer->setMode(2);
}
// Column width sync: not built yet.
void MainWindow::KeepColSizeCorrect() {}
// Playlist reader: not built yet.
void MainWindow::ReadPlayLists(const MemoryBlock&) {}
// Playlist drawer: not built yet.
void MainWindow::BuildPlaylists() {}
// Row shading: none yet.
bool MainWindow::PaintRowBack(QPainter&, int) {
    return false;
}
// Add to iTunes launch: not built yet.
void MainWindow::AddToiTunesLibrary() {}
// Choosing the player for videos: not built yet.
void MainWindow::OpenMovie() {}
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

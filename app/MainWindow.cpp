#include "app/MainWindow.h"

#include "framework/Timer.h"
#include "framework/WindowAccessor.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>

MainWindow& MainWindow::instance() {
    const bool fresh = !Single<MainWindow>::exists();
    MainWindow& w = Single<MainWindow>::get();
    if (fresh) {
        w.show();
        w.Event_Open();
    }
    return w;
}

MainWindow* MainWindow::existing() {
    return Single<MainWindow>::peek();
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("MainWindowContent"));
    setCentralWidget(content_);
    Layout();
    CreateControls();
}

MainWindow::~MainWindow() = default;

int MainWindow::Left() const {
    return geometry().x();
}
int MainWindow::Top() const {
    return geometry().y();
}
int MainWindow::Width() const {
    return content_->width();
}
int MainWindow::Height() const {
    return content_->height();
}
void MainWindow::setLeft(int v) {
    move(v, geometry().y());
}
void MainWindow::setTop(int v) {
    move(geometry().x(), v);
}
void MainWindow::setWidth(int v) {
    resize(v, height() - content_->height() + Height());
}
void MainWindow::setHeight(int v) {
    resize(width(), height() - content_->height() + v);
}

void MainWindow::Layout() {
    setWindowTitle(QString::fromUtf8("Korvessa\u2122"));
    resize(660, 615);
}
void MainWindow::CreateControls() {
    _CreateControls0();
}
void MainWindow::_CreateControls0() {}
void MainWindow::ColWidthTimer_Action() {
    KeepColSizeCorrect();
}

QAction* MainWindow::menuItem(const char* name) const {
    return menuBar()->findChild<QAction*>(QString::fromLatin1(name));
}
QAction* MainWindow::HelpMenu() const {
    return menuItem("HelpMenu");
}
QAction* MainWindow::AppleAboutKorvessa() const {
    return menuItem("AppleAboutKorvessa");
}
QAction* MainWindow::HelpTarsewick() const {
    return menuItem("HelpTarsewick");
}
QAction* MainWindow::UntitledSeparator() const {
    return menuItem("UntitledSeparator");
}
QAction* MainWindow::AdvancediPodSettings() const {
    return menuItem("AdvancediPodSettings");
}
QAction* MainWindow::UntitledMenu0() const {
    return menuItem("UntitledMenu0");
}
QAction* MainWindow::HelpGeneralInstructions() const {
    return menuItem("HelpGeneralInstructions");
}
QAction* MainWindow::UntitledMenu1() const {
    return menuItem("UntitledMenu1");
}
QAction* MainWindow::EditSelectAllnotiniTunes() const {
    return menuItem("EditSelectAllnotiniTunes");
}
QAction* MainWindow::EditSelectAll() const {
    return menuItem("EditSelectAll");
}
QAction* MainWindow::EditClear() const {
    return menuItem("EditClear");
}
QAction* MainWindow::EditPaste() const {
    return menuItem("EditPaste");
}
QAction* MainWindow::EditCopy() const {
    return menuItem("EditCopy");
}
QAction* MainWindow::EditCut() const {
    return menuItem("EditCut");
}
QAction* MainWindow::UntitledMenu2() const {
    return menuItem("UntitledMenu2");
}
QAction* MainWindow::EditUndo() const {
    return menuItem("EditUndo");
}
QAction* MainWindow::UntitledMenu3() const {
    return menuItem("UntitledMenu3");
}
QAction* MainWindow::FileExportcurrentsonglist() const {
    return menuItem("FileExportcurrentsonglist");
}
QAction* MainWindow::FilePreferences() const {
    return menuItem("FilePreferences");
}
QAction* MainWindow::FileRecoverSongs() const {
    return menuItem("FileRecoverSongs");
}
QAction* MainWindow::FileRefreshiPodList() const {
    return menuItem("FileRefreshiPodList");
}
QAction* MainWindow::FileQuit() const {
    return menuItem("FileQuit");
}
// Names no item of the menu bar.
QAction* MainWindow::UntitledMenu4() const {
    return nullptr;
}
void MainWindow::AddMenuHandlers() {}

void MainWindow::Event_Resizing() {}
void MainWindow::Event_Resized() {}
void MainWindow::Event_Close() {}
void MainWindow::Event_Open() {}

bool MainWindow::_EditSelectAll_Action() {
    return false;
}
bool MainWindow::_ApplePreferences_Action() {
    return false;
}
bool MainWindow::_FileRecoverSongs_Action() {
    return false;
}
bool MainWindow::_AppleAboutKorvessa_Action() {
    return false;
}
bool MainWindow::_HelpGeneralInstructions_Action() {
    return false;
}
bool MainWindow::_FileRefreshiPodList_Action() {
    return false;
}
bool MainWindow::_HelpTarsewick_Action() {
    return false;
}
bool MainWindow::_FileExportcurrentsonglist_Action() {
    return false;
}

void MainWindow::closeEvent(QCloseEvent* e) {
    Event_Close();
    QMainWindow::closeEvent(e);
}
void MainWindow::keyPressEvent(QKeyEvent* e) {
    if (!Event_KeyDown(e->text())) QMainWindow::keyPressEvent(e);
}
bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    return QMainWindow::eventFilter(watched, e);
}
void MainWindow::applyEdgeLocks() {}

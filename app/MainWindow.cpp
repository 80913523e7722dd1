/*
 * Builds the main window and turns Qt's resize, close and key events into the program's own Event_
 * handlers. instance() creates the window on first use, shows it and then runs its Open event; the
 * constructor lays out the frame, makes the controls and adds the menu handlers. Controls are
 * placed at design coordinates with edge locks, and an event filter on their parents moves the
 * locked ones when a parent changes size. A resize of the content area also splits the width anew
 * between the two side lists. Closing cleans up, saves the preferences and hands the quit to App.
 */
#include "app/MainWindow.h"

#include "framework/Keys.h"

#include "app/App.h"
#include "app/MenuBar.h"
#include "app/Toolbar.h"
#include "browser/PlaylistDrawer.h"
#include "browser/SongLists.h"
#include "copy/NewCopyThread.h"
#include "device/Module1.h"
#include "framework/Controls.h"
#include "framework/HandlerGuard.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"
#include "framework/WindowAccessor.h"
#include "framework/WindowBounds.h"
#include "itunes/ITunesJobs.h"
#include "platform/MoviePlayer.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <climits>
#include <cmath>

using namespace Placement; // the edge names of the layout below

namespace {

// The positions in _CreateControls0 are meant for a content area of exactly this size. A song list
// at left 20 and 617 wide ends at 637, which leaves a right margin of 23; changing a size here
// means reworking those numbers.
constexpr int kDesignWidth = 660;
constexpr int kDesignHeight = 615;
} // namespace

// ---- The single instance

MainWindow& MainWindow::instance() {
    // Must be read before get(), which makes the window exist. A call to instance() from within
    // the Open event finds the window there already, so it gets the same object back and does not
    // start the Open event a second time.
    const bool fresh = !Single<MainWindow>::exists();
    MainWindow& w = Single<MainWindow>::get();
    if (fresh) {
        // The Open event runs once the instance is reachable, so that the start-up steps can
        // reach the window through instance() like every other part of the program.
        w.show();
        w.Event_Open();
    }
    return w;
}

MainWindow* MainWindow::existing() {
    return Single<MainWindow>::peek();
}

// ---- The browsing part

namespace {
// Handed in before anything runs: the browsing part reaches this window from the start, and
// the copy job the add-to-iTunes job.
const bool wired = [] {
    // The first function may create and open the window, as instance() does; the second goes
    // through existing(), which never runs the Open event. Both are only stored here, during
    // static initialization, so no widget is made before the QApplication.
    SongBrowser::setWindow([]() -> SongBrowser& { return MainWindow::instance(); },
                           []() -> SongBrowser* { return MainWindow::existing(); });
    CopyJob::setAddToLibraryJob(&ITunesJobs::addToLibrary);
    return true;
}();
} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), SongBrowser(this) {
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("MainWindowContent"));
    // The content area gets its design size before a control is placed in it, because the edge
    // locks are set up against the parents as they are at that moment. Layout and CreateControls
    // both use content_, so it has to exist before either runs.
    content_->resize(kDesignWidth, kDesignHeight);
    setCentralWidget(content_);
    SongLists::subscribeToTables();
    Layout();
    CreateControls();
    AddMenuHandlers();
}

MainWindow::~MainWindow() = default;

// ---- Bounds


// ---- Building the window

void MainWindow::Layout() {
    // QMainWindow takes ownership of the menu bar. From here on menuBar() returns this one, which
    // is where menuItem() looks up its actions.
    setMenuBar(Menu::instance().menuBar());
    setWindowTitle(QString::fromUtf8("Korvessa\u2122"));
    // Changing the flags of a window hides it in Qt, so this belongs in the construction;
    // instance() calls show() afterwards.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    // The limits are put on the content area and not on the window, so the menu bar's height does
    // not count towards them.
    content_->setMinimumSize(MinWidth(), MinHeight());
    content_->setMaximumSize(MaxWidth(), MaxHeight());
    // The window is made taller than the design by whatever chromeHeight returns, so that the
    // controls still get their 615 pixels: with a chrome of 22 the window would be 637 high.
    resize(kDesignWidth, kDesignHeight + WindowBounds::chromeHeight(*this));
}

void MainWindow::CreateControls() {
    _CreateControls0();
}

void MainWindow::place(QWidget* w, const char* name, QWidget* parent, int left, int top, int width,
                       int height, Locks locks) {
    // Positions are given in window coordinates.
    Placement::place(w, name, content_, left, top, width, height);
    // The parent is watched only when lock() reports that the control has something to follow.
    // Several controls share a parent, but Qt keeps one entry per filter object, so installing it
    // again does not make eventFilter run twice for one event.
    if (locks_.lock(w, locks)) parent->installEventFilter(this);
}

ListBox* MainWindow::makeSongList(const char* name, int top, bool shown) {
    auto* list = new ListBox(content_);
    // The four song lists share left edge, size and locks and differ in their top. ListBox1 at 279
    // ends at 587, two pixels above the count text at 589, and being locked on all four sides it
    // grows with the window.
    place(list, name, content_, 20, top, 617, 308, LockLeft | LockTop | LockRight | LockBottom);
    list->setColumnCount(SongRow::kColumnCount);
    list->setHasHeading(true);
    list->setHeadings(SongRow::headings());
    list->setColumnWidths(SongRow::defaultWidths());
    list->setSelectionType(ListBox::SelectionMultiple);
    list->setColumnsResizable(true);
    list->setScrollBarHorizontal(Qt::ScrollBarAlwaysOn);
    list->setScrollBarVertical(Qt::ScrollBarAlwaysOn);
    list->tableView()->setShowGrid(false);
    list->setSortedColumn(-1);
    // The rows stand for song-table rows; the list reads the cells it shows from the table.
    list->setCellSource(&SongLists::songTableSource());
    list->setVisible(shown);
    return list;
}

ListBox* MainWindow::makeSideList(const char* name, int left, int width, const QString& heading) {
    auto* list = new ListBox(content_);
    // No locks here: resizeSteps computes left and width of both side lists from the window's
    // width, and a lock on the right edge would work against it.
    place(list, name, content_, left, 97, width, 106, LockNone);
    list->setColumnCount(1);
    list->setHasHeading(true);
    list->setHeading(0, heading);
    list->setSelectionType(ListBox::SelectionMultiple);
    list->setColumnsResizable(false);
    list->setColumnUserResizable(0, false);
    list->setScrollBarHorizontal(Qt::ScrollBarAlwaysOff);
    list->setScrollBarVertical(Qt::ScrollBarAsNeeded);
    list->tableView()->setShowGrid(false);
    list->setSortedColumn(-1);
    return list;
}

QLabel* MainWindow::makeStatic(const char* name, QWidget* parent, int left, int top, int width,
                               int height, Locks locks, const QString& text, Qt::Alignment align,
                               QLabel* label) {
    // A caller can hand in a label of its own class, as MovieText does with an ElidedText. Such a
    // label must already be a child of parent, since parent is used below only for the locks and
    // does not adopt it.
    if (!label) label = new QLabel(parent);
    label->setText(text);
    // Static texts show song titles and device names: never read them as markup.
    label->setTextFormat(Qt::PlainText);
    place(label, name, parent, left, top, width, height, locks);
    label->setAlignment(align | Qt::AlignTop);
    QPalette pal = label->palette();
    // The text colour is fixed to black, so a system palette with light text does not change it.
    pal.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(pal);
    return label;
}

ESToolbarButton* MainWindow::makeToolbarButton(const char* name, int left) {
    auto* b = new ESToolbarButton(ToolBarControl);
    place(b, name, ToolBarControl, left, 0, 50, 50, LockNone);
    return b;
}

// Makes the controls in a fixed order that matters twice. Siblings made later lie above earlier
// ones in Qt, which decides what covers what among the overlapping song lists, and a control has
// to exist before it can be the parent of another, as ToolBarControl is for the buttons.
void MainWindow::_CreateControls0() {
    // 1-5: the song lists, stacked, and the artist list.
    ListBox1d = makeSongList("ListBox1d", 225, false);
    ListBox1d->CompareRows = [this](int a, int b, int c, int& r) {
        return ListBox1d_CompareRows(a, b, c, r);
    };
    ListBox1d->CellClick = [this](int r, int c, int x, int y) {
        return ListBox1d_CellClick(r, c, x, y);
    };
    ListBox1d->CellBackgroundPaint = [this](QPainter& g, int r, int c) {
        return ListBox1d_CellBackgroundPaint(g, r, c);
    };

    ListBox1c = makeSongList("ListBox1c", 241, false);
    ListBox1c->CompareRows = [this](int a, int b, int c, int& r) {
        return ListBox1c_CompareRows(a, b, c, r);
    };
    // ListBox1c and ListBox1b have a Change handler; ListBox1d and ListBox1 are wired without one,
    // so a change there calls nothing in this window.
    ListBox1c->Change = [this] { ListBox1c_Change(); };
    ListBox1c->CellClick = [this](int r, int c, int x, int y) {
        return ListBox1c_CellClick(r, c, x, y);
    };
    ListBox1c->CellBackgroundPaint = [this](QPainter& g, int r, int c) {
        return ListBox1c_CellBackgroundPaint(g, r, c);
    };

    ListBox1b = makeSongList("ListBox1b", 261, false);
    ListBox1b->CompareRows = [this](int a, int b, int c, int& r) {
        return ListBox1b_CompareRows(a, b, c, r);
    };
    ListBox1b->Change = [this] { ListBox1b_Change(); };
    ListBox1b->CellClick = [this](int r, int c, int x, int y) {
        return ListBox1b_CellClick(r, c, x, y);
    };
    ListBox1b->CellBackgroundPaint = [this](QPainter& g, int r, int c) {
        return ListBox1b_CellBackgroundPaint(g, r, c);
    };

    ListBox2 = makeSideList("ListBox2", 20, 309, QStringLiteral("Artist"));
    ListBox2->KeyDown = [this](const QString& k) { return ListBox2_KeyDown(k); };
    ListBox2->Change = [this] { ListBox2_Change(); };
    ListBox2->CellBackgroundPaint = [this](QPainter& g, int r, int c) {
        return ListBox2_CellBackgroundPaint(g, r, c);
    };

    ListBox1 = makeSongList("ListBox1", 279, true);
    // Rows are not dragged in this list, so ListBox1_DragRow is never raised.
    ListBox1->CellBackgroundPaint = [this](QPainter& g, int r, int c) {
        return ListBox1_CellBackgroundPaint(g, r, c);
    };
    ListBox1->CellClick = [this](int r, int c, int x, int y) {
        return ListBox1_CellClick(r, c, x, y);
    };
    ListBox1->CompareRows = [this](int a, int b, int c, int& r) {
        return ListBox1_CompareRows(a, b, c, r);
    };

    // 6-9: the timers and the socket of the version download.
    ListTimer = new Timer(this, QStringLiteral("ListTimer"));
    ListTimer->setObjectName(QStringLiteral("ListTimer"));
    ListTimer->setPeriod(150);
    ListTimer->setAction([this] { ListTimer_Action(); });
    // The mode comes last, so that the timer has its period and its action before it starts to
    // repeat.
    ListTimer->setMode(Timer::ModeMultiple);

    FindiPodTimer = new Timer(this, QStringLiteral("FindiPodTimer"));
    FindiPodTimer->setObjectName(QStringLiteral("FindiPodTimer"));
    FindiPodTimer->setPeriod(500);
    FindiPodTimer->setAction([this] { FindiPodTimer_Action(); });
    // Unlike the other two timers this one starts switched off. Its action can begin a device
    // search without the user asking, so it waits until other code sets its mode.
    FindiPodTimer->setMode(Timer::ModeOff);

    // The version download connects its reply to the TCPSocket1_ handlers when it starts.
    TCPSocket1 = new QNetworkAccessManager(this);
    TCPSocket1->setObjectName(QStringLiteral("TCPSocket1"));

    ColWidthTimer = new Timer(this, QStringLiteral("ColWidthTimer"));
    ColWidthTimer->setObjectName(QStringLiteral("ColWidthTimer"));
    ColWidthTimer->setPeriod(1000);
    ColWidthTimer->setAction([this] { ColWidthTimer_Action(); });
    ColWidthTimer->setMode(Timer::ModeMultiple);

    // 10: the album list.
    ListBox3 = makeSideList("ListBox3", 329, 297, QStringLiteral("Album"));
    ListBox3->KeyDown = [this](const QString& k) { return ListBox3_KeyDown(k); };
    ListBox3->Change = [this] { ListBox3_Change(); };
    ListBox3->CellBackgroundPaint = [this](QPainter& g, int r, int c) {
        return ListBox3_CellBackgroundPaint(g, r, c);
    };

    // 11-23: the toolbar, four pixels wider than the window, with its buttons, end cap and
    // the search field.
    ToolBarControl = new ESToolbarController(content_);
    // The toolbar starts at 0, 0, so for its direct children window coordinates and toolbar
    // coordinates are the same.
    place(ToolBarControl, "ToolBarControl", content_, 0, 0, 664, 57,
          LockLeft | LockTop | LockRight);
    ToolBarControl->setAutoFillBackground(true);
    ToolBarControl->Open = [this] { ToolBarControl_Open(); };

    RefreshButton = makeToolbarButton("RefreshButton", 0);
    RefreshButton->Open = [this] { RefreshButton_Open(); };
    RefreshButton->Action = [this] { RefreshButton_Action(); };
    CopyButton = makeToolbarButton("CopyButton", 53);
    CopyButton->Open = [this] { CopyButton_Open(); };
    CopyButton->Action = [this] { CopyButton_Action(); };
    BackupButton = makeToolbarButton("BackupButton", 103);
    BackupButton->Open = [this] { BackupButton_Open(); };
    BackupButton->Action = [this] { BackupButton_Action(); };
    SettingsButton = makeToolbarButton("SettingsButton", 188);
    SettingsButton->Open = [this] { SettingsButton_Open(); };
    SettingsButton->Action = [this] { SettingsButton_Action(); };
    EjectButton = makeToolbarButton("EjectButton", 293);
    EjectButton->Open = [this] { EjectButton_Open(); };
    EjectButton->Action = [this] { EjectButton_Action(); };
    PlayListButton = makeToolbarButton("PlayListButton", 242);
    PlayListButton->Open = [this] { PlayListButton_Open(); };
    PlayListButton->Action = [this] { PlayListButton_Action(); };

    Canvas4 = new ESToolbarEndcap(ToolBarControl);
    place(Canvas4, "Canvas4", ToolBarControl, 347, 0, 50, 50, LockNone);

    SearchField = new QLineEdit(ToolBarControl);
    // Ends at 637 like the song lists, and the lock on the right keeps the two edges in line when
    // the window grows.
    place(SearchField, "SearchField", ToolBarControl, 477, 26, 160, 22, LockTop | LockRight);
    SearchField->setFrame(true);
    // QLineEdit cuts its text at 32767 characters by default; this lifts that limit.
    SearchField->setMaxLength(INT_MAX);
    SearchField->setEchoMode(QLineEdit::Normal);
    {
        QPalette pal = SearchField->palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        SearchField->setPalette(pal);
    }
    // textChanged is also raised when the program sets the text, not just when the user types, so
    // SearchField_TextChange runs in both cases.
    connect(SearchField, &QLineEdit::textChanged, this, [this] {
        shielded(QStringLiteral("SearchField"), [this] { SearchField_TextChange(); });
    });
    // Lets eventFilter see the key presses before the field handles them, which is how
    // SearchField_KeyDown can keep a key from it.
    SearchField->installEventFilter(this);

    StaticText4 = makeStatic("StaticText4", ToolBarControl, 478, 3, 100, 20, LockTop | LockRight,
                             QStringLiteral("Search:"), Qt::AlignLeft);

    CancelSearchCanvas = new Canvas(StaticText4);
    // The position is again that of the window: with StaticText4 at 478, 3 the canvas sits at 49,
    // 1 inside its parent.
    place(CancelSearchCanvas, "CancelSearchCanvas", StaticText4, 527, 4, 16, 16,
          LockTop | LockRight);
    // A click on the canvas must not take the keyboard focus away from the search field.
    CancelSearchCanvas->setFocusPolicy(Qt::NoFocus);
    CancelSearchCanvas->Paint = [this](QPainter& g) { CancelSearchCanvas_Paint(g); };
    CancelSearchCanvas->MouseDown = [this](int x, int y) {
        return CancelSearchCanvas_MouseDown(x, y);
    };
    CancelSearchCanvas->MouseUp = [this](int x, int y) { CancelSearchCanvas_MouseUp(x, y); };

    AddButton = makeToolbarButton("AddButton", 141);
    AddButton->Open = [this] { AddButton_Open(); };
    AddButton->Action = [this] { AddButton_Action(); };

    SearchProgressWheel = new ProgressWheel(ToolBarControl);
    place(SearchProgressWheel, "SearchProgressWheel", ToolBarControl, 455, 29, 16, 16,
          LockTop | LockRight);
    SearchProgressWheel->setVisible(false);

    // 24-30: the device pop-up, the status texts and the preview player.
    VolumePopup = new QComboBox(content_);
    place(VolumePopup, "VolumePopup", content_, 20, 67, 163, 20, LockNone);
    // currentIndexChanged also comes from the program's own work: the first row added to an empty
    // pop-up raises it with index 0, and clearing raises it with -1. VolumePopup_Change therefore
    // checks volPopLock and skips a negative row. Code that fills the pop-up has to set that lock
    // if it does not want a device to be read.
    connect(VolumePopup, &QComboBox::currentIndexChanged, this,
            [this] { shielded(QStringLiteral("VolumePopup"), [this] { VolumePopup_Change(); }); });

    ConnectionStatic = makeStatic("ConnectionStatic", content_, 191, 67, 163, 20, LockNone,
                                  QStringLiteral("No iPod Found"), Qt::AlignLeft);

    MoviePlayer1 = new MoviePlayer(content_);
    place(MoviePlayer1, "MoviePlayer1", content_, 470, 67, 163, 16, LockRight);
    MoviePlayer1->MouseEnter = [this] { MoviePlayer1_MouseEnter(); };
    MoviePlayer1->PlayEvent = [this] { MoviePlayer1_Play(); };

    // One line: a long title wrapped onto a second line would be half hidden by the lists.
    MovieText = makeStatic("MovieText", content_, 301, 67, 163, 20, LockRight,
                           QStringLiteral("No Song Selected"), Qt::AlignRight,
                           new ElidedText(content_));

    NumDisplayedStatic = makeStatic(
        "NumDisplayedStatic", content_, 20, 589, 617, 21, LockLeft | LockRight | LockBottom,
        QStringLiteral("0 Songs Displayed, 0 Songs Selected"), Qt::AlignHCenter);

    // A child of the count text with the same window position, so it sits in that text's top left
    // corner. Being a child, it can be seen only while NumDisplayedStatic is visible too.
    LoadTimeStatic = makeStatic("LoadTimeStatic", NumDisplayedStatic, 20, 589, 163, 20, LockBottom,
                                QStringLiteral("(Load Time = 0 secs)"), Qt::AlignLeft);
    LoadTimeStatic->setVisible(false);

    OpenMovieButton = new QPushButton(QStringLiteral("Open Movie"), content_);
    // Lies across the place of MoviePlayer1, which reaches from 470 to 633 while the button covers
    // 516 to 606. It starts hidden for that reason, and whoever shows it has to deal with the
    // player beneath.
    place(OpenMovieButton, "OpenMovieButton", content_, 516, 64, 90, 20, LockRight);
    OpenMovieButton->setDefault(false);
    OpenMovieButton->setAutoDefault(false);
    OpenMovieButton->setVisible(false);
    connect(OpenMovieButton, &QPushButton::clicked, this, [this] {
        shielded(QStringLiteral("OpenMovieButton"), [this] { OpenMovieButton_Action(); });
    });

    // The controls' Open events, in the order the controls were made.
    ToolBarControl->Open();
    // Runs after the last control is made, so an Open handler can reach any of them. Each button
    // listed has its Open assigned above; calling an empty std::function would throw, so a button
    // added here needs one as well.
    for (ESToolbarButton* b : {RefreshButton, CopyButton, BackupButton, SettingsButton, EjectButton,
                               PlayListButton, AddButton})
        b->Open();
}

void MainWindow::ColWidthTimer_Action() {
    KeepColSizeCorrect();
}

// ---- Edge locks

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Resize) {
        auto* w = qobject_cast<QWidget*>(watched);
        // follow() has to come first in this test, because it also serves the other watched
        // parents. When the locks widen the toolbar, the toolbar's own resize event arrives here
        // and moves the search field. Only a resize of content_ goes on to the window's events.
        if (w && locks_.follow(w) && w == content_) {
            // The window's own two resize events, after the locks have done their part.
            Event_Resizing();
            // A drag of the window edge can bring several resizes before control returns to the
            // event loop; they share one Event_Resized. The flag is cleared before the call, so a
            // resize caused by Event_Resized itself is still followed by another one.
            if (!resizedPending_) {
                resizedPending_ = true;
                QTimer::singleShot(0, this, [this] {
                    resizedPending_ = false;
                    Event_Resized();
                });
            }
        }
    } else if (e->type() == QEvent::KeyPress && watched == SearchField) {
        auto* ke = static_cast<QKeyEvent*>(e);
        // Returning true swallows the key press, so the field never sees it; every other key goes
        // on to it as usual.
        if (SearchField_KeyDown(frameworkKeyText(ke->key(), ke->text()))) return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

// ---- Resizing

namespace {
// Splits the width between the artist and album lists and keeps an open playlist drawer
// docked: the work both resize events do.
void resizeSteps(MainWindow& w) {
    // W is that of the area the controls live in: the whole window but for the menu bar and
    // a drawer docked inside it.
    const int width = w.content()->width();
    // 43 is the left margin of 20 plus 23 on the right. At the design width (660 - 43) / 2 is
    // 308.5, which lround takes up to 309: the artist list spans 20 to 329 and the album list 329
    // to 638. The first resize thus widens the album list from its initial 297.
    const int listWidth = static_cast<int>(std::lround((width - 43) / 2.0));
    w.ListBox2->setWidth(listWidth);
    // The artist list is set first because the album list takes its place and width from it.
    // Reading the width back keeps the two lists joined and equally wide even if the list settles
    // on another width than the one asked for.
    w.ListBox3->setLeft(w.ListBox2->width() + 20);
    w.ListBox3->setWidth(w.ListBox2->width());
    // The flag is tested first, so resizing with the drawer closed does not touch the
    // PlaylistDrawer instance at all.
    if (Module1::playlistWindowIsOpen) PlaylistDrawer::instance().dock(w);
}
} // namespace

void MainWindow::Event_Resizing() {
    // Back to False however the steps end, also by a failure that is not caught here:
    // otherwise the list engine would never dock the drawer again.
    struct Flag {
        bool& on;
        ~Flag() { on = false; }
    } flag{isResizing};
    isResizing = true;
    guarded(QStringLiteral("Resizing"), [&] { resizeSteps(*this); });
}

void MainWindow::Event_Resized() {
    // The same steps once more after the sizes have settled. isResizing is already false here,
    // unlike in Event_Resizing.
    guarded(QStringLiteral("Resized"), [&] { resizeSteps(*this); });
}

// ---- Shut-down

void MainWindow::Event_Close() {
    guarded(QStringLiteral("Close"), [&] {
        // Cleaning up and saving come before the quit request, which stops running scripts and
        // ends the event loop. requestQuit returns normally, so closeEvent still gets to accept
        // the event.
        DeleteTempFiles();
        WritePrefs();
        App::requestQuit(0);
    });
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // The close cannot be refused: the event is accepted whatever Event_Close does. App::Quit also
    // ends up here, through closeAllWindows, so the menu command and the window's close button
    // take the same path.
    Event_Close();
    e->accept();
}

// ---- Keys

void MainWindow::keyPressEvent(QKeyEvent* e) {
    // The program's handler sees the key first, and Qt's own handling is reached only for keys it
    // reports as not used.
    if (!Event_KeyDown(frameworkKeyText(e->key(), e->text()))) QMainWindow::keyPressEvent(e);
}

// ---- Menu items, looked up by name in the window's menu bar

QAction* MainWindow::menuItem(const char* name) const {
    // Searches all levels below the menu bar by object name, afresh on each call, so no pointer
    // goes stale when the menus change. A name that no action bears gives nullptr, and a misspelt
    // one shows up only at run time.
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
    // App::InstallMenuHandlers registers its handler under this same string, as it does for
    // FilePreferences and EditSelectAllnotiniTunes, so a new name has to be changed in both
    // places.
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
    // Fixed to nullptr without a lookup, so a caller must test the result before using it.
    return nullptr;
}

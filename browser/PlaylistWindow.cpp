// The playlist drawer: its layout, the fill routine of the main window, the selection
// change, the row shading and the two clone buttons; and the program's own PlaylistDrawer,
// through which the rest of the program opens, closes, reads and docks it.
#include "browser/PlaylistWindow.h"

#include "browser/PlaylistDrawer.h"
#include "browser/SongBrowser.h"
#include "device/Module1.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/HandlerGuard.h"
#include "framework/ListBox.h"
#include "framework/Placement.h"
#include "framework/Text.h"
#include "framework/Thread.h"
#include "framework/WindowAccessor.h"
#include "itunes/ITunesLibraryJobs.h"

#include <QAction>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QTableView>

namespace {

// The shading of every other row, as in the main window's lists.
const QColor kShade(237, 243, 254);

} // namespace

// ---- The single instance

PlaylistWindow& PlaylistWindow::instance() {
    return Single<PlaylistWindow>::get();
}

PlaylistWindow* PlaylistWindow::existing() {
    return Single<PlaylistWindow>::peek();
}

PlaylistWindow::PlaylistWindow(QWidget* parent) : QDockWidget(parent) {
    setObjectName(QStringLiteral("PlaylistWindow"));
    setWindowTitle(QStringLiteral("Untitled"));
    // No title bar and no buttons; closable so that the program can close it.
    setTitleBarWidget(new QWidget(this));
    setFeatures(QDockWidget::DockWidgetClosable);
    // Only the PlayLists button opens and closes it, not the main window's panel menu.
    toggleViewAction()->setVisible(false);
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setMinimumSize(kMinWidth, kMinHeight);
    setMaximumSize(kMaxWidth, kMaxHeight);

    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("PlaylistWindowContent"));
    content_->setMinimumSize(kMinWidth, kMinHeight);
    content_->setMaximumSize(kMaxWidth, kMaxHeight);
    content_->resize(kWidth, kHeight);
    setWidget(content_);

    StaticText2 = new QLabel(QStringLiteral("Playlists:"), content_);
    StaticText2->setFont(pixelSized(QFont(), 18));

    CloneAllButton = new QPushButton(QStringLiteral("Clone All"), content_);

    CloneButton = new QPushButton(QStringLiteral("Clone"), content_);
    CloneButton->setFont(pixelSized(QFont(), 12));
    CloneButton->setEnabled(false);

    PlaylistBox = new ListBox(content_);
    PlaylistBox->setColumnCount(1);
    PlaylistBox->setHasHeading(false);
    PlaylistBox->setSelectionType(ListBox::SelectionMultiple);
    PlaylistBox->setColumnsResizable(false);
    PlaylistBox->setColumnUserResizable(0, false);
    PlaylistBox->setScrollBarVertical(Qt::ScrollBarAsNeeded);
    PlaylistBox->setScrollBarHorizontal(Qt::ScrollBarAsNeeded);
    PlaylistBox->tableView()->setShowGrid(false);
    PlaylistBox->setFont(pixelSized(QFont(), 12));

    StaticText1 = new QLabel(QStringLiteral("Number of Playlists:"), content_);
    StaticText1->setFont(pixelSized(QFont(), 12));
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Failures in these handlers are not theirs to report; they must not reach Qt either.
    PlaylistBox->Change = [this] {
        shielded(QStringLiteral("PlaylistBox Change"), [this] { PlaylistBox_Change(); });
    };
    PlaylistBox->CellBackgroundPaint = [this](QPainter& g, int row, int column) {
        return PlaylistBox_CellBackgroundPaint(g, row, column);
    };
    connect(CloneButton, &QPushButton::clicked, this, [this] {
        shielded(QStringLiteral("CloneButton Action"), [this] { CloneButton_Action(); });
    });
    connect(CloneAllButton, &QPushButton::clicked, this, [this] {
        shielded(QStringLiteral("CloneAllButton Action"), [this] { CloneAllButton_Action(); });
    });

    // The layout at the design size (kWidth x kHeight): the heading and the buttons stay at
    // the top left; the list keeps its distances to all four edges and the count text its 15
    // pixels to the bottom.
    using namespace Placement;
    place(StaticText2, "StaticText2", content_, 20, 3, 100, 20);
    place(CloneAllButton, "CloneAllButton", content_, 20, 30, 80, 20);
    place(CloneButton, "CloneButton", content_, 107, 31, 80, 20);
    place(PlaylistBox, "PlaylistBox", content_, 20, 61, kWidth - 20 - 25, kHeight - 61 - 47);
    holdToEdges(PlaylistBox, LockLeft | LockTop | LockRight | LockBottom);
    place(StaticText1, "StaticText1", content_, 20, kHeight - 15 - 20, 172, 20);
    holdToEdges(StaticText1, LockLeft | LockBottom);
}

PlaylistWindow::~PlaylistWindow() = default;

// ---- Docking

SongBrowser* PlaylistWindow::host() const {
    return dynamic_cast<SongBrowser*>(parentWidget());
}

SongBrowser& PlaylistWindow::mainWindow() const {
    if (SongBrowser* w = host()) return *w;
    if (SongBrowser* w = SongBrowser::existing()) return *w;
    throw NilObjectException();
}

void PlaylistWindow::showWithin(SongBrowser& window, int side) {
    const Qt::DockWidgetArea area =
        side == Module1::PlayListLeft ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea;
    const bool fresh = host() != &window;
    QMainWindow& main = *window.hostWindow();
    if (fresh || main.dockWidgetArea(this) != area) main.addDockWidget(area, this);
    setVisible(true);
    if (fresh) main.resizeDocks({this}, {kWidth}, Qt::Horizontal);
}

int PlaylistWindow::Width() const {
    return width();
}

void PlaylistWindow::setWidth(int v) {
    v = std::clamp(v, kMinWidth, kMaxWidth);
    if (SongBrowser* w = host())
        w->hostWindow()->resizeDocks({this}, {v}, Qt::Horizontal);
    else
        resize(v, height());
}

// ---- Filling

void SongBrowser::BuildPlaylists() {
    guarded(QStringLiteral("Build PlayLists"), [this] {
        PlaylistWindow& drawer = PlaylistWindow::instance();
        drawer.showWithin(*this, Module1::PlayListSide);
        Module1::playlistWindowIsOpen = true;
        ListBox& box = *drawer.PlaylistBox;
        box.deleteAllRows();
        drawer.StaticText1->setText(QStringLiteral("Number of Playlists: ") +
                                    Str(Module1::numOfLists - 1));
        box.deleteAllRows();
        box.addRow(QStringLiteral("Browse (All Songs)"));
        // The playlist reader may still be at work: the bound is read on every pass.
        for (int i = 0; i <= Module1::numOfLists - 2; ++i) {
            box.addRow(Module1::aPlaylists(0, i));
            yieldPoint();
        }
        // Runs PlaylistBox_Change, which empties and enables the search field.
        box.setListIndex(0);
    });
}

// ---- Events

void PlaylistWindow::PlaylistBox_Change() {
    SongBrowser& w = mainWindow();
    // No row selected at all counts as a playlist choice too.
    if (PlaylistBox->listIndex() != 0) {
        Module1::playListChanged = true;
        // By the position of each entry within its own playlist.
        w.ListBox1d->pressHeader(0);
    } else {
        // "Browse (All Songs)" together with playlists leaves it alone selected.
        for (int i = 1; i < PlaylistBox->listCount(); ++i) {
            PlaylistBox->setSelected(i, false);
            yieldPoint();
        }
    }
    // The search field's own change handling then asks for the playlist view or the artist
    // and album view; the library comparison leaves the field disabled.
    w.SearchField->setText(QString());
    w.SearchField->setEnabled(true);
}

bool PlaylistWindow::PlaylistBox_CellBackgroundPaint(QPainter& g, int row, int) {
    if (!Module1::DisableRowShading && row % 2 == 0) {
        // The painter is clipped to the cell.
        g.fillRect(QRect(0, 0, PlaylistBox->width(), PlaylistBox->rowHeight() + 1), kShade);
    }
    return false;
}

void PlaylistWindow::CloneButton_Action() {
    if (!ITunesLibraryJobs::instance().findiTunesMusicFolder()) {
        MsgBox(QStringLiteral("iTunes Music folder not found"));
        return;
    }
    ITunesLibraryJobs::instance().startCloneJob();
}

void PlaylistWindow::CloneAllButton_Action() {
    if (!ITunesLibraryJobs::instance().findiTunesMusicFolder()) {
        MsgBox(QStringLiteral("iTunes Music folder not found"));
        return;
    }
    PlaylistBox->setSelected(0, false);
    for (int i = 1; i <= PlaylistBox->listCount() - 1; ++i) {
        PlaylistBox->setSelected(i, true);
        yieldPoint();
    }
    // The new selection shows before the job takes its time.
    repaint();
    if (SongBrowser* w = host()) w->hostWindow()->repaint();
    ITunesLibraryJobs::instance().startCloneJob();
}

// ---- The program's own PlaylistDrawer

namespace {
// The one PlaylistWindow: made when opened, forgotten when closed. The calls that are only for
// a drawer there is meet a missing window as a NilObjectException.
class WindowDrawer final : public PlaylistDrawer {
public:
    bool exists() override { return PlaylistWindow::existing() != nullptr; }
    // Docked, Top and Height are the dock area's.
    void open(int, int, int side) override {
        PlaylistWindow::instance().showWithin(SongBrowser::instance(), side);
    }
    void close() override {
        if (PlaylistWindow* drawer = PlaylistWindow::existing()) drawer->close();
    }
    int listIndex() override {
        PlaylistWindow* drawer = PlaylistWindow::existing();
        return drawer ? need(drawer->PlaylistBox).listIndex() : -1;
    }
    void setListIndex(int row) override {
        if (PlaylistWindow* drawer = PlaylistWindow::existing())
            need(drawer->PlaylistBox).setListIndex(row);
    }
    std::vector<ChosenPlaylist> chosenPlaylists() override {
        window(); // none at the start: a NilObjectException
        std::vector<ChosenPlaylist> rows;
        // The window is looked up again after each turn given away: it may have been closed
        // (and deleted) meanwhile, which ends the walk.
        for (int p = 1;; ++p) {
            PlaylistWindow* drawer = PlaylistWindow::existing();
            if (!drawer) break;
            ListBox& box = need(drawer->PlaylistBox);
            if (p >= box.listCount()) break;
            if (box.selected(p)) rows.push_back({p, box.list(p)});
            yieldPoint();
        }
        return rows;
    }
    void setCloneEnabled(bool on) override { need(window().CloneButton).setEnabled(on); }
    int Width() override { return window().Width(); }
    int MinWidth() override { return PlaylistWindow::kMinWidth; }
    int MaxWidth() override { return PlaylistWindow::kMaxWidth; }
    // Docked, Top, Left and Height are the dock area's: taken as they come.
    void setTop(int) override {}
    void setLeft(int) override {}
    void setHeight(int) override {}
    void setWidth(int v) override { window().setWidth(v); }

private:
    static PlaylistWindow& window() { return need(PlaylistWindow::existing()); }
};
} // namespace

PlaylistDrawer& PlaylistDrawer::own() {
    static WindowDrawer drawer;
    return drawer;
}

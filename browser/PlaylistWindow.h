#pragma once
#include <QDockWidget>

class ListBox;
class SongBrowser;
class QEvent;
class QLabel;
class QPainter;
class QPushButton;
class QWidget;

// The playlist drawer: the device's playlists under a first row "Browse (All Songs)", with
// Clone and Clone All to rebuild them in iTunes. Choosing playlists makes the list engine
// show their songs; choosing the first row goes back to the artist and album view.
//
// It is a panel docked to the main window's right side (PlayListSide 2) or left side (3),
// 212 to 500 pixels wide; the user drags its inner edge to change the width. There is one
// drawer, reached through instance(); closing it deletes it, and the next instance() makes a
// new, empty one. The rest of the program reaches it through PlaylistDrawer
// (browser/PlaylistDrawer.h), whose own implementation works on this window.
//
// Row p of PlaylistBox (p from 1) stands for column p - 1 of Module1::aPlaylists; the list
// engine and the clone job rely on that.
class PlaylistWindow : public QDockWidget {
    Q_OBJECT
public:
    // The drawer, made (undocked and hidden, no rows) when there is none.
    static PlaylistWindow& instance();
    // The drawer if there is one, else nullptr; never makes one.
    static PlaylistWindow* existing();

    explicit PlaylistWindow(QWidget* parent = nullptr);
    ~PlaylistWindow() override;

    static constexpr int kWidth = 212;
    static constexpr int kHeight = 615;
    static constexpr int kMinWidth = 212;
    static constexpr int kMinHeight = 300;
    static constexpr int kMaxWidth = 500;
    static constexpr int kMaxHeight = 32000;

    // Controls, from the top.
    QLabel* StaticText2 = nullptr;         // "Playlists:"
    QPushButton* CloneAllButton = nullptr; // "Clone All"
    QPushButton* CloneButton = nullptr;    // "Clone", enabled by the list engine
    ListBox* PlaylistBox = nullptr;
    QLabel* StaticText1 = nullptr; // "Number of Playlists: n"

    // Events
    void PlaylistBox_Change();
    bool PlaylistBox_CellBackgroundPaint(QPainter& g, int row, int column);
    void CloneButton_Action();
    void CloneAllButton_Action();

    // Docks the drawer in `host` on `side` (3 left, anything else right) and shows it.
    void showWithin(SongBrowser& host, int side);
    // The main window the drawer is docked in; nullptr while it is not docked.
    SongBrowser* host() const;

    // Docked, the drawer's place along the window edge and its height are the dock area's;
    // its width is kept within its limits.
    int Width() const;
    void setWidth(int v);

private:
    SongBrowser& mainWindow() const;

    QWidget* content_ = nullptr;
};

// A new clone job (CloneMultiThread, itunes/), run; returns at once. The job reads the drawer's
// selected rows and their texts itself. The drawer's buttons start it through
// ITunesLibraryJobs (itunes/ITunesLibraryJobs.h).
void runCloneMultiThread();

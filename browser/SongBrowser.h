#pragma once
#include <QString>

class ListBox;
class MoviePlayer;
class ProgressWheel;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPainter;
class QPushButton;
class Timer;

// The part of the main window that browses the device's songs: the four song lists, the
// artist and album lists, the counts line, the list engine's timer, and the methods browser/
// defines for them. MainWindow (app/MainWindow.h) is a SongBrowser, so these are MainWindow's
// members under their own names (MainWindow::ListTimer_Action, MainWindow::ListBox1, ...);
// browser/ knows the window only as this part and so never includes app/.
//
// The declarations are grouped under the file that defines them, as in app/MainWindow.h.
class SongBrowser {
public:
    // `host` is the window itself (the main window passes itself).
    explicit SongBrowser(QMainWindow* host) : host_(host) {}
    virtual ~SongBrowser();

    // The main window as its browsing part: MainWindow::instance(), which makes it when there
    // is none, and MainWindow::existing(), nullptr when there is none. The main window hands
    // both in (app/MainWindow.cpp), so that browser/ reaches it without knowing it.
    static SongBrowser& instance();
    static SongBrowser* existing();
    static void setWindow(SongBrowser& (*instance)(), SongBrowser* (*existing)());
    // The open main window itself, for a sheet shown within it, or nullptr.
    static QMainWindow* existingWindow();

    // ---- What the browsing part asks of the rest of the window (app/MainWindow.cpp).
    // The window itself, which the playlist drawer docks to.
    QMainWindow* hostWindow() const { return host_; }
    // Window bounds of the content area, as the framework reports them
    // (framework/WindowBounds.h): Left and Top on the screen, Width and Height of the area the
    // controls live in.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);
    int MinWidth() const { return 660; }
    int MinHeight() const { return 400; }
    int MaxWidth() const { return 32000; }
    int MaxHeight() const { return 32000; }
    // The docked playlist drawer is this much shorter than the window's content area.
    static constexpr int kDrawerHeightInset = 60;

    // ---- Controls (made by MainWindow::_CreateControls0), with what each one shows or does.
    ListBox* ListBox1d = nullptr;         // songs of the chosen playlist
    ListBox* ListBox1c = nullptr;         // search results, and the songs not in iTunes
    ListBox* ListBox1b = nullptr;         // songs of the chosen artists and albums
    ListBox* ListBox2 = nullptr;          // artists (or composers); row 0 "All (n Artists)"
    ListBox* ListBox1 = nullptr;          // every song of the device, in song-table order
    Timer* ListTimer = nullptr;           // the list engine's pass (browser/ListEngine.cpp)
    ListBox* ListBox3 = nullptr;          // albums of the chosen artists; row 0 "All (n Albums)"
    QLabel* NumDisplayedStatic = nullptr; // the counts line below the song lists
    QLineEdit* SearchField = nullptr;     // the search text
    ProgressWheel* SearchProgressWheel = nullptr; // turns while the search thread runs
    MoviePlayer* MoviePlayer1 = nullptr;          // the song preview bar
    QLabel* MovieText = nullptr;                  // the previewed song's name
    QPushButton* OpenMovieButton = nullptr;       // opens the chosen video in the video player
    bool isResizing = false;                      // Event_Resizing is at work

    // ---- browser/AlbumList.cpp: the album list
    void BuildAlbumList(int column);

    // ---- browser/CellClick.cpp: cell clicks of the song lists
    bool ListBox1d_CellClick(int row, int column, int x, int y);
    bool ListBox1c_CellClick(int row, int column, int x, int y);
    bool ListBox1b_CellClick(int row, int column, int x, int y);
    bool ListBox1_CellClick(int row, int column, int x, int y);

    // ---- browser/ColumnWidths.cpp: column widths of the song lists
    void KeepColSizeCorrect();

    // ---- browser/CompareRows.cpp: sorting the song lists
    bool ListBox1d_CompareRows(int row1, int row2, int column, int& result);
    bool ListBox1c_CompareRows(int row1, int row2, int column, int& result);
    bool ListBox1b_CompareRows(int row1, int row2, int column, int& result);
    bool ListBox1_CompareRows(int row1, int row2, int column, int& result);

    // ---- browser/Counts.cpp: the counts line
    void CountDisplayedSongs();

    // ---- browser/ListEngine.cpp: the list engine's pass
    void ListTimer_Action();

    // ---- browser/PlaylistWindow.cpp: filling the playlist drawer
    void BuildPlaylists();

    // ---- browser/SelectAll.cpp: select all
    bool SelectAllVisible(bool isAdd);

    // ---- browser/SideLists.cpp: changes, keys and row shading of the lists
    bool ListBox1d_CellBackgroundPaint(QPainter& g, int row, int column);
    void ListBox1c_Change();
    bool ListBox1c_CellBackgroundPaint(QPainter& g, int row, int column);
    void ListBox1b_Change();
    bool ListBox1b_CellBackgroundPaint(QPainter& g, int row, int column);
    bool ListBox2_KeyDown(const QString& key);
    void ListBox2_Change();
    bool ListBox2_CellBackgroundPaint(QPainter& g, int row, int column);
    bool ListBox1_DragRow(int row);
    bool ListBox1_CellBackgroundPaint(QPainter& g, int row, int column);
    bool ListBox3_KeyDown(const QString& key);
    void ListBox3_Change();
    bool ListBox3_CellBackgroundPaint(QPainter& g, int row, int column);
    bool PaintRowBack(QPainter& g, int row);

private:
    QMainWindow* host_;
};

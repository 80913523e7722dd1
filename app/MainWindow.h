#pragma once
#include "framework/FolderItem.h"
#include "framework/Placement.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>
#include <utility>
#include <vector>

class ListBox;
class Timer;
class ESToolbarController;
class ESToolbarButton;
class ESToolbarEndcap;
class Canvas;
class ProgressWheel;
class MoviePlayer;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QNetworkAccessManager;
class QPainter;
class QPushButton;
class QWidget;

// The main document window. There is one: every part of the program reaches it through
// MainWindow::instance(), which creates it (and so runs its start-up sequence) on first use.
//
// The class is declared once, here; its methods are defined in the folders of the
// subsystems they belong to (the song table load in device/, the list engine in browser/,
// the prefs file in settings/, ...).
//
// Controls are public members named as the rest of the program names them, each with its
// objectName set to that name. Positions are in window coordinates: the content area below
// the menu bar, as on the desktop the program was first made for, where the menu bar is not
// part of the window.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The single instance: the open main window, or a new one (whose Open event runs the
    // start-up sequence before this returns).
    static MainWindow& instance();
    // The open main window, or nullptr; never creates one.
    static MainWindow* existing();

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Window bounds of the content area, as the framework reports them: Left and Top on the
    // screen, Width and Height of the area the controls live in.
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

    // The widget the controls are placed on (the window's content area).
    QWidget* content() const { return content_; }

    // Properties
    bool volPopLock = false; // the database reader is renaming the current VolumePopup row
    bool isResizing = false; // Event_Resizing is at work

    // Controls, in the order they are created.
    ListBox* ListBox1d = nullptr;
    ListBox* ListBox1c = nullptr;
    ListBox* ListBox1b = nullptr;
    ListBox* ListBox2 = nullptr;
    ListBox* ListBox1 = nullptr;
    Timer* ListTimer = nullptr;
    Timer* FindiPodTimer = nullptr;
    QNetworkAccessManager* TCPSocket1 = nullptr;
    Timer* ColWidthTimer = nullptr;
    ListBox* ListBox3 = nullptr;
    ESToolbarController* ToolBarControl = nullptr;
    ESToolbarButton* RefreshButton = nullptr;
    ESToolbarButton* CopyButton = nullptr;
    ESToolbarButton* BackupButton = nullptr;
    ESToolbarButton* SettingsButton = nullptr;
    ESToolbarButton* EjectButton = nullptr;
    ESToolbarButton* PlayListButton = nullptr;
    ESToolbarEndcap* Canvas4 = nullptr;
    QLineEdit* SearchField = nullptr;
    QLabel* StaticText4 = nullptr;
    Canvas* CancelSearchCanvas = nullptr;
    ESToolbarButton* AddButton = nullptr;
    ProgressWheel* SearchProgressWheel = nullptr;
    QComboBox* VolumePopup = nullptr;
    QLabel* ConnectionStatic = nullptr;
    MoviePlayer* MoviePlayer1 = nullptr;
    QLabel* MovieText = nullptr;
    QLabel* NumDisplayedStatic = nullptr;
    QLabel* LoadTimeStatic = nullptr;
    QPushButton* OpenMovieButton = nullptr;

    // Building the window
    void Layout();
    void CreateControls();
    void _CreateControls0();

    // Song lists, artist and album lists
    bool ListBox1d_CompareRows(int row1, int row2, int column, int& result);
    bool ListBox1d_CellClick(int row, int column, int x, int y);
    bool ListBox1d_CellBackgroundPaint(QPainter& g, int row, int column);
    bool ListBox1c_CompareRows(int row1, int row2, int column, int& result);
    void ListBox1c_Change();
    bool ListBox1c_CellClick(int row, int column, int x, int y);
    bool ListBox1c_CellBackgroundPaint(QPainter& g, int row, int column);
    bool ListBox1b_CompareRows(int row1, int row2, int column, int& result);
    void ListBox1b_Change();
    bool ListBox1b_CellClick(int row, int column, int x, int y);
    bool ListBox1b_CellBackgroundPaint(QPainter& g, int row, int column);
    bool ListBox2_KeyDown(const QString& key);
    void ListBox2_Change();
    bool ListBox2_CellBackgroundPaint(QPainter& g, int row, int column);
    bool ListBox1_DragRow(int row);
    bool ListBox1_CellBackgroundPaint(QPainter& g, int row, int column);
    bool ListBox1_CellClick(int row, int column, int x, int y);
    bool ListBox1_CompareRows(int row1, int row2, int column, int& result);
    void ListTimer_Action();

    void FindiPodTimer_Action();

    // Version download socket
    void TCPSocket1_Error(int code);
    void TCPSocket1_Connected();
    void TCPSocket1_DownloadComplete(const QString& url, int httpStatus,
                                     const QList<std::pair<QByteArray, QByteArray>>& headers,
                                     const FolderItem& file);

    void ColWidthTimer_Action();

    bool ListBox3_KeyDown(const QString& key);
    void ListBox3_Change();
    bool ListBox3_CellBackgroundPaint(QPainter& g, int row, int column);

    // Toolbar
    void ToolBarControl_Open();
    void RefreshButton_Open();
    void RefreshButton_Action();
    void CopyButton_Open();
    void CopyButton_Action();
    void BackupButton_Open();
    void BackupButton_Action();
    void SettingsButton_Open();
    void SettingsButton_Action();
    void EjectButton_Action();
    void EjectButton_Open();
    void PlayListButton_Action();
    void PlayListButton_Open();

    // Search field
    void SearchField_TextChange();
    bool SearchField_KeyDown(const QString& key);
    void CancelSearchCanvas_Paint(QPainter& g);
    bool CancelSearchCanvas_MouseDown(int x, int y);
    void CancelSearchCanvas_MouseUp(int x, int y);

    void AddButton_Open();
    void AddButton_Action();

    void VolumePopup_Change();

    // Preview
    void MoviePlayer1_MouseEnter();
    void MoviePlayer1_Play();
    void OpenMovieButton_Action();

    // Menu items of the window's menu bar, looked up by name (nullptr when there is none).
    QAction* HelpMenu() const;
    QAction* AppleAboutKorvessa() const;
    QAction* HelpTarsewick() const;
    QAction* UntitledSeparator() const;
    QAction* AdvancediPodSettings() const;
    QAction* UntitledMenu0() const;
    QAction* HelpGeneralInstructions() const;
    QAction* UntitledMenu1() const;
    QAction* EditSelectAllnotiniTunes() const;
    QAction* EditSelectAll() const;
    QAction* EditClear() const;
    QAction* EditPaste() const;
    QAction* EditCopy() const;
    QAction* EditCut() const;
    QAction* UntitledMenu2() const;
    QAction* EditUndo() const;
    QAction* UntitledMenu3() const;
    QAction* FileExportcurrentsonglist() const;
    QAction* FilePreferences() const;
    QAction* FileRecoverSongs() const;
    QAction* FileRefreshiPodList() const;
    QAction* FileQuit() const;
    QAction* UntitledMenu4() const;
    void AddMenuHandlers();

    // Window events
    void Event_Resizing();
    void Event_Resized();
    void Event_Close();
    void Event_Open();
    bool Event_KeyDown(const QString& key);

    // Menu handlers (each returns False: the command goes on to nobody else)
    bool _EditSelectAll_Action();
    bool _ApplePreferences_Action();
    bool _FileRecoverSongs_Action();
    bool _AppleAboutKorvessa_Action();
    bool _HelpGeneralInstructions_Action();
    bool _FileRefreshiPodList_Action();
    bool _HelpTarsewick_Action();
    bool _FileExportcurrentsonglist_Action();

    // Methods
    void BuildAlbumList(int column);
    void BuildNewList();
    void AddToAlbumList(const QString& text);
    void AddToArtistList(const QString& text);
    void BackupAction();
    void CopyAction();
    void EjectAction();
    void ListAction();
    void CountDisplayedSongs();
    bool ReadPrefs();
    void CheckVersion();
    void WritePrefs();
    void KeepColSizeCorrect();
    void RestoreDefaults();
    void BuildPlaylists();
    bool PaintRowBack(QPainter& g, int row);
    void AddToiTunesLibrary();
    void OpenMovie(const FolderItem& f);
    void ForceManualMode();
    bool SelectAllVisible(bool isAdd);
    bool ReadPrefsOld();
    void DeleteTempFiles();
    void EraseInterface();
    bool locateMobileDeviceFramework();
    bool CheckForFileFlag(const QString& name, bool& flag);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The window edges a control keeps its distance to when its parent is resized.
    using Locks = Placement::Locks;

    QAction* menuItem(const char* name) const;
    int chromeHeight() const;
    void place(QWidget* w, const char* name, QWidget* parent, int left, int top, int width,
               int height, Locks locks);
    ListBox* makeSongList(const char* name, int top, bool shown);
    ListBox* makeSideList(const char* name, int left, int width, const QString& heading);
    // `label` is the static text to set up; a plain QLabel is made when it is nullptr.
    QLabel* makeStatic(const char* name, QWidget* parent, int left, int top, int width, int height,
                       Locks locks, const QString& text, Qt::Alignment align,
                       QLabel* label = nullptr);
    ESToolbarButton* makeToolbarButton(const char* name, int left);

    QWidget* content_ = nullptr;
    EdgeLocks locks_;
    bool resizedPending_ = false;
};

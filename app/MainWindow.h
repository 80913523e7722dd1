#pragma once
#include "browser/SongBrowser.h"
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
// The class is declared here, with its browsing part (browser/SongBrowser.h); its methods are
// defined in the folders of the
// subsystems they belong to (the song table load in device/, the list engine in browser/,
// the prefs file in settings/, ...). This header is the map: the declarations are grouped
// under the file that defines them ("// ---- file: what"); keep them so.
//
// Controls are public members named as the rest of the program names them, each with its
// objectName set to that name. Positions are in window coordinates: the content area below
// the menu bar, as on the desktop the program was first made for, where the menu bar is not
// part of the window.
class MainWindow : public QMainWindow, public SongBrowser {
    Q_OBJECT
public:
    // The single instance: the open main window, or a new one (whose Open event runs the
    // start-up sequence before this returns).
    static MainWindow& instance();
    // The open main window, or nullptr; never creates one.
    static MainWindow* existing();

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The window bounds (Left, Top, Width, Height and their setters), MinWidth, MinHeight,
    // MaxWidth, MaxHeight and kDrawerHeightInset: browser/SongBrowser.h.

    // The widget the controls are placed on (the window's content area).
    QWidget* content() const { return content_; }

    // Properties
    bool volPopLock = false; // the database reader is renaming the current VolumePopup row

    // Controls, in the order they are created, with what each one shows or does; the song
    // lists, the artist and album lists, ListTimer, NumDisplayedStatic, SearchField,
    // SearchProgressWheel, MoviePlayer1, MovieText and OpenMovieButton are the browsing part's
    // (browser/SongBrowser.h), and so is isResizing.
    Timer* FindiPodTimer = nullptr;              // the device poll (app/DevicePoll.cpp)
    QNetworkAccessManager* TCPSocket1 = nullptr; // the version download (app/VersionDownload.cpp)
    Timer* ColWidthTimer = nullptr;              // keeps the song lists' column widths
    ESToolbarController* ToolBarControl = nullptr; // the toolbar across the top of the window
    ESToolbarButton* RefreshButton = nullptr;      // toolbar: find the devices again
    ESToolbarButton* CopyButton = nullptr;         // toolbar: copy the selected songs
    ESToolbarButton* BackupButton = nullptr;       // toolbar: copy every song of the list shown
    ESToolbarButton* SettingsButton = nullptr;     // toolbar: the settings window
    ESToolbarButton* EjectButton = nullptr;        // toolbar: eject the device
    ESToolbarButton* PlayListButton = nullptr;     // toolbar: open or close the playlist drawer
    ESToolbarEndcap* Canvas4 = nullptr;            // the toolbar's end cap
    QLabel* StaticText4 = nullptr;                 // the search field's caption
    Canvas* CancelSearchCanvas = nullptr;          // the search field's clear control
    ESToolbarButton* AddButton = nullptr;          // toolbar: add the selected songs to iTunes
    QComboBox* VolumePopup = nullptr;              // the device list; its row is the device read
    QLabel* ConnectionStatic =
        nullptr; // the state of the device ("No iPod found", "n songs loaded")
    QLabel* LoadTimeStatic = nullptr;       // the time the last read took (kept hidden)

    // ---- app/MainWindow.cpp: construction, layout, bounds, edge locks, window events, menu items
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void ColWidthTimer_Action();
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
    void Event_Resizing();
    void Event_Resized();
    void Event_Close();

    // ---- app/DevicePoll.cpp: the device poll and the device list
    void FindiPodTimer_Action();
    void VolumePopup_Change();

    // ---- app/MenuBar.cpp: the menu handlers
    void AddMenuHandlers();
    // Menu handlers (each returns False: the command goes on to nobody else)
    bool _EditSelectAll_Action();
    bool _ApplePreferences_Action();
    bool _FileRecoverSongs_Action();
    bool _AppleAboutKorvessa_Action();
    bool _HelpGeneralInstructions_Action();
    bool _FileRefreshiPodList_Action();
    bool _HelpTarsewick_Action();
    bool _FileExportcurrentsonglist_Action();

    // ---- app/SearchField.cpp: the search field
    void SearchField_TextChange();
    bool SearchField_KeyDown(const QString& key);
    void CancelSearchCanvas_Paint(QPainter& g);
    bool CancelSearchCanvas_MouseDown(int x, int y);
    void CancelSearchCanvas_MouseUp(int x, int y);

    // ---- app/SongPreview.cpp: the song preview and Open Movie
    void MoviePlayer1_MouseEnter();
    void MoviePlayer1_Play();
    void OpenMovieButton_Action();
    bool Event_KeyDown(const QString& key);
    void OpenMovie(const FolderItem& f);

    // ---- app/StartupSequence.cpp: the start-up sequence
    void Event_Open();

    // ---- app/ToolbarActions.cpp: the toolbar and its jobs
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
    void AddButton_Open();
    void AddButton_Action();
    void BackupAction();
    void CopyAction();
    void AddToiTunesLibrary();

    // ---- app/VersionDownload.cpp: the version download
    void TCPSocket1_Error(int code);
    void TCPSocket1_Connected();
    void TCPSocket1_DownloadComplete(const QString& url, int httpStatus,
                                     const QList<std::pair<QByteArray, QByteArray>>& headers,
                                     const FolderItem& file);
    void CheckVersion();

    // ---- device/Eject.cpp: eject, refresh and forgetting the device
    void EjectAction();
    void ListAction();
    void EraseInterface();
    bool locateMobileDeviceFramework();

    // ---- device/SongTableLoad.cpp: reading the device's database into the song table
    void BuildNewList();
    void AddToAlbumList(const QString& text);
    void AddToArtistList(const QString& text);

    // ---- device/WorkingCopies.cpp: working copies of the device files
    void DeleteTempFiles();

    // ---- browser/: the song lists, the artist and album lists, the counts line and the list
    // engine, declared with their controls in browser/SongBrowser.h (the part of the window
    // that browses the songs): BuildAlbumList, the lists' _CellClick, _CompareRows, _Change,
    // _KeyDown and _CellBackgroundPaint, KeepColSizeCorrect, CountDisplayedSongs,
    // ListTimer_Action, BuildPlaylists, SelectAllVisible, ListBox1_DragRow, PaintRowBack.

    // ---- settings/MainWindowPrefs.cpp: the prefs file
    bool ReadPrefs();
    void WritePrefs();
    void RestoreDefaults();
    bool ReadPrefsOld();
    bool CheckForFileFlag(const QString& name, bool& flag);

    // ---- settings/ManualMode.cpp: the device's manual mode
    void ForceManualMode();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The window edges a control keeps its distance to when its parent is resized.
    using Locks = Placement::Locks;

    QAction* menuItem(const char* name) const;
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

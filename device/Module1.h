#pragma once
#include "device/SongRow.h"
#include "device/SongTable.h"
#include "framework/CheckedArray.h"
#include "framework/FolderItem.h"

#include <QString>
#include <memory>

class iPhoneShell;
class iPhoneConShell;

// The global state every part of the program shares. Only one piece of code runs at a time
// (cooperative threads), so these are plain globals without locks; the change flags below
// are how multi-step updates are coordinated.
//
// The state is kept in one struct per concern; its default member values are the values a
// fresh process starts with. The reference aliases after each struct keep the names the
// program uses (Module1::aSongs, Module1::iPodFound, ...). resetToStartValues() puts every
// group (also SongModule's and MobileDevice's) back to its start values: each test fixture
// calls it, so that no test depends on what an earlier test in the same process left.
namespace Module1 {

// ---- The song tables. Filled by the database reader (device/DatabaseReader.cpp,
// device/Playlists.cpp) when a device is read; emptied when a device is forgotten
// (device/Eject.cpp) or a new read starts. Everybody else only reads them.
struct SongTables {
    SongTable aSongs; // [row, column]; rows 1..n are songs, row 0 holds none
    Array<QString> aArtist;  // artist list rows, row 0 the "All" row
    Array<QString> aAlbum;   // album list rows, row 0 the "All" row
    Array2D<QString> aPlaylists; // [entry row, playlist column]; row 0 name, row 1 count
    int numOfLists = 0;          // playlist columns plus one
    QString playListStringData;
    int timeToLoad = 0; // ticks at the start of the last database read
    bool databaseLoaded = false;
};
extern SongTables songTables;
inline SongTable& aSongs = songTables.aSongs;
inline Array<QString>& aArtist = songTables.aArtist;
inline Array<QString>& aAlbum = songTables.aAlbum;
inline Array2D<QString>& aPlaylists = songTables.aPlaylists;
inline int& numOfLists = songTables.numOfLists;
inline QString& playListStringData = songTables.playListStringData;
inline int& timeToLoad = songTables.timeToLoad;
inline bool& databaseLoaded = songTables.databaseLoaded;

// ---- The devices. The device search (device/DeviceSearch.cpp) fills the device list and
// raises iPodFound when it has chosen a device; forgetting the device (device/Eject.cpp)
// lowers it. lookingForiPods is raised and lowered by the device search around its scan;
// listThreadActive by the song table load (device/SongTableLoad.cpp) around its read.
// MobileDeviceFound is raised by the MobileDevice layer when a phone connects and lowered
// by Eject and the connection wait (copy/MDConnectWait.cpp). useShellInterface is chosen
// by the start-up (app/StartupSequence.cpp, settings/StartupOptions.cpp) from the system
// version and the flag files.
struct Devices {
    Array<int> aAvailableiPods; // volume index per device-list row
    int currentiPod = 0;        // volume index of the device read
    bool iPodFound = false;
    bool MobileDeviceFound = false;
    bool lookingForiPods = false;
    bool listThreadActive = false;
    bool useShellInterface = false;
    std::unique_ptr<iPhoneShell> ipSHL;
    std::unique_ptr<iPhoneConShell> ipSHLCon;
};
extern Devices devices;
inline Array<int>& aAvailableiPods = devices.aAvailableiPods;
inline int& currentiPod = devices.currentiPod;
inline bool& iPodFound = devices.iPodFound;
inline bool& MobileDeviceFound = devices.MobileDeviceFound;
inline bool& lookingForiPods = devices.lookingForiPods;
inline bool& listThreadActive = devices.listThreadActive;
inline bool& useShellInterface = devices.useShellInterface;
inline std::unique_ptr<iPhoneShell>& ipSHL = devices.ipSHL;
inline std::unique_ptr<iPhoneConShell>& ipSHLCon = devices.ipSHLCon;

// Where the playlist drawer is attached (PlayListSide).
enum DrawerSide { PlayListRight = 2, PlayListLeft = 3 };

// ---- Options kept in the prefs file. Set by the start-up's defaults and the prefs readers
// (settings/StartupOptions.cpp, settings/PrefsFile.cpp, settings/LegacyPrefs.cpp) and by the
// settings window; read by everybody. columnIsSizeable is set by the start-up sequence.
struct Options {
    bool EnableiPhoneSupport = false;
    bool AutoCheckVersion = false;
    int CopyDestFolderType = 0;
    int RenameSongsWhenCopied = 0;
    bool changeCharsForPC = false;
    bool copyOverOrig = false;
    bool OnlyIfNewerModDate = false;
    bool DisableFreeSpaceCheck = false;
    bool preserveRatings = false;
    bool OverwriteTags = false;
    bool IsComposerFiltered = false;
    int PlayListSide = 0; // PlayListRight or PlayListLeft once the prefs are read
    bool DisableRowShading = false;
    FolderItem QuicktimeLocation;
    Array<bool> columnIsSizeable;
    bool FilterColHasChanged = false;
    // Switches from flag files beside the program, read at start-up.
    bool createLogFiles = false;
};
extern Options options;
inline bool& EnableiPhoneSupport = options.EnableiPhoneSupport;
inline bool& AutoCheckVersion = options.AutoCheckVersion;
inline int& CopyDestFolderType = options.CopyDestFolderType;
inline int& RenameSongsWhenCopied = options.RenameSongsWhenCopied;
inline bool& changeCharsForPC = options.changeCharsForPC;
inline bool& copyOverOrig = options.copyOverOrig;
inline bool& OnlyIfNewerModDate = options.OnlyIfNewerModDate;
inline bool& DisableFreeSpaceCheck = options.DisableFreeSpaceCheck;
inline bool& preserveRatings = options.preserveRatings;
inline bool& OverwriteTags = options.OverwriteTags;
inline bool& IsComposerFiltered = options.IsComposerFiltered;
inline int& PlayListSide = options.PlayListSide;
inline bool& DisableRowShading = options.DisableRowShading;
inline FolderItem& QuicktimeLocation = options.QuicktimeLocation;
inline Array<bool>& columnIsSizeable = options.columnIsSizeable;
inline bool& FilterColHasChanged = options.FilterColHasChanged;
inline bool& createLogFiles = options.createLogFiles;

// ---- The list view's change flags: raised by whoever changes what the song list shows,
// lowered by the list engine's pass (browser/ListEngine.cpp) once it has rebuilt the lists.
//   needToBuildList       raised by the start-up and the song table load
//   artistChanged         raised by the artist list's change (browser/SideLists.cpp)
//   albumChanged          raised by the album list's change, the search field and the toolbar
//   playListChanged       raised by the playlist drawer and the search field
//   timeToSearch          raised by the search field
//   playlistWindowIsOpen  raised when the drawer opens (browser/PlaylistWindow.cpp, the
//                         toolbar), lowered when it closes and when a device is read or
//                         forgotten (device/SongTableLoad.cpp, device/Eject.cpp, Recovery)
//   SearchThreadIsRunning, KillSearchNow
//                         raised by the list engine when it starts or stops a search,
//                         lowered by the search thread (browser/SearchThread.cpp) as it ends
//   mainListboxWasVisible kept by the list engine across a search
// The recovery sheet (device/Recovery.cpp) lowers the artist and album flags of the list it
// replaces.
struct ListFlags {
    bool needToBuildList = false;
    bool albumChanged = false;
    bool playListChanged = false;
    bool timeToSearch = false;
    bool playlistWindowIsOpen = false;
    bool artistChanged = false;
    bool SearchThreadIsRunning = false;
    bool KillSearchNow = false;
    bool mainListboxWasVisible = false;
};
extern ListFlags listFlags;
inline bool& needToBuildList = listFlags.needToBuildList;
inline bool& albumChanged = listFlags.albumChanged;
inline bool& playListChanged = listFlags.playListChanged;
inline bool& timeToSearch = listFlags.timeToSearch;
inline bool& playlistWindowIsOpen = listFlags.playlistWindowIsOpen;
inline bool& artistChanged = listFlags.artistChanged;
inline bool& SearchThreadIsRunning = listFlags.SearchThreadIsRunning;
inline bool& KillSearchNow = listFlags.KillSearchNow;
inline bool& mainListboxWasVisible = listFlags.mainListboxWasVisible;

// ---- The selection and the preview. The counts line (browser/Counts.cpp) sets the count and
// size of the selected songs; a click on a song's cell (browser/CellClick.cpp) sets the file
// to preview or open, and the preview (app/SongPreview.cpp) clears it once opened.
struct Selection {
    int selectedSongs = 0;
    double SelectedSongsSize = 0; // megabytes
    FolderItem QuicktimeSongToOpen;
    FolderItem QuicktimeMovieToOpen;
};
extern Selection selection;
inline int& selectedSongs = selection.selectedSongs;
inline double& SelectedSongsSize = selection.SelectedSongsSize;
inline FolderItem& QuicktimeSongToOpen = selection.QuicktimeSongToOpen;
inline FolderItem& QuicktimeMovieToOpen = selection.QuicktimeMovieToOpen;

// ---- The jobs. CancelList is raised by the progress sheet's Cancel (device/ProgressWindow.cpp)
// and by a job that gives up (copy/NewCopyThread.cpp, copy/MDConnectWait.cpp), lowered by the
// job that starts next (the copy job, the recovery). needToAddToLibrary is raised by the
// toolbar's Add to iTunes and lowered by the copy job; CopyThreadActive is raised and
// lowered by the copy job around its run.
struct Jobs {
    bool CancelList = false;
    bool needToAddToLibrary = false;
    bool CopyThreadActive = false;
};
extern Jobs jobs;
inline bool& CancelList = jobs.CancelList;
inline bool& needToAddToLibrary = jobs.needToAddToLibrary;
inline bool& CopyThreadActive = jobs.CopyThreadActive;

// ---- The version check and the Internet test (app/VersionDownload.cpp,
// device/SharedHelpers.cpp): the start-up sets downloadSite; StillDownloading is raised and lowered by the version download
// around its request; TCPconnected is raised once it has an answer.
struct VersionCheck {
    QString downloadSite;
    bool StillDownloading = false;
    bool TCPconnected = false;
    QString webVersion;
    QString webAddress;
    QString webFeatures;
    int lastInternetLiveTicks = 0;
    bool lastInternetLiveResult = false;
};
extern VersionCheck versionCheck;
inline QString& downloadSite = versionCheck.downloadSite;
inline bool& StillDownloading = versionCheck.StillDownloading;
inline bool& TCPconnected = versionCheck.TCPconnected;
inline QString& webVersion = versionCheck.webVersion;
inline QString& webAddress = versionCheck.webAddress;
inline QString& webFeatures = versionCheck.webFeatures;
inline int& lastInternetLiveTicks = versionCheck.lastInternetLiveTicks;
inline bool& lastInternetLiveResult = versionCheck.lastInternetLiveResult;

// Product name
extern QString AppName;

// Every group of shared state above, the song row's (device/SongRow.h), SongModule's and
// MobileDevice's back to the values a fresh process starts with (the helper shells are
// destroyed, the column indexes are 0 again). Test fixtures call it in their set-up and tear-down.
void resetToStartValues();

} // namespace Module1

namespace SongModule {

// ---- "Don't show again" switches, kept in the prefs file (settings/) and raised by the
// dialogs that offer them.
struct DialogSwitches {
    bool DontShowAddDialog = false;
    bool DontShowCloneDialog = false;
    bool DontShowiPhoneWarning = false;
};
extern DialogSwitches dialogSwitches;
inline bool& DontShowAddDialog = dialogSwitches.DontShowAddDialog;
inline bool& DontShowCloneDialog = dialogSwitches.DontShowCloneDialog;
inline bool& DontShowiPhoneWarning = dialogSwitches.DontShowiPhoneWarning;

} // namespace SongModule

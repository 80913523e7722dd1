#pragma once
#include "framework/CheckedArray.h"
#include "framework/FolderItem.h"

#include <QString>
#include <memory>

class iPhoneShell;
class iPhoneConShell;

// The global state every part of the program shares. Only one piece of code runs at a time
// (cooperative threads), so these are plain globals without locks; the change flags below
// are how multi-step updates are coordinated.
namespace Module1 {

// Song data
extern Array2D<QString> aSongs; // [row, column]; rows 1..n are songs, row 0 holds none
extern Array<QString> aArtist;
extern Array<QString> aAlbum;
extern Array2D<QString> aPlaylists; // [entry row, playlist column]
extern int numOfLists;              // playlist columns plus one
extern QString playListStringData;
extern int timeToLoad; // ticks at the start of the last database read
extern bool databaseLoaded;

// Device list and device state
extern Array<int> aAvailableiPods; // volume index per device-list row
extern int currentiPod;
extern bool iPodFound;
extern bool MobileDeviceFound;
extern bool lookingForiPods;
extern bool listThreadActive;
extern bool useShellInterface;
extern std::unique_ptr<iPhoneShell> ipSHL;
extern std::unique_ptr<iPhoneConShell> ipSHLCon;

// Column indexes of the song row layout, set once at start-up
extern int numCol;
extern int songCol;
extern int artCol;
extern int albCol;
extern int genCol;
extern int typeCol;
extern int fldCol;
extern int compCol;
extern int commCol;
extern int sizCol;
extern int timCol;
extern int brateCol;
extern int trackNumCol;
extern int yearCol;
extern int ratingsCol;
extern int songIDcol;

// Options (kept in the prefs file)
extern bool EnableiPhoneSupport;
extern bool AutoCheckVersion;
extern int CopyDestFolderType;
extern int RenameSongsWhenCopied;
extern bool changeCharsForPC;
extern bool copyOverOrig;
extern bool OnlyIfNewerModDate;
extern bool DisableFreeSpaceCheck;
extern bool preserveRatings;
extern bool OverwriteTags;
extern bool IsComposerFiltered;
extern int PlayListSide; // 2 right, 3 left
extern bool DisableRowShading;
extern FolderItem QuicktimeLocation;
extern Array<bool> columnIsSizeable;
extern bool FilterColHasChanged;

// Switches from flag files
extern bool createLogFiles;

// List-view change flags
extern bool needToBuildList;
extern bool albumChanged;
extern bool playListChanged;
extern bool timeToSearch;
extern bool playlistWindowIsOpen;
extern bool artistChanged;
extern bool SearchThreadIsRunning;
extern bool KillSearchNow;
extern bool mainListboxWasVisible;

// Selection and preview
extern int selectedSongs;
extern double SelectedSongsSize; // megabytes
extern FolderItem QuicktimeSongToOpen;
extern FolderItem QuicktimeMovieToOpen;

// Jobs
extern bool CancelList;
extern bool needToAddToLibrary;
extern bool CopyThreadActive;

// Version check and Internet test
extern QString downloadSite;
extern bool StillDownloading;
extern bool TCPconnected;
extern QString webVersion;
extern QString webAddress;
extern QString webFeatures;
extern int lastInternetLiveTicks;
extern bool lastInternetLiveResult;

// Product name
extern QString AppName;

// Sets the twenty column indexes of the song row layout (Num 0 … SongID 19), here and in
// SongModule, as the start-up sequence does once.
void setColumnIndexes();

} // namespace Module1

#include "app/Module1.h"

#include "copy/SongModuleState.h"

#include "mobiledevice/iPhoneConShell.h"
#include "mobiledevice/iPhoneShell.h"

namespace Module1 {

Array2D<QString> aSongs;
Array<QString> aArtist;
Array<QString> aAlbum;
Array2D<QString> aPlaylists;
int numOfLists = 0;
QString playListStringData;
int timeToLoad = 0;
bool databaseLoaded = false;

Array<int> aAvailableiPods;
int currentiPod = 0;
bool iPodFound = false;
bool MobileDeviceFound = false;
bool lookingForiPods = false;
bool listThreadActive = false;
bool useShellInterface = false;
std::unique_ptr<iPhoneShell> ipSHL;
std::unique_ptr<iPhoneConShell> ipSHLCon;

int numCol = 0;
int songCol = 0;
int artCol = 0;
int albCol = 0;
int genCol = 0;
int typeCol = 0;
int fldCol = 0;
int compCol = 0;
int commCol = 0;
int sizCol = 0;
int timCol = 0;
int brateCol = 0;
int trackNumCol = 0;
int yearCol = 0;
int ratingsCol = 0;
int songIDcol = 0;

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
int PlayListSide = 0;
bool DisableRowShading = false;
FolderItem QuicktimeLocation;
Array<bool> columnIsSizeable;
bool FilterColHasChanged = false;

bool createLogFiles = false;

bool needToBuildList = false;
bool albumChanged = false;
bool playListChanged = false;
bool timeToSearch = false;
bool playlistWindowIsOpen = false;
bool artistChanged = false;
bool SearchThreadIsRunning = false;
bool KillSearchNow = false;
bool mainListboxWasVisible = false;

int selectedSongs = 0;
double SelectedSongsSize = 0;
FolderItem QuicktimeSongToOpen;
FolderItem QuicktimeMovieToOpen;

bool CancelList = false;
bool needToAddToLibrary = false;
bool CopyThreadActive = false;

QString downloadSite;
bool StillDownloading = false;
bool TCPconnected = false;
QString webVersion;
QString webAddress;
QString webFeatures;
int lastInternetLiveTicks = 0;
bool lastInternetLiveResult = false;

QString AppName = QStringLiteral("Korvessa");

void setColumnIndexes() {
    numCol = 0;
    songCol = 1;
    artCol = 2;
    albCol = 3;
    genCol = 4;
    typeCol = 5;
    fldCol = 6;
    compCol = 7;
    commCol = 8;
    sizCol = 9;
    timCol = 10;
    brateCol = 11;
    trackNumCol = 12;
    yearCol = 13;
    ratingsCol = 14;
    SongModule::addedCol = 15;
    SongModule::modCol = 16;
    SongModule::lastPlayedCol = 17;
    SongModule::playCountCol = 18;
    songIDcol = 19;
}

} // namespace Module1

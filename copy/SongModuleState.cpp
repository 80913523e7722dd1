#include "copy/SongModuleState.h"

namespace SongModule {

Array<int> aSongsNum;
Array<int> aSongsSize;
Array<int> aSongsTime;
Array<QString> aSongsName;
Array<bool> isAlreadyIniTunes;
Array2D<Date> aSongDateAML;

Array<QString> aSongNamesiTunes;
Array<QString> aSongArtistiTunes;
Array<QString> aSongAlbumiTunes;
Array<QString> aSongKindiTunes;
Array<int> aSongTimesiTunes;
Array<int> aSongTrackNumiTunes;
Array<int> aSongBitRateiTunes;

FolderItem iTunesXMLLocation;
FolderItem iTunesMusicFolder;

int addedCol = 0;
int modCol = 0;
int lastPlayedCol = 0;
int playCountCol = 0;

bool DontShowAddDialog = false;
bool DontShowCloneDialog = false;
bool DontShowiPhoneWarning = false;

} // namespace SongModule

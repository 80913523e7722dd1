#pragma once
#include "framework/FolderItem.h"

#include <QString>

// The working copies: device files copied into the private temporary folder and read from
// there, each under the device file's own name. Four of them are ours to clear away (at
// start, at quit and whenever a device is forgotten); "iTunesCDB" and "iPhonePlayCounts",
// which the phone paths fetch, are replaced by their own fetch and left alone here.
//
// Staging folders: folders directly inside the user's Music folder whose names begin with
// kStagingPrefix; they are emptied (one level down) and deleted with the working copies.
// Symbolic links are never followed: a link inside a staging folder is deleted as a file,
// and a link in the Music folder is not a staging folder.
//
// MainWindow::DeleteTempFiles() runs deleteWorkingCopies() and then deleteStagingFolders().
namespace WorkingCopies {

inline const QString kITunesDB = QStringLiteral("iTunesDB");
inline const QString kPlayCounts = QStringLiteral("Play Counts");
inline const QString kOTGPlaylistInfo = QStringLiteral("OTGPlaylistInfo");
inline const QString kITunesPrefs = QStringLiteral("iTunesPrefs");
inline const QString kStagingPrefix = QStringLiteral("_Korvessa Music_");

// The working copy `name` in the temporary folder (it may not exist). Throws
// NilObjectException when the temporary folder cannot be had.
FolderItem workingCopy(const QString& name);

// Deletes "iTunesDB", "Play Counts", "OTGPlaylistInfo" and "iTunesPrefs", in that order, each
// only when it exists.
void deleteWorkingCopies();

// Whether `item` (in the Music folder) is a staging folder: a real folder, not a link, whose
// name begins with the prefix (compared as every name is, ignoring case).
bool isStagingFolder(const FolderItem& item);

// Empties and deletes every staging folder of the Music folder, in the Music folder's order.
// Each item of a staging folder goes; a sub-folder is emptied first, but a folder two levels
// down goes only when it is already empty. A deletion that fails is silent and leaves that
// item (and, as each pass takes the first item, the ones after it) for the next call.
void deleteStagingFolders();

} // namespace WorkingCopies

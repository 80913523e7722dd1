#pragma once
#include "device/SongRow.h"
#include "framework/FolderItem.h"
#include "settings/PrefsFile.h"

#include <QString>

// The option values the program starts with, the values Restore Defaults brings back, and the
// flag files beside the program.
namespace StartupOptions {

// The flag files, in the order the start-up tests them. Only their presence counts.
inline const QString kDisplayiPhoneBuffer = QStringLiteral("displayiphonebuffer");
inline const QString kCreateLogFiles = QStringLiteral("createlogfiles");
inline const QString kUseOldiPhoneInterface = QStringLiteral("useOldiPhoneInterface");
inline const QString kUseNewiPhoneInterface = QStringLiteral("useNewiPhoneInterface");

// The window bounds and column widths Restore Defaults sets (the start-up layout is the
// window's own design).
inline constexpr int kRestoreLeft = 30;
inline constexpr int kRestoreTop = 50;
inline constexpr int kRestoreWidth = 664;
inline constexpr int kRestoreHeight = 615;
inline const QString kRestoreColumnWidths = SongRow::defaultWidths();

// Sets the start-up option values, in this order: AutoCheckVersion, CopyDestFolderType,
// IsComposerFiltered, changeCharsForPC, RenameSongsWhenCopied, QuicktimeLocation,
// iTunesXMLLocation, preserveRatings, OverwriteTags. A location whose folder cannot be had
// becomes none and the rest goes on. PlayListSide and the column resizability are set with the
// list layout, and the other options keep their process-start value (false).
void setStartupValues();

// "QuickTime Player.app" in the Applications folder; throws NilObjectException when that folder
// cannot be had.
FolderItem defaultQuicktimeLocation();
// "iTunes Music Library.xml" in the folder "iTunes" of the Music folder; throws
// NilObjectException when a level cannot be had.
FolderItem defaultiTunesXMLLocation();

// Restore Defaults, layout part: bounds, every column but the last resizable and the SongID
// column (Module1::songIDcol) fixed, the widths text on all four lists. Throws
// OutOfBoundsException when songIDcol is not a column.
void restoreDefaultLayout(PrefsWindowState& window);
// Restore Defaults, option part. Leaves Module1::columnIsSizeable and the iTunes library
// location alone. Throws NilObjectException (with the options before the QuickTime Player
// location already set) when the Applications folder cannot be had.
void restoreDefaultOptions();

// The folder that holds the program, where the flag files are looked for.
FolderItem applicationFolder();
void setApplicationFolderForTesting(const FolderItem& folder); // nil goes back to the real one

// Sets flag to whether an item called name (a file or a folder) is in folder; leaves it as it
// is when no item can be made from the name. Always returns false.
bool checkForFileFlag(const FolderItem& folder, const QString& name, bool& flag);

// The four flag-file tests of the start-up, in order: the device log switch, the script log
// switch, then "useOldiPhoneInterface" (helper path) and "useNewiPhoneInterface" (direct path;
// it wins when both are there).
void applyFlagFiles(const FolderItem& folder);

} // namespace StartupOptions

#pragma once
#include "device/SongRow.h"
#include "framework/FolderItem.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What the prefs files keep of the main window: its place and size and, for each of its four
// song lists (ListBox1, ListBox1b, ListBox1c, ListBox1d, in that order), the column-widths text
// and the user-resizable flag of every column. The option values are not in here: they are the
// Module1 and SongModule globals, read and written directly.
struct PrefsWindowState {
    static constexpr int kListCount = 4;

    QRect bounds;                // Left, Top, Width, Height
    QSize minimumSize{660, 400}; // the window's MinWidth and MinHeight
    int columnCount = SongRow::kColumnCount; // ListBox1's present column count
    std::array<QString, kListCount> columnWidths;
    std::array<std::vector<bool>, kListCount> columnResizable;
    QString shortVersion; // the application's short version, written as the first field
};

// The 28 fields of "Korvessa v4 Prefs", as stored.
struct PrefsRecord {
    QString version;
    int16_t left = 0;
    int16_t top = 0;
    int16_t width = 0;
    int16_t height = 0;
    bool copyOverOrig = false;
    bool autoCheckVersion = false;
    int16_t columnCount = 0;
    QString columnWidths;
    QString resizability; // one letter per column, "T" resizable, "F" fixed
    bool isComposerFiltered = false;
    int16_t playListSide = 0;
    bool disableRowShading = false;
    bool changeCharsForPC = false;
    int16_t renameSongsWhenCopied = 0;
    bool onlyIfNewerModDate = false;
    bool disableFreeSpaceCheck = false;
    bool preserveRatings = false;
    QByteArray quicktimeLocation; // "nil" or an alias record
    bool overwriteTags = false;
    int16_t copyDestFolderType = 0;
    QByteArray iTunesXMLLocation; // "nil" or an alias record
    // Fields 23 to 26 and 27 to 28 came later; a file may end before either group.
    bool hasDialogGroup = true;
    bool dontShowAddDialog = false;
    bool dontShowCloneDialog = false;
    int16_t reserved25 = 0;
    int16_t reserved26 = 0;
    bool hasPhoneGroup = true;
    bool enableiPhoneSupport = false;
    bool dontShowiPhoneWarning = false;
};

namespace PrefsFile {

inline const QString kFileName = QStringLiteral("Korvessa v4 Prefs");
// The reference text that stands for "no file item".
inline const QByteArray kNoItem = QByteArrayLiteral("nil");

// "Korvessa v4 Prefs" in the Preferences folder; nil when that folder cannot be had.
FolderItem fileItem();

// The file's bytes: all 28 fields, big-endian, nothing else.
QByteArray encode(const PrefsRecord& record);
// The fields of a file, or nothing when the bytes do not hold a whole file: a field before
// field 23 cut short, a tail group cut short, or a reference whose count is negative or
// runs past the end. The file may end right after field 22 or right after field 26.
std::optional<PrefsRecord> decode(const QByteArray& bytes);

// A 32-bit value written as a 16-bit field: values outside the field's range are held at its
// ends rather than wrapped.
int16_t toInt16(int value);

// The record of the present state: the window's bounds, ListBox1's columns, the resizability
// text from Module1.columnIsSizeable and the option globals.
PrefsRecord capture(const PrefsWindowState& window);

enum class ApplyResult {
    Applied,       // every field applied
    BoundsRefused, // the stored place and size were refused; the rest was applied
    Malformed,     // the record cannot be applied as a whole; nothing was changed
};
// Applies a record to the window state and the option globals. screenAreas: the available
// area of every screen.
ApplyResult apply(const PrefsRecord& record, PrefsWindowState& window,
                  const QList<QRect>& screenAreas);

// The bounds test: refused when Left is greater than the sum of the screens' available widths,
// Top greater than the largest available height, or the size below the minimum.
bool boundsAccepted(const QRect& stored, const QSize& minimum, const QList<QRect>& screenAreas);

// The available area of every screen (QGuiApplication::screens()), unless a test set others.
QList<QRect> screenAreas();
void setScreenAreasForTesting(std::optional<QList<QRect>> areas);

// Reads the file into the window state and the globals. False when there is no file (nothing
// changed); true otherwise, also when the bounds were refused or the file was malformed.
bool readPrefsFile(const FolderItem& file, PrefsWindowState& window);
// Writes the file whole from the state and the globals, or not at all. False when nothing was
// written.
bool writePrefsFile(const FolderItem& file, const PrefsWindowState& window);

} // namespace PrefsFile

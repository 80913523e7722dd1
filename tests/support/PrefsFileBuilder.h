#pragma once
#include <QByteArray>
#include <QString>

// Builds the program's prefs files byte by byte from their layout, independently of the
// program's own writer: big-endian integers, one-byte-length texts, 32-bit-count references.
class PrefsBytes {
public:
    PrefsBytes& str8(const QByteArray& text);
    PrefsBytes& int16(int value);
    PrefsBytes& bool8(bool value);
    PrefsBytes& ref32(const QByteArray& bytes);
    PrefsBytes& raw(const QByteArray& bytes);
    QByteArray bytes;
};

// The fields of "Korvessa v4 Prefs", numbered as in the file. The defaults are those of a
// file written at start-up values, with no QuickTime Player and no iTunes library file.
struct V4PrefsFields {
    QByteArray version = "4.0.0";                       // 1
    int left = 30, top = 50, width = 664, height = 615; // 2-5
    bool copyOverOrig = false;                          // 6
    bool autoCheckVersion = true;                       // 7
    int columnCount = 20;                               // 8
    QByteArray columnWidths =                           // 9
        "50,100,100,100,100,100,100,100,100,50,50,50,50,50,50,125,125,125,100,0";
    QByteArray resizability = "TTTTTTTTTTTTTTTTTTTF"; // 10
    bool isComposerFiltered = false;                  // 11
    int playListSide = 2;                             // 12
    bool disableRowShading = false;                   // 13
    bool changeCharsForPC = true;                     // 14
    int renameSongsWhenCopied = 2;                    // 15
    bool onlyIfNewerModDate = false;                  // 16
    bool disableFreeSpaceCheck = false;               // 17
    bool preserveRatings = true;                      // 18
    QByteArray quicktimeLocation = "nil";             // 19
    bool overwriteTags = true;                        // 20
    int copyDestFolderType = 2;                       // 21
    QByteArray iTunesXMLLocation = "nil";             // 22
    bool dontShowAddDialog = false;                   // 23
    bool dontShowCloneDialog = false;                 // 24
    int reserved25 = 0, reserved26 = 0;               // 25-26
    bool enableiPhoneSupport = true;                  // 27
    bool dontShowiPhoneWarning = false;               // 28
};
// Fields 1 to lastField.
QByteArray buildV4Prefs(const V4PrefsFields& f, int lastField = 28);

// The fields of "Korvessa v2 Prefs": the first group (fields 1-19), then groups A to I.
struct V2PrefsFields {
    int left = 10, top = 20, width = 700, height = 500; // 2-5
    bool artistAlbumFolders = false;                    // 6
    bool copyOverOrig = false;                          // 7
    bool autoCheckVersion = true;                       // 8
    bool isComposerFiltered = false;                    // 20 (A)
    bool composerAlbumFolders = false;                  // 21 (A)
    int playListSide = 2;                               // 25 (B)
    bool disableRowShading = false;                     // 26 (B)
    bool changeCharsForPC = true;                       // 27 (C)
    int renameSongsWhenCopied = 2;                      // 28 (D)
    bool artistFolders = false;                         // 29 (E)
    bool onlyIfNewerModDate = false;                    // 30 (F)
    bool disableFreeSpaceCheck = false;                 // 31 (F)
    bool preserveRatings = true;                        // 35 (H)
    QByteArray quicktimePath = "nil";                   // 36 (I)
    bool overwriteTags = true;                          // 37 (I)
};
// The first group and the groups up to lastGroup ('A' to 'I'; '-' for the first group only).
QByteArray buildV2Prefs(const V2PrefsFields& f, char lastGroup = 'I');

// Writes bytes to path, replacing the file.
void writeBytes(const QString& path, const QByteArray& bytes);

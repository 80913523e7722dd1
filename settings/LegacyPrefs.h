#pragma once
#include "framework/FolderItem.h"
#include "settings/PrefsFile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// "Korvessa v2 Prefs", the prefs file of the earlier generation: read once when the present
// prefs file is missing, never written. After its always-present first group come nine
// groups, A to I, each of which an older file may lack.
struct LegacyPrefsRecord {
    int16_t left = 0;
    int16_t top = 0;
    int16_t width = 0;
    int16_t height = 0;
    bool artistAlbumFolders = false; // field 6: structure 2 when true
    bool copyOverOrig = false;
    bool autoCheckVersion = false;

    struct GroupA {
        bool isComposerFiltered = false;
        bool composerAlbumFolders = false; // field 21: structure 3 when true
    };
    struct GroupB {
        int16_t playListSide = 0;
        bool disableRowShading = false;
    };
    struct GroupF {
        bool onlyIfNewerModDate = false;
        bool disableFreeSpaceCheck = false;
    };
    struct GroupI {
        QString quicktimePath; // an absolute path, or "nil"
        bool overwriteTags = false;
    };
    std::optional<GroupA> a;
    std::optional<GroupB> b;
    std::optional<bool> changeCharsForPC;         // group C
    std::optional<int16_t> renameSongsWhenCopied; // group D
    std::optional<bool> artistFolders;            // group E: structure 1 when true
    std::optional<GroupF> f;
    bool hasGroupG = false;              // three booleans nobody reads any more
    std::optional<bool> preserveRatings; // group H
    std::optional<GroupI> i;
};

namespace LegacyPrefs {

inline const QString kFileName = QStringLiteral("Korvessa v2 Prefs");

// "Korvessa v2 Prefs" in the Preferences folder; nil when that folder cannot be had.
FolderItem fileItem();

// The groups of a file. Nothing when the first group is cut short. A later group that is cut
// short is left out, and so is everything after it.
std::optional<LegacyPrefsRecord> decode(const QByteArray& bytes);

// Applies a record to the window state and the option globals. The stored bounds are applied
// as they stand.
void apply(const LegacyPrefsRecord& record, PrefsWindowState& window);

// Reads the file. False when there is no file, or it cannot be read, or its first group is
// cut short (nothing changed then); true otherwise.
bool readLegacyPrefsFile(const FolderItem& file, PrefsWindowState& window);

} // namespace LegacyPrefs

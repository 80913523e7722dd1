/*
 * Defines the one copy of each group of shared state and resets it by assigning a freshly
 * constructed struct over the old one. The header's aliases are references bound to members of
 * these objects, so the objects are overwritten in place and the aliases stay valid.
 */
#include "app/Module1.h"

#include "copy/SongModuleState.h"

#include "mobiledevice/MobileDeviceState.h"
#include "mobiledevice/iPhoneConShell.h"
#include "mobiledevice/iPhoneShell.h"

namespace Module1 {

SongTables songTables;
Devices devices;
SongColumns songColumns;
Options options;
ListFlags listFlags;
Selection selection;
Jobs jobs;
VersionCheck versionCheck;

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
    // These four indexes live in SongModule, so the numbers must stay distinct across both groups.
    SongModule::addedCol = 15;
    SongModule::modCol = 16;
    SongModule::lastPlayedCol = 17;
    SongModule::playCountCol = 18;
    songIDcol = 19;
}

void resetToStartValues() {
    songTables = SongTables{};
    // Moving in empty pointers destroys both helper shells, which needs their complete types.
    devices = Devices{};
    songColumns = SongColumns{};
    options = Options{};
    listFlags = ListFlags{};
    selection = Selection{};
    jobs = Jobs{};
    versionCheck = VersionCheck{};
    AppName = QStringLiteral("Korvessa");
    SongModule::resetToStartValues();
    MobileDevice::resetToStartValues();
}

} // namespace Module1

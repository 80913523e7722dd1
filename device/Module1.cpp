/*
 * Holds the one instance of each shared state struct; a reset assigns fresh values into these same
 * objects, so the reference aliases in the header stay bound.
 */
#include "device/Module1.h"

#include "copy/SongModuleState.h"

#include "mobiledevice/MobileDeviceState.h"
#include "mobiledevice/iPhoneConShell.h"
#include "mobiledevice/iPhoneShell.h"

namespace Module1 {

SongTables songTables;
Devices devices;
Options options;
ListFlags listFlags;
Selection selection;
Jobs jobs;
VersionCheck versionCheck;

} // namespace Module1

namespace SongModule {
DialogSwitches dialogSwitches;
} // namespace SongModule

namespace Module1 {

QString AppName = QStringLiteral("Korvessa");

void resetToStartValues() {
    songTables = SongTables{};
    // Assigning over the struct deletes both helper shells, which needs their complete types; the
    // header only forward-declares them.
    devices = Devices{};
    options = Options{};
    listFlags = ListFlags{};
    selection = Selection{};
    jobs = Jobs{};
    versionCheck = VersionCheck{};
    AppName = QStringLiteral("Korvessa");
    SongRow::resetToStartValues();
    SongModule::resetToStartValues();
    SongModule::dialogSwitches = SongModule::DialogSwitches{};
    MobileDevice::resetToStartValues();
}

} // namespace Module1

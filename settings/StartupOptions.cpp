#include "settings/StartupOptions.h"

#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "framework/Exceptions.h"
#include "mobiledevice/MobileDeviceState.h"
#include "platform/SpecialFolders.h"

#include <QCoreApplication>

namespace StartupOptions {
namespace {

FolderItem applicationFolderOverride;

// A child that cannot be had is a missing object, as it is for the framework's Child.
FolderItem childOf(const FolderItem& folder, const QString& name) {
    FolderItem item = folder.child(name);
    // Only a nil item throws. Whether the item exists on disk is not tested, so a default location
    // can name a file that is absent.
    if (item.isNil()) throw NilObjectException("NilObjectException: " + name.toStdString());
    return item;
}

} // namespace

FolderItem defaultQuicktimeLocation() {
    return childOf(Platform::applicationsFolder(), QStringLiteral("QuickTime Player.app"));
}

FolderItem defaultiTunesXMLLocation() {
    const FolderItem iTunes = childOf(Platform::musicFolder(), QStringLiteral("iTunes"));
    return childOf(iTunes, QStringLiteral("iTunes Music Library.xml"));
}

void setStartupValues() {
    Module1::AutoCheckVersion = true;
    Module1::CopyDestFolderType = 2;
    Module1::IsComposerFiltered = false;
    Module1::changeCharsForPC = true;
    Module1::RenameSongsWhenCopied = 2;
    // Each location has its own try block, so failing to find one does not keep the other from
    // being set.
    try {
        Module1::QuicktimeLocation = defaultQuicktimeLocation();
    } catch (const NilObjectException&) {
        Module1::QuicktimeLocation = FolderItem();
    }
    try {
        SongModule::iTunesXMLLocation = defaultiTunesXMLLocation();
    } catch (const NilObjectException&) {
        SongModule::iTunesXMLLocation = FolderItem();
    }
    Module1::preserveRatings = true;
    Module1::OverwriteTags = true;
}

void restoreDefaultLayout(PrefsWindowState& window) {
    window.bounds = QRect(kRestoreLeft, kRestoreTop, kRestoreWidth, kRestoreHeight);
    for (std::vector<bool>& list : window.columnResizable) {
        // Short lists are grown so that the indexing below stays in range; longer ones are not
        // cut.
        if (static_cast<int>(list.size()) < window.columnCount)
            list.resize(static_cast<size_t>(window.columnCount), false);
        // With 20 columns this sets 0 to 18. Column 19 keeps its earlier value, or false if the
        // list was just grown.
        for (int i = 0; i <= window.columnCount - 2; ++i)
            list[static_cast<size_t>(i)] = true;
    }
    // Must follow the loop above, which also marks the SongID column resizable. When the check
    // throws, the bounds and flags are already changed but the widths are not.
    const int songID = Module1::songIDcol;
    if (songID < 0 || songID >= window.columnCount) throw OutOfBoundsException();
    for (std::vector<bool>& list : window.columnResizable)
        list[static_cast<size_t>(songID)] = false;
    for (QString& widths : window.columnWidths)
        widths = kRestoreColumnWidths;
}

void restoreDefaultOptions() {
    Module1::copyOverOrig = false;
    Module1::DisableFreeSpaceCheck = false;
    Module1::OnlyIfNewerModDate = false;
    Module1::AutoCheckVersion = true;
    Module1::IsComposerFiltered = false;
    Module1::PlayListSide = Module1::PlayListRight;
    Module1::DisableRowShading = false;
    Module1::changeCharsForPC = false;
    Module1::RenameSongsWhenCopied = 2;
    Module1::CopyDestFolderType = 2;
    Module1::preserveRatings = true;
    // When this throws, the assignments below are not reached and those options keep their current
    // values.
    Module1::QuicktimeLocation = defaultQuicktimeLocation();
    Module1::OverwriteTags = true;
    Module1::EnableiPhoneSupport = true;
    SongModule::DontShowAddDialog = false;
    SongModule::DontShowCloneDialog = false;
    SongModule::DontShowiPhoneWarning = false;
}

FolderItem applicationFolder() {
    if (!applicationFolderOverride.isNil()) return applicationFolderOverride;
    return FolderItem(QCoreApplication::applicationDirPath());
}

void setApplicationFolderForTesting(const FolderItem& folder) {
    applicationFolderOverride = folder;
}

bool checkForFileFlag(const FolderItem& folder, const QString& name, bool& flag) {
    if (folder.isNil()) return false;
    const FolderItem item = folder.child(name);
    // An absent item sets the flag to false, so an earlier true does not survive the test.
    if (!item.isNil()) flag = item.exists();
    return false;
}

void applyFlagFiles(const FolderItem& folder) {
    checkForFileFlag(folder, kDisplayiPhoneBuffer, MobileDevice::displayiPhoneBuffer);
    checkForFileFlag(folder, kCreateLogFiles, Module1::createLogFiles);
    // A local flag is used so that useShellInterface keeps its value when neither file is there.
    // With only the old-interface file it becomes true, and the second test then clears
    // interfaceFlag, so it stays true.
    bool interfaceFlag = false;
    checkForFileFlag(folder, kUseOldiPhoneInterface, interfaceFlag);
    if (interfaceFlag) Module1::useShellInterface = true;
    checkForFileFlag(folder, kUseNewiPhoneInterface, interfaceFlag);
    if (interfaceFlag) Module1::useShellInterface = false;
}

} // namespace StartupOptions

#include "device/DeviceSearch.h"

#include "app/MainWindow.h"
#include "device/DatabaseReader.h"
#include "device/DevicePath.h"
#include "device/Module1.h"
#include "device/Playlists.h"
#include "device/SharedHelpers.h"
#include "device/TableNotices.h"
#include "device/WorkingCopies.h"
#include "framework/FileRead.h"
#include "framework/FolderItem.h"
#include "framework/HandlerGuard.h"
#include "framework/Thread.h"
#include "mobiledevice/MobileDeviceState.h"
#include "mobiledevice/iPhoneDetectedWindow.h"
#include "mobiledevice/iPhoneShell.h"
#include "platform/Volumes.h"

#include <QComboBox>

namespace DeviceRoad {

MainWindow& mainWindow() {
    return need(MainWindow::existing());
}

QByteArray readWhole(const FolderItem& file, qint64 maxBytes) {
    FileRead::Result r = FileRead::readWhole(file.path(), maxBytes); // a nil item throws here
    if (!r) throw NilObjectException();
    return std::move(*r.bytes);
}

FileRead::Window openWindow(const FolderItem& file, qint64 maxBytes) {
    FileRead::Window w = FileRead::openWindow(file.path(), maxBytes); // a nil item throws here
    if (!w) throw NilObjectException();
    return w;
}

void closePlaylistDrawer() {
    TableNotices::drawerClosing();
}

} // namespace DeviceRoad

namespace Module1 {

namespace {

// One connection step of the helper path; the helper's answers, arriving later, move the
// shell's flags on.
void helperPathStep() {
    iPhoneShell& shell = DeviceRoad::need(ipSHL.get());
    // A helper found missing is looked for again: it may have been installed meanwhile.
    if ((!shell.connectInProgress || shell.helperMissing) && !shell.callbackRegistered)
        shell.ConnectiPhone();
    if (shell.isConnectediPhone && shell.isRegisterediPhone && !shell.connectInProgress &&
        !shell.databaseRequested && !shell.oldDBRequested) {
        if (!SongModule::DontShowiPhoneWarning && shell.isiPhone) {
            KillProcess(QStringLiteral("iTunes"));
            iPhoneDetectedWindow::instance().ShowWithin(&DeviceRoad::mainWindow());
        }
        shell.GetDatabase();
    }
}

bool phoneReady() {
    return (MobileDevice::connected && MobileDevice::databaseReady) || MobileDeviceFound;
}

void search() {
    MainWindow& w = DeviceRoad::mainWindow();
    QComboBox& popup = DeviceRoad::need(w.VolumePopup);

    lookingForiPods = true;

    if (useShellInterface && !MobileDeviceFound && EnableiPhoneSupport) helperPathStep();

    aAvailableiPods.clear();
    aAvailableiPods.redim(Platform::volumeCount()); // one entry more than there are volumes
    popup.clear();
    iPodFound = false;

    if (phoneReady()) {
        // A phone is listed alone, under the name its database gives.
        const FolderItem db = WorkingCopies::workingCopy(WorkingCopies::kITunesDB);
        if (db.exists()) {
            FileRead::Window file = DeviceRoad::openWindow(db, DatabaseReader::kMaxDatabaseBytes);
            popup.addItem(ReadiPodName(
                DatabaseReader::deviceNameBlock(file, DatabaseReader::scanTags(file))));
            popup.setCurrentIndex(0);
            lookingForiPods = false;
        } else if (MobileDevice::connected) {
            // A phone that keeps its music database in another form is listed all the same,
            // under its model: its read then says that no database was found.
            popup.addItem(MobileDevice::ModelName.isEmpty() ? QStringLiteral("iPhone")
                                                            : MobileDevice::ModelName);
            popup.setCurrentIndex(0);
            lookingForiPods = false;
        }
    } else {
        int row = 0;
        for (int i = 0; i < Platform::volumeCount(); ++i) {
            if (isiPodVolume(i)) {
                iPodFound = true;
                // The row's volume is recorded before the row appears: adding the first row
                // selects it, and the pop-up's change handler looks the volume up.
                aAvailableiPods(row) = i;
                popup.addItem(Platform::volumeName(i));
                ++row;
            }
            yieldPoint();
        }
        if (iPodFound) {
            popup.setCurrentIndex(0);
            lookingForiPods = false;
            currentiPod = aAvailableiPods(0);
        }
    }

    if (DevicePath::current() != DevicePath::Path::None) w.BuildNewList();
}

} // namespace

bool isiPodVolume(int index) {
    const FolderItem root = Platform::volume(index);
    if (root.isNil()) throw NilObjectException();
    const FolderItem control = root.child(QStringLiteral("iPod_Control"));
    return !control.isNil() && control.exists();
}

void FindiPod() {
    guarded(QStringLiteral("FindiPod"), [] { search(); });
}

void CheckForWin32Format() {}

} // namespace Module1

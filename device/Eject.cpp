// Ending the use of a device: eject, forgetting it, reading it again, and the probe of the
// library our MobileDevice layer works through.
#include "device/Eject.h"

#include "app/MainWindow.h"
#include "device/DevicePath.h"
#include "device/DeviceSearch.h"
#include "device/Module1.h"
#include "device/Playlists.h"
#include "device/TableNotices.h"
#include "framework/Dialogs.h"
#include "framework/HandlerGuard.h"
#include "framework/ListBox.h"
#include "framework/Text.h"
#include "framework/Timer.h"
#include "mobiledevice/MobileDeviceState.h"
#include "mobiledevice/iPhoneShell.h"
#include "platform/MoviePlayer.h"
#include "platform/Volumes.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <dlfcn.h>
#include <libimobiledevice/libimobiledevice.h>

using DeviceRoad::need;

namespace UnmountVolume {

int FSUnmountVolume(const QString& name) {
    int result = 0;
    const bool ok = guarded(QStringLiteral("FSUnmountVolume1"), [&] {
        const std::vector<Platform::VolumeInfo> list = Platform::volumes();
        for (int i = int(list.size()) - 1; i >= 0; --i) {
            const Platform::VolumeInfo& v = list[size_t(i)];
            if (textEquals(v.name, name)) result = FSUnmountVolume(FolderItem(v.rootPath));
        }
    });
    return ok ? result : kUnmountFailed;
}

int FSUnmountVolume(const FolderItem& volume) {
    int result = 0;
    const bool ok = guarded(QStringLiteral("FSUnmountVolume2"), [&] {
        if (volume.isNil()) throw NilObjectException();
        const QString root = QDir::cleanPath(volume.path());
        bool mounted = false;
        for (const Platform::VolumeInfo& v : Platform::volumes())
            if (v.rootPath == root) mounted = true;
        if (!mounted) throw NilObjectException();
        result = Platform::unmountVolume(root);
    });
    return ok ? result : kUnmountFailed;
}

} // namespace UnmountVolume

void MainWindow::EjectAction() {
    guarded(QStringLiteral("Eject"), [this] {
        if (Module1::iPodFound) {
            need(MoviePlayer1).clearMovie();
            const int index = Module1::aAvailableiPods(need(VolumePopup).currentIndex());
            if (Platform::volume(index).isNil()) throw NilObjectException();
            const int result = UnmountVolume::FSUnmountVolume(Platform::volumeName(index));
            if (result == 0) {
                EraseInterface();
            } else {
                MsgBox(QStringLiteral("Mac OS Error\r\rError number: ") + QString::number(result));
            }
        } else if (DevicePath::phone()) {
            MsgBox(QStringLiteral("To eject an iPhone or iPod touch just disconnect the device "
                                  "when all operations are complete."));
        }
    });
}

void MainWindow::EraseInterface() {
    need(VolumePopup).clear();
    Module1::MobileDeviceFound = false;
    for (ListBox* list : {ListBox1, ListBox1b, ListBox1c, ListBox1d, ListBox2, ListBox3})
        need(list).deleteAllRows();
    need(MoviePlayer1).clearMovie();
    need(MovieText).setText(QStringLiteral("No song Selected"));
    need(OpenMovieButton).setVisible(false);

    // A playlist reader still at work would fill the emptied table with the forgotten
    // device's lists.
    ReadPlaylistsThread::stopAll();
    TableNotices::rowsChanging();
    Module1::aSongs.clear();
    Module1::aArtist.clear();
    Module1::aAlbum.clear();
    Module1::aPlaylists.clear();
    // The count goes with the table: an emptied table has no list columns, and a count left
    // from the forgotten device would make the playlist drawer read columns that are gone.
    Module1::numOfLists = 1;

    need(ConnectionStatic).setText(QStringLiteral("No iPod found"));
    if (Module1::playlistWindowIsOpen) DeviceRoad::closePlaylistDrawer();
    Module1::playlistWindowIsOpen = false;

    DeleteTempFiles();
    update();
    Module1::iPodFound = false;

    if (Module1::ipSHL && Module1::ipSHL->IsRunning()) Module1::ipSHL->DisconnectiPhone();

    need(FindiPodTimer).setMode(Timer::ModeMultiple);

    if (MobileDevice::connected && Module1::EnableiPhoneSupport) {
        MobileDevice::getDatabase();
        Module1::FindiPod();
    }
}

void MainWindow::ListAction() {
    BuildNewList();
}

// Our MobileDevice layer works through libimobiledevice: the probe looks for the file that
// library was loaded from.
bool MainWindow::locateMobileDeviceFramework() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&idevice_new), &info) == 0 || !info.dli_fname) return false;
    const FolderItem library(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath());
    return library.exists();
}

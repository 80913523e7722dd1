// The device poll and the device pop-up: a device plugged in while none is known is listed
// and read without the user asking, and choosing a row of the pop-up reads that device.
#include "app/MainWindow.h"
#include "device/DevicePath.h"
#include "device/DeviceSearch.h"
#include "device/Module1.h"
#include "framework/CheckedArray.h"
#include "framework/HandlerGuard.h"

#include <QComboBox>

void MainWindow::FindiPodTimer_Action() {
    guarded(QStringLiteral("Find iPod Timer"), [] {
        using namespace Module1;
        if (listThreadActive) return;
        const bool noDeviceKnown = DevicePath::current() == DevicePath::Path::None;
        // A phone that is known but not listed yet is searched for again on every tick.
        const bool phonePending = DevicePath::phone() && lookingForiPods;
        if (noDeviceKnown || phonePending) FindiPod();
    });
}

void MainWindow::VolumePopup_Change() {
    if (DevicePath::phone() || volPopLock) return;
    const int row = DeviceRoad::need(VolumePopup).currentIndex();
    if (row < 0) return;
    Module1::currentiPod = Module1::aAvailableiPods(row);
    BuildNewList();
}

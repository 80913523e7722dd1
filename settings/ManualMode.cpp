// The manual-mode step of every database read: a device that iTunes manages automatically
// must be set to manual mode to be worked with, so iTunes is made to quit and the user is
// offered the switch; an iPod shuffle is never changed and gets a notice instead.
#include "app/MainWindow.h"

#include "device/Module1.h"
#include "device/SharedHelpers.h"
#include "device/WorkingCopies.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "mobiledevice/MobileDeviceState.h"
#include "platform/Volumes.h"
#include "settings/DevicePrefs.h"
#include "settings/ShuffleAttachedWindow.h"

#include <QComboBox>

namespace {

const QString kQuestionTitle = QStringLiteral("Set iPod to Manual?");

QString questionText() {
    return QStringLiteral("Set iPod to Manual Mode?") + QStringLiteral("\r\r") +
           QStringLiteral("Your iPod is set to Automatic mode and must be set to Manual Mode to "
                          "work with Korvessa. Pressing Yes will change your iPod to Manual Mode. "
                          "Pressing no will leave your iPod unchanged.");
}

// The root of the volume on the device list's selected row, looked up afresh.
FolderItem selectedVolume(const MainWindow& w) {
    if (!w.VolumePopup) throw NilObjectException();
    const int row = w.VolumePopup->currentIndex();
    const FolderItem root = Platform::volume(Module1::aAvailableiPods[row]);
    if (root.isNil()) throw NilObjectException("NilObjectException: volume");
    return root;
}

} // namespace

void MainWindow::ForceManualMode() {
    // A phone on the helper path: its preferences are neither read nor changed.
    if (Module1::MobileDeviceFound) return;

    const bool direct = MobileDevice::connected;
    FolderItem file, target;
    if (!direct) {
        // A folder or file that leads off the iPod's volume is one the iPod does not have.
        const FolderItem root = selectedVolume(*this);
        if (DevicePrefs::isShuffle(root)) {
            Module1::KillProcess(QStringLiteral("iTunes"));
            ShuffleAttachedWindow::Open();
            return;
        }
        file = DevicePrefs::mountedFile(root);
        target = DevicePrefs::mountedTarget(root);
    } else {
        file = target = WorkingCopies::workingCopy(WorkingCopies::kITunesPrefs);
    }
    if (file.isNil() || target.isNil() || !file.exists()) return;

    const std::optional<QByteArray> content = DevicePrefs::read(file);
    if (!content) throw NilObjectException("NilObjectException: iTunesPrefs cannot be read");
    if (!DevicePrefs::isAutomatic(*content)) return;

    // Whatever the answer: iTunes would otherwise update the device as soon as it opens.
    Module1::KillProcess(QStringLiteral("iTunes"));

    const std::optional<QByteArray> manual =
        direct ? DevicePrefs::rewritten(*content, true, std::nullopt)
               : DevicePrefs::rewritten(*content, true, true); // manual mode with disk use
    if (!manual) {
        // Too short to change in place: asking would offer what cannot be done.
        MsgBox(QStringLiteral("Your iPod is set to Automatic mode, but its settings file is too "
                              "short to be changed. Your iPod is left unchanged."));
        return;
    }
    if (!Dialogs::instance().askYesNo(questionText(), DialogIcon::Caution, kQuestionTitle))
        return; // No: the device is left exactly as it is.

    const DevicePrefs::WriteResult written = DevicePrefs::replaceWhole(target, *manual);
    if (!written.ok)
        throw NilObjectException("NilObjectException: iTunesPrefs cannot be written");
    if (direct) DevicePrefs::phoneTransfers().put(target, DevicePrefs::kPhonePath);
}

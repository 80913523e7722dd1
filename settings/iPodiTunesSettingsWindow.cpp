#include "settings/iPodiTunesSettingsWindow.h"

#include "app/MainWindow.h"
#include "device/Module1.h"
#include "device/WorkingCopies.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/HandlerGuard.h"
#include "framework/Placement.h"
#include "framework/Sheet.h"
#include "framework/Timer.h"
#include "framework/WindowAccessor.h"
#include "mobiledevice/MobileDeviceState.h"
#include "platform/Volumes.h"
#include "settings/DevicePrefs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The selected row of the device list: its text, and the root of its volume (nil when the
// row names no volume that is still there).
QString selectedRowText() {
    const MainWindow* w = MainWindow::existing();
    return w && w->VolumePopup ? w->VolumePopup->currentText() : QString();
}

FolderItem selectedRowVolume() {
    const MainWindow* w = MainWindow::existing();
    if (!w || !w->VolumePopup) return {};
    const int row = w->VolumePopup->currentIndex();
    // The popup's row number is used as an index into aAvailableiPods, so both must keep the same
    // order. The row is -1 when nothing is selected.
    if (row < 0 || row >= Module1::aAvailableiPods.count()) return {};
    return Platform::volume(Module1::aAvailableiPods[row]);
}

// A folder that leads off the volume counts as not there.
bool hasiPodControl(const FolderItem& root) {
    return !DevicePrefs::controlFolder(root).isNil();
}

void noLongerConnected() {
    MsgBox(QStringLiteral("iPod (") + selectedRowText() +
           QStringLiteral(") no longer connected to computer."));
}

FolderItem workingCopy() {
    return WorkingCopies::workingCopy(WorkingCopies::kITunesPrefs);
}

} // namespace

iPodiTunesSettingsWindow::iPodiTunesSettingsWindow() : QWidget(nullptr, Qt::Dialog) {
    Layout();
    CreateControls();
    // Comes after CreateControls because the read ticks and disables the controls. It can also
    // dismiss the window, in which case Timer1 is not started, and so Timer2 is not either.
    shielded(QStringLiteral("iPodiTunesSettingsWindow.Open"), [&] { Event_Open(); });
    if (!closedAtOpening_) Timer1->setMode(Timer::ModeSingle);
}

iPodiTunesSettingsWindow& iPodiTunesSettingsWindow::instance() {
    return Single<iPodiTunesSettingsWindow>::get();
}

bool iPodiTunesSettingsWindow::exists() {
    return Single<iPodiTunesSettingsWindow>::exists();
}

void iPodiTunesSettingsWindow::Open() {
    iPodiTunesSettingsWindow& w = instance();
    // A dismissal happens inside the constructor, before instance() has returned, so it only hides
    // the window and sets a flag; the close is done here. A window that is already open is shown
    // again without a new read, as only the constructor calls Event_Open.
    if (w.closedAtOpening()) {
        w.close();
        return;
    }
    Sheet::showWithin(&w, MainWindow::existing());
}

void iPodiTunesSettingsWindow::Layout() {
    setObjectName(QStringLiteral("iPodiTunesSettingsWindow"));
    setWindowTitle(QStringLiteral("Advanced iPod Settings"));
    // No close box: Change and Cancel end it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(382, 145);
    setFont(pixelFont(12));
}

void iPodiTunesSettingsWindow::CreateControls() {
    _CreateControls0();
}

void iPodiTunesSettingsWindow::_CreateControls0() {
    ManuallyManageCheckbox =
        new QCheckBox(QStringLiteral("Manually Manage Music and Videos"), this);
    Placement::place(ManuallyManageCheckbox, "ManuallyManageCheckbox", this, 20, 14, 282, 20);

    EnableDiskUseCheckbox = new QCheckBox(QStringLiteral("Enable Disk Use"), this);
    Placement::place(EnableDiskUseCheckbox, "EnableDiskUseCheckbox", this, 20, 46, 275, 20);

    ShuffleText = new QLabel(Dialogs::displayText(QStringLiteral("iPod Shuffle Detected") +
                                                  QLatin1Char('\r') +
                                                  QStringLiteral("Cannot change settings")),
                             this);
    Placement::place(ShuffleText, "ShuffleText", this, 18, 87, 162, 40);
    ShuffleText->setFont(pixelFont(12, true));
    ShuffleText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ShuffleText->hide();

    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    Placement::place(CancelButton, "CancelButton", this, 183, 102, 80, 22);
    CancelButton->setAutoDefault(false);

    OKButton = new QPushButton(QStringLiteral("Change"), this);
    Placement::place(OKButton, "OKButton", this, 276, 102, 80, 22);
    OKButton->setAutoDefault(false);
    OKButton->setDefault(true);

    // The constructor starts Timer1, and Timer1_Action starts Timer2.
    Timer1 = new Timer(this, QStringLiteral("Timer1"));
    Timer1->setPeriod(250);
    Timer1->setAction([this] { Timer1_Action(); });
    Timer2 = new Timer(this, QStringLiteral("Timer2"));
    Timer2->setPeriod(100);
    Timer2->setAction([this] { Timer2_Action(); });

    connect(OKButton, &QPushButton::clicked, this, [this] {
        shielded(QStringLiteral("Advanced iPod Settings Change"), [&] { OKButton_Action(); });
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
}

void iPodiTunesSettingsWindow::dismiss() {
    closedAtOpening_ = true;
    hide();
}

void iPodiTunesSettingsWindow::Event_Open() {
    if (Module1::iPodFound) {
        ReadiPodPrefs();
    } else if (MobileDevice::connected) {
        const FolderItem copy = workingCopy();
        // The old copy goes first, so that if the transfer brings no file, ReadiPodPrefs finds
        // none and does not show settings left from an earlier phone.
        if (copy.exists()) copy.remove();
        DevicePrefs::phoneTransfers().get(DevicePrefs::kPhonePath, copy);
        ReadiPodPrefs();
    } else {
        MsgBox(QStringLiteral("No iPod Attached"));
        dismiss();
    }
}

void iPodiTunesSettingsWindow::ReadiPodPrefs() {
    FolderItem file;
    const bool mounted = !MobileDevice::connected;
    if (mounted) {
        const FolderItem root = selectedRowVolume();
        if (!hasiPodControl(root)) {
            noLongerConnected();
            dismiss();
            return;
        }
        source_ = Source::Mounted;
        volumeRoot_ = root;
        if (DevicePrefs::isShuffle(root)) {
            isShuffle_ = true;
            ShuffleText->show();
            EnableDiskUseCheckbox->setEnabled(false);
            ManuallyManageCheckbox->setEnabled(false);
            OKButton->setEnabled(false);
            return;
        }
        file = DevicePrefs::mountedFile(root);
    } else {
        source_ = Source::Phone;
        file = workingCopy();
    }
    if (file.isNil() || !file.exists()) return;

    // A file that cannot be read counts as none; one too short to be changed in place shows
    // nothing either, and Change refuses it.
    PrefData = DevicePrefs::read(file).value_or(QByteArray());
    const int needed =
        mounted ? DevicePrefs::kMinimumMountedLength : DevicePrefs::kMinimumPhoneLength;
    if (PrefData.size() < needed) return;
    ManuallyManageCheckbox->setChecked(!DevicePrefs::isAutomatic(PrefData));
    ManuallyManageOld = ManuallyManageCheckbox->isChecked();
    if (mounted) {
        EnableDiskUseCheckbox->setChecked(DevicePrefs::diskUseOn(PrefData));
        EnableDiskOld = EnableDiskUseCheckbox->isChecked();
    }
}

void iPodiTunesSettingsWindow::Timer1_Action() {
    // Catches a mounted iPod whose file has manual management on but disk use off. EnableDiskOld
    // stays false while the box is now ticked, so pressing Change sees true against false and
    // writes, even if the user touches nothing.
    if (source_ == Source::Mounted && ManuallyManageCheckbox->isChecked() &&
        !EnableDiskUseCheckbox->isChecked()) {
        MsgBox(QStringLiteral("An error was found with your iPod Settings.") +
               QStringLiteral("\r\r") +
               QStringLiteral("Pressing the 'Change' button will correct this issue."));
        EnableDiskUseCheckbox->setChecked(true);
    }
    // Started only now because Timer2_Action ticks disk use whenever manual management is on.
    // Running earlier, it would hide the mismatch tested above and the message would not appear.
    Timer2->setMode(Timer::ModeMultiple);
}

// Runs repeatedly in place of handlers on the boxes, so a change by the user takes effect at the
// next tick. Unticking manual management frees the disk-use box but leaves it ticked.
void iPodiTunesSettingsWindow::Timer2_Action() {
    if (source_ == Source::Phone) {
        // An iPhone or iPod touch has no disk-use setting.
        EnableDiskUseCheckbox->setChecked(false);
        EnableDiskUseCheckbox->setEnabled(false);
    } else if (isShuffle_) {
        EnableDiskUseCheckbox->setEnabled(false);
        ManuallyManageCheckbox->setEnabled(false);
    } else if (ManuallyManageCheckbox->isChecked()) {
        // Manual management always goes with disk use.
        EnableDiskUseCheckbox->setChecked(true);
        EnableDiskUseCheckbox->setEnabled(false);
    } else {
        EnableDiskUseCheckbox->setEnabled(true);
    }
}

void iPodiTunesSettingsWindow::OKButton_Action() {
    // The device read at opening decides, not whatever is attached now.
    if (source_ == Source::Phone)
        WriteiPodPrefMD();
    else
        WriteiPodPref();
    // Reached however the write ended: after a refusal or an error message the window closes too.
    close();
}

void iPodiTunesSettingsWindow::CancelButton_Action() {
    close();
}

FolderItem iPodiTunesSettingsWindow::stillConnectedVolume() {
    const FolderItem root = selectedRowVolume();
    // The root must equal the one read at opening. If the user opened the window on one iPod and
    // then selected another, the comparison fails and the first one's bytes are not written to the
    // second.
    if (MobileDevice::connected || !hasiPodControl(root) || root != volumeRoot_) {
        noLongerConnected();
        return {};
    }
    return root;
}

void iPodiTunesSettingsWindow::refuseShortContent() {
    MsgBox(QStringLiteral("The iPod settings were not changed: its iTunesPrefs file could not be "
                          "read or is too short."));
}

void iPodiTunesSettingsWindow::WriteiPodPref() {
    const FolderItem root = stillConnectedVolume();
    if (root.isNil()) return;
    const bool manual = ManuallyManageCheckbox->isChecked();
    const bool diskUse = EnableDiskUseCheckbox->isChecked();
    if (diskUse == EnableDiskOld && manual == ManuallyManageOld) return;
    if (DevicePrefs::isShuffle(root)) {
        MsgBox(QStringLiteral("Cannot change prefs on an iPod Shuffle"));
        return;
    }
    const std::optional<QByteArray> content = DevicePrefs::rewritten(PrefData, manual, diskUse);
    if (!content) {
        refuseShortContent();
        return;
    }
    const FolderItem file = DevicePrefs::mountedTarget(root);
    if (file.isNil()) {
        noLongerConnected();
        return;
    }
    // Replaced whole or not at all: a failed write leaves the iPod its old preferences.
    const DevicePrefs::WriteResult r = DevicePrefs::replaceWhole(file, *content);
    if (r.ok) return;
    MsgBox((r.writeFailed ? QStringLiteral("Error writting file : ")
                          : QStringLiteral("Error saving file : ")) +
           QString::number(r.error));
}

void iPodiTunesSettingsWindow::WriteiPodPrefMD() {
    if (!MobileDevice::connected) {
        noLongerConnected();
        return;
    }
    const FolderItem copy = workingCopy();
    // Removed before the comparison below, so a Change that alters nothing leaves no working copy
    // behind.
    if (copy.exists()) copy.remove();
    const bool manual = ManuallyManageCheckbox->isChecked();
    if (manual == ManuallyManageOld) return;
    const std::optional<QByteArray> content =
        DevicePrefs::rewritten(PrefData, manual, std::nullopt);
    if (!content) {
        refuseShortContent();
        return;
    }
    // The copy is sent only once it has been written in full, so a failed local write does not
    // reach the phone.
    if (DevicePrefs::replaceWhole(copy, *content).ok)
        DevicePrefs::phoneTransfers().put(copy, DevicePrefs::kPhonePath);
}

// The window is a plain QWidget, and Qt gives Return and Escape their button behaviour only in a
// QDialog. Marking OKButton as default is therefore not enough, and Return is handled here. Escape
// is swallowed so that it does not travel on to a parent.
void iPodiTunesSettingsWindow::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (OKButton->isEnabled()) OKButton->click(); // the default button
        return;
    case Qt::Key_Escape:
        return; // neither button answers the cancel key
    default:
        QWidget::keyPressEvent(e);
    }
}

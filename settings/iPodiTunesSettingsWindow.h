#pragma once
#include "framework/FolderItem.h"

#include <QByteArray>
#include <QWidget>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class Timer;

// The Advanced iPod Settings sheet: manual management and disk use of the selected device,
// bound to the manual-mode and disk-use bytes of its iTunesPrefs. Change rewrites a mounted
// iPod's file, or the working copy of a phone on the direct path and sends it back; an iPod
// shuffle is shown but cannot be changed. One instance, reached through instance(); each
// opening reads the device afresh.
class iPodiTunesSettingsWindow : public QWidget {
    Q_OBJECT
public:
    iPodiTunesSettingsWindow();

    static iPodiTunesSettingsWindow& instance();
    static bool exists();

    // The Help menu's opening: a sheet within the main window, unless the opening found no
    // device (it said so and the window is closed).
    static void Open();

    // Properties
    QByteArray PrefData; // the file as read at opening; empty when nothing was read
    bool ManuallyManageOld = false;
    bool EnableDiskOld = false;

    // Controls
    QCheckBox* ManuallyManageCheckbox = nullptr;
    QCheckBox* EnableDiskUseCheckbox = nullptr;
    QLabel* ShuffleText = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* OKButton = nullptr; // Change
    Timer* Timer1 = nullptr;
    Timer* Timer2 = nullptr;

    void Layout();
    void CreateControls();
    void _CreateControls0();
    void OKButton_Action();
    void CancelButton_Action();
    void Timer1_Action();
    void Timer2_Action();
    void Event_Open();
    void ReadiPodPrefs();
    void WriteiPodPref();
    void WriteiPodPrefMD();

    // Whether the opening closed the window again (no device, or the iPod is gone).
    bool closedAtOpening() const { return closedAtOpening_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The device the file was read from, so that Change never writes one device's content to
    // another: the mounted iPod's root, or none for the phone on the direct path.
    enum class Source { None, Mounted, Phone };
    Source source_ = Source::None;
    FolderItem volumeRoot_;
    bool isShuffle_ = false;
    bool closedAtOpening_ = false;

    void dismiss();
    // The selected row's mounted iPod when it is the one read at opening; nil after the
    // message that it is no longer connected.
    FolderItem stillConnectedVolume();
    void refuseShortContent();
};

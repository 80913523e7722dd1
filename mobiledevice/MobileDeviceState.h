#pragma once
#include "mobiledevice/FetchBounds.h"
#include "mobiledevice/MobileDeviceLayer.h"

#include <QString>

class FolderItem;
class Timer;

// The direct path to an iPhone or iPod touch: its state, the connection to a device, the AFC
// file service and the device notifications, over the entry points of MobileDeviceLayer.
//
// Only the event loop writes the state (the notification callback hands its record over
// with a queued call); the job threads and windows read it without locks.
namespace MobileDevice {

// One owner for each group: the flags are raised by the notification's answer (connected)
// and the database fetch (databaseReady) and lowered when the device goes away; the
// notification record is written on the event loop from the callback's queued call; the
// file and device information by the information lists. displayiPhoneBuffer is a start-up
// flag file's switch.
struct State {
    bool connected = false;          // a device has a connection, pairing check and session
    bool databaseReady = false;      // the working copies of its database files are fetched
    int bufferSize = 524288;         // bytes read per call when a file is copied off the device
    bool displayiPhoneBuffer = true; // the device log is on

    // The last notification recorded: its device and message (1 arrived, 2 left).
    DeviceRef am_device;
    int am_callback_state = 0;
    // The AFC connection every file operation uses; 0 when none was opened.
    quint32 afc_conn_Handle = 0;
    // File information of the last device file looked up.
    double currFileSize = 0;
    double currFileBlocks = 0;
    QString currFileType; // "file", "dir", or as before
    // Device information read when the AFC connection opened.
    QString ModelName;
    quint64 FSTotalBytes = 0;
    quint64 FSFreeBytes = 0;
    quint32 FSBlockSize = 0;
};
extern State state;
inline bool& connected = state.connected;
inline bool& databaseReady = state.databaseReady;
inline int& bufferSize = state.bufferSize;
inline bool& displayiPhoneBuffer = state.displayiPhoneBuffer;
inline DeviceRef& am_device = state.am_device;
inline int& am_callback_state = state.am_callback_state;
inline quint32& afc_conn_Handle = state.afc_conn_Handle;
inline double& currFileSize = state.currFileSize;
inline double& currFileBlocks = state.currFileBlocks;
inline QString& currFileType = state.currFileType;
inline QString& ModelName = state.ModelName;
inline quint64& FSTotalBytes = state.FSTotalBytes;
inline quint64& FSFreeBytes = state.FSFreeBytes;
inline quint32& FSBlockSize = state.FSBlockSize;

// The state above back to its start values; called by Module1::resetToStartValues().
void resetToStartValues();


// The timer that carries notifications onto the event loop (250 ms, single shot); made by
// Register_Callback, lives as long as the program.
extern Timer* callbackTimer;

// The entry points in use.
inline MobileDeviceLayer& layer() {
    return MobileDeviceLayer::instance();
}

// ---- mobiledevice/DeviceConnect.cpp
// Connects to am_device, checks its pairing and starts a session; true when all succeed.
// An unpaired device gets the pairing window (modally); each failure is one device-log line.
bool connect();

// ---- mobiledevice/AfcFiles.cpp
// Starts the AFC service on am_device, opens the connection and reads the device information.
bool Open_AFC();
bool GetDeviceInfo();
bool GetFileInfo(const QString& path);
// Copies the device file `devicePath` ("/"-separated) into `destination`. An existing
// destination is replaced only once the device file opened. With `showProgress` the
// progress window's ProgressBar2 follows the bytes read. A raised Module1::CancelList stops
// the copy, and a read that fails or ends short of the file's size fails it: either way the
// part written is deleted, so a destination that exists afterwards is the whole file.
// A copy is bounded by what its reader takes (fetchBound, mobiledevice/FetchBounds.h): one
// that would pass the bound is deleted and fails too. `songSize` is a song's size as its
// database gives it; -1 for the database files, which are bounded by their kind.
void getFile(const QString& devicePath, const FolderItem& destination, bool showProgress = false,
             qint64 songSize = -1);
// Writes the whole local file `source` to the device file `devicePath`, replacing it. A
// source whose length differs from the device file's own size is not sent (only the device's
// preference file, changed in place, comes back this way).
void putfile(const FolderItem& source, const QString& devicePath);
// Fetches the database files into working copies (iTunesCDB converted into iTunesDB, else
// iTunesDB; then iTunesPrefs, OTGPlaylistInfo, Play Counts).
void getDatabase();

// ---- mobiledevice/DeviceNotifications.cpp
// Subscribes to device notifications (once per run; a later call only makes a new timer)
// and returns true when the layer accepted the subscription.
bool Register_Callback();
// The layer's callback, on whatever thread the layer calls it: hands the notification to
// the event loop, where it is recorded and arms callbackTimer.
void mobiledevice_notification_callback(const Notification& notification);
// Answers the last recorded notification (run by callbackTimer).
void Callback_Trigger();

// ---- mobiledevice/BufferWindow.cpp
// Appends `message` at the end of the device log while displayiPhoneBuffer is true (opening
// the log window when it is not open); does nothing otherwise.
void appendLog(const QString& message);

// Copies the whole local file `source` to the device file `devicePath` over the open session,
// replacing the device's file. Reports nothing.
void putfile(const FolderItem& source, const QString& devicePath);

} // namespace MobileDevice

namespace MobileDevice::Testing {
// Forgets the subscription, the timer and the notifications recorded, and puts the state
// back as a fresh process has it.
void reset();
// How many times the notification timer has answered since the last reset.
int timerRuns();
// How many times Register_Callback was called since the last reset.
int registerCalls();
} // namespace MobileDevice::Testing

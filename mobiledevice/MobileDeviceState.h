#pragma once
class FolderItem;
class QString;

// State of the direct path to an iPhone or iPod touch.
namespace MobileDevice {

// Raised by the MobileDevice layer when a device is connected and its database files are
// copied; lowered when it goes away. displayiPhoneBuffer is a start-up flag file's switch.
struct State {
    bool connected = false;          // a device has an open connection, pairing check and session
    bool databaseReady = false;      // the working copies of its database files are complete
    int bufferSize = 524288;         // bytes read per call when a file is copied off the device
    bool displayiPhoneBuffer = true; // append device messages to the device log window
};
extern State state;
inline bool& connected = state.connected;
inline bool& databaseReady = state.databaseReady;
inline int& bufferSize = state.bufferSize;
inline bool& displayiPhoneBuffer = state.displayiPhoneBuffer;

// The state above back to its start values; called by Module1::resetToStartValues().
void resetToStartValues();

// Copies the device file `devicePath` ("/"-separated) into `destination` over the open
// session, deleting an existing destination first; with `showProgress` the progress window's
// ProgressBar2 follows the bytes read. A raised Module1::CancelList stops it and deletes the
// part written; a file that cannot be opened leaves nothing written and reports nothing.
void getFile(const QString& devicePath, const FolderItem& destination, bool showProgress);

// Copies the whole local file `source` to the device file `devicePath` over the open session,
// replacing the device's file. Reports nothing.
void putfile(const FolderItem& source, const QString& devicePath);

} // namespace MobileDevice

#pragma once
class FolderItem;
class QString;

// State of the direct path to an iPhone or iPod touch.
namespace MobileDevice {

extern bool connected;           // a device has an open connection, pairing check and session
extern bool databaseReady;       // the working copies of its database files are complete
extern int bufferSize;           // bytes read per call when a file is copied off the device
extern bool displayiPhoneBuffer; // append device messages to the device log window

// Copies the device file `devicePath` ("/"-separated) into `destination` over the open
// session, deleting an existing destination first; with `showProgress` the progress window's
// ProgressBar2 follows the bytes read. A raised Module1::CancelList stops it and deletes the
// part written; a file that cannot be opened leaves nothing written and reports nothing.
void getFile(const QString& devicePath, const FolderItem& destination, bool showProgress);

// Copies the whole local file `source` to the device file `devicePath` over the open session,
// replacing the device's file. Reports nothing.
void putfile(const FolderItem& source, const QString& devicePath);

} // namespace MobileDevice

#pragma once

// State of the direct path to an iPhone or iPod touch.
namespace MobileDevice {

extern bool connected;           // a device has an open connection, pairing check and session
extern bool databaseReady;       // the working copies of its database files are complete
extern int bufferSize;           // bytes read per call when a file is copied off the device
extern bool displayiPhoneBuffer; // append device messages to the device log window

} // namespace MobileDevice

/*
 * Plays a phone out of a folder for tests that need a connection, a session or a read to fail at a
 * chosen point. Each override first looks at the fields the test has set and then either answers
 * with an error or hands the call to FolderDeviceLayer, which does the work. Apart from reads, the
 * calls overridden here are written by name into `calls` before their outcome is known, so refused
 * ones appear there too. ScopedFakeMobileDevice ties such a fake to a test's scope and clears the
 * program's device state at both ends.
 */
#include "FakeMobileDevice.h"

#include "mobiledevice/MobileDeviceState.h"

#include <QFile>

#include <cstring>
#include <thread>

FakeMobileDevice::FakeMobileDevice(const QString& r) : FolderDeviceLayer(r) {
    udid = "0000fake0000phone";
}

// Back to a phone that answers normally, with empty logs. The subscriber is dropped as well, so
// notify() does nothing until the program subscribes again; `udid` keeps whatever the test gave
// it.
void FakeMobileDevice::reset() {
    model = QStringLiteral("iPhone");
    isAvailable = true;
    missing.clear();
    subscribeResult = 0;
    connectFailure = notPaired = invalidPairing = noSession = serviceFailure = false;
    readFailureAfter = -1;
    endless.clear();
    onRead = nullptr;
    subscriptions = 0;
    calls.clear();
    readPaths.clear();
    writePaths.clear();
    writeCalls = 0;
    writeLengths.clear();
    callback_ = nullptr;
    disconnectAll();
}

// Runs the subscriber on a thread of its own but joins it, so the callback has finished when this
// returns. A callback that waits for the calling thread would therefore hang, and one that throws
// ends the process.
void FakeMobileDevice::notify(int message) {
    const MobileDevice::Notification n{udid, message};
    const MobileDevice::NotificationCallback cb = callback_;
    if (!cb) return;
    std::thread t([cb, n] { cb(n); });
    t.join();
}

int FakeMobileDevice::AMDeviceNotificationSubscribe(MobileDevice::NotificationCallback callback) {
    calls << "AMDeviceNotificationSubscribe";
    ++subscriptions;
    if (subscribeResult != 0) return subscribeResult;
    return FolderDeviceLayer::AMDeviceNotificationSubscribe(std::move(callback));
}

int FakeMobileDevice::AMDeviceConnect(const MobileDevice::DeviceRef& device) {
    calls << "AMDeviceConnect";
    const int rc = FolderDeviceLayer::AMDeviceConnect(device);
    // The base has already connected by now; this undoes it, so that a refused connect leaves no
    // connection behind.
    if (connectFailure) disconnectAll();
    return connectFailure ? kRefused : rc;
}

int FakeMobileDevice::AMDeviceIsPaired(const MobileDevice::DeviceRef& device) {
    calls << "AMDeviceIsPaired";
    return notPaired ? 0 : FolderDeviceLayer::AMDeviceIsPaired(device);
}

int FakeMobileDevice::AMDeviceValidatePairing(const MobileDevice::DeviceRef& device) {
    calls << "AMDeviceValidatePairing";
    return invalidPairing ? kRefused : FolderDeviceLayer::AMDeviceValidatePairing(device);
}

int FakeMobileDevice::AMDeviceStartSession(const MobileDevice::DeviceRef& device) {
    calls << "AMDeviceStartSession";
    return noSession ? kRefused : FolderDeviceLayer::AMDeviceStartSession(device);
}

int FakeMobileDevice::AMDeviceStartService(const MobileDevice::DeviceRef& device,
                                           const QString& service, quint32* serviceHandle) {
    calls << "AMDeviceStartService";
    return serviceFailure ? kRefused
                          : FolderDeviceLayer::AMDeviceStartService(device, service, serviceHandle);
}

int FakeMobileDevice::AFCConnectionOpen(quint32 serviceHandle, quint32* connection) {
    calls << "AFCConnectionOpen";
    return FolderDeviceLayer::AFCConnectionOpen(serviceHandle, connection);
}

int FakeMobileDevice::AFCDeviceInfoOpen(quint32 connection, quint32* list) {
    calls << "AFCDeviceInfoOpen";
    return FolderDeviceLayer::AFCDeviceInfoOpen(connection, list);
}

int FakeMobileDevice::AFCFileInfoOpen(quint32 connection, const QByteArray& path, quint32* list) {
    calls << "AFCFileInfoOpen";
    // An endless file has no information to give, yet AFCFileRefOpen still opens it.
    if (endless.contains(QString::fromUtf8(path))) return kNotFound;
    return FolderDeviceLayer::AFCFileInfoOpen(connection, path, list);
}

int FakeMobileDevice::AFCKeyValueRead(quint32 list, QByteArray* key, QByteArray* value) {
    calls << "AFCKeyValueRead";
    return FolderDeviceLayer::AFCKeyValueRead(list, key, value);
}

int FakeMobileDevice::AFCFileRefOpen(quint32 connection, const QByteArray& path, quint64 mode,
                                     quint64* reference) {
    calls << "AFCFileRefOpen";
    const int rc = FolderDeviceLayer::AFCFileRefOpen(connection, path, mode, reference);
    // Only successful opens are noted, and each mode other than kModeWrite counts as reading.
    if (rc == 0)
        (mode == MobileDevice::kModeWrite ? writePaths : readPaths) << QString::fromUtf8(path);
    return rc;
}

int FakeMobileDevice::AFCFileRefRead(quint32 connection, quint64 reference, char* buffer,
                                     quint32* length) {
    OpenFile* f = openFile(connection, reference);
    if (!f || !length) return kNoSuchHandle;
    // The limit holds per open file. With readFailureAfter = 100 and reads of 64 from a longer
    // file, the first gives 64 bytes, the second is cut to 36 and the third fails with length 0,
    // without reaching onRead. A limit of 0 fails the first read.
    if (readFailureAfter >= 0) {
        if (f->delivered >= readFailureAfter) {
            *length = 0;
            return kReadError;
        }
        *length = quint32(std::min<qint64>(*length, readFailureAfter - f->delivered));
    }
    // Taken after the cut above, so that the zero filling below can't run past the failure point.
    const quint32 asked = *length;
    int rc = FolderDeviceLayer::AFCFileRefRead(connection, reference, buffer, length);
    // A short read of an endless file is filled up with zeros: 10 bytes out of 64 asked become 64,
    // and `delivered` grows by the other 54. The reader thus never meets the end of the file.
    if (rc == 0 && *length < asked && endless.contains(f->path)) {
        std::memset(buffer + *length, 0, asked - *length);
        f->delivered += asked - *length;
        *length = asked;
    }
    if (onRead) onRead(f->path, f->delivered);
    return rc;
}

int FakeMobileDevice::AFCFileRefWrite(quint32 connection, quint64 reference, const char* data,
                                      quint32 length) {
    calls << "AFCFileRefWrite";
    ++writeCalls;
    // Noted before the write is tried, so failed writes count too.
    writeLengths << length;
    return FolderDeviceLayer::AFCFileRefWrite(connection, reference, data, length);
}

int FakeMobileDevice::AFCFileRefClose(quint32 connection, quint64 reference) {
    calls << "AFCFileRefClose";
    return FolderDeviceLayer::AFCFileRefClose(connection, reference);
}

ScopedFakeMobileDevice::ScopedFakeMobileDevice(const QString& r) : ScopedOverride(r) {
    MobileDevice::Testing::reset();
}

// Runs before the base class's destructor, so the state is cleared while the fake is still alive.
ScopedFakeMobileDevice::~ScopedFakeMobileDevice() {
    MobileDevice::Testing::reset();
}

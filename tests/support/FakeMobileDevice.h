#pragma once
#include "mobiledevice/FolderDeviceLayer.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The phone framework played by a folder (FolderDeviceLayer), with switches that make each
// step of the way fail and a record of what was asked.
//
// notify() calls the program's callback on a thread of its own, as the real layer does; pump
// the event loop for the program to see it.
class FakeMobileDevice : public FolderDeviceLayer {
public:
    explicit FakeMobileDevice(const QString& root = {});

    // Switches.
    bool isAvailable = true;
    QSet<QString> missing; // entry points the layer lacks
    int subscribeResult = 0;
    bool connectFailure = false;
    bool notPaired = false;
    bool invalidPairing = false;
    bool noSession = false;
    bool serviceFailure = false;
    qint64 readFailureAfter = -1; // a file read fails once this many bytes came; -1 never
    // Device files (paths as opened) that never end: past their own bytes, every read is a
    // full one of zeros, and their size is not told (their file information fails).
    QSet<QString> endless;
    // Called after each file read with the device path and the bytes delivered so far.
    std::function<void(const QString& path, qint64 delivered)> onRead;

    // What was asked.
    int subscriptions = 0;
    QStringList calls;      // entry point names, in order (file reads left out)
    QStringList readPaths;  // device files opened for reading
    QStringList writePaths; // device files opened for writing
    int writeCalls = 0;
    QList<quint32> writeLengths;

    // Switches, counters and the subscription back as a new fake has them (root stays).
    void reset();

    // Sends a notification (1 connected, 2 disconnected, 3 paired) from another thread and
    // returns once the callback returned.
    void notify(int message);

    bool available() override { return isAvailable; }
    bool hasEntryPoint(const QString& name) override { return !missing.contains(name); }
    int AMDeviceNotificationSubscribe(MobileDevice::NotificationCallback callback) override;
    int AMDeviceConnect(const MobileDevice::DeviceRef& device) override;
    int AMDeviceIsPaired(const MobileDevice::DeviceRef& device) override;
    int AMDeviceValidatePairing(const MobileDevice::DeviceRef& device) override;
    int AMDeviceStartSession(const MobileDevice::DeviceRef& device) override;
    int AMDeviceStartService(const MobileDevice::DeviceRef& device, const QString& service,
                             quint32* serviceHandle) override;
    int AFCConnectionOpen(quint32 serviceHandle, quint32* connection) override;
    int AFCDeviceInfoOpen(quint32 connection, quint32* list) override;
    int AFCFileInfoOpen(quint32 connection, const QByteArray& path, quint32* list) override;
    int AFCKeyValueRead(quint32 list, QByteArray* key, QByteArray* value) override;
    int AFCFileRefOpen(quint32 connection, const QByteArray& path, quint64 mode,
                       quint64* reference) override;
    int AFCFileRefRead(quint32 connection, quint64 reference, char* buffer,
                       quint32* length) override;
    int AFCFileRefWrite(quint32 connection, quint64 reference, const char* data,
                        quint32 length) override;
    int AFCFileRefClose(quint32 connection, quint64 reference) override;
};

// A fake installed for the scope of a test; the layer before is put back after, and the
// direct path's state is reset on both ends.
class ScopedFakeMobileDevice : public ScopedOverride<FakeMobileDevice> {
public:
    explicit ScopedFakeMobileDevice(const QString& root = {});
    ~ScopedFakeMobileDevice() override;
};

#pragma once
#include "framework/Seam.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <map>
#include <utility>
#include <vector>

// The entry points of the phone framework that the direct path calls, as one interface: the
// program's own implementation works over libimobiledevice (MobileDeviceLayer::instance()
// unless a test put another in, framework/Seam.h; tests/support/FakeMobileDevice serves a
// folder as the device).
//
// Each entry point keeps the name, arguments and results the callers rely on: 0 is success
// (AMDeviceIsPaired: 0 is "not paired"), any other value is the failure code, which the
// callers show in the device log. Handles (service, AFC connection, information list, file
// reference) are numbers the layer hands out; 0 never names anything. A layer may lack an
// entry point (hasEntryPoint): the caller then ends that one operation with its failure
// result, never the program.
namespace MobileDevice {

// A device as a notification names it: its unique device id.
using DeviceRef = QByteArray;

// What a notification carries. message: 1 device connected, 2 device disconnected, other
// values (3: the device was paired) are passed on as they come.
struct Notification {
    DeviceRef device;
    int message = 0;
};

// Called by the layer once per device event, possibly on a thread of the layer's own.
using NotificationCallback = std::function<void(const Notification&)>;

// File modes of AFCFileRefOpen.
constexpr quint64 kModeRead = 1;
constexpr quint64 kModeWrite = 3; // created or truncated

} // namespace MobileDevice

class MobileDeviceLayer : public Seam<MobileDeviceLayer> {
public:
    virtual ~MobileDeviceLayer() = default;

    // The program's own: the layer over libimobiledevice.
    static MobileDeviceLayer& own();

    // The probe of the start-up and the settings window: whether iPhones and iPod touches
    // can be reached this way at all.
    virtual bool available() = 0;
    // Whether the entry point `name` (such as "AFCFileRefOpen") exists.
    virtual bool hasEntryPoint(const QString& name) = 0;

    virtual int AMDeviceNotificationSubscribe(MobileDevice::NotificationCallback callback) = 0;
    virtual int AMDeviceConnect(const MobileDevice::DeviceRef& device) = 0;
    virtual int AMDeviceIsPaired(const MobileDevice::DeviceRef& device) = 0;
    virtual int AMDeviceValidatePairing(const MobileDevice::DeviceRef& device) = 0;
    virtual int AMDeviceStartSession(const MobileDevice::DeviceRef& device) = 0;
    virtual int AMDeviceStartService(const MobileDevice::DeviceRef& device, const QString& service,
                                     quint32* serviceHandle) = 0;
    virtual int AFCConnectionOpen(quint32 serviceHandle, quint32* connection) = 0;
    virtual int AFCDeviceInfoOpen(quint32 connection, quint32* list) = 0;
    virtual int AFCFileInfoOpen(quint32 connection, const QByteArray& path, quint32* list) = 0;
    // The next pair of the list; at its end key and value are null QByteArrays.
    virtual int AFCKeyValueRead(quint32 list, QByteArray* key, QByteArray* value);
    virtual int AFCKeyValueClose(quint32 list);
    virtual int AFCFileRefOpen(quint32 connection, const QByteArray& path, quint64 mode,
                               quint64* reference) = 0;
    // *length: bytes wanted before, bytes delivered after (0 at the end of the file).
    virtual int AFCFileRefRead(quint32 connection, quint64 reference, char* buffer,
                               quint32* length) = 0;
    virtual int AFCFileRefWrite(quint32 connection, quint64 reference, const char* data,
                                quint32 length) = 0;
    virtual int AFCFileRefClose(quint32 connection, quint64 reference) = 0;

    // Failure codes of the layer itself.
    static constexpr int kNoSuchHandle = 0x10001; // a handle that names nothing (any more)
    static constexpr int kNoDevice = 0x10002;     // no device, or another one than asked for

protected:
    using Pairs = std::vector<std::pair<QByteArray, QByteArray>>;
    // Keeps a key/value list for AFCKeyValueRead and returns its handle.
    quint32 keepList(Pairs pairs);
    void forgetLists() { lists_.clear(); }

private:
    struct List {
        Pairs pairs;
        size_t next = 0;
    };
    std::map<quint32, List> lists_;
    quint32 nextList_ = 0;
};

#pragma once
#include "mobiledevice/MobileDeviceLayer.h"

#include <mutex>

// The entry points over libimobiledevice and usbmuxd: the device events of usbmuxd, the
// device's lockdown service for pairing, session and service start, and its AFC service for
// files. One device is in use at a time: a new connection frees the clients of the one
// before, and the handles of those clients then name nothing.
class LibimobiledeviceLayer : public MobileDeviceLayer {
public:
    static LibimobiledeviceLayer& instance();
    ~LibimobiledeviceLayer() override;

    // SIGPIPE ignored for the whole process: every program that uses the layer calls this
    // first.
    static void ignoreBrokenPipes();
    // The first iOS version that gets no ValidatePair (the library's own rule).
    static constexpr int kFirstVersionWithoutValidatePair = 7;

    // The library is linked in: it is there whenever the program runs. Whether usbmuxd runs
    // is not asked here; it may be started (or a device plugged in) at any time.
    bool available() override { return true; }
    bool hasEntryPoint(const QString&) override { return true; }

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
    int AFCFileRefOpen(quint32 connection, const QByteArray& path, quint64 mode,
                       quint64* reference) override;
    int AFCFileRefRead(quint32 connection, quint64 reference, char* buffer,
                       quint32* length) override;
    int AFCFileRefWrite(quint32 connection, quint64 reference, const char* data,
                        quint32 length) override;
    int AFCFileRefClose(quint32 connection, quint64 reference) override;

private:
    LibimobiledeviceLayer() = default;
    static void onEvent(const void* event, void* self);
    void freeClients();
    bool isCurrent(const MobileDevice::DeviceRef& device) const;
    void* afc(quint32 connection) const;

    std::mutex callbackMutex_; // the event thread reads the callback
    MobileDevice::NotificationCallback callback_;
    bool subscribed_ = false;

    MobileDevice::DeviceRef udid_;
    int majorVersion_ = 0;              // of the connected device; 0 when unknown
    void* device_ = nullptr;            // idevice_t
    void* lockdown_ = nullptr;          // lockdownd_client_t
    std::map<quint32, void*> services_; // lockdownd_service_descriptor_t
    std::map<quint32, void*> afcs_;     // afc_client_t
    quint32 nextHandle_ = 0;
};

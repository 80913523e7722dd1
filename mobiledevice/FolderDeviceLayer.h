#pragma once
#include "mobiledevice/MobileDeviceLayer.h"

#include <QString>

#include <map>
#include <memory>

class QFile;

// The entry points played by a folder: the folder is the device's file system (device path
// "/iTunes_Control/iTunes/iTunesDB" is the folder's "iTunes_Control/iTunes/iTunesDB"), always
// paired. Serves the helper Tessaly's --device-root and the tests' fake device. A device path
// that would leave the folder ("..", ".") names nothing.
class FolderDeviceLayer : public MobileDeviceLayer {
public:
    explicit FolderDeviceLayer(QString root = {}, QString model = QStringLiteral("iPhone"));
    ~FolderDeviceLayer() override;

    QString root;
    MobileDevice::DeviceRef udid = "0000folder0000device";
    QString model;

    // Sends a notification to the subscriber, on the calling thread.
    void notify(int message);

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

    // The file at a device path inside root; "" for a path that leaves it.
    QString localPath(const QByteArray& devicePath) const;
    int openFiles() const { return int(files_.size()); }

    static constexpr int kRefused = static_cast<int>(0xe8000001u);
    static constexpr int kNotFound = 8;
    static constexpr int kReadError = 10;

protected:
    struct OpenFile {
        std::unique_ptr<QFile> file;
        QString path;
        qint64 delivered = 0;
    };
    // Forgets the connection and every handle it gave out.
    void disconnectAll();
    OpenFile* openFile(quint32 connection, quint64 reference);

    MobileDevice::NotificationCallback callback_;
    MobileDevice::DeviceRef connectedTo_;
    quint32 service_ = 0;
    quint32 connection_ = 0;
    quint32 nextHandle_ = 100;
    std::map<quint64, OpenFile> files_;
};

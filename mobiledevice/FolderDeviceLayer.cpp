/*
 * Answers the device calls from a local folder, keeping the order a real device asks for: connect,
 * start the service, open the connection, then files and lists. Each stage hands out a number that
 * the next must present, and a stale or foreign number is refused. Connecting again drops
 * everything the former connection had open.
 */
#include "mobiledevice/FolderDeviceLayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

FolderDeviceLayer::FolderDeviceLayer(QString r, QString m)
    : root(std::move(r)), model(std::move(m)) {}

// Defined here, where QFile is a complete type: the header only declares it, and destroying the
// open files needs the full class.
FolderDeviceLayer::~FolderDeviceLayer() = default;

void FolderDeviceLayer::notify(int message) {
    // Before anyone has subscribed, the callback is empty and the message is dropped.
    if (callback_) callback_(MobileDevice::Notification{udid, message});
}

QString FolderDeviceLayer::localPath(const QByteArray& devicePath) const {
    const QString p = QString::fromUtf8(devicePath);
    if (root.isEmpty() || !p.startsWith(QLatin1Char('/')) || p.contains(QChar(0))) return {};
    // Whole path parts are compared, so "/a/../b" is refused while a name such as "a..b" passes.
    for (const QString& part : p.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part == QLatin1String("..") || part == QLatin1String(".")) return {};
    // The device path begins with "/", so joining needs no separator: root "/tmp/dev" and "/x/y"
    // give "/tmp/dev/x/y".
    return QDir(root).absolutePath() + p;
}

void FolderDeviceLayer::disconnectAll() {
    // Erasing the entries destroys their QFile objects, which closes the files. nextHandle_ is not
    // reset, so numbers from before do not come back to life for new files.
    files_.clear();
    service_ = connection_ = 0;
    connectedTo_.clear();
    forgetLists();
}

FolderDeviceLayer::OpenFile* FolderDeviceLayer::openFile(quint32 connection, quint64 reference) {
    const auto it = files_.find(reference);
    // Zero is tested by itself because connection_ is 0 while nothing is connected, and a caller
    // passing 0 would otherwise match.
    if (connection == 0 || connection != connection_ || it == files_.end()) return nullptr;
    return &it->second;
}

int FolderDeviceLayer::AMDeviceNotificationSubscribe(MobileDevice::NotificationCallback callback) {
    callback_ = std::move(callback);
    return 0;
}

int FolderDeviceLayer::AMDeviceConnect(const MobileDevice::DeviceRef& device) {
    // A new connection ends what the one before had open.
    disconnectAll();
    // Refusal comes after the disconnect, so a failed attempt also leaves the device unconnected.
    if (device != udid || !QFileInfo(root).isDir()) return kRefused;
    connectedTo_ = device;
    return 0;
}

int FolderDeviceLayer::AMDeviceIsPaired(const MobileDevice::DeviceRef&) {
    return 1;
}

int FolderDeviceLayer::AMDeviceValidatePairing(const MobileDevice::DeviceRef& device) {
    // connectedTo_ is empty while unconnected; without the second test, an empty device name would
    // count as connected.
    return device == connectedTo_ && !device.isEmpty() ? 0 : kRefused;
}

int FolderDeviceLayer::AMDeviceStartSession(const MobileDevice::DeviceRef& device) {
    return device == connectedTo_ && !device.isEmpty() ? 0 : kRefused;
}

int FolderDeviceLayer::AMDeviceStartService(const MobileDevice::DeviceRef& device,
                                            const QString& service, quint32* serviceHandle) {
    if (!serviceHandle || device != connectedTo_ || device.isEmpty() ||
        service != QLatin1String("com.apple.afc"))
        return kRefused;
    // The counter starts at 100 and is raised first: on a new layer the service gets 101, the
    // connection 102 and the first opened file 103.
    service_ = ++nextHandle_;
    *serviceHandle = service_;
    return 0;
}

int FolderDeviceLayer::AFCConnectionOpen(quint32 serviceHandle, quint32* connection) {
    // Only the latest service handle is accepted. Opening again replaces the connection number,
    // and calls with the former one then fail.
    if (!connection || serviceHandle == 0 || serviceHandle != service_) return kNoSuchHandle;
    connection_ = ++nextHandle_;
    *connection = connection_;
    return 0;
}

int FolderDeviceLayer::AFCDeviceInfoOpen(quint32 connection, quint32* list) {
    // The capacity figures are fixed and do not reflect the disk that holds the folder; only the
    // model can be set.
    if (!list || connection == 0 || connection != connection_) return kNoSuchHandle;
    *list = keepList({{"Model", model.toUtf8()},
                      {"FSTotalBytes", "16000000000"},
                      {"FSFreeBytes", "8000000000"},
                      {"FSBlockSize", "4096"}});
    return 0;
}

int FolderDeviceLayer::AFCFileInfoOpen(quint32 connection, const QByteArray& path, quint32* list) {
    if (!list || connection == 0 || connection != connection_) return kNoSuchHandle;
    const QFileInfo info(localPath(path));
    if (localPath(path).isEmpty() || !info.exists()) return kNotFound;
    // Blocks are counted in units of 512 bytes, rounded up: 512 bytes make 1 block, 513 make 2,
    // and an empty file or a folder makes 0.
    const qint64 size = info.isDir() ? 0 : info.size();
    *list = keepList({{"st_size", QByteArray::number(size)},
                      {"st_blocks", QByteArray::number((size + 511) / 512)},
                      {"st_nlink", "1"},
                      {"st_ifmt", info.isDir() ? "S_IFDIR" : "S_IFREG"}});
    return 0;
}

int FolderDeviceLayer::AFCFileRefOpen(quint32 connection, const QByteArray& path, quint64 mode,
                                      quint64* reference) {
    if (!reference || connection == 0 || connection != connection_) return kNoSuchHandle;
    const QString local = localPath(path);
    if (local.isEmpty() || QFileInfo(local).isDir()) return kNotFound;
    auto file = std::make_unique<QFile>(local);
    // Any mode other than kModeWrite opens for reading. Writing empties an existing file at once,
    // before the first byte is sent.
    const bool writing = mode == MobileDevice::kModeWrite;
    if (!file->open(writing ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::ReadOnly))
        return kNotFound;
    const quint64 ref = ++nextHandle_;
    files_[ref] = OpenFile{std::move(file), QString::fromUtf8(path), 0};
    *reference = ref;
    return 0;
}

int FolderDeviceLayer::AFCFileRefRead(quint32 connection, quint64 reference, char* buffer,
                                      quint32* length) {
    OpenFile* f = openFile(connection, reference);
    if (!f || !length) return kNoSuchHandle;
    // At the end of the file this gives 0, reported as success with length 0, which is what ends
    // the loop in getFile. An error gives -1, which is stored as length 0 and returned as
    // kReadError.
    const qint64 got = f->file->read(buffer, *length);
    *length = quint32(std::max<qint64>(got, 0));
    f->delivered += *length;
    return got < 0 ? kReadError : 0;
}

int FolderDeviceLayer::AFCFileRefWrite(quint32 connection, quint64 reference, const char* data,
                                       quint32 length) {
    OpenFile* f = openFile(connection, reference);
    if (!f) return kNoSuchHandle;
    // A partial write counts as a failure, since the caller learns only the result code and not
    // how much was written.
    return f->file->write(data, length) == qint64(length) ? 0 : kReadError;
}

int FolderDeviceLayer::AFCFileRefClose(quint32 connection, quint64 reference) {
    if (!openFile(connection, reference)) return kNoSuchHandle;
    // Erasing the entry closes the file, and a second close of the same reference then gets
    // kNoSuchHandle.
    files_.erase(reference);
    return 0;
}

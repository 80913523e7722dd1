#include "mobiledevice/LibimobiledeviceLayer.h"

#include <libimobiledevice/afc.h>
#include <libimobiledevice/libimobiledevice.h>
#include <libimobiledevice/lockdown.h>
#include <plist/plist.h>
#include <usbmuxd.h>

#include <csignal>
#include <cstdlib>

namespace {

constexpr const char* kLabel = "Korvessa";

idevice_t asDevice(void* p) {
    return static_cast<idevice_t>(p);
}
lockdownd_client_t asLockdown(void* p) {
    return static_cast<lockdownd_client_t>(p);
}

// The device's pair record as usbmuxd keeps it; nullptr when there is none.
plist_t pairRecord(const QByteArray& udid) {
    char* data = nullptr;
    uint32_t size = 0;
    // The library allocates the buffer and the caller owns it, hence the free() below once the
    // plist is parsed. Data that does not parse leaves the record null, the same as no record.
    if (usbmuxd_read_pair_record(udid.constData(), &data, &size) < 0 || !data) return nullptr;
    plist_t record = nullptr;
    plist_from_memory(data, size, &record);
    std::free(data);
    return record;
}

// The library's key/value list (key, value, key, value, ..., null), freed here.
std::vector<std::pair<QByteArray, QByteArray>> takePairs(char** list) {
    std::vector<std::pair<QByteArray, QByteArray>> pairs;
    if (!list) return pairs;
    // Steps by whole pairs: for "st_size", "12", null the first round stores one pair and the
    // second stops at the null key, without reading past it.
    for (char** p = list; p[0] && p[1]; p += 2)
        pairs.emplace_back(QByteArray(p[0]), QByteArray(p[1]));
    afc_dictionary_free(list);
    return pairs;
}

} // namespace

LibimobiledeviceLayer& LibimobiledeviceLayer::instance() {
    static LibimobiledeviceLayer layer;
    return layer;
}

LibimobiledeviceLayer::~LibimobiledeviceLayer() {
    // The event thread must not call into a layer that is gone.
    if (subscribed_) idevice_event_unsubscribe();
    freeClients();
}

void LibimobiledeviceLayer::onEvent(const void* event, void* self) {
    const auto* e = static_cast<const idevice_event_t*>(event);
    auto* layer = static_cast<LibimobiledeviceLayer*>(self);
    if (!e || !layer) return;
    // The program reaches a device over the cable only (IDEVICE_LOOKUP_USBMUX), so only the
    // cable's comings and goings are news: a phone that leaves the Wi-Fi network is still
    // attached. A pairing event is no arrival either, and answered as one it would take the
    // place of the arrival still waiting to be answered.
    if (e->conn_type != CONNECTION_USBMUXD ||
        (e->event != IDEVICE_DEVICE_ADD && e->event != IDEVICE_DEVICE_REMOVE))
        return;
    MobileDevice::NotificationCallback callback;
    {
        std::lock_guard<std::mutex> lock(layer->callbackMutex_);
        callback = layer->callback_;
    }
    if (callback)
        callback(MobileDevice::Notification{e->udid ? QByteArray(e->udid) : QByteArray(),
                                            static_cast<int>(e->event)});
}

int LibimobiledeviceLayer::AMDeviceNotificationSubscribe(
    MobileDevice::NotificationCallback callback) {
    {
        // Stored before subscribing, because events can arrive on the other thread as soon as the
        // subscription stands.
        std::lock_guard<std::mutex> lock(callbackMutex_);
        callback_ = std::move(callback);
    }
    // A later call only swaps the callback; the library keeps the one subscription, whose user
    // pointer is this object.
    if (subscribed_) return 0;
    const idevice_error_t rc = idevice_event_subscribe(
        [](const idevice_event_t* e, void* self) { onEvent(e, self); }, this);
    // After a failure this stays false, so the next call tries again.
    subscribed_ = rc == IDEVICE_E_SUCCESS;
    return rc;
}

// Clients go before the device they were made on. nextHandle_ runs on: if the old service and
// connection were 1 and 2, the next service is 3, and a leftover 2 finds nothing instead of a
// client of the new device.
void LibimobiledeviceLayer::freeClients() {
    for (auto& [handle, client] : afcs_)
        afc_client_free(static_cast<afc_client_t>(client));
    afcs_.clear();
    for (auto& [handle, service] : services_)
        lockdownd_service_descriptor_free(static_cast<lockdownd_service_descriptor_t>(service));
    services_.clear();
    if (lockdown_) lockdownd_client_free(asLockdown(lockdown_));
    lockdown_ = nullptr;
    if (device_) idevice_free(asDevice(device_));
    device_ = nullptr;
    udid_.clear();
    forgetLists();
}

bool LibimobiledeviceLayer::isCurrent(const MobileDevice::DeviceRef& device) const {
    // An id other than the connected one is refused, so a late call for a former device cannot
    // reach the lockdown client of the present one.
    return device_ && lockdown_ && !device.isEmpty() && device == udid_;
}

int LibimobiledeviceLayer::AMDeviceConnect(const MobileDevice::DeviceRef& device) {
    freeClients();
    if (device.isEmpty()) return kNoDevice;
    idevice_t d = nullptr;
    const idevice_error_t rc =
        idevice_new_with_options(&d, device.constData(), IDEVICE_LOOKUP_USBMUX);
    if (rc != IDEVICE_E_SUCCESS) return rc;
    // A plain lockdown client: no handshake, which would pair an unpaired device by itself.
    lockdownd_client_t client = nullptr;
    const lockdownd_error_t lrc = lockdownd_client_new(d, &client, kLabel);
    if (lrc != LOCKDOWN_E_SUCCESS) {
        idevice_free(d);
        return lrc;
    }
    device_ = d;
    lockdown_ = client;
    udid_ = device;
    // The version decides how the pairing is checked; one that cannot be read counts as
    // unknown, which the library treats as a device before iOS 7.
    majorVersion_ = 0;
    plist_t version = nullptr;
    if (lockdownd_get_value(client, nullptr, "ProductVersion", &version) == LOCKDOWN_E_SUCCESS &&
        version && plist_get_node_type(version) == PLIST_STRING) {
        char* text = nullptr;
        plist_get_string_val(version, &text);
        if (text) majorVersion_ = std::atoi(text);
        std::free(text);
    }
    plist_free(version);
    return 0;
}

int LibimobiledeviceLayer::AMDeviceIsPaired(const MobileDevice::DeviceRef& device) {
    // Asks usbmuxd and not the device, so it needs no connection. Whether the device still accepts
    // the record is for AMDeviceValidatePairing to find out.
    plist_t record = pairRecord(device);
    if (!record) return 0;
    plist_free(record);
    return 1;
}

int LibimobiledeviceLayer::AMDeviceValidatePairing(const MobileDevice::DeviceRef& device) {
    if (!isCurrent(device)) return kNoDevice;
    // ValidatePair goes only to devices before iOS 7, as the library's own handshake does:
    // later ones answer it with an error (iOS 11 dropped it). For them the pair record is the
    // pairing, and the session start checks it.
    if (majorVersion_ >= kFirstVersionWithoutValidatePair)
        return AMDeviceIsPaired(device) ? 0 : int(LOCKDOWN_E_INVALID_HOST_ID);
    // Checks the pair record usbmuxd keeps; never pairs anew.
    return lockdownd_validate_pair(asLockdown(lockdown_), nullptr);
}

int LibimobiledeviceLayer::AMDeviceStartSession(const MobileDevice::DeviceRef& device) {
    if (!isCurrent(device)) return kNoDevice;
    // The handshake pairs a device that has no pair record: it is only made once the record
    // is known to be there. It is what lets the library learn the device's version, which
    // decides the TLS version the session is offered; it starts the session with the
    // record's host id (and validates the pairing again before iOS 7).
    if (!AMDeviceIsPaired(device)) return LOCKDOWN_E_INVALID_HOST_ID;
    lockdownd_client_t client = nullptr;
    const lockdownd_error_t rc =
        lockdownd_client_new_with_handshake(asDevice(device_), &client, kLabel);
    if (rc != LOCKDOWN_E_SUCCESS) return rc;
    lockdownd_client_free(asLockdown(lockdown_));
    lockdown_ = client;
    return 0;
}

void LibimobiledeviceLayer::ignoreBrokenPipes() {
    // A client freed after its device went away still says goodbye over TLS, and OpenSSL
    // writes with plain write(): on a socket usbmuxd has closed that raises SIGPIPE, which
    // would end the process. The write's failure is enough.
    std::signal(SIGPIPE, SIG_IGN);
}

int LibimobiledeviceLayer::AMDeviceStartService(const MobileDevice::DeviceRef& device,
                                                const QString& service, quint32* serviceHandle) {
    // Checked before the service starts, as a descriptor without a handle could not be found
    // again.
    if (!serviceHandle) return kNoSuchHandle;
    if (!isCurrent(device)) return kNoDevice;
    lockdownd_service_descriptor_t descriptor = nullptr;
    const lockdownd_error_t rc =
        lockdownd_start_service(asLockdown(lockdown_), service.toUtf8().constData(), &descriptor);
    if (rc != LOCKDOWN_E_SUCCESS) return rc;
    *serviceHandle = ++nextHandle_;
    // The descriptor stays here until freeClients(), also after a connection was opened from it.
    services_[*serviceHandle] = descriptor;
    return 0;
}

int LibimobiledeviceLayer::AFCConnectionOpen(quint32 serviceHandle, quint32* connection) {
    const auto it = services_.find(serviceHandle);
    if (it == services_.end() || !connection || !device_) return kNoSuchHandle;
    afc_client_t client = nullptr;
    const afc_error_t rc = afc_client_new(
        asDevice(device_), static_cast<lockdownd_service_descriptor_t>(it->second), &client);
    if (rc != AFC_E_SUCCESS) return rc;
    *connection = ++nextHandle_;
    afcs_[*connection] = client;
    return 0;
}

// Turns a connection handle into its client; null for an unknown or outdated one, which the
// callers report as kNoSuchHandle.
void* LibimobiledeviceLayer::afc(quint32 connection) const {
    const auto it = afcs_.find(connection);
    return it == afcs_.end() ? nullptr : it->second;
}

int LibimobiledeviceLayer::AFCDeviceInfoOpen(quint32 connection, quint32* list) {
    auto* client = static_cast<afc_client_t>(afc(connection));
    if (!client || !list) return kNoSuchHandle;
    char** info = nullptr;
    const afc_error_t rc = afc_get_device_info(client, &info);
    if (rc != AFC_E_SUCCESS) return rc;
    *list = keepList(takePairs(info));
    return 0;
}

int LibimobiledeviceLayer::AFCFileInfoOpen(quint32 connection, const QByteArray& path,
                                           quint32* list) {
    auto* client = static_cast<afc_client_t>(afc(connection));
    if (!client || !list) return kNoSuchHandle;
    char** info = nullptr;
    const afc_error_t rc = afc_get_file_info(client, path.constData(), &info);
    if (rc != AFC_E_SUCCESS) return rc;
    *list = keepList(takePairs(info));
    return 0;
}

int LibimobiledeviceLayer::AFCFileRefOpen(quint32 connection, const QByteArray& path, quint64 mode,
                                          quint64* reference) {
    auto* client = static_cast<afc_client_t>(afc(connection));
    if (!client || !reference) return kNoSuchHandle;
    uint64_t handle = 0;
    // A mode other than kModeWrite opens for reading. The write mode creates the file or empties
    // an existing one.
    const afc_error_t rc = afc_file_open(
        client, path.constData(),
        mode == MobileDevice::kModeWrite ? AFC_FOPEN_WRONLY : AFC_FOPEN_RDONLY, &handle);
    if (rc != AFC_E_SUCCESS) return rc;
    *reference = handle;
    return 0;
}

int LibimobiledeviceLayer::AFCFileRefRead(quint32 connection, quint64 reference, char* buffer,
                                          quint32* length) {
    auto* client = static_cast<afc_client_t>(afc(connection));
    if (!client || !length) return kNoSuchHandle;
    uint32_t got = 0;
    // With 524288 bytes wanted and 1000 left in the file, *length becomes 1000. A failure sets it
    // to 0 just as the end of the file does, so only the result tells them apart.
    const afc_error_t rc = afc_file_read(client, reference, buffer, *length, &got);
    *length = rc == AFC_E_SUCCESS ? got : 0;
    return rc;
}

int LibimobiledeviceLayer::AFCFileRefWrite(quint32 connection, quint64 reference, const char* data,
                                           quint32 length) {
    auto* client = static_cast<afc_client_t>(afc(connection));
    if (!client) return kNoSuchHandle;
    // The library may take a long write in several pieces.
    quint32 done = 0;
    // If 65536 of 100000 bytes are taken first, the next call sends the remaining 34464 from data
    // + 65536. A length of 0 makes no call and succeeds.
    while (done < length) {
        uint32_t written = 0;
        const afc_error_t rc =
            afc_file_write(client, reference, data + done, length - done, &written);
        if (rc != AFC_E_SUCCESS) return rc;
        // A success that took nothing would otherwise repeat this loop forever.
        if (written == 0) return AFC_E_IO_ERROR;
        done += written;
    }
    return 0;
}

int LibimobiledeviceLayer::AFCFileRefClose(quint32 connection, quint64 reference) {
    auto* client = static_cast<afc_client_t>(afc(connection));
    if (!client) return kNoSuchHandle;
    // The reference is the library's own file handle, passed on unchanged by AFCFileRefOpen, so no
    // table needs clearing here.
    return afc_file_close(client, reference);
}

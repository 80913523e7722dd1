// The stand-in of libimobiledevice and libusbmuxd: the functions the program's layer calls,
// declared by the real installed headers (so that the ABI is theirs), answered by scripted
// phones (StandinPhones.h). No Qt here: the shared build is preloaded into the program.
#include "StandinPhones.h"

#include <libimobiledevice/afc.h>
#include <libimobiledevice/libimobiledevice.h>
#include <libimobiledevice/lockdown.h>
#include <plist/plist.h>
#include <usbmuxd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// One phone while it is plugged in: a replug is a new one, so old handles stay dead.
struct Plugged {
    Standin::Phone phone;
    bool gone = false;
    long long bytesRead = 0;
    bool trustDialogShown = false; // iOS 7 on: the first Pair only asks the phone's user
};
using PluggedPtr = std::shared_ptr<Plugged>;

struct Record {
    std::vector<std::string> requests;
    bool sessionKnewVersion = false;
};

struct Event {
    idevice_event_type type;
    std::string udid;
    idevice_connection_type connection;
};

struct State {
    std::mutex m;
    std::map<std::string, PluggedPtr> plugged;
    std::map<std::string, Record> records;
    // usbmuxd's pair records: the host id of each, by udid; kept while a phone is out.
    std::map<std::string, std::string> pairRecords;
    int live = 0;
    // Events and their thread.
    std::condition_variable cv;
    std::deque<Event> events;
    idevice_event_cb_t callback = nullptr;
    void* userData = nullptr;
    std::thread thread;
    bool stopping = false;
    bool delivering = false;
    uint64_t nextFile = 1;
};

State& state() {
    static State* s = new State; // never destroyed: the event thread may outlive main's statics
    return *s;
}

void note(const std::string& udid, const std::string& request) {
    state().records[udid].requests.push_back(request);
}

void post(idevice_event_type type, const std::string& udid,
          idevice_connection_type connection = CONNECTION_USBMUXD) {
    State& s = state();
    s.events.push_back(Event{type, udid, connection});
    s.cv.notify_all();
}

// usbmuxd announces a phone once for each way it is reached: the cable, and Wi-Fi.
void postEach(idevice_event_type type, const Standin::Phone& p) {
    post(type, p.udid);
    if (p.wifi) post(type, p.udid, CONNECTION_NETWORK);
}

// The phone goes in, and usbmuxd's store holds the record the phone's fields describe.
void putIn(State& s, const Standin::Phone& p) {
    s.plugged[p.udid] = std::make_shared<Plugged>(Plugged{p});
    if (p.paired)
        s.pairRecords[p.udid] = p.recordHostId;
    else
        s.pairRecords.erase(p.udid);
}

// The host id of usbmuxd's record for the phone; empty when it holds none.
std::string recordHost(const std::string& udid) {
    const auto it = state().pairRecords.find(udid);
    return it == state().pairRecords.end() ? std::string() : it->second;
}

int major(const Standin::Phone& p) {
    return std::atoi(p.version.c_str());
}

// Phones from the environment, for the preloaded build: read once, before the first answer.
// "0", "false", "no" and "off" read as false, anything else as true, so that a field
// written the way StandinPhones.h writes it means what it says.
bool flagValue(const std::string& value) {
    return value != "0" && value != "false" && value != "no" && value != "off";
}

void loadEnvironment() {
    static std::once_flag once;
    std::call_once(once, [] {
        const char* text = std::getenv("STANDIN_PHONES");
        if (!text) return;
        std::stringstream all(text);
        std::string one;
        while (std::getline(all, one, '|')) {
            Standin::Phone p;
            std::stringstream fields(one);
            std::string field;
            while (std::getline(fields, field, ';')) {
                const auto eq = field.find('=');
                if (eq == std::string::npos) continue;
                const std::string key = field.substr(0, eq), value = field.substr(eq + 1);
                if (key == "udid")
                    p.udid = value;
                else if (key == "ios")
                    p.version = value;
                else if (key == "model")
                    p.model = value;
                else if (key == "root")
                    p.root = value;
                else if (key == "paired")
                    p.paired = flagValue(value);
                else if (key == "record")
                    p.recordHostId = value;
                else if (key == "trusted")
                    p.trustedHostId = value;
                else if (key == "locked")
                    p.locked = flagValue(value);
                else if (key == "unplug")
                    p.unplugAfterBytes = std::atoll(value.c_str());
                else if (key == "grow")
                    p.growBy = std::atoll(value.c_str());
                else if (key == "growing")
                    p.growing = value;
                else if (key == "wifi")
                    p.wifi = flagValue(value);
            }
            State& s = state();
            std::lock_guard<std::mutex> lock(s.m);
            putIn(s, p);
        }
    });
}

std::unique_lock<std::mutex> locked() {
    loadEnvironment();
    return std::unique_lock<std::mutex>(state().m);
}

void eventLoop() {
    State& s = state();
    std::unique_lock<std::mutex> lock(s.m);
    for (;;) {
        s.cv.wait(lock, [&] { return s.stopping || !s.events.empty(); });
        if (s.stopping) return;
        const Event e = s.events.front();
        s.events.pop_front();
        const idevice_event_cb_t cb = s.callback;
        void* data = s.userData;
        s.delivering = true;
        lock.unlock();
        if (cb) {
            idevice_event_t event{e.type, e.udid.c_str(), e.connection};
            cb(&event, data);
        }
        lock.lock();
        s.delivering = false;
        s.cv.notify_all();
    }
}

// A write on a connection the other side has closed: what the real library's TLS layer does
// when a client is freed after its phone went away. With SIGPIPE at its default this kills
// the process, as it would with the real library.
void writeToClosedSocket() {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
    close(fds[1]);
    const char bye[] = "StopSession";
    [[maybe_unused]] const ssize_t n = write(fds[0], bye, sizeof bye);
    close(fds[0]);
}

// A device path inside the phone's folder; empty for one that would leave it.
std::string localPath(const Standin::Phone& p, const char* path) {
    if (!path || p.root.empty()) return {};
    std::string rel = path;
    std::stringstream parts(rel);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part == "..") return {};
    return p.root + "/" + rel;
}

char** dictionary(const std::vector<std::pair<std::string, std::string>>& pairs) {
    char** list = static_cast<char**>(std::calloc(pairs.size() * 2 + 1, sizeof(char*)));
    size_t i = 0;
    for (const auto& [k, v] : pairs) {
        list[i++] = strdup(k.c_str());
        list[i++] = strdup(v.c_str());
    }
    return list;
}

} // namespace

// The handle types the headers leave opaque.
struct idevice_private {
    PluggedPtr phone;
    bool versionKnown = false; // learnt by the handshake only, as in the real library
};
struct lockdownd_client_private {
    idevice_t device;
    PluggedPtr phone;
    bool validated = false;
    bool session = false;
};
struct OpenFile {
    int fd = -1;
    std::string path;
    long long grown = 0;
};
struct afc_client_private {
    PluggedPtr phone;
    std::map<uint64_t, OpenFile> files;
};

namespace Standin {

void plug(const Phone& phone) {
    auto lock = locked();
    State& s = state();
    if (auto it = s.plugged.find(phone.udid); it != s.plugged.end()) it->second->gone = true;
    putIn(s, phone);
    postEach(IDEVICE_DEVICE_ADD, phone);
}

void leaveWifi(const std::string& udid) {
    auto lock = locked();
    const auto it = state().plugged.find(udid);
    if (it == state().plugged.end() || !it->second->phone.wifi) return;
    it->second->phone.wifi = false;
    post(IDEVICE_DEVICE_REMOVE, udid, CONNECTION_NETWORK);
}

void unplug(const std::string& udid) {
    auto lock = locked();
    State& s = state();
    const auto it = s.plugged.find(udid);
    if (it == s.plugged.end()) return;
    it->second->gone = true;
    const Standin::Phone phone = it->second->phone;
    s.plugged.erase(it);
    postEach(IDEVICE_DEVICE_REMOVE, phone);
}

void reset() {
    auto lock = locked();
    State& s = state();
    for (auto& [udid, p] : s.plugged)
        p->gone = true;
    s.plugged.clear();
    s.records.clear();
    s.pairRecords.clear();
    s.events.clear();
}

std::vector<std::string> requests(const std::string& udid) {
    auto lock = locked();
    const auto it = state().records.find(udid);
    return it == state().records.end() ? std::vector<std::string>{} : it->second.requests;
}

bool asked(const std::string& udid, const std::string& request) {
    const auto r = requests(udid);
    return std::find(r.begin(), r.end(), request) != r.end();
}

bool sessionKnewVersion(const std::string& udid) {
    auto lock = locked();
    return state().records[udid].sessionKnewVersion;
}

int liveObjects() {
    auto lock = locked();
    return state().live;
}

int pendingEvents() {
    auto lock = locked();
    return int(state().events.size()) + (state().delivering ? 1 : 0);
}

bool subscribed() {
    auto lock = locked();
    return state().callback != nullptr;
}

} // namespace Standin

extern "C" {

idevice_error_t idevice_event_subscribe(idevice_event_cb_t callback, void* user_data) {
    auto lock = locked();
    State& s = state();
    if (!callback) return IDEVICE_E_INVALID_ARG;
    if (s.callback) return IDEVICE_E_UNKNOWN_ERROR; // one subscriber, as the real library
    s.callback = callback;
    s.userData = user_data;
    s.stopping = false;
    // The phones already there are announced first, as usbmuxd does.
    for (const auto& [udid, p] : s.plugged)
        postEach(IDEVICE_DEVICE_ADD, p->phone);
    s.thread = std::thread(eventLoop);
    return IDEVICE_E_SUCCESS;
}

idevice_error_t idevice_event_unsubscribe(void) {
    std::thread thread;
    {
        auto lock = locked();
        State& s = state();
        if (!s.callback) return IDEVICE_E_SUCCESS;
        s.stopping = true;
        s.callback = nullptr;
        s.userData = nullptr;
        s.cv.notify_all();
        thread = std::move(s.thread);
    }
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
    return IDEVICE_E_SUCCESS;
}

idevice_error_t idevice_new_with_options(idevice_t* device, const char* udid,
                                         enum idevice_options) {
    if (!device) return IDEVICE_E_INVALID_ARG;
    auto lock = locked();
    State& s = state();
    PluggedPtr phone;
    if (udid) {
        const auto it = s.plugged.find(udid);
        if (it != s.plugged.end()) phone = it->second;
    } else if (!s.plugged.empty()) {
        phone = s.plugged.begin()->second;
    }
    if (!phone) return IDEVICE_E_NO_DEVICE;
    *device = new idevice_private{phone, false};
    ++s.live;
    return IDEVICE_E_SUCCESS;
}

idevice_error_t idevice_new(idevice_t* device, const char* udid) {
    return idevice_new_with_options(device, udid, IDEVICE_LOOKUP_USBMUX);
}

idevice_error_t idevice_free(idevice_t device) {
    if (!device) return IDEVICE_E_INVALID_ARG;
    auto lock = locked();
    --state().live;
    delete device;
    return IDEVICE_E_SUCCESS;
}

lockdownd_error_t lockdownd_client_new(idevice_t device, lockdownd_client_t* client, const char*) {
    if (!device || !client) return LOCKDOWN_E_INVALID_ARG;
    auto lock = locked();
    // A plain client asks the phone nothing: only the handshake sends QueryType.
    if (device->phone->gone) return LOCKDOWN_E_MUX_ERROR;
    *client = new lockdownd_client_private{device, device->phone, false, false};
    ++state().live;
    return LOCKDOWN_E_SUCCESS;
}

lockdownd_error_t lockdownd_client_free(lockdownd_client_t client) {
    if (!client) return LOCKDOWN_E_INVALID_ARG;
    bool broken = false;
    {
        auto lock = locked();
        if (client->session) {
            note(client->phone->phone.udid, "StopSession");
            broken = client->phone->gone;
        }
        --state().live;
    }
    if (broken) writeToClosedSocket();
    delete client;
    return LOCKDOWN_E_SUCCESS;
}

lockdownd_error_t lockdownd_get_value(lockdownd_client_t client, const char* domain,
                                      const char* key, plist_t* value) {
    if (!client || !value) return LOCKDOWN_E_INVALID_ARG;
    auto lock = locked();
    const Standin::Phone& p = client->phone->phone;
    if (client->phone->gone) return LOCKDOWN_E_MUX_ERROR;
    note(p.udid, std::string("GetValue ") + (key ? key : "") + (domain ? " in " : "") +
                     (domain ? domain : ""));
    if (domain) return LOCKDOWN_E_MISSING_KEY;
    if (key && std::strcmp(key, "ProductVersion") == 0)
        *value = plist_new_string(p.version.c_str());
    else if (key && std::strcmp(key, "DeviceName") == 0)
        *value = plist_new_string(p.model.c_str());
    else
        return LOCKDOWN_E_MISSING_KEY;
    return LOCKDOWN_E_SUCCESS;
}

lockdownd_error_t lockdownd_pair(lockdownd_client_t client, lockdownd_pair_record_t) {
    if (!client) return LOCKDOWN_E_INVALID_ARG;
    auto lock = locked();
    Plugged& plugged = *client->phone;
    Standin::Phone& p = plugged.phone;
    if (plugged.gone) return LOCKDOWN_E_MUX_ERROR;
    note(p.udid, "Pair");
    if (p.locked) return LOCKDOWN_E_PASSWORD_PROTECTED;
    // From iOS 7 on the phone asks its user to trust the computer first; the user says yes.
    if (major(p) >= 7 && !plugged.trustDialogShown) {
        plugged.trustDialogShown = true;
        return LOCKDOWN_E_PAIRING_DIALOG_RESPONSE_PENDING;
    }
    // A new host id, which the phone trusts from now on; the library saves the record in
    // usbmuxd, which tells its subscribers.
    p.trustedHostId = "STANDIN-PAIRED-HOST";
    state().pairRecords[p.udid] = p.trustedHostId;
    post(IDEVICE_DEVICE_PAIRED, p.udid);
    return LOCKDOWN_E_SUCCESS;
}

lockdownd_error_t lockdownd_validate_pair(lockdownd_client_t client, lockdownd_pair_record_t) {
    if (!client) return LOCKDOWN_E_INVALID_ARG;
    auto lock = locked();
    const Standin::Phone& p = client->phone->phone;
    if (client->phone->gone) return LOCKDOWN_E_MUX_ERROR;
    // Without a record in usbmuxd the library sends nothing.
    const std::string host = recordHost(p.udid);
    if (host.empty()) return LOCKDOWN_E_INVALID_HOST_ID;
    note(p.udid, "ValidatePair");
    // iOS 11 dropped the request.
    if (major(p) >= 11) return LOCKDOWN_E_UNKNOWN_ERROR;
    if (host != p.trustedHostId) return LOCKDOWN_E_INVALID_HOST_ID;
    client->validated = true;
    return LOCKDOWN_E_SUCCESS;
}

lockdownd_error_t lockdownd_start_session(lockdownd_client_t client, const char* host_id,
                                          char** session_id, int* ssl_enabled) {
    if (!client) return LOCKDOWN_E_INVALID_ARG;
    auto lock = locked();
    const Standin::Phone& p = client->phone->phone;
    if (client->phone->gone) return LOCKDOWN_E_MUX_ERROR;
    note(p.udid, std::string("StartSession ") + (host_id ? host_id : "(none)"));
    state().records[p.udid].sessionKnewVersion = client->device->versionKnown;
    if (!host_id || p.trustedHostId != host_id) return LOCKDOWN_E_INVALID_HOST_ID;
    // Before iOS 7 a host is trusted for a session only once its pairing was validated.
    if (major(p) < 7 && !client->validated) return LOCKDOWN_E_INVALID_HOST_ID;
    client->session = true;
    if (session_id) *session_id = strdup("STANDIN-SESSION");
    if (ssl_enabled) *ssl_enabled = 1;
    return LOCKDOWN_E_SUCCESS;
}

// The handshake of the real library: the version first (which the library keeps for TLS), a
// pairing when usbmuxd holds no record, ValidatePair below iOS 7, then the session with the
// record's host id.
lockdownd_error_t lockdownd_client_new_with_handshake(idevice_t device, lockdownd_client_t* client,
                                                      const char* label) {
    if (!client) return LOCKDOWN_E_INVALID_ARG;
    lockdownd_client_t c = nullptr;
    lockdownd_error_t rc = lockdownd_client_new(device, &c, label);
    if (rc != LOCKDOWN_E_SUCCESS) return rc;
    {
        auto lock = locked();
        note(c->phone->phone.udid, "QueryType");
    }
    plist_t version = nullptr;
    if (lockdownd_get_value(c, nullptr, "ProductVersion", &version) == LOCKDOWN_E_SUCCESS)
        device->versionKnown = true;
    plist_free(version);
    const auto host = [c] {
        auto lock = locked();
        return recordHost(c->phone->phone.udid);
    };
    bool old;
    {
        auto lock = locked();
        old = major(c->phone->phone) < 7;
    }
    if (host().empty()) rc = lockdownd_pair(c, nullptr);
    if (rc == LOCKDOWN_E_SUCCESS && old) {
        rc = lockdownd_validate_pair(c, nullptr);
        if (rc == LOCKDOWN_E_INVALID_HOST_ID) {
            rc = lockdownd_pair(c, nullptr);
            if (rc == LOCKDOWN_E_SUCCESS) rc = lockdownd_validate_pair(c, nullptr);
        }
    }
    if (rc == LOCKDOWN_E_SUCCESS) rc = lockdownd_start_session(c, host().c_str(), nullptr, nullptr);
    if (rc != LOCKDOWN_E_SUCCESS) {
        lockdownd_client_free(c);
        return rc;
    }
    *client = c;
    return LOCKDOWN_E_SUCCESS;
}

lockdownd_error_t lockdownd_start_service(lockdownd_client_t client, const char* identifier,
                                          lockdownd_service_descriptor_t* service) {
    if (!client || !identifier || !service) return LOCKDOWN_E_INVALID_ARG;
    auto lock = locked();
    const Standin::Phone& p = client->phone->phone;
    if (client->phone->gone) return LOCKDOWN_E_MUX_ERROR;
    note(p.udid, std::string("StartService ") + identifier);
    if (!client->session) return LOCKDOWN_E_NO_RUNNING_SESSION;
    if (std::strcmp(identifier, "com.apple.afc") != 0) return LOCKDOWN_E_INVALID_SERVICE;
    if (p.locked) return LOCKDOWN_E_PASSWORD_PROTECTED;
    *service = new lockdownd_service_descriptor{62078, 0, strdup(identifier)};
    ++state().live;
    return LOCKDOWN_E_SUCCESS;
}

lockdownd_error_t lockdownd_service_descriptor_free(lockdownd_service_descriptor_t service) {
    if (!service) return LOCKDOWN_E_INVALID_ARG;
    auto lock = locked();
    --state().live;
    std::free(service->identifier);
    delete service;
    return LOCKDOWN_E_SUCCESS;
}

afc_error_t afc_client_new(idevice_t device, lockdownd_service_descriptor_t service,
                           afc_client_t* client) {
    if (!device || !service || !client) return AFC_E_INVALID_ARG;
    auto lock = locked();
    if (device->phone->gone) return AFC_E_MUX_ERROR;
    *client = new afc_client_private{device->phone, {}};
    ++state().live;
    return AFC_E_SUCCESS;
}

afc_error_t afc_client_free(afc_client_t client) {
    if (!client) return AFC_E_INVALID_ARG;
    auto lock = locked();
    for (auto& [handle, f] : client->files) {
        close(f.fd);
        --state().live;
    }
    --state().live;
    delete client;
    return AFC_E_SUCCESS;
}

afc_error_t afc_dictionary_free(char** dictionary) {
    if (!dictionary) return AFC_E_INVALID_ARG;
    for (char** p = dictionary; *p; ++p)
        std::free(*p);
    std::free(dictionary);
    return AFC_E_SUCCESS;
}

afc_error_t afc_get_device_info(afc_client_t client, char*** device_information) {
    if (!client || !device_information) return AFC_E_INVALID_ARG;
    auto lock = locked();
    if (client->phone->gone) return AFC_E_MUX_ERROR;
    *device_information = dictionary({{"Model", client->phone->phone.model},
                                      {"FSTotalBytes", "63978983424"},
                                      {"FSFreeBytes", "21474836480"},
                                      {"FSBlockSize", "4096"}});
    return AFC_E_SUCCESS;
}

afc_error_t afc_get_file_info(afc_client_t client, const char* path, char*** file_information) {
    if (!client || !path || !file_information) return AFC_E_INVALID_ARG;
    auto lock = locked();
    if (client->phone->gone) return AFC_E_MUX_ERROR;
    const std::string local = localPath(client->phone->phone, path);
    struct stat st {};
    if (local.empty() || lstat(local.c_str(), &st) != 0) return AFC_E_OBJECT_NOT_FOUND;
    // As a phone lists it: times in nanoseconds, a link as itself with its target.
    const auto nanoseconds = [](const timespec& t) {
        return std::to_string(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    };
    std::vector<std::pair<std::string, std::string>> info{
        {"st_size", std::to_string(st.st_size)},
        {"st_blocks", std::to_string(st.st_blocks)},
        {"st_nlink", std::to_string(st.st_nlink)},
        {"st_ifmt", S_ISDIR(st.st_mode)   ? "S_IFDIR"
                    : S_ISLNK(st.st_mode) ? "S_IFLNK"
                                          : "S_IFREG"},
        {"st_mtime", nanoseconds(st.st_mtim)},
        {"st_birthtime", nanoseconds(st.st_ctim)}};
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = readlink(local.c_str(), target, sizeof target);
        info.emplace_back("LinkTarget", std::string(target, size_t(std::max<ssize_t>(n, 0))));
    }
    *file_information = dictionary(info);
    return AFC_E_SUCCESS;
}

afc_error_t afc_file_open(afc_client_t client, const char* filename, afc_file_mode_t file_mode,
                          uint64_t* handle) {
    if (!client || !filename || !handle) return AFC_E_INVALID_ARG;
    auto lock = locked();
    if (client->phone->gone) return AFC_E_MUX_ERROR;
    const std::string local = localPath(client->phone->phone, filename);
    if (local.empty()) return AFC_E_OBJECT_NOT_FOUND;
    int flags;
    if (file_mode == AFC_FOPEN_RDONLY)
        flags = O_RDONLY;
    else if (file_mode == AFC_FOPEN_WRONLY)
        flags = O_WRONLY | O_CREAT | O_TRUNC;
    else
        return AFC_E_OP_NOT_SUPPORTED;
    struct stat st {};
    if (stat(local.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return AFC_E_OBJECT_IS_DIR;
    const int fd = open(local.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) return errno == ENOENT ? AFC_E_OBJECT_NOT_FOUND : AFC_E_PERM_DENIED;
    *handle = state().nextFile++;
    client->files[*handle] = OpenFile{fd, local, 0};
    ++state().live;
    return AFC_E_SUCCESS;
}

afc_error_t afc_file_close(afc_client_t client, uint64_t handle) {
    if (!client) return AFC_E_INVALID_ARG;
    auto lock = locked();
    const auto it = client->files.find(handle);
    if (it == client->files.end()) return AFC_E_INVALID_ARG;
    close(it->second.fd);
    client->files.erase(it);
    --state().live;
    return client->phone->gone ? AFC_E_MUX_ERROR : AFC_E_SUCCESS;
}

afc_error_t afc_file_read(afc_client_t client, uint64_t handle, char* data, uint32_t length,
                          uint32_t* bytes_read) {
    // As the real library: handle 0 is refused, a failed read leaves *bytes_read untouched,
    // one read brings at most 64 KiB, and at the end of the file it succeeds with 0 bytes.
    if (!client || !data || !bytes_read || handle == 0) return AFC_E_INVALID_ARG;
    auto lock = locked();
    Plugged& phone = *client->phone;
    // The request cannot be sent to a phone that is gone.
    if (phone.gone) return AFC_E_NOT_ENOUGH_DATA;
    const auto it = client->files.find(handle);
    if (it == client->files.end()) return AFC_E_INVALID_ARG;
    uint32_t want = std::min<uint32_t>(length, 1u << 16);
    bool unplugNow = false;
    if (phone.phone.unplugAfterBytes >= 0) {
        const long long left = phone.phone.unplugAfterBytes - phone.bytesRead;
        if (left <= 0) {
            unplugNow = true;
            want = 0;
        } else if (left < want) {
            want = uint32_t(left);
        }
    }
    if (unplugNow) {
        // The cable comes out in the middle of the read: the answer never comes.
        phone.gone = true;
        state().plugged.erase(phone.phone.udid);
        postEach(IDEVICE_DEVICE_REMOVE, phone.phone);
        return AFC_E_MUX_ERROR;
    }
    const ssize_t n = read(it->second.fd, data, want);
    if (n < 0) return AFC_E_READ_ERROR;
    *bytes_read = uint32_t(n);
    phone.bytesRead += n;
    // The file grows by a piece after each read, until it has grown by growBy in all.
    const bool grows = it->second.path.find(phone.phone.growing) != std::string::npos;
    const long long piece =
        grows ? std::min<long long>(phone.phone.growBy - it->second.grown, 4096) : 0;
    if (piece > 0 && n > 0) {
        const int fd = open(it->second.path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd >= 0) {
            const std::string more(size_t(piece), 'g');
            if (write(fd, more.data(), more.size()) > 0) it->second.grown += piece;
            close(fd);
        }
    }
    return AFC_E_SUCCESS;
}

afc_error_t afc_file_write(afc_client_t client, uint64_t handle, const char* data, uint32_t length,
                           uint32_t* bytes_written) {
    if (!client || !data || !bytes_written) return AFC_E_INVALID_ARG;
    auto lock = locked();
    *bytes_written = 0;
    if (client->phone->gone) return AFC_E_MUX_ERROR;
    const auto it = client->files.find(handle);
    if (it == client->files.end()) return AFC_E_INVALID_ARG;
    const ssize_t n = write(it->second.fd, data, length);
    if (n < 0) return AFC_E_WRITE_ERROR;
    *bytes_written = uint32_t(n);
    return AFC_E_SUCCESS;
}

int usbmuxd_read_pair_record(const char* record_id, char** record_data, uint32_t* record_size) {
    if (!record_id || !record_data || !record_size) return -EINVAL;
    std::string host;
    {
        auto lock = locked();
        // usbmuxd keeps a record of a phone that is not plugged in as well.
        host = recordHost(record_id);
        if (host.empty()) return -ENOENT;
    }
    plist_t record = plist_new_dict();
    plist_dict_set_item(record, "HostID", plist_new_string(host.c_str()));
    plist_dict_set_item(record, "SystemBUID", plist_new_string("STANDIN-BUID"));
    plist_dict_set_item(record, "DeviceCertificate", plist_new_data("cert", 4));
    // The library saves records as binary property lists; usbmuxd hands them back as stored.
    char* bytes = nullptr;
    uint32_t size = 0;
    plist_to_bin(record, &bytes, &size);
    plist_free(record);
    if (!bytes) return -ENOMEM;
    *record_data = bytes;
    *record_size = size;
    return 0;
}

} // extern "C"

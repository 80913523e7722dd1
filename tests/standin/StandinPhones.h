#pragma once
// Scripted phones for the libimobiledevice stand-in (tests/standin/Standin.cpp): a small
// library of our own that exports the idevice_*, lockdownd_*, afc_* and
// usbmuxd_read_pair_record functions the program's layer calls, and answers them the way a
// phone behind usbmuxd would. A test plugs in phones and unplugs them; the stand-in posts
// the device events on a thread of its own, as the real library does, serves each phone's
// AFC tree from a folder and records what the layer asked of lockdown.
//
// Built twice: linked into the test programs, and as a shared library to be preloaded
// (LD_PRELOAD) in front of the real one, when the phones come from the environment:
//   STANDIN_PHONES="udid=AAA;ios=12.4;model=iPhone;root=/tmp/phone|udid=BBB;ios=4.3.5;..."
// with the fields of Phone below (paired=0/1, record=HOSTID, trusted=HOSTID, locked=0/1,
// unplug=BYTES, grow=BYTES, growing=TEXT, wifi=0/1).
#include <string>
#include <vector>

namespace Standin {

struct Phone {
    std::string udid = "00008020-standin-phone";
    std::string version = "12.4"; // lockdown's ProductVersion
    std::string model = "iPhone"; // AFC device information "Model"
    std::string root;             // folder served as the phone's file system
    // usbmuxd holds a pair record for the phone, made with host id `recordHostId`.
    bool paired = true;
    std::string recordHostId = "STANDIN-HOST";
    // The host id the phone starts a session for (the one it was paired with).
    std::string trustedHostId = "STANDIN-HOST";
    // Passcode-locked: lockdown refuses to start the AFC service.
    bool locked = false;
    // When >= 0: the phone is unplugged once this many file bytes have been read from it.
    long long unplugAfterBytes = -1;
    // A file that grows while read: after each read a piece is appended to it, until it has
    // grown by this many bytes.
    long long growBy = 0;
    // Only the files whose device path holds this text grow (every file when empty).
    std::string growing;
    // Also reachable over Wi-Fi: usbmuxd announces it a second time, as a network device.
    bool wifi = false;
};

// The phone goes in (an add event is posted); a phone of that udid already in is replaced.
// usbmuxd's pair record for it is set from `paired` and `recordHostId`; it outlives an
// unplug, as the real store does.
void plug(const Phone& phone);
// The phone leaves the Wi-Fi network (a remove event for its network connection is posted);
// over the cable it stays.
void leaveWifi(const std::string& udid);
// The phone goes away (a remove event is posted); every handle on it stops working.
void unplug(const std::string& udid);
// Every phone out, every record and counter cleared. Handles still held stop working.
void reset();

// What lockdown was asked on the phone, in order: "QueryType", "GetValue ProductVersion",
// "ValidatePair", "Pair", "StartSession HOSTID", "StartService NAME", "StopSession".
// A Pair the phone accepts stores a new record in usbmuxd (the phone then trusts that host)
// and posts a paired event: before iOS 7 at once, later ones once their user was asked
// (the first Pair answers that the dialog is pending); a locked phone refuses.
std::vector<std::string> requests(const std::string& udid);
bool asked(const std::string& udid, const std::string& request);
// Whether the library knew the phone's version when the last session started (what decides
// the TLS version it offers).
bool sessionKnewVersion(const std::string& udid);
// Clients and handles handed out and not yet freed: devices, lockdown clients, service
// descriptors, AFC clients, open files.
int liveObjects();
// Events posted and not yet delivered to the subscriber.
int pendingEvents();
// Whether a subscriber is registered.
bool subscribed();

} // namespace Standin

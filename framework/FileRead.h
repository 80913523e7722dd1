#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Reads a whole file that came from outside (a device, a library file, a prefs file, a
// document), safely: the file is opened without blocking (a FIFO never hangs the caller),
// must be a regular file once opened (a link to /dev/zero or a device node is refused), and
// is read up to maxBytes only (a file larger than that is refused, never truncated, so a
// reader never parses half a file as if it were whole). Every reader of outside bytes goes
// through here.
namespace FileRead {

enum class Failure {
    None,
    Missing,      // absent, or cannot be opened
    NotRegular,   // a folder, FIFO, socket or device
    TooLarge,     // longer than the bound for its kind
    ReadError,    // the read itself failed
};

struct Result {
    std::optional<QByteArray> bytes;  // set only when the whole file was read
    Failure failure = Failure::None;
    int errorCode = 0;  // errno of the failing call, 0 when none
    explicit operator bool() const { return bytes.has_value(); }
};

// Bounds by kind of file, so each reader states what it can legitimately need.
inline constexpr qint64 kMiB = 1024 * 1024;
// Small settings files (the prefs records, a device's iTunesPrefs).
inline constexpr qint64 kMaxPrefsBytes = 1 * kMiB;
// Text documents shown in a window (help, read-me, RTF).
inline constexpr qint64 kMaxDocumentBytes = 16 * kMiB;

// Whether a link as the path's last part is followed. A caller that checked where the path
// leads (a device file that must stay on its volume) opens with NoFollow, so a link put in
// its place after the check is refused instead of followed.
enum class LastPart { Follow, NoFollow };

Result readWhole(const QString& path, qint64 maxBytes, LastPart last = LastPart::Follow);

// A window is read a part of this many bytes at a time (at least): a part is still in the
// processor's cache while its reader goes through it.
inline constexpr qsizetype kPartBytes = 512 * 1024;

// A large file gone through part by part (the device database: its tags and records in one
// pass): opened and checked as readWhole checks it, and read with plain reads into one
// window of memory that is used again from part to part, so the bytes are read while they are
// in the processor's cache and the whole file is never held. The file is read as long as it
// was when opened; a part it no longer holds (cut short by another program, a device pulled
// out, a read error) is a failed read, never a signal.
class Window {
public:
    Window() = default;
    Window(Window&& o) noexcept { *this = std::move(o); }
    Window& operator=(Window&& o) noexcept;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    qsizetype size() const { return size_; }
    Failure failure() const { return failure_; }
    int errorCode() const { return errorCode_; }
    explicit operator bool() const { return fd_ >= 0; }

    // Bytes [from, to) of the file, valid until the next call; nullptr when they are outside
    // the file or cannot be read (failure() then says ReadError). Parts asked for in order
    // are read ahead a window at a time.
    const char* bytes(qsizetype from, qsizetype to);
    // Where the bytes that the last bytes() call gave stay readable up to (the window
    // reaches past what was asked for).
    qsizetype heldTo() const { return end_; }
    // The same bytes in an array of their own; nullopt when they cannot be read.
    std::optional<QByteArray> copy(qsizetype from, qsizetype to);

private:
    friend Window openWindow(const QString&, qint64);
    const char* failed(int code);
    int fd_ = -1;
    qsizetype size_ = 0;
    std::vector<char> window_;
    qsizetype start_ = 0, end_ = 0; // the file's bytes [start_, end_) are in window_
    Failure failure_ = Failure::None;
    int errorCode_ = 0;
};

Window openWindow(const QString& path, qint64 maxBytes);

// True when path names a regular file (links followed) that can be opened without blocking.
bool isRegularFile(const QString& path);

// For a reader that streams a file instead of reading it whole (the file copier): the file
// opened for reading the same way (without blocking, a regular file only), its descriptor
// given to the caller, who closes it; -1 otherwise, with *failure saying why.
int openRegular(const QString& path, Failure* failure = nullptr,
                LastPart last = LastPart::Follow);

}  // namespace FileRead

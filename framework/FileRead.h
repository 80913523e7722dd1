#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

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

Result readWhole(const QString& path, qint64 maxBytes);

// True when path names a regular file (links followed) that can be opened without blocking.
bool isRegularFile(const QString& path);

}  // namespace FileRead

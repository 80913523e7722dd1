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
// Small settings files (the prefs records, a device's iTunesPrefs).
inline constexpr qint64 kMaxPrefsBytes = 1 * kMiB;
// A library's XML file: a large library holds some hundreds of megabytes.
inline constexpr qint64 kMaxLibraryBytes = 1024 * kMiB;
// Text documents shown in a window (help, read-me, RTF).
inline constexpr qint64 kMaxDocumentBytes = 16 * kMiB;

Result readWhole(const QString& path, qint64 maxBytes);

// True when path names a regular file (links followed) that can be opened without blocking.
bool isRegularFile(const QString& path);

// For a reader that streams a file instead of reading it whole (the file copier): the file
// opened for reading the same way (without blocking, a regular file only), its descriptor
// given to the caller, who closes it; -1 otherwise, with *failure saying why.
int openRegular(const QString& path, Failure* failure = nullptr);

}  // namespace FileRead

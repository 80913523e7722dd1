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

// The same file mapped into memory instead of read: checked as readWhole checks it (opened
// without blocking, a regular file, at most maxBytes), then its bytes are in memory without
// a copy of them (a large device database is read this way). The mapping is read-only and
// private; it lasts as long as the object. A file cut short by another program while it is
// mapped cannot be read past its new end (the system stops the reader with SIGBUS there),
// so a mapping is for a file read at once and let go: the database, gone through in one
// pass and unmapped when its load ends.
class Mapped {
public:
    Mapped() = default;
    Mapped(Mapped&& o) noexcept { *this = std::move(o); }
    Mapped& operator=(Mapped&& o) noexcept;
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    ~Mapped() { unmap(); }

    const char* data() const { return data_; }
    qsizetype size() const { return size_; }
    Failure failure() const { return failure_; }
    int errorCode() const { return errorCode_; }
    explicit operator bool() const { return ok_; }

    // Lets the system take back the pages of bytes [0, upTo) that the reader is done with
    // (they are read again from the file if touched): memory stays what is still to read.
    void doneWith(qsizetype upTo);
    void unmap();

private:
    friend Mapped mapWhole(const QString& path, qint64 maxBytes);
    const char* data_ = nullptr;
    qsizetype size_ = 0;
    qsizetype released_ = 0;
    Failure failure_ = Failure::None;
    int errorCode_ = 0;
    bool ok_ = false;
};

Mapped mapWhole(const QString& path, qint64 maxBytes);

// True when path names a regular file (links followed) that can be opened without blocking.
bool isRegularFile(const QString& path);

// For a reader that streams a file instead of reading it whole (the file copier): the file
// opened for reading the same way (without blocking, a regular file only), its descriptor
// given to the caller, who closes it; -1 otherwise, with *failure saying why.
int openRegular(const QString& path, Failure* failure = nullptr);

}  // namespace FileRead

/*
 * Opens files without blocking, refuses those that are not regular, and hands their contents out
 * whole, part by part or as a bare descriptor. openRegular does the opening for both readWhole and
 * openWindow, which then compare the size with the caller's bound. A Window keeps its descriptor
 * and one reusable buffer; bytes() serves requests from that buffer and refills it, while copy()
 * reads past it. Failures come back as a Failure plus an errno value, so errno has to be picked up
 * before another system call can change it.
 */
#include "framework/FileRead.h"

#include "framework/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileRead {

namespace {
// Closes the descriptor on every way out of readWhole; the returned Result has already taken errno
// by then.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

Result fail(Failure f, int code) {
    Result r;
    r.failure = f;
    r.errorCode = code;
    return r;
}
}  // namespace

// The type is checked on the open descriptor, not on the path, so the file checked is the file
// read even if the path is replaced meanwhile. With NoFollow a link as the last part makes open
// itself fail, which is reported as Missing.
int openRegular(const QString& path, Failure* failure, LastPart last) {
    const auto says = [&](Failure f) {
        if (failure) *failure = f;
    };
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (last == LastPart::NoFollow ? O_NOFOLLOW : 0);
    const int fd = ::open(NativePath::encode(path).constData(), flags);
    if (fd < 0) {
        says(Failure::Missing);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // close may change errno, so it is saved here and put back for the caller.
        const int code = errno;
        ::close(fd);
        says(S_ISREG(st.st_mode) ? Failure::ReadError : Failure::NotRegular);
        errno = code;
        return -1;
    }
    // Regular files never block; clear the flag anyway so reads behave plainly.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    says(Failure::None);
    return fd;
}

Result readWhole(const QString& path, qint64 maxBytes, LastPart last) {
    Fd f;
    Failure opened = Failure::None;
    f.fd = openRegular(path, &opened, last);
    if (f.fd < 0) return fail(opened, opened == Failure::NotRegular ? 0 : errno);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return fail(Failure::ReadError, errno);
    if (st.st_size > maxBytes) return fail(Failure::TooLarge, EFBIG);

    QByteArray data;
    data.resize(static_cast<qsizetype>(st.st_size));
    qint64 got = 0;
    for (;;) {
        // A full buffer does not prove the end of the file; only a read of 0 does. A 1,000-byte
        // file under a 1 MiB bound fills its buffer, which grows to 66,536 bytes, reads 0 and is
        // cut back to 1,000. The one byte allowed beyond maxBytes tells a file exactly at the
        // bound from a longer one.
        if (got == data.size()) {
            // The file may have grown since fstat: take what fits the bound, refuse more.
            if (data.size() >= maxBytes + 1) break;
            data.resize(std::min<qint64>(data.size() + 64 * 1024, maxBytes + 1));
        }
        const ssize_t n = ::read(f.fd, data.data() + got, static_cast<size_t>(data.size() - got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(Failure::ReadError, errno);
        }
        if (n == 0) break;
        got += n;
    }
    if (got > maxBytes) return fail(Failure::TooLarge, EFBIG);
    data.resize(static_cast<qsizetype>(got));
    Result r;
    r.bytes = std::move(data);
    return r;
}

// The source is left without a descriptor, so its destructor closes nothing.
Window& Window::operator=(Window&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(o.fd_, -1);
        size_ = std::exchange(o.size_, 0);
        window_ = std::move(o.window_);
        start_ = std::exchange(o.start_, 0);
        end_ = std::exchange(o.end_, 0);
        failure_ = o.failure_;
        errorCode_ = o.errorCode_;
    }
    return *this;
}

Window::~Window() {
    if (fd_ >= 0) ::close(fd_);
}

// Empties the window but keeps the file open, so a later call can still succeed; failure() keeps
// the error even then.
const char* Window::failed(int code) {
    failure_ = Failure::ReadError;
    errorCode_ = code;
    start_ = end_ = 0;
    return nullptr;
}

const char* Window::bytes(qsizetype from, qsizetype to) {
    if (fd_ < 0 || from < 0 || to < from || to > size_) return failed(EINVAL);
    static const char none = 0;
    if (from == to) return &none; // no bytes, still a valid pointer
    if (from >= start_ && to <= end_) return window_.data() + (from - start_);
    // With [0, 524288) held and [524000, 525000) wanted, the last 288 bytes move to the front and
    // reading goes on at 524288.
    if (from >= start_ && from <= end_) {
        // The rest of what was read ahead moves to the front (an empty window has no memory
        // to move within).
        if (from > start_ && end_ > from)
            std::memmove(window_.data(), window_.data() + (from - start_), size_t(end_ - from));
        start_ = from;
    } else {
        start_ = end_ = from;
    }
    if (qsizetype(window_.size()) < to - start_)
        window_.resize(size_t(std::max(to - start_, kPartBytes)));
    while (end_ < to) {
        const qsizetype room = qsizetype(window_.size()) - (end_ - start_);
        // Asks for all the room left, not just up to `to`, which is what makes the read-ahead.
        const ssize_t n = ::pread(fd_, window_.data() + (end_ - start_),
                                  size_t(std::min(room, size_ - end_)), off_t(end_));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(errno);
        if (n == 0) return failed(EIO); // cut short since it was opened
        end_ += n;
    }
    return window_.data() + (from - start_);
}

// Reads straight from the file, so a successful copy leaves the window and the pointer from
// bytes() as they were.
std::optional<QByteArray> Window::copy(qsizetype from, qsizetype to) {
    if (fd_ < 0 || from < 0 || to < from || to > size_) {
        failed(EINVAL);
        return std::nullopt;
    }
    QByteArray out(to - from, Qt::Uninitialized);
    for (qsizetype got = 0; got < out.size();) {
        const ssize_t n =
            ::pread(fd_, out.data() + got, size_t(out.size() - got), off_t(from + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed(n < 0 ? errno : EIO);
            return std::nullopt;
        }
        got += n;
    }
    return out;
}

Window openWindow(const QString& path, qint64 maxBytes) {
    Window w;
    Failure opened = Failure::None;
    const int fd = openRegular(path, &opened);
    if (fd < 0) {
        w.failure_ = opened;
        w.errorCode_ = opened == Failure::NotRegular ? 0 : errno;
        return w;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size > maxBytes) {
        const bool large = st.st_size > maxBytes;
        w.failure_ = large ? Failure::TooLarge : Failure::ReadError;
        w.errorCode_ = large ? EFBIG : errno;
        ::close(fd);
        return w;
    }
    w.fd_ = fd;
    w.size_ = static_cast<qsizetype>(st.st_size);
    return w;
}

bool isRegularFile(const QString& path) {
    struct stat st {};
    return ::stat(NativePath::encode(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace FileRead

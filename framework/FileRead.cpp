#include "framework/FileRead.h"

#include "framework/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileRead {

namespace {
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

int openRegular(const QString& path, Failure* failure) {
    const auto says = [&](Failure f) {
        if (failure) *failure = f;
    };
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const int fd = ::open(NativePath::encode(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        says(Failure::Missing);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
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

Result readWhole(const QString& path, qint64 maxBytes) {
    Fd f;
    Failure opened = Failure::None;
    f.fd = openRegular(path, &opened);
    if (f.fd < 0) return fail(opened, opened == Failure::NotRegular ? 0 : errno);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return fail(Failure::ReadError, errno);
    if (st.st_size > maxBytes) return fail(Failure::TooLarge, EFBIG);

    QByteArray data;
    data.resize(static_cast<qsizetype>(st.st_size));
    qint64 got = 0;
    for (;;) {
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

Mapped& Mapped::operator=(Mapped&& o) noexcept {
    if (this != &o) {
        unmap();
        data_ = std::exchange(o.data_, nullptr);
        size_ = std::exchange(o.size_, 0);
        released_ = std::exchange(o.released_, 0);
        failure_ = o.failure_;
        errorCode_ = o.errorCode_;
        ok_ = std::exchange(o.ok_, false);
    }
    return *this;
}

void Mapped::unmap() {
    if (data_ && size_ > 0) ::munmap(const_cast<char*>(data_), static_cast<size_t>(size_));
    data_ = nullptr;
    size_ = 0;
    released_ = 0;
}

void Mapped::doneWith(qsizetype upTo) {
    if (!data_) return;
    static const qsizetype page = ::sysconf(_SC_PAGESIZE);
    const qsizetype end = std::min(upTo, size_) / page * page;
    if (end <= released_) return;
    // A private mapping of a file that was never written to: the pages go back to the
    // file's cache, and a later read of them maps them again.
    ::madvise(const_cast<char*>(data_) + released_, static_cast<size_t>(end - released_),
              MADV_DONTNEED);
    released_ = end;
}

Mapped mapWhole(const QString& path, qint64 maxBytes) {
    Mapped m;
    Fd f;
    Failure opened = Failure::None;
    f.fd = openRegular(path, &opened);
    if (f.fd < 0) {
        m.failure_ = opened;
        m.errorCode_ = opened == Failure::NotRegular ? 0 : errno;
        return m;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        m.failure_ = Failure::ReadError;
        m.errorCode_ = errno;
        return m;
    }
    if (st.st_size > maxBytes) {
        m.failure_ = Failure::TooLarge;
        m.errorCode_ = EFBIG;
        return m;
    }
    if (st.st_size == 0) {
        // Nothing to map; a reader still gets a valid pointer to no bytes.
        m.data_ = "";
        m.ok_ = true;
        return m;
    }
    // The pages are mapped at once: the reader goes through all of them, and one call
    // costs less than a fault per page.
    void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE,
                     f.fd, 0);
    if (p == MAP_FAILED) {
        m.failure_ = Failure::ReadError;
        m.errorCode_ = errno;
        return m;
    }
    m.data_ = static_cast<const char*>(p);
    m.size_ = static_cast<qsizetype>(st.st_size);
    m.ok_ = true;
    return m;
}

bool isRegularFile(const QString& path) {
    struct stat st {};
    return ::stat(NativePath::encode(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace FileRead

#include "framework/FileRead.h"

#include "framework/NativePath.h"

#include <cerrno>
#include <fcntl.h>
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

bool isRegularFile(const QString& path) {
    struct stat st {};
    return ::stat(NativePath::encode(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace FileRead

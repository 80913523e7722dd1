#include "framework/FileRead.h"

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

Result readWhole(const QString& path, qint64 maxBytes) {
    const QByteArray native = path.toUtf8();
    Fd f;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    f.fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (f.fd < 0) return fail(Failure::Missing, errno);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return fail(Failure::ReadError, errno);
    if (!S_ISREG(st.st_mode)) return fail(Failure::NotRegular, 0);
    if (st.st_size > maxBytes) return fail(Failure::TooLarge, EFBIG);
    // Regular files never block; clear the flag anyway so reads behave plainly.
    ::fcntl(f.fd, F_SETFL, ::fcntl(f.fd, F_GETFL) & ~O_NONBLOCK);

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
    return ::stat(path.toUtf8().constData(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace FileRead

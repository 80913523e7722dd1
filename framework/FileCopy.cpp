#include "framework/FileCopy.h"

#include "framework/FileRead.h"
#include "framework/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace FileCopy {

namespace {

// Which of the kernel's ways is worth trying again: once a call says it cannot copy
// between two such files, the next way is taken for the rest of that copy.
enum class Way { Range, Send, Buffer };

bool cannotCopyHere(int e) {
    return e == EXDEV || e == EINVAL || e == ENOSYS || e == EOPNOTSUPP || e == EBADF ||
           e == ETXTBSY || e == EPERM;
}

qint64 bufferCopy(int in, int out, qint64 maxBytes) {
    static thread_local std::vector<char> buffer(size_t(1) << 20);
    const size_t want = size_t(std::min<qint64>(maxBytes, qint64(buffer.size())));
    ssize_t got;
    do {
        got = ::read(in, buffer.data(), want);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return got;
    for (ssize_t done = 0; done < got;) {
        const ssize_t put = ::write(out, buffer.data() + done, size_t(got - done));
        if (put < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        done += put;
    }
    return got;
}

qint64 copyWith(Way& way, int in, int out, qint64 maxBytes) {
    // The kernel copies at most about 2 GiB per call.
    const size_t want = size_t(std::min<qint64>(maxBytes, qint64(1) << 30));
    if (way == Way::Range) {
        ssize_t n;
        do {
            n = ::copy_file_range(in, nullptr, out, nullptr, want, 0);
        } while (n < 0 && errno == EINTR);
        if (n >= 0) return n;
        if (!cannotCopyHere(errno)) return -1;
        way = Way::Send;
    }
    if (way == Way::Send) {
        ssize_t n;
        do {
            n = ::sendfile(out, in, nullptr, want);
        } while (n < 0 && errno == EINTR);
        if (n >= 0) return n;
        if (!cannotCopyHere(errno)) return -1;
        way = Way::Buffer;
    }
    return bufferCopy(in, out, maxBytes);
}

}  // namespace

qint64 copySome(int in, int out, qint64 maxBytes) {
    if (maxBytes <= 0) return 0;
    Way way = Way::Range;
    return copyWith(way, in, out, maxBytes);
}

bool copyRest(int in, int out) {
    Way way = Way::Range;
    for (;;) {
        const qint64 n = copyWith(way, in, out, qint64(1) << 30);
        if (n < 0) return false;
        if (n == 0) return true;
    }
}

bool copyFile(const QString& source, const QString& target) {
    FileRead::Failure failure = FileRead::Failure::None;
    const int in = FileRead::openRegular(source, &failure);
    if (in < 0) {
        if (failure == FileRead::Failure::NotRegular) errno = EINVAL;
        return false;
    }
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        const int e = errno;
        ::close(in);
        errno = e;
        return false;
    }
    const QByteArray targetPath = NativePath::encode(target);
    // O_EXCL: an existing file (the source itself among them) is never overwritten.
    const int out = ::open(targetPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                           st.st_mode & 07777);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        errno = e;
        return false;
    }
    // The permission bits exactly, whatever the process's umask.
    bool ok = ::fchmod(out, st.st_mode & 07777) == 0 && copyRest(in, out);
    int e = ok ? 0 : errno;
    if (::close(out) != 0 && ok) {
        ok = false;
        e = errno;
    }
    ::close(in);
    // A copy that failed half way (a full disk) must not stay behind as if it were whole.
    if (!ok) ::unlink(targetPath.constData());
    errno = e;
    return ok;
}

}  // namespace FileCopy

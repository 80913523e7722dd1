/*
 * Checks file copying with real files, a pipe and a device that is always full. copyFile works on
 * paths and must create its target itself, while copyRest moves what is left between two open
 * descriptors, starting at the source's current position. Both report failure as false with the
 * reason in errno, so errno is read before another call can change it.
 */
#include "framework/FileCopy.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray pattern(qsizetype n) {
    QByteArray b(n, Qt::Uninitialized);
    // i * 131 alone repeats every 256 bytes, so equal blocks would hide a swapped or missing one.
    // Adding i / 4096 shifts each 4096-byte block by one: byte 0 is 0 and byte 4096 is 1.
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char((i * 131 + i / 4096) & 0xff);
    return b;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // The marker keeps a missing file from passing as an empty one, which matters for the copy of
    // size 0.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

TEST(FileCopy, CopiesTheBytesAndThePermissionBits) {
    QTemporaryDir dir;
    // Empty, a single byte, and 3 MiB plus 17 bytes, so that the last piece of a large copy is not
    // a round block.
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(3 << 20) + 17}) {
        SCOPED_TRACE(size);
        const QString from = dir.filePath(QStringLiteral("from%1").arg(size));
        const QString to = dir.filePath(QStringLiteral("to%1").arg(size));
        ASSERT_TRUE(writeFile(from, pattern(size)));
        // A new file commonly gets 0644, so finding 0640 on the target shows that the bits were
        // carried over.
        ASSERT_EQ(::chmod(QFile::encodeName(from).constData(), 0640), 0);
        ASSERT_TRUE(FileCopy::copyFile(from, to));
        EXPECT_EQ(readFile(to), pattern(size));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(to).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

TEST(FileCopy, RefusesAnExistingTargetAndWhatIsNoRegularFile) {
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("from"));
    const QString there = dir.filePath(QStringLiteral("there"));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_TRUE(writeFile(from, "song"));
    ASSERT_TRUE(writeFile(there, "kept"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    EXPECT_FALSE(FileCopy::copyFile(from, there));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readFile(there), QByteArray("kept"));
    // The source as its own target must be refused before anything is truncated.
    EXPECT_FALSE(FileCopy::copyFile(from, from));
    EXPECT_EQ(readFile(from), QByteArray("song"));

    const QString fromFifo = dir.filePath(QStringLiteral("fromFifo"));
    EXPECT_FALSE(FileCopy::copyFile(fifo, fromFifo));
    // A refused source must not leave an empty target behind.
    EXPECT_FALSE(QFile::exists(fromFifo));
    const QString fromNothing = dir.filePath(QStringLiteral("fromNothing"));
    EXPECT_FALSE(FileCopy::copyFile(dir.filePath(QStringLiteral("missing")), fromNothing));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(QFile::exists(fromNothing));
}

// Where the kernel cannot copy between the two ends (a pipe), the bytes still arrive; a
// write that fails (a full device) is a failure with its reason.
TEST(FileCopy, FallsBackWhereTheKernelCannotCopyAndReportsAFullDevice) {
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("from"));
    const QByteArray bytes = pattern(40000); // fits in a pipe's buffer
    ASSERT_TRUE(writeFile(from, bytes));

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY);
    ASSERT_GE(in, 0);
    // Nothing reads the pipe during this call, so more bytes than its buffer holds would block
    // here forever.
    EXPECT_TRUE(FileCopy::copyRest(in, pipeFds[1]));
    ::close(pipeFds[1]);
    const QString to = dir.filePath(QStringLiteral("to"));
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(out, 0);
    // The write end had to be closed first, since the reader sees the end of the data only when no
    // writer is left.
    EXPECT_TRUE(FileCopy::copyRest(pipeFds[0], out));
    ::close(pipeFds[0]);
    ::close(out);
    EXPECT_EQ(readFile(to), bytes);

    const int full = ::open("/dev/full", O_WRONLY);
    if (full >= 0) {
        // The first copy left this descriptor at the end of the file. Without rewinding there
        // would be nothing to write and so no failure to report.
        ASSERT_EQ(::lseek(in, 0, SEEK_SET), 0);
        errno = 0;
        EXPECT_FALSE(FileCopy::copyRest(in, full));
        EXPECT_EQ(errno, ENOSPC);
        ::close(full);
    }
    ::close(in);
}

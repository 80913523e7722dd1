#include "framework/FileRead.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

QString writeFile(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
    const QString p = dir.filePath(QString::fromLatin1(name));
    std::ofstream(p.toStdString(), std::ios::binary) << bytes;
    return p;
}

}  // namespace

TEST(FileRead, ReadsARegularFileWhole) {
    QTemporaryDir dir;
    const QString p = writeFile(dir, "db", std::string("abc\0def", 7));
    const auto r = FileRead::readWhole(p, 100);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r.bytes, QByteArray("abc\0def", 7));
    EXPECT_EQ(r.failure, FileRead::Failure::None);
}

TEST(FileRead, RefusesWhatIsNotAWholeRegularFileWithinItsBound) {
    QTemporaryDir dir;
    const QString big = writeFile(dir, "big", std::string(101, 'x'));
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(fifo.toUtf8().constData(), 0600), 0);
    const QString zeroLink = dir.filePath("zero");
    ASSERT_EQ(::symlink("/dev/zero", zeroLink.toUtf8().constData()), 0);

    struct Case {
        const char* what;
        QString path;
        FileRead::Failure expected;
    } cases[] = {
        {"longer than the bound", big, FileRead::Failure::TooLarge},
        {"a FIFO (must not block)", fifo, FileRead::Failure::NotRegular},
        {"a link to /dev/zero", zeroLink, FileRead::Failure::NotRegular},
        {"a folder", dir.path(), FileRead::Failure::NotRegular},
        {"missing", dir.filePath("none"), FileRead::Failure::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = FileRead::readWhole(c.path, 100);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.failure, c.expected);
        // A read into a buffer is refused alike.
        const FileRead::Buffer m = FileRead::readBuffer(c.path, 100);
        EXPECT_FALSE(m);
        EXPECT_EQ(m.failure(), c.expected);
        EXPECT_EQ(m.data(), nullptr);
        // And a read part by part.
        const FileRead::Window w = FileRead::openWindow(c.path, 100);
        EXPECT_FALSE(w);
        EXPECT_EQ(w.failure(), c.expected);
    }
    EXPECT_TRUE(FileRead::isRegularFile(big));
    EXPECT_FALSE(FileRead::isRegularFile(fifo));
    EXPECT_FALSE(FileRead::isRegularFile(zeroLink));
}

TEST(FileRead, ReadsIntoABufferWithTheChecksOfAWholeRead) {
    QTemporaryDir dir;
    const std::string bytes = std::string(5000, 'a') + std::string(5000, 'b');
    const QString p = writeFile(dir, "db", bytes);
    FileRead::Buffer m = FileRead::readBuffer(p, 1 << 20);
    ASSERT_TRUE(m);
    EXPECT_EQ(QByteArray(m.data(), m.size()), QByteArray::fromStdString(bytes));
    // The pages before the offset are given back; the rest stays as read.
    m.doneWith(5000);
    EXPECT_EQ(QByteArray(m.data() + 5000, m.size() - 5000), QByteArray(5000, 'b'));
    FileRead::Buffer moved = std::move(m);
    EXPECT_FALSE(m);
    EXPECT_EQ(moved.size(), 10000);

    const FileRead::Buffer empty = FileRead::readBuffer(writeFile(dir, "empty", ""), 100);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty.size(), 0);
}

// Another program (or a device pulled out) changes the file while it is read: a file cut
// short is a failed read, never a part taken for the whole nor a signal; one that grew is
// read to its new end within the bound, as readWhole reads it.
TEST(FileRead, ABufferOfAFileChangedWhileReadIsWholeOrRefused) {
    QTemporaryDir dir;
    const qsizetype part = FileRead::kBufferPartBytes;
    struct Case {
        const char* what;
        qint64 newSize;
        qint64 bound;
        FileRead::Failure expected;
    } cases[] = {
        {"cut short after the first part", part + part / 2, 8 * part, FileRead::Failure::ReadError},
        {"cut to the first part", part, 8 * part, FileRead::Failure::ReadError},
        {"grown within the bound", 4 * part, 8 * part, FileRead::Failure::None},
        {"grown past the bound", 4 * part, 3 * part + 1, FileRead::Failure::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString p = writeFile(dir, "db", std::string(size_t(3 * part), 'x'));
        int parts = 0;
        const FileRead::Buffer m = FileRead::readBuffer(p, c.bound, [&](const char*, qsizetype) {
            if (++parts == 1) {
                ASSERT_EQ(::truncate(p.toUtf8().constData(), c.newSize), 0);
            }
        });
        EXPECT_EQ(m.failure(), c.expected);
        EXPECT_EQ(bool(m), c.expected == FileRead::Failure::None);
        if (m) {
            EXPECT_EQ(m.size(), c.newSize);
            // Bytes past the old end read as the zeros truncate() made.
            EXPECT_EQ(m.data()[m.size() - 1], '\0');
            EXPECT_EQ(m.data()[0], 'x');
        } else {
            EXPECT_EQ(m.data(), nullptr);
        }
    }
}

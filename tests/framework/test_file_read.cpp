/*
 * Checks that FileRead hands back a regular file completely, embedded NUL bytes included, and
 * names a specific failure for what it refuses. The tests build their files in a temporary folder,
 * which QTemporaryDir removes when the test ends. The refusal table sends each path through both
 * readWhole and openWindow, so the two ways of reading have to agree on the reason.
 */
#include "framework/FileRead.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

QString writeFile(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
    const QString p = dir.filePath(QString::fromLatin1(name));
    // The stream is a temporary, so it is flushed and closed by the end of this statement, before
    // a reader opens the path.
    std::ofstream(p.toStdString(), std::ios::binary) << bytes;
    return p;
}

}  // namespace

TEST(FileRead, ReadsARegularFileWhole) {
    QTemporaryDir dir;
    // The explicit length 7 keeps the NUL and the three letters after it; built from the literal
    // alone, the string would end at "abc".
    const QString p = writeFile(dir, "db", std::string("abc\0def", 7));
    const auto r = FileRead::readWhole(p, 100);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r.bytes, QByteArray("abc\0def", 7));
    EXPECT_EQ(r.failure, FileRead::Failure::None);
}

TEST(FileRead, RefusesWhatIsNotAWholeRegularFileWithinItsBound) {
    QTemporaryDir dir;
    // One byte over the bound of 100 passed below, the smallest size that has to be refused.
    const QString big = writeFile(dir, "big", std::string(101, 'x'));
    const QString fifo = dir.filePath("fifo");
    // No writer opens this FIFO, so a plain blocking open for reading would hang the test.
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
        // A read part by part is refused alike.
        const FileRead::Window w = FileRead::openWindow(c.path, 100);
        EXPECT_FALSE(w);
        EXPECT_EQ(w.failure(), c.expected);
    }
    // The kind of file is all that counts here: the same file is over the bound above and is still
    // regular.
    EXPECT_TRUE(FileRead::isRegularFile(big));
    EXPECT_FALSE(FileRead::isRegularFile(fifo));
    EXPECT_FALSE(FileRead::isRegularFile(zeroLink));
}


/*
 * Checks that file names which are not valid UTF-8 survive the trip from raw bytes to QString and
 * back, and that the file classes can still open them. The first test works on strings alone; the
 * second makes a real file through POSIX calls and then reaches it only through FolderItem and
 * FileRead, until a last look by raw bytes.
 */
#include "framework/FileRead.h"
#include "framework/FolderItem.h"
#include "framework/NativePath.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Names as the file system holds them, and back: stray bytes come back as they were, any
// other unpaired surrogate is written as U+FFFD.
TEST(NativePath, NamesRoundTripAndLoneSurrogatesHaveOneForm) {
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"plain ASCII", "song.mp3"},
        {"UTF-8", "Bj\xc3\xb6rk \xf0\x9f\x8e\xb5.m4a"},
        {"Latin-1", "Caf\xe9.mp3"},
        {"a cut sequence", "ab\xe2\x82"},
        {"an overlong slash", "a\xc0\xaf" "b"},
        {"an encoded surrogate", "a\xed\xa0\x80z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = NativePath::decode(c.bytes);
        EXPECT_EQ(NativePath::encode(name), c.bytes);
        // 0xDC00 + 0xe9 is U+DCE9, a lone low surrogate; the Latin-1 case holds the byte 0xe9 that
        // could bring it up.
        EXPECT_FALSE(NativePath::displayForm(name).contains(QChar(0xDC00 + 0xe9)));
    }
    EXPECT_EQ(NativePath::displayForm(NativePath::decode("Caf\xe9")), QStringLiteral("Caf\uFFFD"));
    const QString high = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    const QString low = QStringLiteral("a") + QChar(0xDFFF) + QStringLiteral("b");
    // EF BF BD is U+FFFD in UTF-8. The literal is split because b is a hex digit and would
    // otherwise be read into the escape.
    EXPECT_EQ(NativePath::encode(high), QByteArray("a\xef\xbf\xbd" "b"));
    EXPECT_EQ(NativePath::encode(low), QByteArray("a\xef\xbf\xbd" "b"));
    EXPECT_TRUE(NativePath::hasLoneSurrogate(high));
    EXPECT_FALSE(NativePath::hasLoneSurrogate(QString::fromUtf8("\xf0\x9f\x8e\xb5")));
}

// Every FolderItem and FileRead call reaches the same file for a name with a stray byte.
TEST(NativePath, FileCallsAgreeOnANameThatIsNotUtf8) {
    QTemporaryDir dir;
    const QByteArray raw = dir.path().toUtf8() + "/Caf\xe9" ".mp3";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "12345", 5), 5);
    ::close(fd);

    const FolderItem folder(dir.path());
    const QStringList names = folder.entryNames();
    // Stops here on any other count, since names[0] is read next.
    ASSERT_EQ(names.size(), 1);
    const FolderItem f = folder.child(names[0]);
    EXPECT_TRUE(f.exists());
    EXPECT_TRUE(f.isRegularFile());
    EXPECT_EQ(f.length(), 5);
    EXPECT_EQ(f.canonicalPath(), f.path());
    const FileRead::Result r = FileRead::readWhole(f.path(), 100);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r.bytes, QByteArray("12345"));
    EXPECT_TRUE(f.renameTo(names[0] + QStringLiteral(".bak")));
    // Asks the system by raw bytes, so a rename that altered the 0xe9 byte would fail here.
    EXPECT_EQ(::access((raw + ".bak").constData(), F_OK), 0);
}

}  // namespace

// The copy job's overwrite rules for a target that exists, and what a failed or cancelled
// copy leaves behind.
#include "support/FakeCopyStreams.h"
#include "test_copyjob_fixture.h"

using namespace copyjob;

namespace {

constexpr double kSourceTime = 3600.0 * 24 * 365 * 110; // some day in 2014, since 1904

class CopyJobOverwrite : public CopyJobTest {
protected:
    void SetUp() override {
        CopyJobTest::SetUp();
        Module1::CopyDestFolderType = 0;
        Module1::RenameSongsWhenCopied = 0;
        mountIPod(threeSongs());
        ASSERT_TRUE(
            FolderItem(sourcePath(0)).setModificationDate(Date::fromTotalSeconds(kSourceTime)));
        target = destination.child("AAAA.mp3");
    }
    // A copy of song 0 that is there already, `age` seconds older than the source.
    void existingTarget(double age, const QByteArray& bytes = "the copy made before") {
        ASSERT_TRUE(writeFile(target.path(), bytes));
        ASSERT_TRUE(target.setModificationDate(Date::fromTotalSeconds(kSourceTime - age)));
    }
    FolderItem target;
};

struct Rule {
    const char* name;
    bool copyOver;
    bool onlyIfNewer;
    double targetAge; // seconds the existing copy is older than the source (negative: newer)
    bool replaced;
};

class CopyJobOverwriteRule : public CopyJobOverwrite, public ::testing::WithParamInterface<Rule> {};

TEST_P(CopyJobOverwriteRule, KeepsOrReplacesTheExistingCopy) {
    const Rule& c = GetParam();
    Module1::copyOverOrig = c.copyOver;
    Module1::OnlyIfNewerModDate = c.onlyIfNewer;
    existingTarget(c.targetAge);
    select({0});
    runJob(destination);

    EXPECT_EQ(readFile(target.path()),
              c.replaced ? songs[0].bytes : QByteArray("the copy made before"));
    EXPECT_EQ(filesBelow(destination.path()), QStringList{QStringLiteral("AAAA.mp3")});
    EXPECT_EQ(dialogs.messages(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CopyJobOverwriteRule,
    ::testing::Values(Rule{"KeptWhenCopyOverIsOff", false, false, 3600, false},
                      Rule{"KeptWhenCopyOverIsOffWhateverItsAge", false, true, 3600, false},
                      Rule{"ReplacedWhenCopyOverIsOn", true, false, -3600, true},
                      Rule{"OlderReplacedWhenOnlyIfNewer", true, true, 3600, true},
                      Rule{"SameTimeKeptWhenOnlyIfNewer", true, true, 0, false},
                      Rule{"NewerKeptWhenOnlyIfNewer", true, true, -3600, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CopyJobOverwrite, AFolderInTheWayIsNeverReplaced) {
    ASSERT_TRUE(writeFile(target.path() + QStringLiteral("/inside.txt"), "keep me"));
    select({0});

    // Kept quietly, as any existing target, while copying over is off...
    runJob(destination);
    EXPECT_EQ(dialogs.messages(), QStringList());

    // ...and not replaced when it is on: the song is reported as not copied.
    Module1::copyOverOrig = true;
    runJob(destination);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("1 song could not be copied.")});
    EXPECT_EQ(readFile(target.path() + QStringLiteral("/inside.txt")), QByteArray("keep me"));
}

TEST_F(CopyJobOverwrite, TwoSongsOfTheSameNameMeetInTheirFolder) {
    Module1::RenameSongsWhenCopied = 1; // Song
    w->ListBox1->setCell(1, Module1::songCol, QStringLiteral("Intro"));
    select({0, 1});
    const FolderItem named = destination.child("Intro.mp3");

    runJob(destination);
    EXPECT_EQ(readFile(named.path()), songs[0].bytes);

    Module1::copyOverOrig = true;
    named.remove();
    runJob(destination);
    EXPECT_EQ(readFile(named.path()), songs[1].bytes);
    EXPECT_EQ(filesBelow(destination.path()), QStringList{QStringLiteral("Intro.mp3")});
}

// The copier reads the song in 1 MiB chunks; this source raises the cancel flag, as the
// sheet's Cancel button would, once the first chunk is read.
class CancellingSource : public QFile {
public:
    using QFile::QFile;

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = QFile::readData(data, maxSize);
        Module1::CancelList = true;
        return n;
    }
};

// A target whose writes fail after the first chunk, as on a full disk.
class FailingTarget : public QFile {
public:
    using QFile::QFile;

protected:
    qint64 writeData(const char* data, qint64 size) override {
        if (written_++ > 0) return -1;
        return QFile::writeData(data, size);
    }

private:
    int written_ = 0;
};

class CopyJobLargeSong : public CopyJobOverwrite {
protected:
    void SetUp() override {
        CopyJobOverwrite::SetUp();
        // Large enough for the copier's chunked copy, which is where a copy can be stopped.
        songs[0].bytes = content(7, 25 * 1048576);
        ASSERT_TRUE(writeFile(sourcePath(0), songs[0].bytes));
        select({0, 2});
    }
};

TEST_F(CopyJobLargeSong, CancelMidFileLeavesNoPartFileAndSkipsTheRest) {
    ScopedFakeCopyStreams streams;
    streams.source = [](const FolderItem& f) -> std::unique_ptr<QIODevice> {
        auto file = std::make_unique<CancellingSource>(f.path());
        if (!file->open(QIODevice::ReadOnly)) return nullptr;
        return file;
    };
    for (int naming : {0, 2}) {
        SCOPED_TRACE(naming);
        Module1::RenameSongsWhenCopied = naming;
        runJob(destination);
        EXPECT_EQ(filesBelow(destination.path()), QStringList());
        EXPECT_EQ(dialogs.messages(), QStringList()); // a cancel is no failure
        EXPECT_FALSE(Module1::CancelList);
    }
}

TEST_F(CopyJobLargeSong, CopyOverOriginalsKeepsTheOldCopyWhenTheNewOneIsCancelled) {
    Module1::copyOverOrig = true;
    existingTarget(3600);
    ScopedFakeCopyStreams streams;
    streams.source = [](const FolderItem& f) -> std::unique_ptr<QIODevice> {
        auto file = std::make_unique<CancellingSource>(f.path());
        if (!file->open(QIODevice::ReadOnly)) return nullptr;
        return file;
    };
    runJob(destination);
    EXPECT_EQ(readFile(target.path()), QByteArray("the copy made before"));
    EXPECT_EQ(filesBelow(destination.path()), QStringList{QStringLiteral("AAAA.mp3")});
}

TEST_F(CopyJobLargeSong, CopyOverOriginalsKeepsTheOldCopyWhenTheNewOneFails) {
    Module1::copyOverOrig = true;
    existingTarget(3600);
    ScopedFakeCopyStreams streams;
    streams.target = [](const FolderItem& f) -> std::unique_ptr<QIODevice> {
        auto file = std::make_unique<FailingTarget>(f.path());
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) return nullptr;
        return file;
    };
    runJob(destination);
    EXPECT_EQ(readFile(target.path()), QByteArray("the copy made before"));
    // The small song went by the platform copy and arrived; the failed one is reported, once.
    EXPECT_EQ(filesBelow(destination.path()),
              (QStringList{QStringLiteral("AAAA.mp3"), QStringLiteral("CCCC.m4a")}));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("1 song could not be copied.")});
}

TEST_F(CopyJobLargeSong, ATargetThatCannotBeMadeIsAFailedSongNotAFailedJob) {
    ScopedFakeCopyStreams streams;
    streams.target = [](const FolderItem&) -> std::unique_ptr<QIODevice> { return nullptr; };
    runJob(destination);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("1 song could not be copied.")});
    EXPECT_EQ(filesBelow(destination.path()), QStringList{QStringLiteral("CCCC.m4a")});
}

// A folder nothing can be written into, whoever runs the tests: a read-only folder, or for
// a user whom permissions do not stop, a folder of the kernel's read-only file system.
FolderItem readOnlyFolder(const QTemporaryDir& dir) {
    const FolderItem f(dir.path() + QStringLiteral("/ReadOnly"));
    f.createAsFolder();
    QFile::setPermissions(f.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(f.path() + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly)) return f;
    probe.close();
    probe.remove();
    const FolderItem kernel(QStringLiteral("/sys/kernel"));
    return kernel.isDirectory() ? kernel : FolderItem();
}

TEST_F(CopyJobTest, AReadOnlyDestinationIsReportedOnce) {
    mountIPod(threeSongs());
    select();
    QTemporaryDir dir;
    const FolderItem readOnly = readOnlyFolder(dir);
    if (readOnly.isNil()) GTEST_SKIP() << "no read-only folder here";
    Module1::DisableFreeSpaceCheck = true; // the room of a pseudo file system is no question here
    for (int structure : {2, 0}) {
        SCOPED_TRACE(structure);
        Module1::CopyDestFolderType = structure;
        dialogs.clear();
        runJob(readOnly);
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("3 songs could not be copied.")});
        EXPECT_FALSE(ProgressWindow::exists());
    }
    QFile::setPermissions(dir.path() + QStringLiteral("/ReadOnly"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

// The iTunes script log's bytes, the retry of an empty run and the reading of a run's outcome.
#include "device/Module1.h"
#include "framework/Exceptions.h"
#include "itunes/ScriptLog.h"
#include "itunes/ScriptRuns.h"
#include "itunes/Scripts.h"
#include "platform/SpecialFolders.h"
#include "support/FakeScriptHost.h"
#include "support/FakeVolumes.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Checks how script runs are written to a log file and how their results are classified. Most
// tests share a fixture that points the desktop at a temporary folder and swaps in a fake script
// host, so each test can order empty or failing runs and then count them. A log is opened with a
// prefix and a start time, handed to the run helper, and destroyed before its bytes are read back.
// The outcome table at the end needs no fixture, since it sets the fields of a script object by
// hand and runs nothing.
const QChar CR(13);

// Puts the low byte of each UTF-16 unit first, so U+FEFF becomes FF FE and a carriage return
// becomes 0D 00.
QByteArray utf16le(const QString& s) {
    QByteArray b;
    for (QChar c : s) {
        b.append(char(c.unicode() & 0xff));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

class ScriptLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // Opening a log gives null while this flag is off, so it must be on before a test opens
        // one. TearDown clears it because it is global and would carry over into later tests.
        Module1::createLogFiles = true;
    }
    void TearDown() override { Module1::createLogFiles = false; }
    QString desktop() const { return Platform::desktopFolder().path(); }
    QByteArray bytes(const FolderItem& f) const {
        QFile file(f.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Declared before the fake folders, whose initializer reads its path. Members are destroyed in
    // reverse order, so the fakes are gone before the directory is removed.
    QTemporaryDir home;
    ScopedFakeSpecialFolders specialFolders{home.path()};
    ScopedFakeScriptHost host;
    // A fixed time makes the file name predictable: 14:05:09 on 26 December 2026 gives the stamp
    // 2026-12-26-140509.
    const Date start = Date::fromDateTime(QDateTime(QDate(2026, 12, 26), QTime(14, 5, 9)));
};

TEST_F(ScriptLogTest, NamedByPrefixAndStartStartingWithTheByteOrderMark) {
    {
        std::unique_ptr<ScriptLog> log = ScriptLog::open("AddToiTunes_Logfile_", start);
        ASSERT_TRUE(log);
        EXPECT_EQ(log->file().path(), desktop() + "/AddToiTunes_Logfile_2026-12-26-140509.txt");
    }
    // The block above has ended and destroyed the log, so the file is complete here. With no run
    // logged it holds the two mark bytes alone.
    EXPECT_EQ(bytes(FolderItem(desktop() + "/AddToiTunes_Logfile_2026-12-26-140509.txt")),
              QByteArray("\xFF\xFE", 2));
    // A log of the same second leaves the first alone.
    std::unique_ptr<ScriptLog> second = ScriptLog::open("AddToiTunes_Logfile_", start);
    EXPECT_EQ(second->file().name(), "1_AddToiTunes_Logfile_2026-12-26-140509.txt");
}

TEST_F(ScriptLogTest, EntriesAndTheRetrysEntryByteForByte) {
    std::unique_ptr<ScriptLog> log = ScriptLog::open("Clone_Logfile_", start);
    const QString create = ITunesScripts::playlistCreate(QStringLiteral("Mix"));
    // Only the first create run comes back empty, so the Answered outcome below can come only from
    // the retry.
    host.emptyNext(FakeScriptHost::Kind::PlaylistCreate);
    AppleScript s;
    s.UnicodeText = true;
    EXPECT_EQ(ScriptRuns::logged(s, create, log.get(), true), ScriptRuns::Outcome::Answered);
    // Copied now because the delete run reuses the same script object and replaces its result.
    const QString answer = s.Result;
    EXPECT_FALSE(answer.isEmpty());
    host.failWith(FakeScriptHost::Kind::PlaylistDelete, FakeScriptHost::kNoSuchObject);
    const QString remove = ITunesScripts::playlistDelete(QStringLiteral("Mix"));
    EXPECT_EQ(ScriptRuns::logged(s, remove, log.get(), false), ScriptRuns::Outcome::Empty);
    const FolderItem f = log->file();
    // The path is taken first, then the log is destroyed so that everything is in the file before
    // it is read.
    log.reset();

    // An entry is the script text, its result, its error number and an empty line. The retry
    // writes "Take 2:" and then repeats the whole script, so the create script appears twice.
    const QString expected = QString(QChar(0xFEFF)) + create + "Result: " + CR + "Error: 0" + CR +
                             CR + "Take 2:" + CR + create + "Result: " + answer + CR +
                             "Error: 0" + CR + CR + remove + "Result: " + CR + "Error: -1728" +
                             CR + CR;
    EXPECT_EQ(bytes(f), utf16le(expected));
    EXPECT_EQ(host.runsOf(FakeScriptHost::Kind::PlaylistCreate), 2);
    EXPECT_EQ(host.runsOf(FakeScriptHost::Kind::PlaylistDelete), 1); // no retry for a delete
}

TEST_F(ScriptLogTest, ASecondEmptyRunIsAcceptedWithoutAThird) {
    // Five empty runs are ordered although two are expected, so a wrongly made third run would
    // also be empty and would show in the count. The null log shows that the retry does not depend
    // on logging.
    host.emptyNext(FakeScriptHost::Kind::PlaylistCreate, 5);
    AppleScript s;
    EXPECT_EQ(ScriptRuns::logged(s, ITunesScripts::playlistCreate("Mix"), nullptr, true),
              ScriptRuns::Outcome::Empty);
    EXPECT_EQ(host.runsOf(FakeScriptHost::Kind::PlaylistCreate), 2);
}

TEST_F(ScriptLogTest, LogsOffWriteNothing) {
    Module1::createLogFiles = false;
    EXPECT_EQ(ScriptLog::open("AddToiTunes_Logfile_", start), nullptr);
    EXPECT_TRUE(QDir(desktop()).entryList(QDir::Files).isEmpty());
}

TEST_F(ScriptLogTest, ADesktopThatTakesNoFileIsAMissingObject) {
    // A Desktop that is a file, not a folder: nothing can be made in it (whoever runs this).
    const QString notAFolder = home.filePath("NotAFolder");
    // Opening for writing creates the file, and the temporary QFile closes it again at the end of
    // the statement.
    QFile(notAFolder).open(QIODevice::WriteOnly);
    specialFolders.set(Platform::SpecialFolder::Desktop, FolderItem(notAFolder));
    EXPECT_THROW(ScriptLog::open("AddToiTunes_Logfile_", start), NilObjectException);
}

TEST(ScriptOutcome, OnlyTheQuotedSentinelIsFrozen) {
    struct Case {
        const char* result;
        int error;
        bool noHost;
        ScriptRuns::Outcome outcome;
    } cases[] = {
        {"\"iTunesIsFrozenMsg1\"", 0, false, ScriptRuns::Outcome::Frozen},
        {"iTunesIsFrozenMsg1", 0, false, ScriptRuns::Outcome::Answered},
        {"\"iTunesIsFrozenMsg1\" ", 0, false, ScriptRuns::Outcome::Answered},
        {"", 0, false, ScriptRuns::Outcome::Empty},
        {"", -1728, false, ScriptRuns::Outcome::Empty},
        // AppleScript's own "application isn't running" is an error like any other.
        {"", -600, false, ScriptRuns::Outcome::Empty},
        {"", 0, true, ScriptRuns::Outcome::Unreachable},
        {"user playlist id 5 of source id 66", 0, false, ScriptRuns::Outcome::Answered},
    };
    // The rows pin down the order of the checks: an empty result with error 0 is Empty or
    // Unreachable depending on the host flag alone, and one trailing space is enough to turn
    // Frozen into Answered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        AppleScript s;
        s.Result = c.result;
        s.Lasterror = c.error;
        s.NoScriptHost = c.noHost;
        EXPECT_EQ(ScriptRuns::outcome(s), c.outcome);
    }
}

} // namespace

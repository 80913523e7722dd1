#include "platform/ProcessRunner.h"
#include "platform/Commands.h"
#include "support/FakeProcessRunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

TEST(ProcessRunnerTest, ArgumentsReachTheProgramUnchangedWithoutAShell) {
    QTemporaryDir dir;
    const QString marker = dir.path() + "/planted";
    // printf uses its format again for each further argument, so the six arguments after the first
    // print six bracketed lines. A shell on the way would split, expand or run some of them and
    // create the marker file.
    const QStringList args{
        "[%s]\n", "two words", "x; touch " + marker, "$(touch " + marker + ")", "`id`",
        "a\"b'c", "*"};
    const ProcessResult r = runProcess("printf", args, 10000);
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0);
    QByteArray expected;
    // Starts at 1, as args[0] is the format itself.
    for (qsizetype i = 1; i < args.size(); ++i)
        expected += "[" + args[i].toUtf8() + "]\n";
    EXPECT_EQ(r.output, expected);
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(ProcessRunnerTest, ReportsExitCodeAndBothOutputStreams) {
    // Both streams end up in `output`; their order is not checked.
    const ProcessResult r = runProcess("sh", {"-c", "echo out; echo err >&2; exit 3"}, 10000);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_FALSE(r.succeeded());
    EXPECT_TRUE(r.output.contains("out"));
    EXPECT_TRUE(r.output.contains("err"));
}

TEST(ProcessRunnerTest, AMissingProgramDoesNotStart) {
    const ProcessResult r = runProcess("korvessa-no-such-program", {}, 10000);
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.succeeded());
}

TEST(ProcessRunnerTest, AProgramThatOutlivesItsTimeOutIsKilled) {
    // The program would sleep 30 seconds but is given 100 ms. It did start, so `started` stays
    // true and only `timedOut` tells the two cases apart.
    const ProcessResult r = runProcess("sleep", {"30"}, 100);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.succeeded());
}

TEST(ProcessRunnerTest, AFakeRunnerRecordsCallsAndAnswersInOrder) {
    {
        ScopedFakeProcessRunner fake;
        // Answers for one program are used up in the order they were given.
        fake.answer("ping", 0, "first");
        fake.answer("ping", 1, "second");
        EXPECT_EQ(runProcess("ping", {"-c", "1"}, 2000).output, "first");
        EXPECT_EQ(runProcess("ping", {}, 2000).exitCode, 1);
        EXPECT_EQ(runProcess("ping", {}, 2000).exitCode, 0); // default answer once drained
        ASSERT_EQ(fake.calls().size(), 3u);
        EXPECT_EQ(fake.calls()[0].arguments, (QStringList{"-c", "1"}));
        EXPECT_EQ(fake.calls()[0].timeoutMs, 2000);
    }
    // Gone with the fake: the system's runner is back.
    EXPECT_TRUE(runProcess("true", {}, 10000).succeeded());
}

TEST(CommandsTest, KillAndPingArguments) {
    // Only this user's processes, the name as one argument.
    EXPECT_FALSE(currentUserName().isEmpty());
    EXPECT_EQ(killProcessArguments("iTunes Helper; rm -rf"),
              (QStringList{"-u", currentUserName(), "-3", "iTunes Helper; rm -rf"}));
    EXPECT_EQ(pingArguments("example.org"), (QStringList{"-c", "1", "-W", "2", "example.org"}));
    EXPECT_EQ(pingArguments("example.org", false), (QStringList{"-c", "1", "example.org"}));
}

// The count has to be read as a whole number: "11 received" contains "1 received" but is no answer
// to one packet. Likewise "100% packet loss" contains "0% packet loss".
TEST(CommandsTest, PingAnswerIsReadFromEitherForm) {
    const struct {
        const char* output;
        bool answered;
    } cases[] = {
        {"1 packets transmitted, 1 received, 0% packet loss, time 0ms", true}, // Linux
        {"1 packets transmitted, 1 packets received, 0.0% packet loss", true}, // BSD
        {"1 packets transmitted, 0 received, 100% packet loss, time 0ms", false},
        {"1 packets transmitted, 0 packets received, 100.0% packet loss", false},
        {"1 packets transmitted, 11 received", false},
        {"1 packets transmitted, 1 received, +1 duplicates", true},
        {"ping: unknown host example.org", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pingAnswered(c.output), c.answered) << c.output;
}

} // namespace

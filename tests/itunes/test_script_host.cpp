// The program's own script host: osascript when the computer has it (the script on its
// standard input), otherwise every run finds no script host at once.
#include "itunes/ScriptHost.h"
#include "platform/ScopedEnvironment.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// A stand-in osascript: keeps its arguments and standard input beside itself, fails a
// script that says "fail" as osascript fails, and answers every other with a text.
const char* kStub = R"SH(#!/bin/sh
here=$(dirname "$0")
printf '%s\n' "$@" > "$here/args.txt"
cat > "$here/stdin.txt"
if grep -q fail "$here/stdin.txt"; then
  echo "14:20: execution error: iTunes got an error: Can't get user playlist 1. (-1728)" >&2
  exit 1
fi
echo '"item found"'
)SH";

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ScriptHost, WithoutOsascriptEveryRunFailsAtOnceWithTheKnownNumber) {
    QTemporaryDir empty;
    ScopedEnvironment path("PATH", empty.path().toUtf8());
    ASSERT_TRUE(OsascriptHost::program().isEmpty());
    AppleScript s;
    s.UnicodeText = true;
    s.Compile(QStringLiteral("tell application \"iTunes\"\rend tell\r"));
    s.Execute();
    EXPECT_TRUE(s.NoScriptHost);
    EXPECT_EQ(s.Lasterror, 0); // nothing ran, so no AppleScript error either
    EXPECT_EQ(s.Result, QString());
    EXPECT_EQ(ScriptHost::unreachableMessage(), "iTunes can't be reached on this computer.");
}

TEST(ScriptHost, OsascriptGetsTheScriptOnItsInputNeverOnItsCommandLine) {
    QTemporaryDir dir;
    const QString exe = dir.filePath("osascript");
    {
        QFile f(exe);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kStub);
    }
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ScopedEnvironment path("PATH", (dir.path() + ":/usr/bin:/bin").toUtf8());
    ASSERT_EQ(OsascriptHost::program(), exe);

    // A text with a quote, a semicolon and a dollar sign: nothing of it may reach a shell.
    const QString source = QStringLiteral("set x to \"a; $(touch pwned) \u00ABdata\u00BB\"\r");
    AppleScript s;
    s.Compile(source);
    s.Execute();
    EXPECT_EQ(s.Lasterror, 0);
    EXPECT_EQ(s.Result, "\"item found\"");
    EXPECT_EQ(readAll(dir.filePath("args.txt")), "-s\ns\n-\n");
    EXPECT_EQ(readAll(dir.filePath("stdin.txt")), source.toUtf8());
    EXPECT_FALSE(QFile::exists(dir.filePath("pwned")));

    s.Compile(QStringLiteral("fail\r"));
    s.Execute();
    EXPECT_EQ(s.Lasterror, -1728);
    EXPECT_EQ(s.Result, QString());
}

TEST(ScriptHost, ErrorNumberFromOsascriptsErrorText) {
    struct Case {
        const char* text;
        int number;
    } cases[] = {
        {"0:5: execution error: Can't get x. (-1728)\n", -1728},
        {"12:20: syntax error: Expected end of line. (-2741)", -2741},
        {"execution error: (-600)", -600},
        {"something else went wrong", ScriptHost::kFailed},
        {"", ScriptHost::kFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OsascriptHost::errorNumber(c.text), c.number);
    }
}

} // namespace

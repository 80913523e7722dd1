#pragma once
// A stand-in `osascript` for tests of the program's own script host: a small shell script in a
// temporary folder that is put first on the PATH while the object lives, with the program's
// own host installed in place of any fake.
//
// It tells the program's scripts apart by their text ("create", "delete", "search", "add",
// "link", "front", "other"), records every run beside itself (its number, kind, process id
// and script text) and answers as iTunes would for the jobs' purposes: the search finds
// nothing, an add and a create give a reference. What it does per kind is set by files beside
// it: a delay before the answer, runs that fail as osascript fails, or a run that never ends.
#include "itunes/ScriptHost.h"
#include "platform/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <sys/types.h>
#include <vector>

class StandInOsascript {
public:
    struct Run {
        QString kind;
        qint64 pid = 0;
        QString source; // the script text as it came in
    };

    StandInOsascript() : path_("PATH", pathValue()) {
        EXPECT_TRUE(write(QStringLiteral("osascript"), kScript));
        QFile::setPermissions(file(QStringLiteral("osascript")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(OsascriptHost::program(), file(QStringLiteral("osascript")));
    }
    ~StandInOsascript() {
        // Whatever a failed test left running goes with it.
        for (const Run& r : runs())
            if (alive(r.pid)) ::kill(pid_t(r.pid), SIGKILL);
    }
    StandInOsascript(const StandInOsascript&) = delete;
    StandInOsascript& operator=(const StandInOsascript&) = delete;

    // Back to a stand-in that has made no run and answers every kind at once.
    void reset() {
        QDir d(dir_.path());
        for (const QString& name : d.entryList(QDir::Files))
            if (name != QLatin1String("osascript")) d.remove(name);
    }
    // Runs of `kind` answer after `seconds`.
    void setDelay(const QString& kind, int seconds) {
        write(kind + QStringLiteral(".delay"), QByteArray::number(seconds));
    }
    // The runs of `kind` numbered in `runNumbers` (from 1) fail as osascript fails on an
    // AppleScript error: nothing on standard output, exit status 1, and on standard error one
    // line of the script's range, "execution error: ", the error's text and its number, as
    // "0:31: execution error: iTunes got an error: Application isn't running. (-600)".
    void failRuns(const QString& kind, const QList<int>& runNumbers, const QByteArray& text,
                  int number) {
        QByteArray list;
        for (int n : runNumbers)
            list += QByteArray::number(n) + '\n';
        write(kind + QStringLiteral(".fail"), list);
        write(kind + QStringLiteral(".error"), text + " (" + QByteArray::number(number) + ')');
    }
    // Runs of `kind` never end by themselves.
    void hang(const QString& kind) { write(kind + QStringLiteral(".hang"), ""); }

    // The runs so far, in order.
    std::vector<Run> runs() const {
        std::vector<Run> all;
        QFile list(file(QStringLiteral("runs.txt")));
        if (!list.open(QIODevice::ReadOnly)) return all;
        for (const QByteArray& line : list.readAll().split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() != 3) continue;
            QFile source(file(QStringLiteral("run") + QString::fromLatin1(f[0]) + ".txt"));
            source.open(QIODevice::ReadOnly);
            all.push_back({QString::fromLatin1(f[1]), f[2].toLongLong(),
                           QString::fromUtf8(source.readAll())});
        }
        return all;
    }
    QStringList kinds() const {
        QStringList k;
        for (const Run& r : runs())
            k << r.kind;
        return k;
    }
    int runsOf(const QString& kind) const { return int(kinds().count(kind)); }

    // Whether the process is still there (and not merely a zombie waiting to be collected).
    static bool alive(qint64 pid) {
        if (pid <= 0 || ::kill(pid_t(pid), 0) != 0) return false;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) return false;
        const QByteArray s = stat.readAll();
        const qsizetype close = s.lastIndexOf(')');
        return close < 0 || s.mid(close + 2, 1) != "Z";
    }

private:
    static constexpr const char* kScript = R"SH(#!/bin/sh
here=$(dirname "$0")
n=$(( $(cat "$here/count" 2>/dev/null || echo 0) + 1 ))
echo "$n" > "$here/count"
cat > "$here/run$n.txt"
script=$(cat "$here/run$n.txt")
answer=
case "$script" in
  *"set versionNum to version"*) kind=search; answer='"item not found"' ;;
  *"delete user playlist"*) kind=delete ;;
  *"make new user playlist"*) kind=create; answer='user playlist id 5 of source id 66 of application "iTunes"' ;;
  *"POSIX file filePath"*) kind=add; answer='file track id 7 of user playlist id 5 of source id 66 of application "iTunes"' ;;
  *"duplicate new_track"*) kind=link ;;
  *"System Events"*) kind=front ;;
  *) kind=other ;;
esac
k=$(( $(cat "$here/$kind.count" 2>/dev/null || echo 0) + 1 ))
echo "$k" > "$here/$kind.count"
echo "$n $kind $$" >> "$here/runs.txt"
if [ -f "$here/$kind.hang" ]; then exec sleep 3600; fi
if [ -f "$here/$kind.delay" ]; then sleep "$(cat "$here/$kind.delay")"; fi
if [ -f "$here/$kind.fail" ] && grep -qx "$k" "$here/$kind.fail"; then
  printf '0:%s: execution error: %s\n' "${#script}" "$(cat "$here/$kind.error")" >&2
  exit 1
fi
if [ -n "$answer" ]; then printf '%s\n' "$answer"; fi
exit 0
)SH";

    QByteArray pathValue() const {
        return (dir_.path() + QLatin1Char(':')).toUtf8() + qgetenv("PATH");
    }
    QString file(const QString& name) const { return dir_.filePath(name); }
    bool write(const QString& name, const QByteArray& bytes) const {
        QFile f(file(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    QTemporaryDir dir_;
    ScopedEnvironment path_;
    ScriptHost::Override own_{ScriptHost::own()};
};

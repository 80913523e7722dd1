/*
 * Creates a job's log file on the Desktop and appends UTF-16 text to it. open() settles the name,
 * creates the file and writes the byte-order mark; entry() and take2() then build their lines and
 * pass them to write(), the one place that encodes text.
 */
#include "itunes/ScriptLog.h"

#include "device/Module1.h"
#include "device/SharedHelpers.h"
#include "framework/Exceptions.h"
#include "platform/SpecialFolders.h"

namespace {
const QChar CR(13);
} // namespace

std::unique_ptr<ScriptLog> ScriptLog::open(const QString& prefix, const Date& start) {
    if (!Module1::createLogFiles) return nullptr;
    const FolderItem desktop = Platform::desktopFolder();
    if (desktop.isNil()) throw NilObjectException("NilObjectException: Desktop");
    const FolderItem f = Module1::prefixFileName(
        desktop.child(prefix + Module1::DateTimeToString(start) + QStringLiteral(".txt")));
    if (f.isNil()) throw NilObjectException("NilObjectException: log file");
    std::unique_ptr<ScriptLog> log(new ScriptLog(f));
    // NewOnly makes the open fail when the name is already taken, so an existing file is never
    // overwritten; Unbuffered leaves nothing waiting in the QFile between writes.
    if (!log->out_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        throw NilObjectException("NilObjectException: log stream");
    log->write(QString(QChar(0xFEFF)));
    return log;
}

ScriptLog::~ScriptLog() {
    out_.close();
}

void ScriptLog::write(const QString& text) {
    // UTF-16 in the byte order the mark at the start shows: little-endian.
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        // Low byte first: the mark 0xFEFF goes out as FF FE, and "A" as 41 00.
        bytes.append(char(c.unicode() & 0xff));
        bytes.append(char(c.unicode() >> 8));
    }
    out_.write(bytes);
}

void ScriptLog::entry(const QString& script, const QString& result, int error) {
    write(script);
    write(QStringLiteral("Result: ") + result + CR);
    write(QStringLiteral("Error: ") + QString::number(error) + CR + CR);
}

void ScriptLog::take2(const QString& script, const QString& result, int error) {
    write(QStringLiteral("Take 2:") + CR + script);
    write(QStringLiteral("Result: ") + result + CR);
    write(QStringLiteral("Error: ") + QString::number(error) + CR + CR);
}

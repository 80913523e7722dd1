#pragma once
#include "framework/Date.h"
#include "framework/FolderItem.h"

#include <QFile>
#include <QString>
#include <memory>

// The iTunes script log of a job: a UTF-16 text file on the Desktop, kept only while
// Module1::createLogFiles is set, named by the job's prefix and start time
// ("AddToiTunes_Logfile_2026-12-26-141502.txt"). It begins with the byte-order mark; each
// script run adds the script text as compiled, "Result: " and the result, "Error: " and the
// error number and an empty line, every line ending in a carriage return. A retry's entry
// begins with "Take 2:". Each entry is written at once, so a job that ends early leaves
// what it wrote.
class ScriptLog {
public:
    // The job's log, or nullptr while logs are off. A file that cannot be created throws
    // NilObjectException, before the job has done anything. A file of the same name is left
    // alone: the log then takes the first free "1_", "2_" ... name beside it.
    static std::unique_ptr<ScriptLog> open(const QString& prefix, const Date& start);
    ~ScriptLog();

    void entry(const QString& script, const QString& result, int error);
    void take2(const QString& script, const QString& result, int error);

    FolderItem file() const { return file_; }

private:
    explicit ScriptLog(const FolderItem& f) : file_(f), out_(f.path()) {}
    void write(const QString& text);

    FolderItem file_;
    QFile out_;
};

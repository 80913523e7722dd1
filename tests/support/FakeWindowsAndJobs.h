#pragma once
// Recording fakes of the windows and jobs that one part of the program opens or starts in
// another: each call is logged in the words below, nothing is opened or run.
//   ScopedFakeHelpWindows help(&log);   // installed until the end of the scope
//   ... code under test ...
//   EXPECT_EQ(log, QStringList{"about box"});
#include "app/App.h"
#include "copy/CopyJobs.h"
#include "device/DatabaseReader.h"
#include "device/RecoverSongs.h"
#include "help/HelpWindows.h"
#include "help/VersionThread.h"
#include "itunes/ITunesLibraryJobs.h"
#include "settings/SettingsWindows.h"
#include "support/CallLog.h"

// "read-me", "instructions sheet", "about box".
class FakeHelpWindows : public HelpWindows, public CallLog {
public:
    using CallLog::CallLog;
    void showReadMeModal() override { record(QStringLiteral("read-me")); }
    void showInstructionsSheet() override { record(QStringLiteral("instructions sheet")); }
    void showAboutBox() override { record(QStringLiteral("about box")); }
};
using ScopedFakeHelpWindows = ScopedOverride<FakeHelpWindows>;

// "settings modal", "settings" (its plain show), "advanced settings".
class FakeSettingsWindows : public SettingsWindows, public CallLog {
public:
    using CallLog::CallLog;
    void showSettingsWindow(bool modal) override {
        record(modal ? QStringLiteral("settings modal") : QStringLiteral("settings"));
    }
    void showAdvancediPodSettings() override { record(QStringLiteral("advanced settings")); }
};
using ScopedFakeSettingsWindows = ScopedOverride<FakeSettingsWindows>;

// "recover sheet".
class FakeRecoverSongs : public RecoverSongs, public CallLog {
public:
    using CallLog::CallLog;
    void showRecoverWindow() override { record(QStringLiteral("recover sheet")); }
};
using ScopedFakeRecoverSongs = ScopedOverride<FakeRecoverSongs>;

// "findiTunesXML" (answering libraryFound), "library comparison", "clone job".
class FakeITunesLibraryJobs : public ITunesLibraryJobs, public CallLog {
public:
    using CallLog::CallLog;
    bool findiTunesXML() override {
        record(QStringLiteral("findiTunesXML"));
        return libraryFound;
    }
    void startLibraryComparison() override { record(QStringLiteral("library comparison")); }
    void startCloneJob() override { record(QStringLiteral("clone job")); }
    bool libraryFound = true;
};
using ScopedFakeITunesLibraryJobs = ScopedOverride<FakeITunesLibraryJobs>;

// "copy job", or "copy job (add)" when the job would add to iTunes
// (Module1::needToAddToLibrary); "export".
class FakeCopyJobs : public CopyJobs, public CallLog {
public:
    using CallLog::CallLog;
    void startCopyJob() override;
    void exportCurrentList() override { record(QStringLiteral("export")); }
};
using ScopedFakeCopyJobs = ScopedOverride<FakeCopyJobs>;

// "version thread".
class FakeVersionReader : public VersionReader, public CallLog {
public:
    using CallLog::CallLog;
    void startVersionThread() override { record(QStringLiteral("version thread")); }
};
using ScopedFakeVersionReader = ScopedOverride<FakeVersionReader>;

// "quit N": a quit request's exit code, kept in `codes` too; the event loop is left running.
class FakeApplicationExit : public ApplicationExit, public CallLog {
public:
    using CallLog::CallLog;
    void exit(int code) override {
        codes << code;
        record(QStringLiteral("quit %1").arg(code));
    }
    QList<int> codes;
};
using ScopedFakeApplicationExit = ScopedOverride<FakeApplicationExit>;

// The main window's device pop-up as the database reader asks it: the volume `volume`.
class FakeSelectedVolume : public DatabaseReader::SelectedVolume {
public:
    explicit FakeSelectedVolume(int v) : volume(v) {}
    int index() override { return volume; }
    int volume;
};
using ScopedFakeSelectedVolume = ScopedOverride<FakeSelectedVolume>;

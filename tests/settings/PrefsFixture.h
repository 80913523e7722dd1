#pragma once
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "platform/SpecialFolders.h"
#include "settings/PrefsFile.h"
#include "settings/StartupOptions.h"
#include "support/FakeVolumes.h"
#include "support/PrefsFileBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <tuple>
#include <vector>

// Every option global the prefs files keep, for comparing before and after.
struct OptionValues {
    // now() fills these fields by position, so their order must match its list. Two swapped flags
    // would still compile and would be compared and printed under the wrong names.
    bool copyOverOrig, autoCheckVersion, isComposerFiltered, disableRowShading, changeCharsForPC,
        onlyIfNewerModDate, disableFreeSpaceCheck, preserveRatings, overwriteTags,
        enableiPhoneSupport, dontShowAddDialog, dontShowCloneDialog, dontShowiPhoneWarning;
    int playListSide, renameSongsWhenCopied, copyDestFolderType;
    QString quicktimeLocation, iTunesXMLLocation; // path, "" for none
    std::vector<bool> columnIsSizeable;

    // A nil item becomes a null string, which Qt compares as equal to "", so a test may write
    // either for no file.
    static QString pathOf(const FolderItem& f) { return f.isNil() ? QString() : f.path(); }
    static OptionValues now() {
        return {Module1::copyOverOrig,
                Module1::AutoCheckVersion,
                Module1::IsComposerFiltered,
                Module1::DisableRowShading,
                Module1::changeCharsForPC,
                Module1::OnlyIfNewerModDate,
                Module1::DisableFreeSpaceCheck,
                Module1::preserveRatings,
                Module1::OverwriteTags,
                Module1::EnableiPhoneSupport,
                SongModule::DontShowAddDialog,
                SongModule::DontShowCloneDialog,
                SongModule::DontShowiPhoneWarning,
                Module1::PlayListSide,
                Module1::RenameSongsWhenCopied,
                Module1::CopyDestFolderType,
                pathOf(Module1::QuicktimeLocation),
                pathOf(SongModule::iTunesXMLLocation),
                Module1::columnIsSizeable.raw()};
    }
    // Holds references to the fields and not copies, so it must not outlive the object. A new
    // option has to be added here as well, or a difference in it goes unnoticed. The deduced
    // return type requires this function to stay above operator==.
    auto tie() const {
        return std::tie(copyOverOrig, autoCheckVersion, isComposerFiltered, disableRowShading,
                        changeCharsForPC, onlyIfNewerModDate, disableFreeSpaceCheck,
                        preserveRatings, overwriteTags, enableiPhoneSupport, dontShowAddDialog,
                        dontShowCloneDialog, dontShowiPhoneWarning, playListSide,
                        renameSongsWhenCopied, copyDestFolderType, quicktimeLocation,
                        iTunesXMLLocation, columnIsSizeable);
    }
    bool operator==(const OptionValues& o) const { return tie() == o.tie(); }
};

// Lets GoogleTest show the options by name when a comparison fails, instead of raw bytes.
inline std::ostream& operator<<(std::ostream& os, const OptionValues& v) {
    os << "{copyOverOrig " << v.copyOverOrig << ", autoCheck " << v.autoCheckVersion
       << ", composer " << v.isComposerFiltered << ", noShading " << v.disableRowShading
       << ", changeChars " << v.changeCharsForPC << ", onlyNewer " << v.onlyIfNewerModDate
       << ", noSpaceCheck " << v.disableFreeSpaceCheck << ", ratings " << v.preserveRatings
       << ", tags " << v.overwriteTags << ", iPhone " << v.enableiPhoneSupport << ", noAdd "
       << v.dontShowAddDialog << ", noClone " << v.dontShowCloneDialog << ", noWarning "
       << v.dontShowiPhoneWarning << ", side " << v.playListSide << ", naming "
       << v.renameSongsWhenCopied << ", structure " << v.copyDestFolderType << ", qt \""
       << v.quicktimeLocation.toStdString() << "\", xml \"" << v.iTunesXMLLocation.toStdString()
       << "\", sizeable ";
    // One letter per entry: the start-up values set by PrefsTest print as nineteen T followed by
    // FF.
    for (bool b : v.columnIsSizeable)
        os << (b ? 'T' : 'F');
    return os << "}";
}

// The option globals as a fresh process has them, before the start-up sets its values.
inline void setOptionsToProcessStart() {
    Module1::copyOverOrig = Module1::AutoCheckVersion = Module1::IsComposerFiltered = false;
    Module1::DisableRowShading = Module1::changeCharsForPC = Module1::OnlyIfNewerModDate =
        false;
    Module1::DisableFreeSpaceCheck = Module1::preserveRatings = Module1::OverwriteTags = false;
    Module1::EnableiPhoneSupport = true; // set by the start-up before the options
    SongModule::DontShowAddDialog = SongModule::DontShowCloneDialog =
        SongModule::DontShowiPhoneWarning = false;
    // The one number here that does not start at 0.
    Module1::PlayListSide = 2;
    Module1::RenameSongsWhenCopied = Module1::CopyDestFolderType = 0;
    Module1::QuicktimeLocation = FolderItem();
    SongModule::iTunesXMLLocation = FolderItem();
}

// Special folders in a fresh temporary folder, the options at their start-up values (as the
// main window's Open leaves them before it reads the prefs file), one 1440 x 900 screen.
class PrefsTest : public ::testing::Test {
protected:
    // The order counts: the process values are a blank base, the column setup builds on it, and
    // the start-up values go on top. A failed check of the folder ends the set-up, and the test
    // body is then not run.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        setProcessStartValues();
        Module1::setColumnIndexes();
        // Must come before the loop, which writes through raw() without resizing. The bound is
        // inclusive: entries 0 to 20 are set, 21 in all, with 0 to 18 true and the last two false.
        Module1::columnIsSizeable.redim(20);
        for (int i = 0; i <= 20; ++i)
            Module1::columnIsSizeable.raw()[static_cast<size_t>(i)] = i <= 18;
        StartupOptions::setStartupValues();
        // A fixed screen keeps the results for window positions independent of the machine running
        // the tests.
        PrefsFile::setScreenAreasForTesting(QList<QRect>{QRect(0, 0, 1440, 900)});
    }
    // Takes back the overrides that live outside the fixture. The application folder is cleared as
    // well, although SetUp does not set it, because a test may have done so.
    void TearDown() override {
        PrefsFile::setScreenAreasForTesting(std::nullopt);
        StartupOptions::setApplicationFolderForTesting(FolderItem());
        Module1::resetToStartValues();
    }

    // The general reset goes first, so that the option values written after it are the ones that
    // remain.
    static void setProcessStartValues() {
        Module1::resetToStartValues();
        setOptionsToProcessStart();
    }

    // The window as it is before the prefs are read: the design bounds, twenty columns with
    // the design widths, every column but SongID resizable.
    static PrefsWindowState startupWindow() {
        PrefsWindowState w;
        w.bounds = QRect(100, 80, 660, 615);
        w.columnCount = 20;
        for (int l = 0; l < PrefsWindowState::kListCount; ++l) {
            w.columnWidths[l] = "10,20";
            w.columnResizable[l] = std::vector<bool>(20, true);
            // Index 19 is the last of the twenty columns.
            w.columnResizable[l][19] = false;
        }
        w.shortVersion = "4.0.0";
        return w;
    }

    // The current and the older prefs file have different names in the same folder, so a test can
    // provide either one, both or neither.
    QString prefsPath() const { return dir.path() + "/Preferences/Korvessa v4 Prefs"; }
    QString legacyPath() const { return dir.path() + "/Preferences/Korvessa v2 Prefs"; }
    FolderItem prefsItem() const { return FolderItem(prefsPath()); }
    FolderItem legacyItem() const { return FolderItem(legacyPath()); }
    // An existing file of the given name in the temporary folder.
    FolderItem makeFile(const QString& name) const {
        const QString p = dir.path() + "/" + name;
        writeBytes(p, "x");
        return FolderItem(p);
    }
    // A missing file and an empty one compare as equal here; a test that must tell them apart has
    // to ask whether the file exists.
    static QByteArray readAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Must stay above the fake folders, which are built from its path and are destroyed before it.
    QTemporaryDir dir;
    ScopedFakeSpecialFolders specialFolders{dir.path()};
};

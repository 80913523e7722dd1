#include "app/StartupSequence.h"

#include "app/App.h"
#include "app/MainWindow.h"
#include "app/Toolbar.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "device/SharedHelpers.h"
#include "framework/Dialogs.h"
#include "framework/HandlerGuard.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"
#include "help/HelpWindows.h"
#include "mobiledevice/MobileDeviceState.h"
#include "mobiledevice/iPhoneConShell.h"
#include "mobiledevice/iPhoneShell.h"
#include "platform/SpecialFolders.h"
#include "platform/SystemInfo.h"
#include "settings/StartupOptions.h"

namespace StartupSequence {
namespace {
std::function<void(const QString&)>& observer() {
    static std::function<void(const QString&)> o;
    return o;
}
} // namespace

void setStepObserver(std::function<void(const QString&)> o) {
    observer() = std::move(o);
}

QString frameworkMissingMessage() {
    return QStringLiteral(
        "The MobileDevice.framework can not be found. Please install iTunes v7.3 or higher for "
        "the ability to use an iPhone or iPod touch with this computer.");
}

bool mobileDeviceEntryPointsAvailable() {
    // The layer answers for the library and the file service the direct path needs.
    MobileDeviceLayer& md = MobileDevice::layer();
    return md.available() && md.hasEntryPoint(QStringLiteral("AFCFileRefOpen"));
}

} // namespace StartupSequence

namespace {

void step(const char* name) {
    if (auto& o = StartupSequence::observer()) o(QString::fromLatin1(name));
}

} // namespace

void MainWindow::Event_Open() {
    guarded(QStringLiteral("Open"), [&] {
        // The system version chooses how iPhones and iPod touches are reached: through
        // the helper executables before 10.5, directly after.
        step("system version");
        if (const std::optional<int> version = Platform::systemVersion()) {
            if (*version < 0x1039) {
                MsgBox(QStringLiteral("Korvessa requires Mac OS X 10.3.9 or higher to run."));
                App::requestQuit(0);
                // The program is ending: nothing after this would be of use.
                return;
            }
            Module1::useShellInterface = *version < 0x1050;
        }

        // iPhone support, then the flag files beside the program.
        step("iPhone support");
        Module1::EnableiPhoneSupport = true;
        step("flag files");
        StartupOptions::applyFlagFiles(StartupOptions::applicationFolder());

        // Helpers left running by an earlier run, then the two helper shells (which run
        // nothing until a device is connected).
        step("end old helpers");
        Module1::KillProcess(QStringLiteral("Tessaly"));
        Module1::KillProcess(QStringLiteral("Varnholt"));
        step("helper shells");
        Module1::ipSHL = std::make_unique<iPhoneShell>();
        Module1::ipSHL->Mode = iPhoneShell::kInteractive;
        Module1::ipSHLCon = std::make_unique<iPhoneConShell>();
        Module1::ipSHLCon->Mode = iPhoneShell::kInteractive;

        // Working copies of an earlier run.
        step("delete working copies");
        DeleteTempFiles();

        // The columns of the song row layout.
        step("column indexes");
        Module1::setColumnIndexes();

        // The toolbar and the working layout of the lists: the playlist song list
        // covers the artist and album lists and the song area below them.
        step("toolbar");
        ToolBarControl->InitWithView(0);
        step("list layout");
        ListBox2->setHeight(170);
        ListBox3->setHeight(170);
        ListBox1b->setTop(279);
        ListBox1c->setTop(279);
        ListBox1d->setTop(ListBox2->top());
        ListBox1d->setLeft(ListBox2->left());
        ListBox1d->setHeight(ListBox1->height() + ListBox1->top() - ListBox2->top());

        // Playlist side and which song-list columns the user may resize: all but the
        // hidden SongID column.
        step("column resizability");
        Module1::PlayListSide = Module1::PlayListRight;
        const int n = ListBox1->columnCount();
        // Elements 0 to n, all False, then True for every column but the last.
        Module1::columnIsSizeable.clear();
        for (int i = 0; i <= n; ++i)
            Module1::columnIsSizeable.append(false);
        for (int i = 0; i <= n - 2; ++i) {
            Module1::columnIsSizeable[i] = true;
            for (ListBox* list : {ListBox1, ListBox1b, ListBox1c, ListBox1d})
                list->setColumnUserResizable(i, true);
        }
        for (ListBox* list : {ListBox1, ListBox1b, ListBox1c, ListBox1d})
            list->setColumnUserResizable(Module1::songIDcol, false);

        // A version file left by an older version.
        step("stale version file");
        FolderItem stale = Platform::temporaryFolder().child(
            QString::fromLatin1(StartupSequence::kStaleVersionFile));
        if (stale.exists()) stale.remove();

        // Option defaults; the prefs file may replace each of them.
        step("option defaults");
        Module1::needToBuildList = true;
        StartupOptions::setStartupValues();

        // The prefs file, or the legacy one when it is missing.
        step("ReadPrefs");
        bool prefsFound = ReadPrefs();
        if (!prefsFound) {
            step("ReadPrefsOld");
            prefsFound = ReadPrefsOld();
        }

        // A click on the artist or album heading does not sort; where the version text is.
        ListBox2->setColumnSortDirection(0, ListBox::SortNone);
        ListBox3->setColumnSortDirection(0, ListBox::SortNone);
        Module1::downloadSite = QStringLiteral("http://") + App::makerHost() +
                                QString::fromLatin1(StartupSequence::kVersionPath);

        // The version check, whose end starts the device poll, or the poll at once.
        if (Module1::AutoCheckVersion && Module1::IsInternetLive()) {
            step("CheckVersion");
            CheckVersion();
        } else {
            step("device poll");
            FindiPodTimer->setMode(Timer::ModeMultiple);
        }

        // First start: the read-me, and the sequence waits for it.
        if (!prefsFound) {
            step("read-me");
            HelpWindows::instance().showReadMeModal();
        }

        // The MobileDevice probe, by the path chosen above.
        step("MobileDevice probe");
        if (Module1::useShellInterface) {
            if (Module1::EnableiPhoneSupport && !locateMobileDeviceFramework()) {
                MsgBox(StartupSequence::frameworkMissingMessage());
                Module1::EnableiPhoneSupport = false;
            }
        } else if (Module1::EnableiPhoneSupport) {
            if (StartupSequence::mobileDeviceEntryPointsAvailable()) {
                step("register callback");
                const bool registered = MobileDevice::Register_Callback();
                if (MobileDevice::displayiPhoneBuffer)
                    MobileDevice::appendLog(
                        registered ? QStringLiteral("Waiting for MobileDevice... ")
                                   : QStringLiteral("Problem registering main callback. "));
            } else {
                if (MobileDevice::displayiPhoneBuffer)
                    MobileDevice::appendLog(
                        QStringLiteral("The Mobile Device Framework could not be loaded. Please "
                                       "re-install the latest version of iTunes and restart "
                                       "Korvessa. ") +
                        QStringLiteral("After installing iTunes please be sure to turn on iPhone "
                                       "support in the ") +
                        Module1::AppName + QStringLiteral(" Preferences."));
                Module1::EnableiPhoneSupport = false;
            }
        }
        step("done");
    });
}

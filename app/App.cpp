/*
 * Ties together the program's start, its application-level menu actions and its end. Start puts
 * the menu bar and handlers in place and then creates the main window, which works through its own
 * start-up before the call returns. A quit goes the other way: Quit closes the windows, the main
 * window's close calls requestQuit, and the code stored there is what exec returns when the quit
 * came before the event loop.
 */
#include "app/App.h"

#include "app/MainWindow.h"
#include "app/MenuBar.h"
#include "device/Module1.h"
#include "framework/Dialogs.h"
#include "framework/ListBox.h"
#include "itunes/ITunesLibraryJobs.h"
#include "itunes/ScriptHost.h"
#include "settings/SettingsWindows.h"

#include <QApplication>

namespace {
App* theApp = nullptr;
bool quitAsked = false;
int quitExitCode = 0;
} // namespace

App* App::instance() {
    return theApp;
}

App::App() {
    theApp = this;
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    QCoreApplication::setApplicationVersion(ShortVersion());
}

App::~App() {
    // A second App built meanwhile has put itself in theApp; destroying the first must not clear
    // that pointer.
    if (theApp == this) theApp = nullptr;
}

void App::Start() {
    (void)FileTypes::any();
    // The handlers go in first because MainWindow::instance() takes over the menu bar and runs its
    // Open event before it returns.
    InstallMenuHandlers();
    MainWindow::instance();
}

void App::InstallMenuHandlers() {
    // The menu bar, then the application's own handlers, in this order.
    Menu::instance().menuBar();
    Menu::instance().addHandler(this, QStringLiteral("FilePreferences"),
                                [this] { return _FilePreferences_Action(); });
    Menu::instance().addHandler(this, QStringLiteral("EditSelectAllnotiniTunes"),
                                [this] { return _EditSelectAllnotiniTunes_Action(); });
    Menu::instance().addHandler(this, QStringLiteral("AdvancediPodSettings"),
                                [this] { return _AdvancediPodSettings_Action(); });
}

QString App::ShortVersion() {
    return QStringLiteral("4.0.0");
}
QString App::LongVersion() {
    return QStringLiteral("Korvessa 4.0.0");
}

Date App::BuildDate() {
    return Date::fromTotalSeconds(3345966139.0);
}

QString App::makerHost() {
    const QString host = qEnvironmentVariable("KORVESSA_MAKER_HOST");
    return host.isEmpty() ? QStringLiteral("www.korvessa.example") : host;
}

bool App::_FilePreferences_Action() {
    SettingsWindows::instance().showSettingsWindow(false);
    return false;
}

bool App::_EditSelectAllnotiniTunes_Action() {
    MainWindow& w = MainWindow::instance();
    // With no songs listed there is nothing to compare, so the library file is not even looked
    // for.
    if (w.ListBox1->listCount() == 0) return false;
    ITunesLibraryJobs& jobs = ITunesLibraryJobs::instance();
    if (jobs.findiTunesXML()) jobs.startLibraryComparison();
    return false;
}

bool App::_AdvancediPodSettings_Action() {
    if (Module1::MobileDeviceFound) {
        MsgBox(QStringLiteral("Advanced settings do not apply to the iPhone or iPod Touch."));
        return false;
    }
    SettingsWindows::instance().showAdvancediPodSettings();
    return false;
}

void App::requestQuit(int code) {
    // Stored before the exit call because QCoreApplication::exit does nothing while no event loop
    // runs; the stored request is then what exec() goes by.
    quitAsked = true;
    quitExitCode = code;
    // A job's script still running would outlive the program: the threads are not unwound.
    OsascriptHost::stopAll();
    ApplicationExit::instance().exit(code);
}

ApplicationExit& ApplicationExit::own() {
    struct EventLoopExit final : ApplicationExit {
        void exit(int code) override { QCoreApplication::exit(code); }
    };
    static EventLoopExit e;
    return e;
}

void App::Quit() {
    // Closing the main window deletes the working copies, writes the prefs and asks to quit.
    QApplication::closeAllWindows();
}

bool App::quitRequested() {
    return quitAsked;
}
int App::quitCode() {
    return quitExitCode;
}

int App::exec() {
    // After requestQuit(3) during start-up this returns 3 without entering the loop, which would
    // otherwise wait for a quit that has already been asked for.
    if (quitAsked) return quitExitCode;
    const int code = QApplication::exec();
    OsascriptHost::stopAll(); // however the event loop ended
    return code;
}

void App::resetQuitRequest() {
    quitAsked = false;
    quitExitCode = 0;
    OsascriptHost::reopenForTesting();
}

namespace FileTypes {
const FileType& any() {
    static const FileType t{
        QStringLiteral("any"), QStringLiteral("????"), QStringLiteral("????"), {}};
    return t;
}
} // namespace FileTypes

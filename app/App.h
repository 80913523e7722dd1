#pragma once
#include "framework/Date.h"
#include "framework/Seam.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The application object: it installs the menu bar and its application-level menu handlers,
// creates the main window (whose Open event runs the start-up sequence) and carries the
// quit request.
class App : public QObject {
    Q_OBJECT
public:
    // The application object; nullptr before it is created.
    static App* instance();

    App();
    ~App() override;

    // Process start after the framework is up: the file type, the menu bar, the three menu
    // handlers, then the main window with its start-up sequence. Returns when the start-up
    // sequence has ended.
    void Start();
    // The menu bar and the three application-level menu handlers (part of Start).
    void InstallMenuHandlers();

    // The application's version texts.
    static QString ShortVersion();
    static QString LongVersion();
    // The fixed build date: 10 January 2010, 11:02:19.
    static Date BuildDate();
    // The host name of the maker's web site (a setting: KORVESSA_MAKER_HOST, else a name of
    // the reserved .example domain). The Help menu shows it and opens its home page.
    static QString makerHost();

    // Menu handlers bound on the application object. Each returns False.
    bool _FilePreferences_Action();
    bool _EditSelectAllnotiniTunes_Action();
    bool _AdvancediPodSettings_Action();

    // Asks the framework to quit with `code`. Before the event loop runs, the request is kept
    // and the loop is not entered (see exec()).
    static void requestQuit(int code);
    // The quit command: closes the windows; closing the main window makes the quit request.
    static void Quit();
    // Whether a quit was requested, and its exit code.
    static bool quitRequested();
    static int quitCode();
    // Runs the event loop unless a quit was requested already; the exit status.
    static int exec();

    // Tests: forgets the request made so far (scripts may run again).
    static void resetQuitRequest();
};

// Where a quit request goes: ApplicationExit::instance() is the framework's (the event loop
// ends with the code) unless a test put another in (tests/support/FakeWindowsAndJobs.h).
class ApplicationExit : public Seam<ApplicationExit> {
public:
    virtual ~ApplicationExit() = default;
    static ApplicationExit& own();
    virtual void exit(int code) = 0;
};

// File types the program names when it opens a file dialog or creates a file.
struct FileType {
    QString name;
    QString macType;
    QString macCreator;
    QStringList extensions;
};
namespace FileTypes {
// "any": type and creator "????", no extensions.
const FileType& any();
} // namespace FileTypes

// Process start, the main window's start-up sequence and shut-down.
#include "AppFixture.h"
#include "platform/Commands.h"

#include "app/MenuBar.h"
#include "app/Toolbar.h"
#include "copy/SongModuleState.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"
#include "mobiledevice/iPhoneConShell.h"
#include "mobiledevice/iPhoneShell.h"

#include <QAction>
#include <QMenuBar>

namespace {

using StartupTest = AppFixture;

// The steps every start goes through up to the prefs file.
const QStringList kCommonSteps = {
    "system version", "iPhone support",        "flag files",         "end old helpers",
    "helper shells",  "delete working copies", "column indexes",     "toolbar",
    "list layout",    "column resizability",   "stale version file", "option defaults",
    "ReadPrefs"};

TEST_F(StartupTest, FirstStartWithoutPrefsShowsTheReadMeAfterThePollAndBeforeTheProbe) {
    MainWindow& w = start();
    EXPECT_EQ(steps,
              (kCommonSteps + QStringList{"ReadPrefsOld", "device poll", "read-me",
                                          "MobileDevice probe", "register callback", "done"}));
    EXPECT_EQ(log.count("read-me"), 1);
    EXPECT_TRUE(registered());
    EXPECT_EQ(w.FindiPodTimer->mode(), Timer::ModeMultiple);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(appExit.codes.isEmpty());

    // The helpers of an earlier run are ended, Tessaly first; the new shells run nothing.
    const auto kills = runner.callsOf("killall");
    ASSERT_EQ(kills.size(), 2u);
    EXPECT_EQ(kills[0].arguments,
              (QStringList{"-u", Platform::currentUserName(), "-3", "Tessaly"}));
    EXPECT_EQ(kills[1].arguments,
              (QStringList{"-u", Platform::currentUserName(), "-3", "Varnholt"}));
    ASSERT_TRUE(Module1::ipSHL);
    ASSERT_TRUE(Module1::ipSHLCon);
    EXPECT_EQ(Module1::ipSHL->Mode, 2);
    EXPECT_EQ(Module1::ipSHLCon->Mode, 2);
    EXPECT_FALSE(Module1::ipSHL->IsRunning());
    EXPECT_FALSE(Module1::ipSHLCon->IsRunning());
}

TEST_F(StartupTest, WithAPrefsFileNoReadMeAndTheOptionsComeFromTheFile) {
    Module1::AutoCheckVersion = false; // kept in the file: no Internet test at start
    // The start-up default for this option is 2 and is set before ReadPrefs, so a 4 after the
    // start can only have come from the file.
    Module1::CopyDestFolderType = 4;
    Module1::EnableiPhoneSupport = true;
    // The file is written from the current globals, so the values have to be set before this call.
    writePrefsFile();
    start();
    // With a prefs file present, both ReadPrefsOld and the read-me drop out of the sequence.
    EXPECT_EQ(steps, (kCommonSteps + QStringList{"device poll", "MobileDevice probe",
                                                 "register callback", "done"}));
    EXPECT_FALSE(log.contains("read-me"));
    EXPECT_EQ(Module1::CopyDestFolderType, 4);
    EXPECT_FALSE(Module1::AutoCheckVersion);
    // ping is the Internet test. With the automatic check switched off in the file it must not run
    // at all.
    EXPECT_TRUE(runner.callsOf("ping").empty());
}

TEST_F(StartupTest, AutomaticCheckWithTheInternetUpStartsTheVersionCheck) {
    internetAnswers();
    start();
    // When the Internet answers, CheckVersion stands in the place where "device poll" stands
    // otherwise. The rest of the sequence is the same.
    EXPECT_EQ(steps,
              (kCommonSteps + QStringList{"ReadPrefsOld", "CheckVersion", "read-me",
                                          "MobileDevice probe", "register callback", "done"}));
    EXPECT_EQ(runner.callsOf("ping").size(), 1u);
}

TEST_F(StartupTest, AutomaticCheckWithTheInternetDownStartsThePoll) {
    // The ping fails with exit code 1 and no packet received. The start then goes on with the
    // device poll instead of the version check.
    runner.answer("ping", 1, "1 packets transmitted, 0 received");
    MainWindow& w = start();
    EXPECT_EQ(runner.callsOf("ping").size(), 1u);
    EXPECT_TRUE(steps.contains("device poll"));
    EXPECT_EQ(w.FindiPodTimer->mode(), Timer::ModeMultiple);
}

TEST_F(StartupTest, SystemOlderThan1039IsRefused) {
    // The version is written with one hexadecimal digit per decimal digit, so 0x1038 is 10.3.8,
    // one step below the lowest version accepted.
    Platform::setSystemVersion(0x1038);
    start();
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Korvessa requires Mac OS X 10.3.9 or higher to run."});
    EXPECT_EQ(appExit.codes, QList<int>{0});
    EXPECT_TRUE(App::quitRequested());
    EXPECT_EQ(App::quitCode(), 0);
    // The sequence ends with its first step. Nothing later has run, so no helper was ended either,
    // as the last check confirms.
    EXPECT_EQ(steps, QStringList{"system version"});
    EXPECT_TRUE(runner.callsOf("killall").empty());
}

TEST_F(StartupTest, SystemVersionAndFlagFilesChooseThePath) {
    struct Case {
        // An empty optional stands for a system that gives no version. This start is not refused
        // and takes the direct path.
        std::optional<int> version;
        bool oldFlag, newFlag;
        bool helperPath;
    };
    // Without flag files the version decides, with the change between 0x1049 and 0x1050. A flag
    // file overrules the version in either direction, and the new-interface flag overrules the old
    // one.
    const Case cases[] = {
        {0x1039, false, false, true},  // 10.3.9 itself passes, on the helper path
        {0x1049, false, false, true},  // 10.4.11
        {0x1050, false, false, false}, // 10.5 and later: direct
        {0x1068, false, false, false},
        {std::nullopt, false, false, false}, // no answer: the start value
        {0x1049, false, true, false},        // "useNewiPhoneInterface" forces the direct path
        {0x1050, true, false, true},         // "useOldiPhoneInterface" the helper path
        {0x1050, true, true, false},         // both: direct wins
        {0x1049, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.version ? *c.version : -1) << " old " << c.oldFlag
                                          << " new " << c.newFlag);
        // The test framework sets up once per test, but each case needs a start of its own.
        // Tearing down first ends the state of the case before, and the last SetUp() is matched by
        // the framework's own TearDown().
        TearDown();
        SetUp();
        // The version and the flag files must be in place before start(), which reads them early
        // in the sequence.
        Platform::setSystemVersion(c.version);
        if (c.oldFlag) putFlagFile("useOldiPhoneInterface");
        if (c.newFlag) putFlagFile("useNewiPhoneInterface");
        start();
        EXPECT_EQ(Module1::useShellInterface, c.helperPath);
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(steps.last(), "done");
        // Only the direct path registers for device notifications.
        EXPECT_EQ(registered(), !c.helperPath);
    }
}

TEST_F(StartupTest, LogFlagFiles) {
    start();
    EXPECT_FALSE(MobileDevice::displayiPhoneBuffer); // on at process start, off without the file
    EXPECT_FALSE(Module1::createLogFiles);
    EXPECT_TRUE(deviceLog().isEmpty()); // and so the device log is never written to

    // The second half needs a process state in which no start has happened, so the fixture is
    // rebuilt before the flag files are put down.
    TearDown();
    SetUp();
    putFlagFile("displayiphonebuffer");
    QDir(programFolder().path()).mkdir("createlogfiles"); // a folder counts too
    start();
    EXPECT_TRUE(MobileDevice::displayiPhoneBuffer);
    EXPECT_TRUE(Module1::createLogFiles);
    // With the flag on, the direct path's probe writes its one waiting line to the device log.
    EXPECT_EQ(deviceLog(), QStringList{"Waiting for MobileDevice... "});
}

// The flag files as the start-up reads them beside the program, each switch set from what is
// there whatever it was before.
TEST_F(StartupTest, FlagFilesBesideTheProgram) {
    struct Case {
        const char* name;
        QStringList files;    // made as files
        QStringList folders;  // made as folders
        bool helperByVersion; // the system version chooses the helper path
        bool buffer, logs, shell;
    } cases[] = {
        {"none", {}, {}, false, false, false, false},
        {"none, helper path by version", {}, {}, true, false, false, true},
        {"device log", {"displayiphonebuffer"}, {}, false, true, false, false},
        {"script logs as a folder", {}, {"createlogfiles"}, false, false, true, false},
        {"old interface", {"useOldiPhoneInterface"}, {}, false, false, false, true},
        {"new interface", {"useNewiPhoneInterface"}, {}, true, false, false, false},
        {"both interfaces: the direct path",
         {"useOldiPhoneInterface", "useNewiPhoneInterface"},
         {},
         true,
         false,
         false,
         false},
        {"names as the file system compares them",
         {"CreateLogFiles", "useoldiphoneinterface"},
         {},
         false,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (const QString& f : c.files)
            putFlagFile(f);
        for (const QString& f : c.folders)
            QDir(programFolder().path()).mkdir(f);
        Platform::setSystemVersion(c.helperByVersion ? 0x1049 : 0x1068);
        MobileDevice::displayiPhoneBuffer = true;
        Module1::createLogFiles = true;
        start();
        EXPECT_EQ(MobileDevice::displayiPhoneBuffer, c.buffer);
        EXPECT_EQ(Module1::createLogFiles, c.logs);
        EXPECT_EQ(Module1::useShellInterface, c.shell);
        EXPECT_EQ(steps.last(), "done");
    }
}

TEST_F(StartupTest, DirectPathProbe) {
    const QString missing =
        "The Mobile Device Framework could not be loaded. Please re-install the latest version of "
        "iTunes and restart Korvessa. After installing iTunes please be sure to turn on iPhone "
        "support in the Korvessa Preferences.";
    struct Case {
        const char* name;
        // Naming an entry point makes the fake layer lack that one function while it still counts
        // as available. This separates an incomplete layer from one that is not there.
        const char* missingEntryPoint; // nullptr: the layer has every one
        bool layerAvailable;
        int subscribeResult;
        bool logOn;
        QStringList deviceLog;
        bool registered;
        bool supportAfter;
    };
    // Lacking a function or the whole layer gives the same result: no registration, and iPhone
    // support switched off. A refused registration leaves support on, and its log line replaces
    // the waiting line. "registered" is true there too, because it shows that registration was
    // asked for and not that it was accepted.
    const Case cases[] = {
        {"registered", nullptr, true, 0, true, {"Waiting for MobileDevice... "}, true, true},
        {"refused", nullptr, true, 1, true, {"Problem registering main callback. "}, true, true},
        {"refused, no log", nullptr, true, 1, false, {}, true, true},
        {"no AFC", "AFCFileRefOpen", true, 0, true, {missing}, false, false},
        {"no layer", nullptr, false, 0, true, {missing}, false, false},
        {"no AFC, no log", "AFCFileRefOpen", true, 0, false, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The fake layer is changed after SetUp() and before start(), since the probe is part of
        // the start.
        if (c.missingEntryPoint) phone.missing << c.missingEntryPoint;
        phone.isAvailable = c.layerAvailable;
        phone.subscribeResult = c.subscribeResult;
        if (c.logOn) putFlagFile("displayiphonebuffer");
        start();
        // The flag file affects only what is logged. The cases without it end with the same
        // registration and support values as their logged counterparts.
        EXPECT_EQ(deviceLog(), c.deviceLog);
        EXPECT_EQ(registered(), c.registered);
        EXPECT_EQ(Module1::EnableiPhoneSupport, c.supportAfter);
        EXPECT_TRUE(dialogs.messages().isEmpty()); // no message box on this path
    }
}

TEST_F(StartupTest, SupportSwitchedOffInThePrefsSkipsTheProbe) {
    // The defaults turn support on before ReadPrefs runs, so the value false must come from the
    // file and outlast them.
    Module1::EnableiPhoneSupport = false;
    writePrefsFile();
    start();
    EXPECT_FALSE(registered());
    EXPECT_FALSE(Module1::EnableiPhoneSupport);
    // Skipping the probe does not cut the start short: the sequence still reaches its end.
    EXPECT_EQ(steps.last(), "done");
}

TEST_F(StartupTest, ColumnsLayoutAndDefaults) {
    // These three start from values other than the defaults, so the checks below show that the
    // start really sets them: 0 becomes 2, false becomes true and 3 becomes 2.
    Module1::CopyDestFolderType = 0;
    Module1::changeCharsForPC = false;
    Module1::PlayListSide = 3;
    MainWindow& w = start();

    // Pointers to the globals are paired with their numbers, so one loop covers all twenty
    // columns, 0 to 19. Each number must be used once, or two columns would share a place.
    const std::pair<int*, int> columns[] = {
        {&Module1::numCol, 0},           {&Module1::songCol, 1},
        {&Module1::artCol, 2},           {&Module1::albCol, 3},
        {&Module1::genCol, 4},           {&Module1::typeCol, 5},
        {&Module1::fldCol, 6},           {&Module1::compCol, 7},
        {&Module1::commCol, 8},          {&Module1::sizCol, 9},
        {&Module1::timCol, 10},          {&Module1::brateCol, 11},
        {&Module1::trackNumCol, 12},     {&Module1::yearCol, 13},
        {&Module1::ratingsCol, 14},      {&SongModule::addedCol, 15},
        {&SongModule::modCol, 16},       {&SongModule::lastPlayedCol, 17},
        {&SongModule::playCountCol, 18}, {&Module1::songIDcol, 19}};
    for (const auto& [global, value] : columns)
        EXPECT_EQ(*global, value);

    EXPECT_EQ(w.ListBox2->height(), 170);
    EXPECT_EQ(w.ListBox3->height(), 170);
    EXPECT_EQ(w.ListBox1b->top(), 279);
    EXPECT_EQ(w.ListBox1c->top(), 279);
    EXPECT_EQ(w.ListBox1d->top(), 97);
    EXPECT_EQ(w.ListBox1d->left(), 20);
    // Over the artist and album lists and the song area below them.
    EXPECT_EQ(w.ListBox1d->height(), 308 + 279 - 97);
    // The height is 308 + 279 - 97 = 490, so from its top at 97 the list reaches down to 587,
    // which must also be the bottom edge of ListBox1.
    EXPECT_EQ(w.ListBox1d->top() + w.ListBox1d->height(), w.ListBox1->top() + w.ListBox1->height());
    EXPECT_EQ(w.ListBox2->columnSortDirection(0), ListBox::SortNone);
    EXPECT_EQ(w.ListBox3->columnSortDirection(0), ListBox::SortNone);
    EXPECT_EQ(w.ToolBarControl->view(), 0);

    // 21 elements for 20 columns; the last two False.
    ASSERT_EQ(Module1::columnIsSizeable.count(), 21);
    // Elements 0 to 18 are true, 19 and 20 false. The lists have only columns 0 to 19, so the loop
    // below stops one earlier and finds just column 19 fixed.
    for (int i = 0; i <= 20; ++i)
        EXPECT_EQ(Module1::columnIsSizeable.raw()[i], i <= 18) << i;
    for (ListBox* l : {w.ListBox1, w.ListBox1b, w.ListBox1c, w.ListBox1d})
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(l->columnUserResizable(i), i < 19) << i;

    EXPECT_EQ(Module1::PlayListSide, 2);
    EXPECT_TRUE(Module1::EnableiPhoneSupport);
    EXPECT_TRUE(Module1::AutoCheckVersion);
    EXPECT_TRUE(Module1::needToBuildList);
    EXPECT_EQ(Module1::CopyDestFolderType, 2);
    EXPECT_FALSE(Module1::IsComposerFiltered);
    EXPECT_TRUE(Module1::changeCharsForPC);
    EXPECT_EQ(Module1::RenameSongsWhenCopied, 2);
    EXPECT_TRUE(Module1::preserveRatings);
    EXPECT_TRUE(Module1::OverwriteTags);
    EXPECT_EQ(Module1::QuicktimeLocation,
              Platform::applicationsFolder().child("QuickTime Player.app"));
    EXPECT_EQ(SongModule::iTunesXMLLocation,
              Platform::musicFolder().child("iTunes").child("iTunes Music Library.xml"));
    EXPECT_TRUE(Module1::downloadSite.startsWith("http://"));
    // The address ends in the same file name that the start deletes from the temporary folder as
    // stale.
    EXPECT_TRUE(Module1::downloadSite.endsWith("/korvessa/korvessa_version4.txt"));
}

TEST_F(StartupTest, StaleVersionFileGoesAndTheCurrentOneStays) {
    const FolderItem temp = Platform::temporaryFolder();
    // The two names differ only in the "4", so the deletion has to match the exact name and not a
    // common beginning.
    for (const char* name : {"korvessa_version4.txt", "korvessa_version.txt"}) {
        QFile f(temp.child(name).path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    start();
    EXPECT_FALSE(temp.child("korvessa_version4.txt").exists());
    EXPECT_TRUE(temp.child("korvessa_version.txt").exists());
}

TEST_F(StartupTest, AFailureStopsTheSequenceWithItsMessage) {
    // The hook throws when the read-me is to be shown. That step lies after the device poll and
    // before the probe, which fixes what must have happened by then and what must not.
    helpWindows.onCall = [](const QString&) { throw NilObjectException(); };
    MainWindow& w = start();
    EXPECT_EQ(dialogs.messages(), QStringList{"NilObject in Open"});
    EXPECT_FALSE(steps.contains("MobileDevice probe"));
    EXPECT_EQ(w.FindiPodTimer->mode(), Timer::ModeMultiple); // started before the failure
    EXPECT_TRUE(w.isVisible());                              // the window stays open
    EXPECT_TRUE(appExit.codes.isEmpty());

    TearDown();
    SetUp();
    // Another exception type gives another first word in the message, while "in Open" stays and
    // tells which handler caught it.
    helpWindows.onCall = [](const QString&) { throw OutOfBoundsException(); };
    start();
    EXPECT_EQ(dialogs.messages(), QStringList{"OutOfBounds in Open"});
}

TEST_F(StartupTest, TheInstanceIsMadeOnceAndItsSequenceRunsOnce) {
    MainWindow& a = start();
    // A further access returns the window that is there and does not run the start-up a second
    // time. existing() reports the same window but, unlike instance(), creates none.
    MainWindow& b = MainWindow::instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(steps.count("system version"), 1);
    EXPECT_EQ(MainWindow::existing(), &a);
    EXPECT_TRUE(a.isVisible());
}

// ---- Shut-down

TEST_F(StartupTest, ClosingTheWindowWritesThePrefsAndQuits) {
    MainWindow& w = start();
    // No prefs file may exist yet, so the one found after closing was written by the shut-down.
    ASSERT_FALSE(prefsFile().exists());
    // Working copies and a staging folder of this run.
    const FolderItem workingCopy = Platform::temporaryFolder().child("iTunesDB");
    {
        QFile f(workingCopy.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const FolderItem staging = Platform::musicFolder().child("_Korvessa Music_1");
    // The staging folder gets a subfolder, so removing it has to work on a folder that is not
    // empty.
    ASSERT_TRUE(QDir().mkpath(staging.child("Artist").path()));
    w.close();
    EXPECT_FALSE(workingCopy.exists());
    EXPECT_FALSE(staging.exists());
    EXPECT_TRUE(prefsFile().exists());
    EXPECT_EQ(appExit.codes, QList<int>{0});
    // A closed window is made anew, with its start-up, by the next access.
    EXPECT_EQ(MainWindow::existing(), nullptr);
    // The record is cleared, so the count of 1 below belongs to the second window's start-up
    // alone.
    steps.clear();
    MainWindow& again = MainWindow::instance();
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(steps.count("system version"), 1);
}

TEST_F(StartupTest, AFailureInTheFirstShutDownStepLeavesThePrefsAndMakesNoQuitRequest) {
    // The file is written with 3 and its bytes are kept. The option is changed to 1 only after the
    // start, because the start would read the 3 back from the file.
    Module1::CopyDestFolderType = 3;
    writePrefsFile();
    QFile file(prefsFile().path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    MainWindow& w = start();
    Module1::CopyDestFolderType = 1; // would change the file if it were written
    // No temporary folder to be had: the working copies cannot even be named.
    const auto system = Platform::systemSpecialFolders(tmp.path() + "/no/such/folder");
    specialFolders.set(Platform::SpecialFolder::Temporary,
                       system->folder(Platform::SpecialFolder::Temporary));
    ASSERT_TRUE(Platform::temporaryFolder().isNil());
    dialogs.clear();
    // Closing deletes the working copies first, then writes the prefs and then asks to quit. The
    // failure in the first step skips the other two, so the file keeps its bytes and no exit code
    // is recorded.
    w.close();
    EXPECT_EQ(dialogs.messages(), QStringList{"NilObject in Close"});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_TRUE(appExit.codes.isEmpty());
    EXPECT_FALSE(App::quitRequested());
}

TEST_F(StartupTest, QuitFromTheMenuDoesWhatClosingDoes) {
    MainWindow& w = start();
    QAction* quit = w.FileQuit();
    ASSERT_NE(quit, nullptr);
    // trigger() runs the command before it returns. The window is gone afterwards, so neither w
    // nor the action is used again.
    quit->trigger();
    EXPECT_TRUE(prefsFile().exists());
    EXPECT_EQ(appExit.codes, QList<int>{0});
    EXPECT_EQ(MainWindow::existing(), nullptr);
}

TEST_F(StartupTest, ApplicationStartInstallsHandlersThenRunsTheSequence) {
    App app;
    // Start() also creates the main window and runs its whole sequence, so the window exists and
    // "done" is recorded by the time it returns.
    app.Start();
    EXPECT_EQ(App::instance(), &app);
    ASSERT_NE(MainWindow::existing(), nullptr);
    EXPECT_EQ(steps.last(), "done");
    // The application's handlers answer their commands.
    EXPECT_FALSE(Menu::instance().run("FilePreferences"));
    // The log entry shows that the handler ran. The result of run() is false here even though it
    // did.
    EXPECT_EQ(log.last(), "settings");
}

TEST(AppTest, BuildDateAndVersions) {
    const Date d = App::BuildDate();
    // Seconds are counted from the start of 1904. To 10 January 2010 that is 38,726 days, or
    // 3,345,926,400 seconds, and 11:02:19 adds 39,739, which gives this number.
    EXPECT_EQ(d.totalSeconds(), 3345966139.0);
    EXPECT_EQ(d.year(), 2010);
    EXPECT_EQ(d.month(), 1);
    EXPECT_EQ(d.day(), 10);
    EXPECT_EQ(d.hour(), 11);
    EXPECT_EQ(d.minute(), 2);
    EXPECT_EQ(d.second(), 19);
    EXPECT_FALSE(App::ShortVersion().isEmpty());
    // The long version must contain the short one as it stands, so the two cannot be changed
    // independently.
    EXPECT_TRUE(App::LongVersion().contains(App::ShortVersion()));
    EXPECT_EQ(FileTypes::any().name, "any");
    EXPECT_EQ(FileTypes::any().macType, "????");
    EXPECT_EQ(FileTypes::any().macCreator, "????");
    EXPECT_TRUE(FileTypes::any().extensions.isEmpty());
}

} // namespace

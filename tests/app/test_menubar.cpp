// The menu bar: its items, and the commands bound to them.
#include "AppFixture.h"

#include "app/Language.h"
#include "app/MenuBar.h"
#include "framework/ListBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace {

// Runs menu commands against a started window with the application's handlers installed. Commands
// leave their traces in log, dialogs and launcher, and the tests compare these with what they
// expect.
class MenuTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        app = std::make_unique<App>();
        app->InstallMenuHandlers();
        w = &start();
        // Start-up may leave entries of its own. Clearing them lets a test compare the whole log
        // and message list with what its own commands caused.
        log.clear();
        dialogs.clear();
    }
    // The base is taken down first, so the application object still exists for whatever happens
    // during that. Releasing app earlier would remove it under a window that may still use it.
    void TearDown() override {
        AppFixture::TearDown();
        app.reset();
    }
    // findChild searches all levels, so an item inside a menu is found from the bar by its object
    // name. A missing name is recorded as a failure but still returns null, so a caller that
    // dereferences the result directly would crash.
    QAction* item(const char* name) {
        QAction* a = w->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // trigger() runs the connected handlers before it returns. The ASSERT leaves this helper
    // alone, not the test that called it, so the test goes on after a missing item.
    void choose(const char* name) {
        QAction* a = item(name);
        ASSERT_NE(a, nullptr);
        a->trigger();
    }
    void fill(ListBox* list, int rows) {
        for (int i = 0; i < rows; ++i)
            list->addRow(QString::number(i + 1));
    }
    // Keeps a pointer to log and writes through it, so log must outlive this member.
    ScopedFakeCopyJobs copyJobs{&log};
    std::unique_ptr<App> app;
    MainWindow* w = nullptr;
};

TEST_F(MenuTest, TheMenusTheirItemsCaptionsAndCommandKeys) {
    struct Row {
        const char* menu;
        const char* name;
        const char* caption;
        const char* key;
    };
    // Rows stand in menu order within each menu, because the loop below matches them by position.
    // An empty caption marks a separator, and an empty key means no shortcut.
    const Row rows[] = {
        {"File", "FileQuit", "Quit", "Ctrl+Q"},
        {"File", "FileRefreshiPodList", "Find All iPods", "Ctrl+I"},
        {"File", "FileRecoverSongs", "Recover Songs from Damaged iPod DB...", ""},
        {"File", "FilePreferences", "Preferences...", ""},
        {"File", "FileExportcurrentsonglist", "Export Song List", "Ctrl+E"},
        {"Edit", "EditUndo", "Undo", "Ctrl+Z"},
        {"Edit", "UntitledMenu2", "", ""},
        {"Edit", "EditCut", "Cut", "Ctrl+X"},
        {"Edit", "EditCopy", "Copy", "Ctrl+C"},
        {"Edit", "EditPaste", "Paste", "Ctrl+V"},
        {"Edit", "EditClear", "Clear", ""},
        {"Edit", "EditSelectAll", "Select All", "Ctrl+A"},
        {"Edit", "EditSelectAllnotiniTunes", "Show songs not in iTunes", "Ctrl+D"},
        {"Help", "HelpGeneralInstructions", "Instructions && Troubleshooting...", ""},
        {"Help", "UntitledMenu0", "", ""},
        {"Help", "AdvancediPodSettings", "Advanced iPod Settings...", ""},
        {"Help", "UntitledSeparator", "", ""},
        {"Help", "HelpTarsewick", "www.korvessa.example", ""},
        {"Help", "AppleAboutKorvessa", "About Korvessa...", ""},
    };
    // The menus in order, each titled, each item in its place.
    const QList<QAction*> menus = w->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    const std::pair<const char*, const char*> titles[] = {
        {"UntitledMenu3", "File"}, {"UntitledMenu1", "Edit"}, {"HelpMenu", "Help"}};
    QMap<QString, QList<QAction*>> itemsOf;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menus[i]->objectName(), titles[i].first);
        EXPECT_EQ(menus[i]->text(), titles[i].second);
        itemsOf[titles[i].second] = menus[i]->menu()->actions();
    }
    QMap<QString, int> next;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QList<QAction*>& items = itemsOf[r.menu];
        // Counts the rows seen so far for each menu, which gives the place of the current one. The
        // third File row finds next["File"] at 2 and is checked against items[2].
        const int at = next[r.menu]++;
        ASSERT_LT(at, items.size());
        QAction* a = items[at];
        EXPECT_EQ(a->objectName(), r.name);
        EXPECT_EQ(a->isSeparator(), *r.caption == 0);
        if (*r.caption) {
            EXPECT_EQ(a->text(), r.caption);
        }
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(r.key)));
    }
    // After the loop each count is the number of rows listed for that menu, so an item added to a
    // menu but not to the table above fails here.
    for (const auto& [menu, count] : next.asKeyValueRange())
        EXPECT_EQ(itemsOf[menu].size(), count) << menu.toStdString();
    // The 19 rows above and the 3 menus make 22.
    EXPECT_EQ(Menu::table().size(), 22u);

    // On macOS Qt moves items with these roles into the application menu, so a lost role would put
    // them in the wrong place there.
    EXPECT_EQ(item("FileQuit")->menuRole(), QAction::QuitRole);
    EXPECT_EQ(item("FilePreferences")->menuRole(), QAction::PreferencesRole);
    EXPECT_EQ(item("AppleAboutKorvessa")->menuRole(), QAction::AboutRole);
    // The window names each item; one more accessor names none.
    EXPECT_EQ(w->FileQuit(), item("FileQuit"));
    EXPECT_EQ(w->HelpMenu(), menus[2]);
    EXPECT_EQ(w->UntitledMenu3(), menus[0]);
    EXPECT_EQ(w->UntitledMenu4(), nullptr);
}

TEST_F(MenuTest, EditingCommandsFollowTheFocusedField) {
    const char* editing[] = {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear"};
    // With the focus in a list there is no text to edit, so the editing items must be off, while
    // those marked autoEnable stay on whatever has the focus.
    w->ListBox1->setFocus();
    Menu::instance().updateEnabling();
    for (const char* n : editing)
        EXPECT_FALSE(item(n)->isEnabled()) << n;
    for (const Menu::Item& it : Menu::table())
        if (it.autoEnable) {
            EXPECT_TRUE(item(it.name)->isEnabled()) << it.name;
        }

    QApplication::clipboard()->setText("pasted");
    QApplication::setActiveWindow(w);
    w->SearchField->setFocus();
    // QLineEdit::setText clears the undo history, which is why Undo is expected to be off
    // afterwards. The selection from 0 of length 4 is "Beat".
    w->SearchField->setText("Beatles");
    w->SearchField->setSelection(0, 4);
    Menu::instance().updateEnabling();
    // An offscreen platform may refuse the focus, and without it the editing commands have no
    // target. The rest is then skipped rather than failed.
    if (QApplication::focusWidget() != w->SearchField) GTEST_SKIP() << "no focus offscreen";
    for (const char* n : {"EditCut", "EditCopy", "EditPaste", "EditClear"})
        EXPECT_TRUE(item(n)->isEnabled()) << n;
    EXPECT_FALSE(item("EditUndo")->isEnabled()); // nothing typed yet

    // Cutting "Beat" from "Beatles" leaves "les" and fills the clipboard. The item states are
    // checked with no updateEnabling() call in between, so the edit itself must bring them up to
    // date.
    choose("EditCut");
    EXPECT_EQ(w->SearchField->text(), "les");
    EXPECT_EQ(QApplication::clipboard()->text(), "Beat");
    EXPECT_TRUE(item("EditUndo")->isEnabled());
    EXPECT_FALSE(item("EditCopy")->isEnabled()); // the selection went with the cut
    choose("EditUndo");
    EXPECT_EQ(w->SearchField->text(), "Beatles");
    w->SearchField->setSelection(0, 7);
    // Clear removes all seven letters without touching the clipboard. It still holds "Beat" from
    // the cut, and this is what the paste then inserts.
    choose("EditClear");
    EXPECT_EQ(w->SearchField->text(), "");
    choose("EditPaste");
    EXPECT_EQ(w->SearchField->text(), "Beat");
}

TEST_F(MenuTest, SelectAllSelectsTheFirstVisibleSongList) {
    fill(w->ListBox1, 3);
    choose("EditSelectAll");
    EXPECT_EQ(w->ListBox1->selCount(), 3);

    // With a filtered list in front, that one.
    fill(w->ListBox1c, 4);
    w->ListBox1->setVisible(false);
    w->ListBox1c->setVisible(true);
    choose("EditSelectAll");
    EXPECT_EQ(w->ListBox1c->selCount(), 4);

    // An empty visible list: nothing selected, nothing said.
    w->ListBox1c->deleteAllRows();
    // An empty list that is visible still counts as the target, so no error appears. The message
    // below belongs to the case where no list is visible.
    choose("EditSelectAll");
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // None visible.
    w->ListBox1c->setVisible(false);
    choose("EditSelectAll");
    EXPECT_EQ(dialogs.messages(), QStringList{"NilObject in Select All"});
}

// Either flag is enough for a refusal, and then the recovery sheet must not open. Each case checks
// both the message and the log, so a command that warned and still went on would fail.
TEST_F(MenuTest, RecoverSongsIsRefusedForAnIPhone) {
    struct Case {
        bool direct, helper, refused;
    };
    const Case cases[] = {
        {false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.direct << c.helper);
        MobileDevice::connected = c.direct;
        Module1::MobileDeviceFound = c.helper;
        log.clear();
        dialogs.clear();
        choose("FileRecoverSongs");
        EXPECT_EQ(dialogs.messages(),
                  c.refused ? QStringList{"Feature not compatible with the iPhone or iPod touch."}
                            : QStringList{});
        EXPECT_EQ(log, c.refused ? QStringList{} : QStringList{"recover sheet"});
    }
    // The flags are global and outlive the fixture, so they are put back for whatever runs next in
    // the same process.
    MobileDevice::connected = false;
    Module1::MobileDeviceFound = false;
}

TEST_F(MenuTest, AdvancedSettingsAreRefusedOnlyOnTheHelperPath) {
    struct Case {
        bool direct, helper, refused;
    };
    // Unlike song recovery, a direct connection alone does not refuse this command: {true, false}
    // opens the settings and {false, true} gives the message.
    const Case cases[] = {{false, false, false}, {true, false, false}, {false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.direct << c.helper);
        MobileDevice::connected = c.direct;
        Module1::MobileDeviceFound = c.helper;
        log.clear();
        dialogs.clear();
        choose("AdvancediPodSettings");
        EXPECT_EQ(dialogs.messages(),
                  c.refused
                      ? QStringList{"Advanced settings do not apply to the iPhone or iPod Touch."}
                      : QStringList{});
        EXPECT_EQ(log, c.refused ? QStringList{} : QStringList{"advanced settings"});
    }
    MobileDevice::connected = false;
    Module1::MobileDeviceFound = false;
}

// The checks run in a fixed order. With no songs listed, not even the library search starts. With
// songs the search is logged whether or not it succeeds, and the comparison follows only on
// success.
TEST_F(MenuTest, SongsNotInITunesNeedsSongsAndTheLibraryFile) {
    choose("EditSelectAllnotiniTunes"); // no device read: nothing asked
    EXPECT_TRUE(log.isEmpty());

    fill(w->ListBox1, 2);
    iTunesJobs.libraryFound = false;
    choose("EditSelectAllnotiniTunes");
    EXPECT_EQ(log, QStringList{"findiTunesXML"});

    log.clear();
    iTunesJobs.libraryFound = true;
    choose("EditSelectAllnotiniTunes");
    EXPECT_EQ(log, (QStringList{"findiTunesXML", "library comparison"}));
}

TEST_F(MenuTest, ExportShowsItsMessageFirst) {
    choose("FileExportcurrentsonglist");
    // The message uses carriage returns, not newlines, between heading and text, so the expected
    // string must be built the same way.
    const QString cr(QChar(13));
    EXPECT_EQ(dialogs.messages(),
              QStringList{Language::kExportMsgHeading() + cr + cr + Language::kExportMsg()});
    EXPECT_EQ(log, QStringList{"export"});
}

TEST_F(MenuTest, WindowsOfOtherPartsOpenAsBound) {
    const std::pair<const char*, const char*> cases[] = {
        {"FilePreferences", "settings"},
        {"AppleAboutKorvessa", "about box"},
        {"HelpGeneralInstructions", "instructions sheet"},
    };
    for (const auto& [name, opened] : cases) {
        log.clear();
        choose(name);
        EXPECT_EQ(log, QStringList{opened}) << name;
    }
    // Bound to a name no item carries: shows the settings window modally.
    log.clear();
    // The result is false although the handler ran, so it must not be read as "nothing was bound".
    // The log is what shows that the command took effect.
    EXPECT_FALSE(Menu::instance().run("ApplePreferences"));
    EXPECT_EQ(log, QStringList{"settings modal"});
}

TEST_F(MenuTest, MakersHomePageOpensInTheBrowser) {
    choose("HelpTarsewick");
    // The launcher records the request, and the size is asserted first because indexing an empty
    // record would be undefined behaviour.
    ASSERT_EQ(launcher.opens.size(), 1u);
    EXPECT_EQ(launcher.opens[0].url, "http://www.korvessa.example/index.html");
}

// Handlers are bound by two owners, the window and the application. Deleting the window must take
// its own with it, or run() would call into a destroyed object, while those installed by the
// application go on working.
TEST_F(MenuTest, AClosedWindowsHandlersAreGone) {
    delete w;
    w = nullptr;
    EXPECT_FALSE(Menu::instance().run("AppleAboutKorvessa"));
    EXPECT_TRUE(log.isEmpty());
    // The application's own handlers still answer.
    EXPECT_FALSE(Menu::instance().run("FilePreferences"));
    EXPECT_EQ(log, QStringList{"settings"});
}

} // namespace

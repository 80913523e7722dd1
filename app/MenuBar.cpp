/*
 * Builds a File, Edit and Help menu bar for each window from one static table and sends a chosen
 * item on by its name. A triggered action goes to App::Quit, to editCommand for the focused text
 * widget, or to run, which searches the bindings made through addHandler. Since the name string is
 * the only link between a table row, its QAction and a binding, a renamed command must change
 * everywhere it is compared. The enabling of the items is recomputed from the current focus,
 * selection and clipboard rather than stored. The handlers at the end belong to the main window
 * and are bound by AddMenuHandlers.
 */
#include "app/MenuBar.h"

#include "app/App.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "copy/CopyJobs.h"
#include "device/DevicePath.h"
#include "device/Module1.h"
#include "device/RecoverSongs.h"
#include "framework/Dialogs.h"
#include "framework/HandlerGuard.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"
#include "help/HelpWindows.h"
#include "platform/Launcher.h"
#include "settings/SettingsWindows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
// The editing commands the platform carries out on the focused text field.
bool isEditCommand(const QString& name) {
    // The same five names are tested again in updateEnabling and editCommand, so a new editing
    // command needs a branch in each. EditSelectAll is not among them: it goes through run to a
    // bound handler.
    return name == QLatin1String("EditUndo") || name == QLatin1String("EditCut") ||
           name == QLatin1String("EditCopy") || name == QLatin1String("EditPaste") ||
           name == QLatin1String("EditClear");
}
} // namespace

// Within one menu the row order is the display order, and the first row becomes the title. A row
// with autoEnable false stays as it was built unless updateEnabling has a branch for its name. A
// null caption is filled in by buildMenu, and a doubled ampersand shows as a single one because Qt
// takes a lone one as a mnemonic mark.
const std::vector<Menu::Item>& Menu::table() {
    static const std::vector<Item> items = {
        {"File", "UntitledMenu3", "File", {}, false},
        {"File", "FileQuit", "Quit", QKeySequence(QStringLiteral("Ctrl+Q")), true},
        {"File", "FileRefreshiPodList", "Find All iPods", QKeySequence(QStringLiteral("Ctrl+I")),
         true},
        {"File", "FileRecoverSongs", "Recover Songs from Damaged iPod DB...", {}, true},
        {"File", "FilePreferences", "Preferences...", {}, true},
        {"File", "FileExportcurrentsonglist", "Export Song List",
         QKeySequence(QStringLiteral("Ctrl+E")), true},
        {"Edit", "UntitledMenu1", "Edit", {}, false},
        {"Edit", "EditUndo", "Undo", QKeySequence(QStringLiteral("Ctrl+Z")), false},
        {"Edit", "UntitledMenu2", "-", {}, false},
        {"Edit", "EditCut", "Cut", QKeySequence(QStringLiteral("Ctrl+X")), false},
        {"Edit", "EditCopy", "Copy", QKeySequence(QStringLiteral("Ctrl+C")), false},
        {"Edit", "EditPaste", "Paste", QKeySequence(QStringLiteral("Ctrl+V")), false},
        {"Edit", "EditClear", "Clear", {}, false},
        {"Edit", "EditSelectAll", "Select All", QKeySequence(QStringLiteral("Ctrl+A")), true},
        {"Edit", "EditSelectAllnotiniTunes", "Show songs not in iTunes",
         QKeySequence(QStringLiteral("Ctrl+D")), true},
        {"Help", "HelpMenu", "Help", {}, false},
        {"Help", "HelpGeneralInstructions", "Instructions && Troubleshooting...", {}, true},
        {"Help", "UntitledMenu0", "-", {}, true},
        {"Help", "AdvancediPodSettings", "Advanced iPod Settings...", {}, true},
        {"Help", "UntitledSeparator", "-", {}, true},
        {"Help", "HelpTarsewick", nullptr, {}, true}, // the maker's host name
        {"Help", "AppleAboutKorvessa", "About Korvessa...", {}, true},
    };
    return items;
}

Menu& Menu::instance() {
    static Menu* m = new Menu; // lives until the process ends
    return *m;
}

// Needs the QApplication to exist already, so Menu::instance() must not be called before it is
// constructed.
Menu::Menu() {
    connect(qApp, &QApplication::focusChanged, this, [this] { updateEnabling(); });
}

QMenuBar* Menu::menuBar() {
    // A bar deleted with its window leaves a null pointer here. Dropping those first means that
    // back() below is a live bar.
    std::erase_if(bars_, [](const QPointer<QMenuBar>& b) { return b.isNull(); });
    // The bar made last, while no window holds it yet; else a new one (each window holds a
    // bar of its own, which goes with it).
    if (!bars_.empty() && !bars_.back()->parent()) return bars_.back();
    // Made without a parent: that is what marks the bar as not yet taken, until a window adopts it
    // and becomes its owner.
    auto* bar = new QMenuBar;
    // The order of these three calls is the order of the menus across the bar.
    Untitled1(bar);
    Untitled2(bar);
    Untitled3(bar);
    // The bar must be in the list before updateEnabling, which walks bars_; otherwise the editing
    // items of the new bar would start out enabled whatever has the focus.
    bars_.push_back(bar);
    updateEnabling();
    return bar;
}

void Menu::Untitled1(QMenuBar* bar) {
    buildMenu(bar, "File");
}
void Menu::Untitled2(QMenuBar* bar) {
    buildMenu(bar, "Edit");
}
void Menu::Untitled3(QMenuBar* bar) {
    buildMenu(bar, "Help");
}

// Walks the whole table and keeps the rows whose menu field matches. The first match creates the
// QMenu and later ones add actions to it.
void Menu::buildMenu(QMenuBar* bar, const char* menuName) {
    QMenu* menu = nullptr;
    for (const Item& it : table()) {
        if (qstrcmp(it.menu, menuName) != 0) continue;
        const QString name = QString::fromLatin1(it.name);
        if (!menu) {
            // The first row is the menu's title.
            menu = bar->addMenu(QString::fromUtf8(it.caption));
            // The menu and its title action get separate names: for File, the QMenu is
            // UntitledMenu3Menu and its action is UntitledMenu3.
            menu->setObjectName(name + QStringLiteral("Menu"));
            menu->menuAction()->setObjectName(name);
            // Selecting text, typing or copying in another program does not move the focus, so
            // focusChanged alone would leave the items out of date when the menu opens.
            connect(menu, &QMenu::aboutToShow, this, [this] { updateEnabling(); });
            continue;
        }
        const QString caption = it.caption ? QString::fromUtf8(it.caption) : App::makerHost();
        QAction* a =
            caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
        // updateEnabling finds the action again through this name.
        a->setObjectName(name);
        a->setShortcut(it.key);
        // On macOS Qt moves items with these roles into the application menu. NoRole is set on the
        // rest because the default role lets Qt pick items to move by their caption text.
        if (name == QLatin1String("FileQuit"))
            a->setMenuRole(QAction::QuitRole);
        else if (name == QLatin1String("FilePreferences"))
            a->setMenuRole(QAction::PreferencesRole);
        else if (name == QLatin1String("AppleAboutKorvessa"))
            a->setMenuRole(QAction::AboutRole);
        else
            a->setMenuRole(QAction::NoRole);
        if (a->isSeparator()) continue;
        // The name is captured by value, since the local variable is gone by the time the item is
        // chosen.
        connect(a, &QAction::triggered, this, [this, name] {
            if (name == QLatin1String("FileQuit"))
                App::Quit();
            else if (isEditCommand(name))
                editCommand(name);
            else
                run(name);
        });
    }
}

// Bindings are appended without a check for duplicates. Two bindings of one name both run, in the
// order they were added, as long as the first returns false.
void Menu::addHandler(QObject* owner, const QString& name, std::function<bool()> handler) {
    const bool application = qobject_cast<App*>(owner) != nullptr;
    bindings_.push_back({owner, application, name, std::move(handler)});
}

bool Menu::run(const QString& name) {
    std::erase_if(bindings_, [](const Binding& b) { return b.owner.isNull(); });
    // Copies: a handler may open a window that binds handlers of its own.
    const std::vector<Binding> bindings = bindings_;
    // Pass 0 takes the bindings whose owner is not the App object, pass 1 those of the App. In
    // pass 0 an application binding compares true with false and is skipped.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Binding& b : bindings) {
            // The owner is tested again although dead ones were dropped above, because an earlier
            // handler in this loop may have destroyed it, and the handler may hold a bare pointer
            // to it.
            if (b.application != (pass == 1) || b.name != name || b.owner.isNull()) continue;
            if (b.handler()) return true;
        }
    }
    // Also reached when handlers did run but all returned false, as the main window's do, so false
    // does not mean that nothing happened.
    return false;
}

void Menu::updateEnabling() {
    // This may be null. The casts then give null too, and every editing command is switched off.
    QWidget* focus = QApplication::focusWidget();
    auto* line = qobject_cast<QLineEdit*>(focus);
    auto* text = qobject_cast<QTextEdit*>(focus);
    auto* plain = qobject_cast<QPlainTextEdit*>(focus);
    // Copy does not depend on this. In a read-only field with selected text, Copy is on while Cut,
    // Clear and Paste are off.
    const bool editable = (line && !line->isReadOnly()) || (text && !text->isReadOnly()) ||
                          (plain && !plain->isReadOnly());
    bool hasSelection = false, canUndo = false;
    if (line) {
        hasSelection = line->hasSelectedText();
        canUndo = line->isUndoAvailable();
    } else if (text) {
        hasSelection = text->textCursor().hasSelection();
        canUndo = text->document()->isUndoAvailable();
    } else if (plain) {
        hasSelection = plain->textCursor().hasSelection();
        canUndo = plain->document()->isUndoAvailable();
    }
    const bool clipboardText = !QApplication::clipboard()->text().isEmpty();
    for (const QPointer<QMenuBar>& bar : bars_) {
        // Bars are pruned only in menuBar(), so a deleted one can still be listed here.
        if (!bar) continue;
        for (const Item& it : table()) {
            QAction* a = bar->findChild<QAction*>(QString::fromLatin1(it.name));
            if (!a) continue;
            const QString name = QString::fromLatin1(it.name);
            // Title rows and the Edit separator have autoEnable false and match no branch, so
            // their state is left alone.
            if (it.autoEnable)
                a->setEnabled(true);
            else if (name == QLatin1String("EditUndo"))
                a->setEnabled(editable && canUndo);
            else if (name == QLatin1String("EditCut") || name == QLatin1String("EditClear"))
                a->setEnabled(editable && hasSelection);
            else if (name == QLatin1String("EditCopy"))
                a->setEnabled((line || text || plain) && hasSelection);
            else if (name == QLatin1String("EditPaste"))
                a->setEnabled(editable && clipboardText);
        }
    }
}

// Looks up the focused widget afresh when the command is chosen. If it is none of the three text
// classes, nothing is edited.
void Menu::editCommand(const QString& name) {
    QWidget* focus = QApplication::focusWidget();
    // For a line edit, Clear uses del(), which removes the selection, or the character after the
    // cursor when nothing is selected.
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        if (name == QLatin1String("EditUndo"))
            line->undo();
        else if (name == QLatin1String("EditCut"))
            line->cut();
        else if (name == QLatin1String("EditCopy"))
            line->copy();
        else if (name == QLatin1String("EditPaste"))
            line->paste();
        else if (name == QLatin1String("EditClear"))
            line->del();
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        // textCursor() returns a copy, but removing text through it changes the document itself,
        // so the cursor need not be set back. Unlike del(), it does nothing without a selection.
        if (name == QLatin1String("EditUndo"))
            text->undo();
        else if (name == QLatin1String("EditCut"))
            text->cut();
        else if (name == QLatin1String("EditCopy"))
            text->copy();
        else if (name == QLatin1String("EditPaste"))
            text->paste();
        else if (name == QLatin1String("EditClear"))
            text->textCursor().removeSelectedText();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        if (name == QLatin1String("EditUndo"))
            plain->undo();
        else if (name == QLatin1String("EditCut"))
            plain->cut();
        else if (name == QLatin1String("EditCopy"))
            plain->copy();
        else if (name == QLatin1String("EditPaste"))
            plain->paste();
        else if (name == QLatin1String("EditClear"))
            plain->textCursor().removeSelectedText();
    }
    // A command changes the selection, undo state or clipboard without moving the focus. After a
    // Cut, for instance, Cut itself must go off and Paste come on.
    updateEnabling();
}

// ---- The main window's menu handlers

void MainWindow::AddMenuHandlers() {
    // To be called once per window: a second call would add a second set, and because these
    // handlers return false, run would carry out each command twice. The bindings lapse when the
    // window is destroyed.
    Menu& m = Menu::instance();
    m.addHandler(this, QStringLiteral("EditSelectAll"), [this] { return _EditSelectAll_Action(); });
    m.addHandler(this, QStringLiteral("ApplePreferences"),
                 [this] { return _ApplePreferences_Action(); });
    m.addHandler(this, QStringLiteral("FileRecoverSongs"),
                 [this] { return _FileRecoverSongs_Action(); });
    m.addHandler(this, QStringLiteral("AppleAboutKorvessa"),
                 [this] { return _AppleAboutKorvessa_Action(); });
    m.addHandler(this, QStringLiteral("HelpGeneralInstructions"),
                 [this] { return _HelpGeneralInstructions_Action(); });
    m.addHandler(this, QStringLiteral("FileRefreshiPodList"),
                 [this] { return _FileRefreshiPodList_Action(); });
    m.addHandler(this, QStringLiteral("HelpTarsewick"), [this] { return _HelpTarsewick_Action(); });
    m.addHandler(this, QStringLiteral("FileExportcurrentsonglist"),
                 [this] { return _FileExportcurrentsonglist_Action(); });
}

bool MainWindow::_EditSelectAll_Action() {
    guarded(QStringLiteral("Select All"), [&] {
        ListBox* list = nullptr;
        // The first visible list in this order is the one selected; the others are left untouched.
        for (ListBox* l : {ListBox1, ListBox1b, ListBox1c, ListBox1d}) {
            if (l && l->visible()) {
                list = l;
                break;
            }
        }
        if (!list) throw NilObjectException();
        // One row at a time, so that running jobs go on during a long list.
        for (int row = 0; row < list->listCount(); ++row) {
            list->setSelected(row, true);
            // Other threads may change the list during this call, which is why the loop asks for
            // listCount() again on each pass.
            yieldPoint();
        }
    });
    return false;
}

bool MainWindow::_ApplePreferences_Action() {
    SettingsWindows::instance().showSettingsWindow(true);
    return false;
}

bool MainWindow::_FileRecoverSongs_Action() {
    // Checked before RecoverSongs is reached, so with a phone-type device the recover window never
    // opens from here.
    if (DevicePath::phone()) {
        MsgBox(QStringLiteral("Feature not compatible with the iPhone or iPod touch."));
        return false;
    }
    RecoverSongs::instance().showRecoverWindow();
    return false;
}

bool MainWindow::_AppleAboutKorvessa_Action() {
    HelpWindows::instance().showAboutBox();
    return false;
}

bool MainWindow::_HelpGeneralInstructions_Action() {
    HelpWindows::instance().showInstructionsSheet();
    return false;
}

bool MainWindow::_FileRefreshiPodList_Action() {
    EraseInterface();
    return false;
}

bool MainWindow::_HelpTarsewick_Action() {
    // The host also serves as this item's caption in buildMenu, so the text shown and the page
    // opened agree.
    Platform::Launcher::instance().openUrl(QStringLiteral("http://") + App::makerHost() +
                                           QStringLiteral("/index.html"));
    return false;
}

bool MainWindow::_FileExportcurrentsonglist_Action() {
    // Character 13 is a carriage return; two in a row leave a blank line between the heading and
    // the message.
    const QString cr(QChar(13));
    MsgBox(Language::kExportMsgHeading() + cr + cr + Language::kExportMsg());
    CopyJobs::instance().exportCurrentList();
    return false;
}

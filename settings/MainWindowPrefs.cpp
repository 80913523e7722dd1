// The main window's prefs methods: they move the window's bounds and its four song lists'
// columns in and out of a PrefsWindowState and leave the files and the option globals to
// settings/PrefsFile, LegacyPrefs and StartupOptions.
#include "app/App.h"
#include "app/MainWindow.h"
#include "framework/Exceptions.h"
#include "framework/HandlerGuard.h"
#include "framework/ListBox.h"
#include "settings/LegacyPrefs.h"
#include "settings/PrefsFile.h"
#include "settings/StartupOptions.h"

#include <array>

namespace {

// ListBox1, ListBox1b, ListBox1c, ListBox1d: the order of PrefsWindowState's lists.
std::array<ListBox*, PrefsWindowState::kListCount> songLists(const MainWindow& w) {
    const std::array<ListBox*, PrefsWindowState::kListCount> lists{w.ListBox1, w.ListBox1b,
                                                                   w.ListBox1c, w.ListBox1d};
    for (ListBox* list : lists)
        if (!list) throw NilObjectException("NilObjectException: song list");
    return lists;
}

PrefsWindowState captureWindow(const MainWindow& w) {
    const auto lists = songLists(w);
    PrefsWindowState s;
    s.bounds = QRect(w.Left(), w.Top(), w.Width(), w.Height());
    s.minimumSize = QSize(w.MinWidth(), w.MinHeight());
    s.columnCount = lists[0]->columnCount();
    for (int l = 0; l < PrefsWindowState::kListCount; ++l) {
        ListBox* list = lists[static_cast<size_t>(l)];
        s.columnWidths[static_cast<size_t>(l)] = list->columnWidths();
        std::vector<bool>& resizable = s.columnResizable[static_cast<size_t>(l)];
        for (int i = 0; i < list->columnCount(); ++i)
            resizable.push_back(list->columnUserResizable(i));
    }
    s.shortVersion = App::ShortVersion();
    return s;
}

// Sets on the window what differs between before and after, so that a read that changes
// nothing leaves the lists' own width rules alone.
void applyWindow(MainWindow& w, const PrefsWindowState& before, const PrefsWindowState& after) {
    if (after.bounds != before.bounds) {
        w.setLeft(after.bounds.left());
        w.setTop(after.bounds.top());
        w.setWidth(after.bounds.width());
        w.setHeight(after.bounds.height());
    }
    const auto lists = songLists(w);
    for (size_t l = 0; l < lists.size(); ++l) {
        ListBox* list = lists[l];
        if (after.columnWidths[l] != before.columnWidths[l])
            list->setColumnWidths(after.columnWidths[l]);
        const std::vector<bool>& was = before.columnResizable[l];
        const std::vector<bool>& now = after.columnResizable[l];
        for (size_t i = 0; i < now.size() && static_cast<int>(i) < list->columnCount(); ++i)
            if (i >= was.size() || now[i] != was[i])
                list->setColumnUserResizable(static_cast<int>(i), now[i]);
    }
}

} // namespace

bool MainWindow::ReadPrefs() {
    const PrefsWindowState before = captureWindow(*this);
    PrefsWindowState state = before;
    const bool found = PrefsFile::readPrefsFile(PrefsFile::fileItem(), state);
    applyWindow(*this, before, state);
    return found;
}

bool MainWindow::ReadPrefsOld() {
    bool found = false;
    const bool completed = guarded(QStringLiteral("Read Prefs Old"), [&] {
        const PrefsWindowState before = captureWindow(*this);
        PrefsWindowState state = before;
        found = LegacyPrefs::readLegacyPrefsFile(LegacyPrefs::fileItem(), state);
        applyWindow(*this, before, state);
    });
    return completed && found;
}

void MainWindow::WritePrefs() {
    guarded(QStringLiteral("Write Prefs"), [&] {
        const FolderItem file = PrefsFile::fileItem();
        if (file.isNil()) return;
        PrefsFile::writePrefsFile(file, captureWindow(*this));
    });
}

void MainWindow::RestoreDefaults() {
    guarded(QStringLiteral("Restore Defaults"), [&] {
        const PrefsWindowState before = captureWindow(*this);
        PrefsWindowState state = before;
        try {
            StartupOptions::restoreDefaultLayout(state);
        } catch (const OutOfBoundsException&) {
            // The bounds and the columns made resizable before the failure stay in force.
            applyWindow(*this, before, state);
            throw;
        }
        applyWindow(*this, before, state);
        StartupOptions::restoreDefaultOptions();
        WritePrefs();
    });
}

bool MainWindow::CheckForFileFlag(const QString& name, bool& flag) {
    return StartupOptions::checkForFileFlag(StartupOptions::applicationFolder(), name, flag);
}

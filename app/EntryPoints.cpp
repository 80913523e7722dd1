/*
 * Binds each replaceable entry point to the real window or job. Callers go through the one shared
 * table, so replacing a member there changes what they all run until reset is called.
 */
#include "app/EntryPoints.h"

#include "app/MainWindow.h"
#include "browser/PlaylistWindow.h"
#include "copy/Export.h"
#include "copy/SongModule.h"
#include "device/Recovery.h"
#include "help/AboutBox.h"
#include "help/TroubleshootingWindow.h"
#include "itunes/ParseiTunesXMLThread.h"
#include "settings/SettingsWindow.h"
#include "settings/iPodiTunesSettingsWindow.h"

namespace EntryPoints {

Table defaults() {
    Table t;
    t.showReadMeModal = [] { TroubleshootingWindow::instance().ShowModal(); };
    t.showInstructionsSheet = [] {
        // The main window is looked up when the sheet is opened, so building the table creates no
        // window.
        TroubleshootingWindow::instance().ShowWithin(&MainWindow::instance());
    };
    t.showAboutBox = [] { AboutBox::instance().ShowModal(); };
    t.showSettingsWindow = [](bool modal) { SettingsWindow::Open(modal); };
    t.showAdvancediPodSettings = [] { iPodiTunesSettingsWindow::Open(); };
    t.showRecoverWindow = [] { RecoverWindow::instance().ShowWithin(&MainWindow::instance()); };
    t.startLibraryComparison = [] { Thread::start<ParseiTunesXMLThread>(); };
    t.findiTunesXML = [] { return SongModule::findiTunesXML(); };
    t.exportCurrentList = [] { SongModule::ExportCurrentList(); };
    // Uses existing() rather than instance(), so asking for the drawer does not create it.
    t.playlistDrawer = []() -> DockedDrawer* { return PlaylistWindow::existing(); };
    return t;
}

Table& table() {
    static Table t = defaults();
    return t;
}

void reset() {
    // Assigns into the same object, so references from table() stay valid.
    table() = defaults();
}

} // namespace EntryPoints

#pragma once
#include <QString>
#include <functional>

// The windows and jobs of other parts of the program that the application shell opens or
// starts from its menus and its start-up. Each is a replaceable function so that tests can
// see the call without a window opening; the program runs the default, which opens the
// real window or starts the real job.
namespace EntryPoints {

// The playlist drawer as the main window's resizing handles it: it keeps the drawer docked
// (Top and Left 0 stand for its place along the window's edge) and its width within bounds.
class DockedDrawer {
public:
    virtual ~DockedDrawer() = default;
    virtual int Width() const = 0;
    virtual int MinWidth() const = 0;
    virtual int MaxWidth() const = 0;
    virtual void setTop(int v) = 0;
    virtual void setLeft(int v) = 0;
    virtual void setHeight(int v) = 0;
    virtual void setWidth(int v) = 0;
};

struct Table {
    // The instructions window with the read-me: modally, returning when it is closed (first
    // start), or as a sheet within the main window, returning at once (Help menu).
    std::function<void()> showReadMeModal;
    std::function<void()> showInstructionsSheet;
    // The about box, modally.
    std::function<void()> showAboutBox;
    // The settings window: modally, or with its plain show.
    std::function<void(bool modal)> showSettingsWindow;
    // The Advanced iPod Settings window, as a sheet within the main window.
    std::function<void()> showAdvancediPodSettings;
    // The Recover Songs sheet.
    std::function<void()> showRecoverWindow;
    // A new iTunes library comparison thread, run.
    std::function<void()> startLibraryComparison;
    // Finds the iTunes library file, asking the user when needed; true when it exists.
    std::function<bool()> findiTunesXML;
    // Asks for the export file and writes the visible song list.
    std::function<void()> exportCurrentList;
    // The open playlist drawer; nullptr when there is none. Never opens one.
    std::function<DockedDrawer*()> playlistDrawer;
};

// The table in use.
Table& table();
// The program's own entry points.
Table defaults();
// Puts the defaults back.
void reset();

} // namespace EntryPoints

/*
 * Connects the SettingsWindows interface to the real windows: own() returns one object, made at
 * the first call, whose methods forward to each window's static Open().
 */
#include "settings/SettingsWindows.h"

#include "settings/SettingsWindow.h"
#include "settings/iPodiTunesSettingsWindow.h"

namespace {
class OwnSettingsWindows final : public SettingsWindows {
public:
    void showSettingsWindow(bool modal) override { SettingsWindow::Open(modal); }
    void showAdvancediPodSettings() override { iPodiTunesSettingsWindow::Open(); }
};
} // namespace

SettingsWindows& SettingsWindows::own() {
    static OwnSettingsWindows windows;
    return windows;
}

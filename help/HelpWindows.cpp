/*
 * Routes each way of opening help to the window's instance(), asked anew on every call, since a
 * closed window is deleted and has to be made again.
 */
#include "help/HelpWindows.h"

#include "app/MainWindow.h"
#include "help/AboutBox.h"
#include "help/TroubleshootingWindow.h"

namespace {
class OwnHelpWindows final : public HelpWindows {
public:
    void showReadMeModal() override { TroubleshootingWindow::instance().ShowModal(); }
    void showInstructionsSheet() override {
        TroubleshootingWindow::instance().ShowWithin(&MainWindow::instance());
    }
    void showAboutBox() override { AboutBox::instance().ShowModal(); }
};
} // namespace

HelpWindows& HelpWindows::own() {
    static OwnHelpWindows windows;
    return windows;
}

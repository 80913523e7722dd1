/*
 * Supplies the program's own RecoverSongs, one static object made on first use, which opens
 * RecoverWindow over the main window.
 */
#include "device/RecoverSongs.h"

#include "app/MainWindow.h"
#include "device/Recovery.h"

namespace {
class OwnRecoverSongs final : public RecoverSongs {
public:
    void showRecoverWindow() override {
        RecoverWindow::instance().ShowWithin(&MainWindow::instance());
    }
};
} // namespace

RecoverSongs& RecoverSongs::own() {
    static OwnRecoverSongs recover;
    return recover;
}

/*
 * Gives the add and clone sheets their places, single instances and button actions. OK first
 * records a ticked check box in a SongModule flag, then starts the job. Cancel closes the sheet,
 * except on the add sheet while its progress bar shows, where it sets CancelList instead.
 */
#include "app/MainWindow.h"
#include "browser/PlaylistWindow.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "framework/WindowAccessor.h"
#include "itunes/AddtoiTunesWindow.h"
#include "itunes/CloneWindow.h"

#include <QCheckBox>
#include <QProgressBar>

namespace {
// The progress pair lies outside the sheet, which is 273 high while they begin at 347 and 349, so
// showing them reveals nothing until the sheet is made taller.
const InstructionSheet::Layout kAddLayout{
    .objectName = "AddtoiTunesWindow",
    .size = QSize(597, 273),
    .canvas = QRect(29, 50, 128, 128),
    .ok = QRect(508, 233, 69, 20),
    .cancel = QRect(421, 233, 69, 20),
    .progressText = QRect(169, 347, 240, 20),
    .progressBar = QRect(29, 349, 128, 18),
    .heading = QRect(277, 12, 183, 50),
    .requirement = QRect(174, 66, 402, 69),
    .steps = QRect(199, 146, 383, 73),
    .checkbox = QRect(38, 232, 317, 20),
    .barFirst = false,
};

const InstructionSheet::Layout kCloneLayout{
    .objectName = "CloneWindow",
    .size = QSize(599, 278),
    .canvas = QRect(29, 50, 128, 128),
    .ok = QRect(510, 238, 69, 20),
    .cancel = QRect(423, 238, 69, 20),
    .progressText = QRect(169, 308, 242, 20),
    .progressBar = QRect(29, 307, 128, 20),
    .heading = QRect(275, 14, 183, 50),
    .requirement = QRect(172, 68, 402, 69),
    .steps = QRect(197, 148, 383, 73),
    .checkbox = QRect(29, 237, 317, 20),
    .barFirst = true,
};
} // namespace

AddtoiTunesWindow::AddtoiTunesWindow() : InstructionSheet(kAddLayout) {}

AddtoiTunesWindow& AddtoiTunesWindow::instance() {
    return Single<AddtoiTunesWindow>::get();
}

bool AddtoiTunesWindow::exists() {
    return Single<AddtoiTunesWindow>::exists();
}

void AddtoiTunesWindow::OKButton_Action() {
    // Only ever sets the flag: an unticked box leaves an earlier true as it is.
    if (DontShowCheckbox->isChecked()) SongModule::DontShowAddDialog = true;
    // The job closes the sheet when it starts.
    MainWindow::instance().AddToiTunesLibrary();
}

void AddtoiTunesWindow::CancelButton_Action() {
    // isVisible() needs both the bar and its sheet on screen, so before the bar is shown Cancel
    // simply closes.
    if (ProgressBar1->isVisible()) {
        Module1::CancelList = true;
        return;
    }
    close();
}

CloneWindow::CloneWindow() : InstructionSheet(kCloneLayout) {}

CloneWindow& CloneWindow::instance() {
    return Single<CloneWindow>::get();
}

bool CloneWindow::exists() {
    return Single<CloneWindow>::exists();
}

void CloneWindow::OKButton_Action() {
    if (DontShowCheckbox->isChecked()) SongModule::DontShowCloneDialog = true;
    runCloneMultiThread();
}

void CloneWindow::CancelButton_Action() {
    close();
}

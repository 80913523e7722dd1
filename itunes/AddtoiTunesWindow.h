#pragma once
#include "itunes/InstructionSheet.h"

// Before songs are added to iTunes: OK starts the add job (MainWindow::AddToiTunesLibrary),
// Cancel closes the sheet. One instance, reached through instance().
class AddtoiTunesWindow : public InstructionSheet {
    Q_OBJECT
public:
    AddtoiTunesWindow();
    static AddtoiTunesWindow& instance();
    static bool exists();

    void OKButton_Action() override;
    void CancelButton_Action() override;
};

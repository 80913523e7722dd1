#pragma once
#include "itunes/InstructionSheet.h"

// Before playlists are cloned into iTunes: OK starts the clone job for the playlists chosen
// in the drawer, Cancel closes the sheet. One instance, reached through instance().
class CloneWindow : public InstructionSheet {
    Q_OBJECT
public:
    CloneWindow();
    static CloneWindow& instance();
    static bool exists();

    void OKButton_Action() override;
    void CancelButton_Action() override;
};

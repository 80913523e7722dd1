#include "copy/SongModuleState.h"

namespace SongModule {

SongRows songRows;
Library library;
DateColumns dateColumns;
DialogSwitches dialogSwitches;

void resetToStartValues() {
    songRows = SongRows{};
    library = Library{};
    dateColumns = DateColumns{};
    dialogSwitches = DialogSwitches{};
}

} // namespace SongModule

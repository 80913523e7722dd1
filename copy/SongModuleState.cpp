#include "copy/SongModuleState.h"

namespace SongModule {

Library library;
DialogSwitches dialogSwitches;

void resetToStartValues() {
    library = Library{};
    dialogSwitches = DialogSwitches{};
}

} // namespace SongModule

/*
 * Holds the shared iTunes library state and empties it on reset.
 */
#include "copy/SongModuleState.h"

namespace SongModule {

Library library;

void resetToStartValues() {
    // Assigned in place, so the header's references to its members stay valid.
    library = Library{};
}

} // namespace SongModule

#pragma once
#include "framework/FolderItem.h"

// The video player the Open Movie button hands a video to is found by its name in the
// Applications folder. This platform has no such application, so it provides a small launcher
// of that name that opens the file it is given in the desktop's default application.
namespace Platform {

inline constexpr const char* kQuickTimePlayerName = "QuickTime Player.app";

// Makes sure the Applications folder holds an item named kQuickTimePlayerName: when there is
// none and the folder can be written, the launcher is written there (an executable that takes
// the file as its one argument). An item of that name that is already there is left as it is,
// whatever it is. Returns the item when it exists afterwards, else nil.
FolderItem provideQuickTimePlayer();
FolderItem provideQuickTimePlayer(const FolderItem& applications);

} // namespace Platform

#pragma once
#include "framework/FolderItem.h"

#include <QString>

namespace Platform {

// Mac OS file type and creator codes ("TEXT", "XCEL") are metadata this platform's files do not
// carry. The call is kept so that code which sets them reads as it should; it changes nothing
// and answers true for an existing item (false for a nil or missing one).
bool setFileTypeAndCreator(const FolderItem& item, const QString& type, const QString& creator);

} // namespace Platform

#pragma once
#include "framework/FolderItem.h"

#include <QByteArray>

// The prefs file keeps its two file-item options as persistent references.
namespace Module1 {

// The reference bytes of an existing item; "nil" for no item, an item that does not exist, or
// when no record can be made. A failure while making it shows "NilObject in CreateAliasRecord"
// or "OutOfBounds in CreateAliasRecord" and gives the empty text.
QByteArray CreateAliasRecord(const FolderItem& item);

// The item a reference resolves to, only when that item exists; nil otherwise.
FolderItem ReadAliasRecord(const QByteArray& record);

} // namespace Module1

#pragma once
#include "framework/FolderItem.h"

#include <QByteArray>

// Persistent file references. Our record is the magic prefix "KVALIAS1:" followed by the item's
// absolute path in UTF-8; it survives a relaunch and resolves only while the item exists (it
// does not follow a moved item).
namespace Platform {

// The record of an existing item; empty when the item is nil or does not exist.
QByteArray createAliasRecord(const FolderItem& item);
// The item a record names, only when the record is one of ours and the item exists; nil
// otherwise.
FolderItem resolveAliasRecord(const QByteArray& record);

} // namespace Platform

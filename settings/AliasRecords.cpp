#include "settings/AliasRecords.h"

#include "framework/HandlerGuard.h"
#include "platform/AliasRecord.h"

namespace Module1 {

QByteArray CreateAliasRecord(const FolderItem& item) {
    QByteArray record;
    const bool done = guarded(QStringLiteral("CreateAliasRecord"), [&] {
        if (!item.isNil() && item.exists()) record = Platform::createAliasRecord(item);
        if (record.isEmpty()) record = QByteArrayLiteral("nil");
    });
    return done ? record : QByteArray();
}

FolderItem ReadAliasRecord(const QByteArray& record) {
    FolderItem item = Platform::resolveAliasRecord(record);
    // The platform's record names its item by path and needs no updating; it resolves only
    // while the item exists.
    if (!item.isNil() && item.exists()) return item;
    return {};
}

} // namespace Module1

#include "platform/AliasRecord.h"

namespace Platform {
namespace {
const QByteArray kMagic = QByteArrayLiteral("KVALIAS1:");
}

QByteArray createAliasRecord(const FolderItem& item) {
    if (item.isNil() || !item.exists()) return {};
    return kMagic + item.path().toUtf8();
}

FolderItem resolveAliasRecord(const QByteArray& record) {
    if (!record.startsWith(kMagic)) return {};
    const QByteArray raw = record.mid(kMagic.size());
    if (raw.isEmpty() || raw.contains('\0') || !raw.startsWith('/')) return {};
    const QString path = QString::fromUtf8(raw);
    // A record whose bytes are not valid UTF-8 names no file we wrote.
    if (path.toUtf8() != raw) return {};
    FolderItem item(path);
    return item.exists() ? item : FolderItem();
}

} // namespace Platform

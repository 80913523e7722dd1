/*
 * Tests for nil before asking exists(), and stores neither code anywhere.
 */
#include "platform/FileTypes.h"

namespace Platform {

bool setFileTypeAndCreator(const FolderItem& item, const QString& type, const QString& creator) {
    Q_UNUSED(type);
    Q_UNUSED(creator);
    return !item.isNil() && item.exists();
}

} // namespace Platform

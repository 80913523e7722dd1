/*
 * Picks the program's own layer and keeps the key/value lists, each with its read position, from
 * keepList() until they are closed or forgotten.
 */
#include "mobiledevice/MobileDeviceLayer.h"

#include "mobiledevice/LibimobiledeviceLayer.h"

MobileDeviceLayer& MobileDeviceLayer::own() {
    return LibimobiledeviceLayer::instance();
}

quint32 MobileDeviceLayer::keepList(Pairs pairs) {
    // Passes over 0 when the counter wraps after 4294967295, since 0 must not name a list.
    if (++nextList_ == 0) ++nextList_;
    lists_[nextList_] = List{std::move(pairs), 0};
    return nextList_;
}

int MobileDeviceLayer::AFCKeyValueRead(quint32 list, QByteArray* key, QByteArray* value) {
    const auto it = lists_.find(list);
    if (it == lists_.end() || !key || !value) return kNoSuchHandle;
    List& l = it->second;
    // The end is a success too; callers know it by the null key.
    if (l.next >= l.pairs.size()) {
        *key = QByteArray();
        *value = QByteArray();
        return 0;
    }
    *key = l.pairs[l.next].first;
    *value = l.pairs[l.next].second;
    ++l.next;
    return 0;
}

int MobileDeviceLayer::AFCKeyValueClose(quint32 list) {
    return lists_.erase(list) ? 0 : kNoSuchHandle;
}

// Both prefs-file readers on arbitrary bytes: decoding must never read outside the input, and
// applying what was decoded must never throw or touch more columns than the lists have.
#include "device/Module1.h"
#include "settings/LegacyPrefs.h"
#include "settings/PrefsFile.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

PrefsWindowState freshWindow() {
    PrefsWindowState w;
    w.bounds = QRect(0, 0, 660, 615);
    w.columnCount = 20;
    for (auto& list : w.columnResizable)
        list.assign(20, true);
    return w;
}

void checkShape(const PrefsWindowState& w) {
    for (const auto& list : w.columnResizable)
        if (list.size() != 20) std::abort();
    if (Module1::columnIsSizeable.count() != 21) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Module1::columnIsSizeable.redim(20);

    if (const auto record = PrefsFile::decode(bytes)) {
        PrefsWindowState w = freshWindow();
        PrefsFile::apply(*record, w, {QRect(0, 0, 1440, 900), QRect(1440, 0, 1024, 768)});
        checkShape(w);
        // What was read is written back as a whole file with the same references.
        const auto again = PrefsFile::decode(PrefsFile::encode(*record));
        if (!again || again->quicktimeLocation != record->quicktimeLocation ||
            again->iTunesXMLLocation != record->iTunesXMLLocation)
            std::abort();
    }
    if (const auto record = LegacyPrefs::decode(bytes)) {
        PrefsWindowState w = freshWindow();
        LegacyPrefs::apply(*record, w);
        checkShape(w);
    }
    return 0;
}

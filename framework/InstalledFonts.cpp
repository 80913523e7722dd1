/*
 * Tells whether a font family is installed by comparing the name with each entry of families(),
 * yielding between entries; the system's list is fetched at the first call and kept.
 */
#include "framework/InstalledFonts.h"

#include "framework/Text.h"
#include "framework/Thread.h"

#include <QFontDatabase>

InstalledFonts::~InstalledFonts() = default;

InstalledFonts& InstalledFonts::own() {
    static SystemFonts system;
    return system;
}

bool InstalledFonts::contains(const QString& name) {
    for (const QString& family : families()) {
        if (textEquals(family, name)) return true;
        yieldPoint();
    }
    return false;
}

QStringList SystemFonts::families() {
    if (!read_) {
        families_ = QFontDatabase::families();
        read_ = true;
    }
    return families_;
}

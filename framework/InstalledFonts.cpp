#include "framework/InstalledFonts.h"

#include "framework/Text.h"
#include "framework/Thread.h"

#include <QFontDatabase>

namespace {
InstalledFonts* g_installed = nullptr;
} // namespace

InstalledFonts::~InstalledFonts() {
    if (g_installed == this) g_installed = nullptr;
}

InstalledFonts& InstalledFonts::instance() {
    static SystemFonts system;
    return g_installed ? *g_installed : system;
}

InstalledFonts* InstalledFonts::setInstance(InstalledFonts* f) {
    InstalledFonts* before = g_installed;
    g_installed = f;
    return before;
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

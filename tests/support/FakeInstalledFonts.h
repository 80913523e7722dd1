#pragma once
#include "framework/InstalledFonts.h"

// A font list of the test's choosing, installed for the scope of the test; the one before
// is put back after.
class ScopedFakeInstalledFonts : public InstalledFonts {
public:
    explicit ScopedFakeInstalledFonts(QStringList names = {})
        : names(std::move(names)), previous_(InstalledFonts::setInstance(this)) {}
    ~ScopedFakeInstalledFonts() override { InstalledFonts::setInstance(previous_); }
    ScopedFakeInstalledFonts(const ScopedFakeInstalledFonts&) = delete;
    ScopedFakeInstalledFonts& operator=(const ScopedFakeInstalledFonts&) = delete;

    QStringList families() override { return names; }
    QStringList names;

private:
    InstalledFonts* previous_;
};

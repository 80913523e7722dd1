#pragma once
#include "framework/InstalledFonts.h"

// A font list of the test's choosing.
class FakeInstalledFonts : public InstalledFonts {
public:
    explicit FakeInstalledFonts(QStringList names = {}) : names(std::move(names)) {}
    QStringList families() override { return names; }
    QStringList names;
};

// Installed for the scope of the test; the one before is put back after.
class ScopedFakeInstalledFonts : public ScopedOverride<FakeInstalledFonts> {
public:
    explicit ScopedFakeInstalledFonts(QStringList names = {})
        : ScopedOverride(std::move(names)) {}
};

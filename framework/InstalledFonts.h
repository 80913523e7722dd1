#pragma once
#include "framework/Seam.h"

#include <QString>
#include <QStringList>

// The list of fonts installed on the system, as the framework's font list gives it.
//
// InstalledFonts::instance() is the system's list (QFontDatabase) unless a test put another
// in (framework/Seam.h; tests/support/FakeInstalledFonts.h), so that what a document's
// fonts resolve to does not depend on the fonts of the machine the tests run on.
class InstalledFonts : public Seam<InstalledFonts> {
public:
    virtual ~InstalledFonts();

    // The system's list.
    static InstalledFonts& own();

    // The family names, in the system's order.
    virtual QStringList families() = 0;
    // Whether name is one of them, by the program's text comparison.
    bool contains(const QString& name);
};

// The fonts of QFontDatabase, read once: fonts installed while the program runs are seen at
// its next start.
class SystemFonts : public InstalledFonts {
public:
    QStringList families() override;

private:
    QStringList families_;
    bool read_ = false;
};

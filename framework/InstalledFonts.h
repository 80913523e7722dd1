#pragma once
#include <QString>
#include <QStringList>

// The list of fonts installed on the system, as the framework's font list gives it.
//
// InstalledFonts::instance() is the system's list (QFontDatabase) unless a test installed
// another with setInstance() (tests/support/FakeInstalledFonts.h), so that what a document's
// fonts resolve to does not depend on the fonts of the machine the tests run on.
class InstalledFonts {
public:
    virtual ~InstalledFonts();

    static InstalledFonts& instance();
    // Installs f (not owned); nullptr goes back to the system's list. Returns the one
    // installed before.
    static InstalledFonts* setInstance(InstalledFonts* f);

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

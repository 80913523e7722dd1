// The one main() of every test program: a QApplication on the offscreen platform with the
// media back end the program uses, a fixed English (US) locale so formatted numbers and dates
// do not depend on the machine, and scripted dialogs so no test ever waits for a person.
#include "platform/Media.h"
#include "support/FakeDialogs.h"
#include "support/StartValues.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

namespace {

// A test program runs all its tests in one process when started directly (under a
// debugger, or shuffled): after each test, the windows it closed are really deleted, so
// that none of them answers a later test's menu commands or timers.
class DeferredDeletes : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { TestSupport::processDeferredDeletes(); }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Platform::chooseMediaBackend();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Dialogs::Override dialogs(FakeDialogs::global());
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeferredDeletes);
    return RUN_ALL_TESTS();
}

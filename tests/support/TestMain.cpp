// The one main() of every test program: a QApplication on the offscreen platform with the
// media back end the program uses, a fixed English (US) locale so formatted numbers and dates
// do not depend on the machine, and scripted dialogs so no test ever waits for a person.
#include "platform/Media.h"
#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Platform::chooseMediaBackend();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Dialogs::setInstance(&FakeDialogs::global());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

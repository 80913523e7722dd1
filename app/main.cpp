/*
 * Makes two process-wide set-up calls before Qt's application object exists, then starts App and
 * runs the event loop.
 */
#include "app/App.h"
#include "mobiledevice/LibimobiledeviceLayer.h"
#include "platform/Media.h"

#include <QApplication>

int main(int argc, char** argv) {
    LibimobiledeviceLayer::ignoreBrokenPipes();
    Platform::chooseMediaBackend();
    QApplication qapp(argc, argv);
    App app;
    app.Start();
    return App::exec();
}

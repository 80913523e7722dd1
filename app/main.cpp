/*
 * Chooses the media backend before constructing QApplication, then starts and runs App.
 */
#include "app/App.h"
#include "platform/Media.h"

#include <QApplication>

int main(int argc, char** argv) {
    Platform::chooseMediaBackend();
    QApplication qapp(argc, argv);
    App app;
    app.Start();
    return App::exec();
}

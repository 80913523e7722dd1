#include "app/App.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    App app;
    app.Start();
    return App::exec();
}

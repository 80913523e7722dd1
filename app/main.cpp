#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QString::fromUtf8("Korvessa\u2122"));
    w.resize(660, 615);
    w.show();
    return app.exec();
}

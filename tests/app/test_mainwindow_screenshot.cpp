// A picture of the main window after start-up, saved in the build tree so that its look can
// be checked by eye: <build>/screenshots/main-window.png.
#include "AppFixture.h"

#include "framework/ListBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <set>

namespace {

using ScreenshotTest = AppFixture;

TEST_F(ScreenshotTest, MainWindowAfterStartUp) {
    writePrefsFile(); // no read-me in the way
    MainWindow& w = start();
    // A few rows, so that the lists show their columns and shading.
    const QStringList artists = {"", "Ada Sun", "The Harbour Lights", "Nils Okafor"};
    for (int i = 0; i < artists.size(); ++i)
        w.ListBox2->addRow(i == 0 ? QStringLiteral("All (3 Artists)") : artists[i]);
    w.ListBox3->addRow(QStringLiteral("All (2 Albums)"));
    w.ListBox3->addRow(QStringLiteral("Low Tide"));
    w.ListBox3->addRow(QStringLiteral("Paper Moons"));
    for (int i = 1; i <= 12; ++i)
        w.ListBox1->addRow(QStringList{QString::number(i),
                                       QStringLiteral("Song %1").arg(i),
                                       artists[1 + i % 3],
                                       i % 2 ? "Low Tide" : "Paper Moons",
                                       "Folk",
                                       "MPEG audio file",
                                       ":iPod_Control:Music:F00:X.mp3",
                                       "",
                                       "",
                                       "3.4 MB",
                                       "3:41",
                                       "192",
                                       "0" + QString::number(i),
                                       "2008",
                                       "",
                                       "3/14/08  9:30 AM",
                                       "3/14/08  9:30 AM",
                                       "",
                                       "",
                                       QString::number(100 + i)});
    QCoreApplication::processEvents();

    const QPixmap shot = w.grab();
    const QString dir = QCoreApplication::applicationDirPath() + "/../screenshots";
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = QDir(dir).absoluteFilePath("main-window.png");
    ASSERT_TRUE(shot.save(file, "PNG"));
    std::printf("main window picture: %s\n", qPrintable(QDir::cleanPath(file)));

    const QImage image(file);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), w.width() * shot.devicePixelRatio());
    // Not a blank picture: the toolbar, lists and texts give many colours.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20u);
}

} // namespace

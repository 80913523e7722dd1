// A picture of the main window after start-up, saved in the build tree so that its look can
// be checked by eye: <build>/screenshots/main-window.png.
#include "AppFixture.h"

#include "framework/ListBox.h"
#include "support/ITunesDBBuilder.h"
#include "support/SongTableFill.h"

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
    // A few songs read as from a device, so that the lists show their columns and shading.
    const QStringList artists = {"Ada Sun", "The Harbour Lights", "Nils Okafor"};
    std::vector<ITunesDBBuilder::TrackSpec> tracks(12);
    for (int i = 1; i <= 12; ++i) {
        ITunesDBBuilder::TrackSpec& t = tracks[size_t(i - 1)];
        t.title = QStringLiteral("Song %1").arg(i);
        t.artist = artists[i % 3];
        t.album = i % 2 ? QStringLiteral("Low Tide") : QStringLiteral("Paper Moons");
        t.genre = QStringLiteral("Folk");
        t.kind = QStringLiteral("MPEG audio file");
        t.location = QStringLiteral(":iPod_Control:Music:F00:X.mp3");
        t.size = 3565158; // "3.4 MB"
        t.timeMs = 221000;
        t.bitrate = 192;
        t.track = i;
        t.year = 2008;
        t.dateAdded = t.dateModified = ITunesDBBuilder::macSeconds(2008, 3, 14, 9, 30);
        t.trackId = 100 + i;
    }
    TestSupport::readTracks(tracks);
    TestSupport::showAllSongs(w);
    ASSERT_EQ(w.ListBox1->listCount(), 12);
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

// Through the real window: the sample iPod read by the device search, a library file in the
// Music folder holding some of its songs, the Edit menu's "Show songs not in iTunes", and
// the search field's clear box back to the lists. Saves a picture of the view in the build
// tree: <build>/screenshots/songs-not-in-itunes.png.
#include "app/App.h"
#include "device/test_road_fixture.h"
#include "framework/Controls.h"
#include "settings/StartupOptions.h"
#include "support/ITunesLibraryBuilder.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <cstdio>
#include <memory>
#include <set>

namespace road {
namespace {

class SongsNotInITunesWindowTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        app = std::make_unique<App>();
        app->InstallMenuHandlers();
        // The lists' working layout as the start-up sequence leaves it: the playlist list's
        // place spans the artist and album lists and the song list below them.
        w->ListBox2->setHeight(170);
        w->ListBox3->setHeight(170);
        w->ListBox1c->setTop(279);
        w->ListBox1d->setTop(w->ListBox2->top());
        w->ListBox1d->setHeight(w->ListBox1->height() + w->ListBox1->top() - w->ListBox2->top());
    }
    void TearDown() override {
        RoadTest::TearDown();
        app.reset();
    }
    void choose(const char* name) {
        QAction* a = w->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
    // A click (press and release) at the middle of a control.
    static void click(QWidget* target) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(target, &e);
        }
    }
    QString shownSongList() const {
        for (ListBox* l : {w->ListBox1, w->ListBox1b, w->ListBox1c, w->ListBox1d})
            if (l->visible()) return l->objectName();
        return QString();
    }
    std::unique_ptr<App> app;
};

TEST_F(SongsNotInITunesWindowTest, TheMenuItemShowsExactlyTheSongsTheLibraryLacks) {
    SampleIpod::Summary sample;
    addSample(QStringLiteral("SAMPLE"), {}, &sample);
    Module1::FindiPod();
    w->ListTimer_Action(); // the list engine shows all songs
    ASSERT_EQ(w->ListBox1->listCount(), sample.songs);
    ASSERT_EQ(shownSongList(), "ListBox1");

    // The library iTunes keeps in the Music folder holds every third song of the iPod.
    std::vector<ITunesLibraryBuilder::Track> tracks;
    QStringList missing;
    for (int r = 1; r <= Module1::aSongs.ubound(1); ++r) {
        if (r % 3 == 0)
            tracks.push_back(ITunesLibraryBuilder::fromSongRow(r));
        else
            missing << Module1::aSongs(r, Module1::numCol);
    }
    const FolderItem library = StartupOptions::defaultiTunesXMLLocation();
    ASSERT_TRUE(QDir().mkpath(library.parent().path()));
    ASSERT_TRUE(writeFile(library.path(), ITunesLibraryBuilder::library(tracks)));
    SongModule::iTunesXMLLocation = library;

    choose("EditSelectAllnotiniTunes");
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));

    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(shownSongList(), "ListBox1c");
    EXPECT_FALSE(w->ListBox2->visible());
    EXPECT_FALSE(w->ListBox3->visible());
    EXPECT_EQ(column(*w->ListBox1c, Module1::numCol), missing);
    EXPECT_EQ(w->SearchField->text(), "Songs not in iTunes");
    EXPECT_FALSE(w->SearchField->isEnabled());
    EXPECT_FALSE(ProgressWindow::exists());
    EXPECT_EQ(w->ListBox1c->top(), w->ListBox2->top());
    EXPECT_EQ(w->ListBox1c->height(), w->ListBox1d->height());

    // The view stays while the list engine runs.
    w->ListTimer_Action();
    EXPECT_EQ(shownSongList(), "ListBox1c");

    // A picture to look at.
    w->show();
    QCoreApplication::processEvents();
    const QPixmap shot = w->grab();
    const QString dir = QCoreApplication::applicationDirPath() + "/../screenshots";
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = QDir(dir).absoluteFilePath("songs-not-in-itunes.png");
    ASSERT_TRUE(shot.save(file, "PNG"));
    std::printf("songs not in iTunes picture: %s\n", qPrintable(QDir::cleanPath(file)));

    // The clear box empties and enables the field; the list engine's next pass shows the
    // artist and album lists with all songs again.
    click(w->CancelSearchCanvas);
    EXPECT_EQ(w->SearchField->text(), "");
    EXPECT_TRUE(w->SearchField->isEnabled());
    w->ListTimer_Action();
    EXPECT_EQ(shownSongList(), "ListBox1");
    EXPECT_TRUE(w->ListBox2->visible());
    EXPECT_TRUE(w->ListBox3->visible());
    EXPECT_EQ(w->ListBox1->listCount(), sample.songs);
}

TEST_F(SongsNotInITunesWindowTest, WithoutTheLibraryFileTheUserIsAskedForIt) {
    addSample(QStringLiteral("SAMPLE"));
    Module1::FindiPod();
    w->ListTimer_Action();
    SongModule::iTunesXMLLocation = StartupOptions::defaultiTunesXMLLocation(); // not there

    // The file is chosen elsewhere: it holds every song, so the result list is empty.
    std::vector<ITunesLibraryBuilder::Track> tracks;
    for (int r = 1; r <= Module1::aSongs.ubound(1); ++r)
        tracks.push_back(ITunesLibraryBuilder::fromSongRow(r));
    const FolderItem chosen(folders.documents().path() + "/Library copy.xml");
    ASSERT_TRUE(writeFile(chosen.path(), ITunesLibraryBuilder::library(tracks)));
    dialogs.queueButton(DialogButton::OK);
    dialogs.queueItem(chosen);

    choose("EditSelectAllnotiniTunes");
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(20000));

    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(
        dialogs.messages()[0].startsWith("The iTunes Music Library.XML file was not found."));
    EXPECT_EQ(SongModule::iTunesXMLLocation, chosen);
    EXPECT_EQ(shownSongList(), "ListBox1c");
    EXPECT_EQ(w->ListBox1c->listCount(), 0);
}

} // namespace
} // namespace road

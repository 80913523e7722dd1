// A click in a song list previews the song: audio in the player (at once while it plays,
// else when next wanted), video through the Open Movie button; nothing changes for a song
// that is not on a mounted iPod.
#include "app/MainWindow.h"
#include "app/SongPreview.h"
#include "browser/CellClick.h"
#include "device/Module1.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"
#include "platform/MoviePlayer.h"
#include "support/FakeDialogs.h"
#include "support/FakeVolumes.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <memory>

namespace {

using namespace Module1;

// Checks what a click on a song row does to the preview, using real files in a fake iPod volume.
// The fixture writes a song file, adds a ListBox1 row whose location points at it, and passes that
// row to CellClick::previewSongRow with a player that only records its calls. Results are read
// from three places: the recorded calls, the globals QuicktimeSongToOpen and QuicktimeMovieToOpen,
// and the preview widgets of the window. The last suite goes through the window's four click
// handlers instead, which do not take the recording player, so it checks only globals, title and
// messages.
class FakePlayer : public SongPreview::Player {
public:
    // The rate is how the player interface reports its state: 1 while playing, 0 when stopped.
    // play() and stop() below change it, so a click that stops the player sees it stopped from
    // then on.
    double rate() const override { return playing ? 1 : 0; }
    void play() override {
        calls << "play";
        playing = true;
    }
    void stop() override {
        calls << "stop";
        playing = false;
    }
    // A nil item is recorded as "load nothing", which keeps emptying the player apart from loading
    // a file. Only the file name is recorded; full paths are compared through the globals.
    void load(const FolderItem& f) override {
        calls << (f.isNil() ? QStringLiteral("load nothing") : "load " + f.name());
    }
    bool playing = false;
    QStringList calls;
};

// Each test gets a fresh window and one mounted iPod. Tests change shared Module1 globals, so
// these are reset both before and after.
class CellClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetToStartValues();
        // addRow() places title and location by songCol and fldCol, so the column indexes must be
        // set before rows are added.
        setColumnIndexes();
        ipod = volumes.addIPod(QStringLiteral("iPod"));
        iPodFound = true;
        currentiPod = 1;
        w = std::make_unique<MainWindow>();
        // The list engine's passes are not under test here.
        w->ListTimer->setMode(Timer::ModeOff);
        w->ColWidthTimer->setMode(Timer::ModeOff);
        w->MovieText->setText(QStringLiteral("No Song Selected"));
    }
    void TearDown() override {
        // The window goes first, while the globals still hold the test's values; the fake volumes
        // are a member and outlive it.
        w.reset();
        resetToStartValues();
    }
    // A song file on the iPod and a row of ListBox1 that points at it; returns the row.
    int addSong(const QString& title, const QString& fileName, bool create = true) {
        // The same place is written in two forms: a slash path on disk and a colon-separated
        // location in the row. For A.mp3 these are .../iPod_Control/Music/F07/A.mp3 and
        // :iPod_Control:Music:F07:A.mp3. With create false the folder still exists and just the
        // file is missing.
        const QString dir = ipod.path() + QStringLiteral("/iPod_Control/Music/F07");
        QDir().mkpath(dir);
        if (create) {
            QFile f(dir + '/' + fileName);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("data");
        }
        return addRow(title, QStringLiteral(":iPod_Control:Music:F07:") + fileName);
    }
    // Fills 20 cells, all empty except title and location, and takes any location text, so rows
    // can point at places where no song file exists.
    int addRow(const QString& title, const QString& location) {
        QStringList cells;
        for (int c = 0; c < 20; ++c)
            cells << QString();
        cells[songCol] = title;
        cells[fldCol] = location;
        w->ListBox1->addRow(cells);
        return w->ListBox1->lastIndex();
    }
    FolderItem songFile(const QString& fileName) const {
        return FolderItem(ipod.path() + QStringLiteral("/iPod_Control/Music/F07/") + fileName);
    }
    void click(int row) { CellClick::previewSongRow(*w, *w->ListBox1, row, player); }
    // The preview area: title, player shown, Open Movie shown.
    void expectArea(const QString& title, bool playerShown, bool openMovieShown) {
        EXPECT_EQ(w->MovieText->text(), title);
        // isHidden() tells whether the widget itself was hidden; isVisible() would also be false
        // whenever the window is not on screen.
        EXPECT_EQ(!w->MoviePlayer1->isHidden(), playerShown);
        EXPECT_EQ(!w->OpenMovieButton->isHidden(), openMovieShown);
    }

    ScopedFakeVolumes volumes;
    FolderItem ipod;
    FakePlayer player;
    std::unique_ptr<MainWindow> w;
};

// One file name with the player's state before the click, whether it counts as video, and the
// exact calls expected, in order.
struct FileCase {
    const char* fileName;
    bool playing;
    bool video;
    QStringList calls;
};

class PreviewChoiceTest : public CellClickTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(PreviewChoiceTest, AudioGoesToThePlayerVideoToOpenMovie) {
    const FileCase& c = GetParam();
    const FolderItem earlierSong = FolderItem(QStringLiteral("/earlier/song.mp3"));
    const FolderItem earlierMovie = FolderItem(QStringLiteral("/earlier/movie.mov"));
    // Both globals start with recognisable paths, so the test can tell a value left alone from one
    // that was cleared or overwritten.
    QuicktimeSongToOpen = earlierSong;
    QuicktimeMovieToOpen = earlierMovie;
    player.playing = c.playing;
    const int row = addSong(QStringLiteral("The Song"), QString::fromLatin1(c.fileName));

    click(row);

    EXPECT_EQ(player.calls, c.calls);
    const FolderItem f = songFile(QString::fromLatin1(c.fileName));
    if (c.video) {
        expectArea("The Song", false, true);
        EXPECT_EQ(QuicktimeMovieToOpen, f);
        EXPECT_EQ(QuicktimeSongToOpen, earlierSong);
    } else {
        expectArea("The Song", true, false);
        EXPECT_EQ(QuicktimeMovieToOpen, earlierMovie);
        // Waiting for the pointer or the space key only while the player is stopped.
        EXPECT_EQ(QuicktimeSongToOpen, c.playing ? earlierSong : f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreviewChoiceTest,
    ::testing::Values(
        FileCase{"A.mp3", false, false, {"load nothing"}},
        FileCase{"A.m4a", false, false, {"load nothing"}},
        FileCase{"A.mp3", true, false, {"stop", "load nothing", "load A.mp3", "play"}},
        FileCase{"A.m4v", false, true, {"stop"}}, FileCase{"A.mov", true, true, {"stop"}},
        FileCase{"A.mp4", false, true, {"stop"}}, FileCase{"A.MOV", false, true, {"stop"}},
        // Only the end of the name counts.
        FileCase{"Amov", false, true, {"stop"}},
        FileCase{"A.mov.mp3", false, false, {"load nothing"}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, and must be unique: A.mp3
        // gives A_mp3_stopped and A_mp3_playing for its two cases.
        QString n = QString::fromLatin1(info.param.fileName);
        n.replace('.', '_');
        return (n + (info.param.playing ? "_playing" : "_stopped")).toStdString();
    });

struct NoChangeCase {
    const char* name;
    bool iPodFound;
    const char* location; // nullptr: a missing file in the music folder
};

class NoChangeTest : public CellClickTest, public ::testing::WithParamInterface<NoChangeCase> {};

TEST_P(NoChangeTest, LeavesThePreviewAsItWas) {
    const NoChangeCase& c = GetParam();
    // A first song is being previewed.
    click(addSong(QStringLiteral("First"), QStringLiteral("first.mp3")));
    const FolderItem pending = QuicktimeSongToOpen;
    // The first click has already recorded "load nothing"; clearing it leaves only what the second
    // click does.
    player.calls.clear();

    // Set after the first click, which needs the iPod to be found for its preview to take place.
    iPodFound = c.iPodFound;
    // A null location and an empty one differ: null takes the missing gone.m4v, while "" is a real
    // row with an empty location.
    const int row = c.location
                        ? addRow(QStringLiteral("Second"), QString::fromLatin1(c.location))
                        : addSong(QStringLiteral("Second"), QStringLiteral("gone.m4v"), false);
    click(row);

    EXPECT_TRUE(player.calls.isEmpty());
    expectArea("First", true, false);
    EXPECT_EQ(QuicktimeSongToOpen, pending);
    EXPECT_TRUE(QuicktimeMovieToOpen.isNil());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NoChangeTest,
    ::testing::Values(NoChangeCase{"FileMissing", true, nullptr},
                      NoChangeCase{"FolderMissing", true, ":iPod_Control:Nowhere:F07:x.mp3"},
                      NoChangeCase{"LeavesTheVolume", true, ":..:..:etc:passwd"},
                      // Folders are no song files: an empty Location names the volume.
                      NoChangeCase{"EmptyLocation", true, ""},
                      NoChangeCase{"NamesAFolder", true, ":iPod_Control:Music:F07"},
                      NoChangeCase{"NoMountedIPod", false, ":iPod_Control:Music:F07:first.mp3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CellClickTest, AnotherAudioClickWhileStoppedReplacesThePendingSong) {
    const int one = addSong(QStringLiteral("One"), QStringLiteral("one.mp3"));
    const int two = addSong(QStringLiteral("Two"), QStringLiteral("two.mp3"));
    click(one);
    click(two);
    EXPECT_EQ(QuicktimeSongToOpen, songFile("two.mp3"));
    EXPECT_EQ(player.calls, (QStringList{"load nothing", "load nothing"}));
    expectArea("Two", true, false);
}

// Showing the player again hides Open Movie but does not clear the movie: film.m4v stays in
// QuicktimeMovieToOpen after the audio click.
TEST_F(CellClickTest, AudioAfterAVideoShowsThePlayerAgain) {
    click(addSong(QStringLiteral("Film"), QStringLiteral("film.m4v")));
    expectArea("Film", false, true);
    click(addSong(QStringLiteral("Tune"), QStringLiteral("tune.mp3")));
    expectArea("Tune", true, false);
    EXPECT_EQ(QuicktimeMovieToOpen, songFile("film.m4v"));
}

// ---- The four handlers

struct HandlerCase {
    const char* name;
    // Pointers to members, so one test body can run against each list and its own handler; they
    // are applied to the fixture's window.
    ListBox* MainWindow::*list;
    bool (MainWindow::*handler)(int, int, int, int);
    const char* outOfBounds;
};

class CellClickHandlerTest : public CellClickTest,
                             public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(CellClickHandlerTest, PreviewsAndLetsTheClickGoOn) {
    const HandlerCase& c = GetParam();
    ListBox& list = *(w.get()->*c.list);
    const int row = addSong(QStringLiteral("Tune"), QStringLiteral("tune.mp3"));
    // Copies the ListBox1 row into the list under test, the first two cells with addRow and cells
    // 2 to 19 one by one. For the AllSongs case this is the same list, which then holds two equal
    // rows, and the last one is clicked.
    list.addRow(w->ListBox1->cell(row, 0), w->ListBox1->cell(row, 1));
    for (int col = 2; col < 20; ++col)
        list.setCell(list.lastIndex(), col, w->ListBox1->cell(row, col));

    ScopedFakeDialogs dialogs;
    // False lets the list carry on with its own handling of the click.
    EXPECT_FALSE((w.get()->*c.handler)(list.lastIndex(), 3, 5, 5));
    EXPECT_EQ(QuicktimeSongToOpen, songFile("tune.mp3"));
    EXPECT_EQ(w->MovieText->text(), "Tune");

    // A row the list does not have: the message, and still the list's own handling.
    EXPECT_FALSE((w.get()->*c.handler)(list.listCount() + 3, 0, 0, 0));
    // The whole message list is compared, so this also shows that the valid click before it raised
    // no message.
    EXPECT_EQ(dialogs.messages(), QStringList{c.outOfBounds});
}

INSTANTIATE_TEST_SUITE_P(Lists, CellClickHandlerTest,
                         ::testing::Values(HandlerCase{"AllSongs", &MainWindow::ListBox1,
                                                       &MainWindow::ListBox1_CellClick,
                                                       "OutOfBounds in Listbox 1 CellClick"},
                                           HandlerCase{"Filtered", &MainWindow::ListBox1b,
                                                       &MainWindow::ListBox1b_CellClick,
                                                       "OutOfBounds in Listbox 1b CellClick"},
                                           HandlerCase{"SearchResults", &MainWindow::ListBox1c,
                                                       &MainWindow::ListBox1c_CellClick,
                                                       "OutOfBounds in Listbox 1c CellClick"},
                                           HandlerCase{"Playlist", &MainWindow::ListBox1d,
                                                       &MainWindow::ListBox1d_CellClick,
                                                       "OutOfBounds in Listbox 1d CellClick"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The playlist drawer: its fill from the playlist table, its place beside the main window,
// the selection change, the row shading, and the selection the clone job starts with.
#include "app/MainWindow.h"
#include "browser/PlaylistDrawer.h"
#include "browser/PlaylistWindow.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"
#include "framework/Timer.h"
#include "support/FakeDialogs.h"
#include "support/FakeVolumes.h"
#include "support/FakeWindowsAndJobs.h"
#include "support/QtPrinters.h"
#include "support/StartValues.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace {

using namespace Module1;

// The playlist table of `names`: row 0 the name, row 1 the entry count, rows 2 on track ids.
void setPlaylists(const QStringList& names) {
    // redim takes upper bounds, not sizes: rows 0 to 3, and one column for each name. No names
    // give an upper bound of -1, a table without columns.
    aPlaylists.redim(3, static_cast<int>(names.size()) - 1);
    for (int c = 0; c < names.size(); ++c) {
        aPlaylists(0, c) = names[c];
        aPlaylists(1, c) = QStringLiteral("1");
        aPlaylists(2, c) = QString::number(100 + c);
    }
    // One more than there are playlists: three names give 4, and the drawer then shows "Number of
    // Playlists: 3".
    numOfLists = static_cast<int>(names.size()) + 1;
}

// Builds a real main window and drawer over a playlist table that each test writes itself. Only
// the surroundings are faked: dialogs, special folders and the iTunes jobs, so a click on a clone
// button ends in the hook below instead of a job.
class PlaylistTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables, flags and options are globals that outlive a test, so they are reset both
        // before and after each one.
        resetToStartValues();
        PlayListSide = PlayListRight;
        w = std::make_unique<MainWindow>();
        // The list engine's passes are not under test here.
        w->ListTimer->setMode(Timer::ModeOff);
        w->ColWidthTimer->setMode(Timer::ModeOff);
        w->show();
        // Runs at the moment the job is called and copies the selection then, so the tests see
        // what the job would start with and not what a later change leaves. Other calls are
        // ignored.
        iTunesJobs.onCall = [this](const QString& call) {
            if (call != QLatin1String("clone job")) return;
            ++cloneJobs;
            PlaylistWindow& d = PlaylistWindow::instance();
            selectedAtStart.clear();
            for (int i = 0; i < d.PlaylistBox->listCount(); ++i)
                if (d.PlaylistBox->selected(i)) selectedAtStart << i;
        };
    }
    void TearDown() override {
        // The drawer is closed while its main window still exists. Deletions that Qt has put off
        // are carried out before the globals are reset.
        if (PlaylistWindow* d = PlaylistWindow::existing()) d->close();
        w.reset();
        QCoreApplication::processEvents();
        TestSupport::processDeferredDeletes();
        resetToStartValues();
    }
    // Fills the drawer the way the application does. The reference is good until the drawer is
    // closed.
    PlaylistWindow& open(const QStringList& names) {
        setPlaylists(names);
        w->BuildPlaylists();
        return PlaylistWindow::instance();
    }
    static QStringList rows(const PlaylistWindow& d) {
        QStringList out;
        for (int i = 0; i < d.PlaylistBox->listCount(); ++i)
            out << d.PlaylistBox->cell(i, 0);
        return out;
    }
    static QList<int> selectedRows(const PlaylistWindow& d) {
        QList<int> out;
        for (int i = 0; i < d.PlaylistBox->listCount(); ++i)
            if (d.PlaylistBox->selected(i)) out << i;
        return out;
    }
    // An iTunes library file that names an existing Music folder.
    void provideMusicFolder() {
        // The folder is really created, since the library file has to name one that exists. It is
        // written as a file URL with a slash at its end.
        const QString music = libraryDir.path() + QStringLiteral("/iTunes Music");
        QDir().mkpath(music);
        QFile f(libraryDir.path() + QStringLiteral("/iTunes Music Library.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<plist><dict><key>Music Folder</key><string>" +
                QUrl::fromLocalFile(music + '/').toString().toUtf8() + "</string></dict></plist>");
        f.close();
        SongModule::iTunesXMLLocation = FolderItem(f.fileName());
    }
    void provideNoMusicFolder() {
        // Names a file in the temporary folder that no test creates.
        SongModule::iTunesXMLLocation = FolderItem(libraryDir.path() + QStringLiteral("/none.xml"));
    }

    // As members, the fakes are in place before SetUp builds the window and are still there when
    // TearDown destroys it.
    ScopedFakeSpecialFolders specialFolders;
    QTemporaryDir libraryDir;
    ScopedFakeDialogs dialogs;
    std::unique_ptr<MainWindow> w;
    ScopedFakeITunesLibraryJobs iTunesJobs;
    int cloneJobs = 0;
    QList<int> selectedAtStart;
};

// ---- The fill

struct FillCase {
    // numOfLists is given separately from the playlists because the count text comes from it
    // alone: it shows numOfLists - 1, so 0 gives -1.
    const char* name;
    int numOfLists;
    QStringList playlists;
    const char* countText;
};

class FillTest : public PlaylistTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, RowsCountTextAndTheFirstRowAloneSelected) {
    const FillCase& c = GetParam();
    if (!c.playlists.isEmpty()) setPlaylists(c.playlists);
    // Must follow setPlaylists, which sets this value itself.
    numOfLists = c.numOfLists;
    // Start with a text and a disabled field, so that the fill has to undo both.
    w->SearchField->setText(QStringLiteral("Songs not in iTunes"));
    w->SearchField->setEnabled(false);

    w->BuildPlaylists();

    PlaylistWindow* d = PlaylistWindow::existing();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(playlistWindowIsOpen);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->StaticText1->text(), c.countText);
    EXPECT_EQ(rows(*d), QStringList{"Browse (All Songs)"} + c.playlists);
    EXPECT_EQ(selectedRows(*d), QList<int>{0});
    EXPECT_EQ(w->SearchField->text(), "");
    EXPECT_TRUE(w->SearchField->isEnabled());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// Zebra before Apple shows that the fill keeps the table's order and does not sort.
INSTANTIATE_TEST_SUITE_P(Tables, FillTest,
                         ::testing::Values(FillCase{"ThreePlaylistsInTableOrder",
                                                    4,
                                                    {"Zebra", "Apple", "On-The-Go 1"},
                                                    "Number of Playlists: 3"},
                                           FillCase{"NoPlaylists", 1, {}, "Number of Playlists: 0"},
                                           FillCase{
                                               "NoTableReadYet", 0, {}, "Number of Playlists: -1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaylistTest, AFillRefillsFromTheTableOfThatMoment) {
    PlaylistWindow& d = open({"One", "Two"});
    // The drawer stays open here: the second fill must empty and refill the same window, which is
    // why d can still be read.
    setPlaylists({"Three"});
    w->BuildPlaylists();
    EXPECT_EQ(rows(d), (QStringList{"Browse (All Songs)", "Three"}));
    EXPECT_EQ(d.StaticText1->text(), "Number of Playlists: 1");
}

TEST_F(PlaylistTest, AShortTableEndsTheFillWithItsMessage) {
    setPlaylists({"One", "Two"});
    // Claims four playlists where the table has two columns, so the fill reads past the table at
    // the third.
    numOfLists = 5;
    w->BuildPlaylists();
    PlaylistWindow& d = PlaylistWindow::instance();
    EXPECT_EQ(dialogs.messages(), QStringList{"OutOfBounds in Build PlayLists"});
    EXPECT_EQ(rows(d), (QStringList{"Browse (All Songs)", "One", "Two"}));
    // The first row is selected only once all rows are in, and this fill does not get that far.
    // The rows added before the error stay.
    EXPECT_TRUE(selectedRows(d).isEmpty());
    EXPECT_TRUE(playlistWindowIsOpen);
    EXPECT_EQ(d.StaticText1->text(), "Number of Playlists: 4");
}

// ---- Place, size and layout

TEST_F(PlaylistTest, DocksOnTheSideTheOptionNames) {
    // The third step goes back to the right, so a drawer that is already docked has to move in
    // both directions.
    for (const auto& [side, area] :
         {std::pair{2, Qt::RightDockWidgetArea}, std::pair{3, Qt::LeftDockWidgetArea},
          std::pair{2, Qt::RightDockWidgetArea}}) {
        PlayListSide = side;
        PlaylistWindow& d = open({"One"});
        EXPECT_EQ(d.host(), w.get());
        EXPECT_EQ(w->dockWidgetArea(&d), area) << "side " << side;
        EXPECT_TRUE(d.isVisible());
        QCoreApplication::processEvents();
        EXPECT_GE(w->content()->width(), w->MinWidth()) << "the drawer sits beside the content";
    }
}

TEST_F(PlaylistTest, WidthStaysWithinItsLimits) {
    PlaylistWindow& d = open({"One"});
    PlaylistDrawer& drawer = PlaylistDrawer::own();
    EXPECT_EQ(drawer.Width(), 212);
    EXPECT_EQ(drawer.MinWidth(), 212);
    EXPECT_EQ(drawer.MaxWidth(), 500);
    EXPECT_EQ(d.minimumWidth(), 212);
    EXPECT_EQ(d.maximumWidth(), 500);
    // Makes room for the widest drawer beside the content; in a narrow window the layout could
    // hold the drawer below the width asked for.
    w->setWidth(1400);
    QCoreApplication::processEvents();
    // Inside the limits the width is taken as asked; 900 is cut to 500 and 100 raised to 212.
    for (const auto& [asked, got] :
         {std::pair{300, 300}, std::pair{900, 500}, std::pair{100, 212}, std::pair{500, 500}}) {
        drawer.setWidth(asked);
        QCoreApplication::processEvents();
        EXPECT_EQ(d.Width(), got) << "asked " << asked;
    }
    // The main window's resizing docks it; that does not move it.
    drawer.dock(*w);
    EXPECT_EQ(w->dockWidgetArea(&d), Qt::RightDockWidgetArea);
}

TEST_F(PlaylistTest, ControlsAtCreationAndWhenResized) {
    // Creates the drawer without a fill, so the list is empty and the count text has no number
    // yet.
    PlaylistWindow& d = PlaylistWindow::instance();
    EXPECT_EQ(d.windowTitle(), "Untitled");
    EXPECT_EQ(d.widget()->size(), QSize(212, 615));
    EXPECT_EQ(d.StaticText2->text(), "Playlists:");
    EXPECT_EQ(d.StaticText2->font().pixelSize(), 18);
    EXPECT_EQ(d.CloneAllButton->text(), "Clone All");
    EXPECT_TRUE(d.CloneAllButton->isEnabled());
    EXPECT_EQ(d.CloneButton->text(), "Clone");
    EXPECT_FALSE(d.CloneButton->isEnabled());
    EXPECT_EQ(d.PlaylistBox->listCount(), 0);
    EXPECT_EQ(d.PlaylistBox->columnCount(), 1);
    EXPECT_FALSE(d.PlaylistBox->hasHeading());
    EXPECT_EQ(d.PlaylistBox->selectionType(), ListBox::SelectionMultiple);
    EXPECT_EQ(d.StaticText1->text(), "Number of Playlists:");

    const std::pair<QWidget*, QRect> at212x615[] = {
        {d.StaticText2, {20, 3, 100, 20}},   {d.CloneAllButton, {20, 30, 80, 20}},
        {d.CloneButton, {107, 31, 80, 20}},  {d.PlaylistBox, {20, 61, 167, 507}},
        {d.StaticText1, {20, 580, 172, 20}},
    };
    for (const auto& [c, r] : at212x615)
        EXPECT_EQ(c->geometry(), r) << c->objectName().toStdString();

    // Docked and widened, in a taller window: the list follows all four edges, the count
    // text the bottom one.
    setPlaylists({"One"});
    w->BuildPlaylists();
    w->setWidth(1400);
    w->setHeight(900);
    QCoreApplication::processEvents();
    d.setWidth(400);
    QCoreApplication::processEvents();
    // The height depends on what the main window leaves for the drawer, so the expected boxes are
    // worked out from the size it really got.
    const QSize area = d.widget()->size();
    ASSERT_EQ(area.width(), 400);
    ASSERT_GT(area.height(), 615);
    // The distances are those at creation: 212 - 167 = 45 and 615 - 507 = 108 for the list, 615 -
    // 580 = 35 for the count text. At a width of 400 the list is 355 wide.
    const std::pair<QWidget*, QRect> resized[] = {
        {d.StaticText2, {20, 3, 100, 20}},
        {d.CloneAllButton, {20, 30, 80, 20}},
        {d.CloneButton, {107, 31, 80, 20}},
        {d.PlaylistBox, {20, 61, 400 - 45, area.height() - 108}},
        {d.StaticText1, {20, area.height() - 35, 172, 20}},
    };
    for (const auto& [c, r] : resized)
        EXPECT_EQ(c->geometry(), r) << c->objectName().toStdString();
}

TEST_F(PlaylistTest, TextsFitTheirBoxes) {
    QStringList names;
    // Enough playlists for a count of three digits, which makes the text longer than in the other
    // tests.
    for (int i = 1; i <= 120; ++i)
        names << QStringLiteral("List %1").arg(i);
    PlaylistWindow& d = open(names);
    ASSERT_EQ(d.StaticText1->text(), "Number of Playlists: 120");
    for (QLabel* label : {d.StaticText2, d.StaticText1}) {
        const QFontMetrics fm(label->font());
        EXPECT_LE(fm.horizontalAdvance(label->text()), label->width())
            << label->objectName().toStdString();
        EXPECT_LE(fm.ascent(), label->height()) << label->objectName().toStdString();
    }
}

TEST_F(PlaylistTest, ClosingForgetsTheDrawerAndItsRows) {
    open({"One", "Two"});
    // This object is not the window: it can be asked after the window is closed, and then answers
    // that there is none.
    PlaylistDrawer& drawer = PlaylistDrawer::own();
    EXPECT_TRUE(drawer.exists());
    EXPECT_EQ(drawer.listIndex(), 0);
    drawer.setListIndex(2);
    EXPECT_EQ(drawer.listIndex(), 2);

    drawer.close();
    EXPECT_EQ(PlaylistWindow::existing(), nullptr);
    EXPECT_FALSE(drawer.exists());
    EXPECT_EQ(drawer.listIndex(), -1);
    drawer.setListIndex(0); // no drawer: nothing to select in
    EXPECT_EQ(PlaylistWindow::existing(), nullptr);
    QCoreApplication::processEvents();

    // Asking for the window again makes a new one, with none of the earlier rows.
    PlaylistWindow& again = PlaylistWindow::instance();
    EXPECT_EQ(again.PlaylistBox->listCount(), 0);
    EXPECT_FALSE(again.CloneButton->isEnabled());
}

namespace {
// Takes the drawer's chosen playlists on a fiber, as the clone job's selection pass does.
class ChosenPlaylistsTaker : public Thread {
public:
    void Event_Run() override { taken = PlaylistDrawer::own().chosenPlaylists(); }
    // Read by the test through the handle that start returns, once the fiber has ended.
    std::vector<PlaylistDrawer::ChosenPlaylist> taken;
};
} // namespace

TEST_F(PlaylistTest, TheChosenPlaylistsComeWithTheirNamesAClosedDrawerEndsTheWalk) {
    QStringList names;
    // So many rows that the walk is still under way when the drawer is closed below.
    for (int i = 1; i <= 400; ++i)
        names << QStringLiteral("List %1").arg(i);
    PlaylistWindow& d = open(names);
    // The fill selects the browse row, which is no playlist.
    d.PlaylistBox->setSelected(0, false);
    for (const int r : {2, 5, 400})
        d.PlaylistBox->setSelected(r, true);
    using Chosen = PlaylistDrawer::ChosenPlaylist;
    // Each entry pairs the row with its name. The browse row takes row 0, so "List 5" is in row 5.
    EXPECT_EQ(PlaylistDrawer::own().chosenPlaylists(),
              (std::vector<Chosen>{{2, "List 2"}, {5, "List 5"}, {400, "List 400"}}));

    // Closed (and deleted) while a fiber walks its rows: the walk ends with what it took.
    Scheduler::instance().setSliceMicroseconds(0); // a switch at nearly every yield point
    const auto taker = Thread::start<ChosenPlaylistsTaker>();
    for (int i = 0; i < 20; ++i)
        Scheduler::instance().runPass();
    PlaylistDrawer::own().close();
    QCoreApplication::processEvents();
    // Carries out the deletion now, while the fiber is halted inside its walk, so that it wakes up
    // with the list really gone.
    TestSupport::processDeferredDeletes();
    // The result is kept and asserted only after the slice length is set back: a failing ASSERT
    // leaves the test at once, and the tiny slice would stay for the tests that follow.
    const bool ended = Scheduler::instance().runUntilIdle(10000);
    Scheduler::instance().setSliceMicroseconds(5000);
    ASSERT_TRUE(ended);
    // The walk cannot have come as far as row 400, so at most the first two chosen rows were
    // taken.
    ASSERT_LE(taker->taken.size(), 2u);
    // How many were taken depends on the timing, but what was taken must be right and in order.
    // None at all is accepted too.
    for (size_t i = 0; i < taker->taken.size(); ++i)
        EXPECT_EQ(taker->taken[i], (std::vector<Chosen>{{2, "List 2"}, {5, "List 5"}})[i]);
}

// ---- The selection change

TEST_F(PlaylistTest, ChoosingAPlaylistAsksForItsSongsSortedByPosition) {
    PlaylistWindow& d = open({"One", "Two"});
    // Added in the wrong order, so that sorting by position visibly swaps them.
    w->ListBox1d->addRow(QStringList{"2"});
    w->ListBox1d->addRow(QStringList{"1"});
    w->SearchField->setText(QStringLiteral("abc"));
    w->SearchField->setEnabled(false);
    // Cleared after the fill, so that only the choice below can raise it.
    playListChanged = false;

    d.PlaylistBox->setListIndex(2);

    EXPECT_TRUE(playListChanged);
    EXPECT_EQ(w->ListBox1d->sortedColumn(), 0);
    EXPECT_EQ(w->ListBox1d->cell(0, 0), "1");
    EXPECT_EQ(w->SearchField->text(), "");
    EXPECT_TRUE(w->SearchField->isEnabled());
    EXPECT_EQ(selectedRows(d), QList<int>{2});
}

TEST_F(PlaylistTest, ChoosingBrowseAlongWithPlaylistsLeavesItAlone) {
    PlaylistWindow& d = open({"One", "Two", "Three"});
    d.PlaylistBox->setListIndex(1);
    d.PlaylistBox->setSelected(3, true);
    // The two choices above raise this flag as well, so it is cleared just before the browse row
    // joins them.
    playListChanged = false;
    w->SearchField->setText(QStringLiteral("abc"));

    d.PlaylistBox->setSelected(0, true);

    EXPECT_EQ(selectedRows(d), QList<int>{0});
    EXPECT_FALSE(playListChanged);
    EXPECT_EQ(w->SearchField->text(), "");
    EXPECT_TRUE(albumChanged) << "the emptied search field goes back to artists and albums";
}

TEST_F(PlaylistTest, NoRowSelectedCountsAsAPlaylistChoice) {
    PlaylistWindow& d = open({"One"});
    playListChanged = false;
    w->SearchField->setText(QStringLiteral("abc"));
    // Nothing selected is treated like a playlist and not like the browse row: the flag goes up
    // and the song list is sorted by position.
    d.PlaylistBox->setListIndex(-1);
    EXPECT_TRUE(playListChanged);
    EXPECT_EQ(w->SearchField->text(), "");
    EXPECT_EQ(w->ListBox1d->sortedColumn(), 0);
}

// ---- Shading

TEST_F(PlaylistTest, EvenRowsShadedUnlessShadingIsOff) {
    PlaylistWindow& d = open({"One", "Two", "Three"});
    const QColor shade(237, 243, 254);
    for (const bool off : {false, true}) {
        DisableRowShading = off;
        for (int row = 0; row < 4; ++row) {
            QImage cell(40, 16, QImage::Format_RGB32);
            cell.fill(Qt::white);
            QPainter g(&cell);
            EXPECT_FALSE(d.PlaylistBox_CellBackgroundPaint(g, row, 0));
            g.end();
            const bool shaded = !off && row % 2 == 0;
            // The first and the last pixel of the 40 by 16 cell and one in the middle, so that a
            // fill stopping short of an edge is noticed.
            for (const QPoint p : {QPoint(0, 0), QPoint(39, 15), QPoint(20, 8)})
                EXPECT_EQ(QColor(cell.pixel(p)), shaded ? shade : QColor(Qt::white))
                    << "row " << row << (off ? " shading off" : "");
        }
    }
}

// ---- Clone and Clone All

TEST_F(PlaylistTest, CloneAllSelectsEveryPlaylistBeforeTheJobStarts) {
    // Needed for the job to start at all; without the folder a click brings only a message.
    provideMusicFolder();
    PlaylistWindow& d = open({"One", "Two", "Three"});
    playListChanged = false;
    d.CloneAllButton->click();
    EXPECT_EQ(cloneJobs, 1);
    // The browse row, selected by the fill, must be off again before the job looks.
    EXPECT_EQ(selectedAtStart, (QList<int>{1, 2, 3}));
    EXPECT_TRUE(playListChanged) << "the list engine then shows all their songs";
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PlaylistTest, CloneAllWithoutPlaylistsStillStartsTheJob) {
    provideMusicFolder();
    PlaylistWindow& d = open({});
    d.CloneAllButton->click();
    EXPECT_EQ(cloneJobs, 1);
    // Only the browse row is there, and it is not handed to the job as a playlist.
    EXPECT_TRUE(selectedAtStart.isEmpty());
}

TEST_F(PlaylistTest, CloneStartsTheJobWithTheChosenPlaylists) {
    provideMusicFolder();
    PlaylistWindow& d = open({"One", "Two", "Three"});
    d.PlaylistBox->setListIndex(1);
    d.PlaylistBox->setSelected(3, true);
    d.CloneButton->setEnabled(true); // as the list engine does for chosen playlists
    // click() does nothing on a disabled button, and with the timers off no pass would have
    // enabled this one.
    d.CloneButton->click();
    EXPECT_EQ(cloneJobs, 1);
    EXPECT_EQ(selectedAtStart, (QList<int>{1, 3}));
}

TEST_F(PlaylistTest, WithoutAMusicFolderOnlyTheMessage) {
    provideNoMusicFolder();
    PlaylistWindow& d = open({"One", "Two"});
    d.PlaylistBox->setListIndex(2);
    for (QPushButton* b : {d.CloneAllButton, d.CloneButton}) {
        // Cleared in each round, so that the message found below comes from this button's click.
        dialogs.clear();
        b->setEnabled(true);
        b->click();
        EXPECT_EQ(cloneJobs, 0);
        EXPECT_EQ(dialogs.lastMessage(), "iTunes Music folder not found");
        // Clone All must find out that the folder is missing before it selects anything: row 2 is
        // still the only one chosen.
        EXPECT_EQ(selectedRows(d), QList<int>{2});
    }
}

} // namespace

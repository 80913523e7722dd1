// Resizing the main window: the edge locks and the two resize events.
#include "app/MainWindow.h"
#include "app/Toolbar.h"
#include "browser/PlaylistWindow.h"
#include "device/Module1.h"
#include "framework/Controls.h"
#include "framework/ListBox.h"
#include "platform/MoviePlayer.h"
#include "support/FakeDialogs.h"
#include "support/FakePlaylistDrawer.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <stdexcept>

namespace {

// A drawer that notes whether the window was resizing when it was docked, and can fail.
class FakeDrawer : public FakePlaylistDrawer {
public:
    FakeDrawer(int w, const MainWindow* window) : window_(window) { width = w; }
    void setTop(int v) override {
        if (throwOnTop) throw std::runtime_error("drawer gone astray");
        FakePlaylistDrawer::setTop(v);
        resizingSeen = window_->isResizing;
    }
    bool resizingSeen = false;
    bool throwOnTop = false;

private:
    const MainWindow* window_;
};

class ResizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::resetToStartValues();
        w = std::make_unique<MainWindow>();
        w->show();
    }
    void TearDown() override {
        if (PlaylistWindow* d = PlaylistWindow::existing()) delete d;
        w.reset();
        Module1::resetToStartValues();
    }
    void resizeTo(int width, int height) {
        w->setWidth(width);
        w->setHeight(height);
        QCoreApplication::processEvents(); // the Resized event follows
    }
    QRect windowRect(const QWidget* c) const {
        return QRect(c->mapTo(w->content(), QPoint(0, 0)), c->size());
    }
    std::unique_ptr<MainWindow> w;
};

TEST_F(ResizeTest, ArtistAndAlbumListsShareTheWidth) {
    struct Case {
        int width, listWidth;
    };
    // (W - 43) / 2, rounded; the album list starts where the artist list ends.
    const Case cases[] = {{661, 309}, {700, 329}, {701, 329}, {1000, 479}, {660, 309}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        resizeTo(c.width, 615);
        ASSERT_EQ(w->Width(), c.width);
        EXPECT_EQ(w->ListBox2->width(), c.listWidth);
        EXPECT_EQ(w->ListBox2->left(), 20);
        EXPECT_EQ(w->ListBox3->left(), 20 + c.listWidth);
        EXPECT_EQ(w->ListBox3->width(), c.listWidth);
        // Heights are left alone.
        EXPECT_EQ(w->ListBox2->height(), 106);
        EXPECT_EQ(w->ListBox3->height(), 106);
    }
    resizeTo(661, 615);
    EXPECT_EQ(w->ListBox3->left() + w->ListBox3->width(), 661 - 23);
}

TEST_F(ResizeTest, LockedControlsFollowTheEdges) {
    const int dw = 140, dh = 85;
    resizeTo(660 + dw, 615 + dh);
    struct Case {
        QWidget* control;
        QRect rect;
    };
    const Case cases[] = {
        // Locked to all four edges: grow.
        {w->ListBox1, {20, 279, 617 + dw, 308 + dh}},
        {w->ListBox1b, {20, 261, 617 + dw, 308 + dh}},
        {w->ListBox1c, {20, 241, 617 + dw, 308 + dh}},
        {w->ListBox1d, {20, 225, 617 + dw, 308 + dh}},
        // Left, top and right: wider only, four pixels wider than the window.
        {w->ToolBarControl, {0, 0, 664 + dw, 57}},
        // Top and right: move with the right edge.
        {w->SearchField, {477 + dw, 26, 160, 22}},
        {w->StaticText4, {478 + dw, 3, 100, 20}},
        {w->CancelSearchCanvas, {527 + dw, 4, 16, 16}},
        {w->SearchProgressWheel, {455 + dw, 29, 16, 16}},
        // Right only.
        {w->MoviePlayer1, {470 + dw, 67, 163, 16}},
        {w->MovieText, {301 + dw, 67, 163, 20}},
        {w->OpenMovieButton, {516 + dw, 64, 90, 20}},
        // Left, right and bottom.
        {w->NumDisplayedStatic, {20, 589 + dh, 617 + dw, 21}},
        {w->LoadTimeStatic, {20, 589 + dh, 163, 20}},
        // No lock: stay.
        {w->VolumePopup, {20, 67, 163, 20}},
        {w->ConnectionStatic, {191, 67, 163, 20}},
        {w->RefreshButton, {0, 0, 50, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowRect(c.control), c.rect) << c.control->objectName().toStdString();

    // And back: every control is where it started.
    resizeTo(660, 615);
    EXPECT_EQ(windowRect(w->ListBox1), QRect(20, 279, 617, 308));
    EXPECT_EQ(windowRect(w->ToolBarControl), QRect(0, 0, 664, 57));
    EXPECT_EQ(windowRect(w->MoviePlayer1), QRect(470, 67, 163, 16));
}

TEST_F(ResizeTest, ControlsMovedByCodeKeepFollowingFromWhereTheyAre) {
    w->ListBox1c->setTop(100);
    w->ListBox1c->setHeight(450);
    resizeTo(700, 655);
    EXPECT_EQ(windowRect(w->ListBox1c), QRect(20, 100, 657, 490));
}

TEST_F(ResizeTest, OpenDrawerIsDockedAndKeptWithinItsWidths) {
    struct Case {
        int width, expected;
        bool widthSet;
    };
    const Case cases[] = {{150, 212, true}, {600, 500, true}, {300, 300, false}, {212, 212, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        FakeDrawer drawer(c.width, w.get());
        PlaylistDrawer::Override installed(drawer);
        Module1::playlistWindowIsOpen = true;
        w->Event_Resizing();
        EXPECT_EQ(drawer.top, 0);
        EXPECT_EQ(drawer.left, 0);
        EXPECT_EQ(drawer.height, w->Height() - 60);
        EXPECT_EQ(drawer.Width(), c.expected);
        EXPECT_EQ(drawer.widthSets > 0, c.widthSet);
        EXPECT_TRUE(drawer.resizingSeen);
        EXPECT_FALSE(w->isResizing);
    }
}

TEST_F(ResizeTest, DrawerAtMinimumHeightAndResizedEventLeavesTheFlag) {
    FakeDrawer drawer(300, w.get());
    PlaylistDrawer::Override installed(drawer);
    Module1::playlistWindowIsOpen = true;
    resizeTo(660, 400);
    EXPECT_EQ(drawer.height, 340);
    drawer.resizingSeen = true;
    w->Event_Resized();
    EXPECT_FALSE(drawer.resizingSeen);
}

TEST_F(ResizeTest, ClosedDrawerIsNotTouched) {
    ScopedFakePlaylistDrawer drawer;
    resizeTo(800, 700);
    w->Event_Resized();
    EXPECT_EQ(drawer.top, -1);
    EXPECT_EQ(drawer.height, -1);
    EXPECT_EQ(drawer.widthSets, 0);
}

TEST_F(ResizeTest, MissingDrawerIsReportedAndTheFlagGoesBack) {
    ScopedFakeDialogs dialogs;
    Module1::playlistWindowIsOpen = true; // but no drawer to be had
    w->Event_Resizing();
    w->Event_Resized();
    EXPECT_EQ(dialogs.messages(), (QStringList{"NilObject in Resizing", "NilObject in Resized"}));
    EXPECT_FALSE(w->isResizing);
    // The list steps before the failure were done.
    EXPECT_EQ(w->ListBox3->left(), 20 + w->ListBox2->width());
}

TEST_F(ResizeTest, AFailureNotCaughtHereStillClearsTheFlag) {
    FakeDrawer drawer(300, w.get());
    drawer.throwOnTop = true;
    PlaylistDrawer::Override installed(drawer);
    Module1::playlistWindowIsOpen = true;
    EXPECT_THROW(w->Event_Resizing(), std::runtime_error);
    EXPECT_FALSE(w->isResizing);
}

// The real drawer docks inside the window, which grows to hold it; the window's bounds, the
// artist and album lists and the song lists are those of the content area beside it.
TEST_F(ResizeTest, ADockedDrawerIsBesideTheContentAreaNotPartOfIt) {
    for (const int side : {2, 3}) {
        SCOPED_TRACE(side);
        resizeTo(660, 615);
        const int left = w->Left();
        PlaylistWindow& drawer = PlaylistWindow::instance();
        drawer.showWithin(*w, side);
        Module1::playlistWindowIsOpen = true;
        QCoreApplication::processEvents();

        const QRect content = w->content()->geometry();
        EXPECT_EQ(content.width(), 660);
        EXPECT_GE(w->geometry().width(), 660 + drawer.Width()) << "the window holds both";
        EXPECT_EQ(w->Width(), 660);
        EXPECT_EQ(w->Height(), 615);
        EXPECT_EQ(w->Left(), w->geometry().x() + content.x());
        if (side == 2) {
            EXPECT_EQ(w->Left(), left);
        }
        // Nothing of the window's own runs under the drawer.
        const QRect drawerRect = drawer.geometry();
        for (QWidget* c : std::initializer_list<QWidget*>{w->ListBox1, w->ListBox2, w->ListBox3,
                                                          w->ToolBarControl, w->SearchField}) {
            const QRect r(c->mapTo(w.get(), QPoint(0, 0)), c->size());
            if (c == w->ToolBarControl) { // four pixels wider than the content, by design
                EXPECT_EQ(r.width(), content.width() + 4);
            } else {
                EXPECT_FALSE(r.intersects(drawerRect)) << c->objectName().toStdString();
            }
        }

        // Sizes asked for are those of the content area, and the lists share its width.
        w->setWidth(900);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->content()->width(), 900);
        EXPECT_EQ(w->Width(), 900);
        EXPECT_EQ(w->ListBox2->width(), 429); // (900 - 43) / 2, rounded
        EXPECT_EQ(w->ListBox3->left() + w->ListBox3->width(), 20 + 2 * 429);
        EXPECT_EQ(windowRect(w->ListBox1).right(), 900 - 23 - 1); // the song lists end at W - 23
        EXPECT_EQ(drawer.Width(), 212);

        drawer.close();
        Module1::playlistWindowIsOpen = false;
        QCoreApplication::processEvents();
    }
}

} // namespace

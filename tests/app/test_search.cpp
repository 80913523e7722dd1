// The search field's flags and the clear box beside its label.
#include "app/Pictures.h"
#include "app/test_toolbar_fixture.h"
#include "framework/Controls.h"

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

class SearchFieldTest : public ShellWindowTest {
protected:
    // The event goes straight to the field, so the test does not depend on which widget has the
    // focus.
    void key(Qt::Key k, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window->SearchField, &event);
    }
    // What the clear box draws, on a transparent 16 x 16 image.
    QImage canvasImage() {
        // Both images use the same size, format and transparent fill, so a comparison with blank()
        // differs only by what was painted.
        QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter g(&img);
        window->CancelSearchCanvas_Paint(g);
        return img;
    }
    static QImage blank() {
        QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        return img;
    }
    QLineEdit& field() { return *window->SearchField; }
};

TEST_F(SearchFieldTest, EveryKeyAsksForASearchAndStillReachesTheField) {
    const struct {
        Qt::Key key;
        const char* text;
        const char* after;
    } keys[] = {
        {Qt::Key_A, "a", "abca"},  // a letter changes the text
        {Qt::Key_Left, "", "abc"}, // an arrow leaves it as it is
        {Qt::Key_Return, "\r", "abc"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.text);
        field().setText("abc");
        // The flag is lowered after setText(), so only the key that follows can raise it. The left
        // arrow shows that the key itself counts: the text stays "abc" and the search is still
        // asked for.
        Module1::timeToSearch = false;
        key(k.key, QString::fromLatin1(k.text));
        EXPECT_TRUE(Module1::timeToSearch);
        // setText() leaves the cursor at the end, which is why typing "a" gives "abca".
        EXPECT_EQ(field().text(), QString::fromLatin1(k.after));
    }
}

TEST_F(SearchFieldTest, EmptyingTheFieldBringsBackTheViewItWasStartedFrom) {
    // The playlist comes back only when the drawer is open on a row other than 0, and row -1, no
    // selection, counts as such. A closed drawer or row 0 brings back the artist and album view.
    const struct {
        bool drawerOpen;
        int drawerRow;
        bool playlist; // the playlist's songs, else the artist and album view
    } cases[] = {
        {false, -1, false},
        {true, 0, false},
        {true, 2, true},
        {true, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "drawer " << c.drawerOpen << " row " << c.drawerRow);
        field().setText("ab");
        Module1::playlistWindowIsOpen = c.drawerOpen;
        drawer.row = c.drawerRow;
        // Both flags are cleared after the field and drawer are prepared, so each change below is
        // due to the edit under test.
        Module1::albumChanged = Module1::playListChanged = false;

        // Going from "ab" to "a" leaves a text to search for, so neither view is asked for yet.
        // Only the step to an empty field raises a flag, and then exactly one of the two.
        field().setText("a"); // still a search
        EXPECT_FALSE(Module1::albumChanged);
        EXPECT_FALSE(Module1::playListChanged);

        field().setText("");
        EXPECT_EQ(Module1::playListChanged, c.playlist);
        EXPECT_EQ(Module1::albumChanged, !c.playlist);
    }
}

TEST_F(SearchFieldTest, TheClearBoxShowsItsIconOnlyWhileTheFieldHoldsText) {
    EXPECT_EQ(canvasImage(), blank());

    field().setText("x");
    const QImage drawn = canvasImage();
    QImage expected = blank();
    {
        // The inner scope ends the painter before the image is compared.
        QPainter g(&expected);
        g.drawPixmap(0, 0, Pictures::masked(*close_16(), close_16_mask()));
    }
    EXPECT_EQ(drawn, expected);
    // Without this check, an icon that drew nothing would pass the comparison above.
    EXPECT_NE(drawn, blank());

    field().setText("");
    EXPECT_EQ(canvasImage(), blank());
}

TEST_F(SearchFieldTest, AReleaseOnTheClearBoxEmptiesTheFieldEdgesIncluded) {
    // The bounds are 0 to 16 with both ends included, on a box 16 pixels wide. So 16 is inside,
    // although the last pixel is number 15, while 17 and -1 are outside.
    const struct {
        int x, y;
        bool inside;
    } points[] = {
        {0, 0, true},   {8, 8, true},   {16, 16, true}, {16, 0, true},  {0, 16, true},
        {17, 8, false}, {8, 17, false}, {-1, 8, false}, {8, -1, false}, {40, 40, false},
    };
    // The points above are chosen for a box of this size, so another size ends the test here.
    ASSERT_EQ(window->CancelSearchCanvas->width(), 16);
    ASSERT_EQ(window->CancelSearchCanvas->height(), 16);
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        field().setText("Songs not in iTunes");
        // The field starts disabled, so a release inside has to enable it as well as empty it, and
        // a release outside has to leave both alone.
        field().setEnabled(false);
        // The press is accepted at each point, outside ones too. Whether the field is cleared is
        // decided by the position of the release.
        EXPECT_TRUE(window->CancelSearchCanvas_MouseDown(p.x, p.y));
        window->CancelSearchCanvas_MouseUp(p.x, p.y);
        EXPECT_EQ(field().text().isEmpty(), p.inside);
        EXPECT_EQ(field().isEnabled(), p.inside);
    }
}

TEST_F(SearchFieldTest, PressingInTheBoxAndReleasingOutsideChangesNothing) {
    field().setText("abc");
    ui::press(window->CancelSearchCanvas, QPoint(4, 4));
    // The release at x = 30 is beyond the limit of 16, so the earlier press at (4, 4) has no
    // effect.
    ui::release(window->CancelSearchCanvas, QPoint(30, 4));
    EXPECT_EQ(field().text(), "abc");

    ui::click(window->CancelSearchCanvas, QPoint(4, 4));
    EXPECT_EQ(field().text(), "");
}

// The library comparison leaves its results behind a disabled field that reads
// "Songs not in iTunes"; the clear box is the way back.
TEST_F(SearchFieldTest, ClearingSongsNotInITunesWithTheDrawerClosed) {
    field().setText("Songs not in iTunes");
    field().setEnabled(false);
    // Cleared after the text is set, so the flag checked below comes from the click.
    Module1::albumChanged = false;
    ui::click(window->CancelSearchCanvas);
    EXPECT_EQ(field().text(), "");
    EXPECT_TRUE(field().isEnabled());
    EXPECT_TRUE(Module1::albumChanged);
    EXPECT_FALSE(Module1::playListChanged);
    EXPECT_TRUE(log.isEmpty()); // the drawer is not touched
}

TEST_F(SearchFieldTest, ClearingSongsNotInITunesWithTheDrawerOpen) {
    field().setText("Songs not in iTunes");
    field().setEnabled(false);
    Module1::playlistWindowIsOpen = true;
    // As in the table of the emptying test, an open drawer with row -1 leads to the playlist flag.
    drawer.row = -1; // the comparison leaves no drawer row selected
    ui::click(window->CancelSearchCanvas);
    EXPECT_EQ(field().text(), "");
    EXPECT_TRUE(field().isEnabled());
    EXPECT_TRUE(Module1::playListChanged);
    // Besides raising the flag, the click has the drawer select its row 0. With the drawer closed,
    // the log stays empty.
    EXPECT_EQ(log, QStringList{"drawer row 0"});
}

} // namespace

// The main window as it is built, before its start-up sequence runs.
#include "app/MainWindow.h"
#include "app/Toolbar.h"
#include "device/Module1.h"
#include "framework/Controls.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"
#include "platform/MoviePlayer.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <memory>

namespace {

// Builds a new main window for each test without showing it. Visibility is therefore checked
// through each control's own setting, as nothing is really on the screen unless a test calls
// show().
class MainWindowLayoutTest : public ::testing::Test {
protected:
    // The globals are reset before the window is built, so that values left by another test cannot
    // influence it. TearDown goes the other way round and destroys the window first, so no live
    // window is there when the globals change.
    void SetUp() override {
        Module1::resetToStartValues();
        w = std::make_unique<MainWindow>();
    }
    void TearDown() override {
        w.reset();
        Module1::resetToStartValues();
    }
    // Geometry in window coordinates, whatever the control's parent.
    QRect windowRect(const QWidget* c) const {
        // Controls on the toolbar or on another control have positions relative to that parent.
        // CancelSearchCanvas, for example, sits at (49, 1) inside StaticText4, which is at (478,
        // 3), and this gives (527, 4).
        return QRect(c->mapTo(w->content(), QPoint(0, 0)), c->size());
    }
    std::unique_ptr<MainWindow> w;
};

struct ControlCase {
    const char* name;
    QRect rect;
    // Compared with isHidden(), the control's own flag. isVisible() would be false for all of them
    // while the window is not shown.
    bool hidden;
    const char* text; // nullptr: no text to check
};

// Every visual control with its place, size, visibility and initial text.
const ControlCase kControls[] = {
    {"ListBox1d", {20, 225, 617, 308}, true, nullptr},
    {"ListBox1c", {20, 241, 617, 308}, true, nullptr},
    {"ListBox1b", {20, 261, 617, 308}, true, nullptr},
    {"ListBox2", {20, 97, 309, 106}, false, nullptr},
    {"ListBox1", {20, 279, 617, 308}, false, nullptr},
    {"ListBox3", {329, 97, 297, 106}, false, nullptr},
    {"ToolBarControl", {0, 0, 664, 57}, false, nullptr},
    {"RefreshButton", {0, 0, 50, 50}, false, nullptr},
    {"CopyButton", {53, 0, 50, 50}, false, nullptr},
    {"BackupButton", {103, 0, 50, 50}, false, nullptr},
    {"SettingsButton", {188, 0, 50, 50}, false, nullptr},
    {"EjectButton", {293, 0, 50, 50}, false, nullptr},
    {"PlayListButton", {242, 0, 50, 50}, false, nullptr},
    {"Canvas4", {347, 0, 50, 50}, false, nullptr},
    {"SearchField", {477, 26, 160, 22}, false, ""},
    {"StaticText4", {478, 3, 100, 20}, false, "Search:"},
    {"CancelSearchCanvas", {527, 4, 16, 16}, false, nullptr},
    {"AddButton", {141, 0, 50, 50}, false, nullptr},
    {"SearchProgressWheel", {455, 29, 16, 16}, true, nullptr},
    {"VolumePopup", {20, 67, 163, 20}, false, nullptr},
    {"ConnectionStatic", {191, 67, 163, 20}, false, "No iPod Found"},
    {"MoviePlayer1", {470, 67, 163, 16}, false, nullptr},
    {"MovieText", {301, 67, 163, 20}, false, "No Song Selected"},
    {"NumDisplayedStatic", {20, 589, 617, 21}, false, "0 Songs Displayed, 0 Songs Selected"},
    {"LoadTimeStatic", {20, 589, 163, 20}, true, "(Load Time = 0 secs)"},
    {"OpenMovieButton", {516, 64, 90, 20}, true, "Open Movie"},
};

TEST_F(MainWindowLayoutTest, WindowSizeTitleAndLimits) {
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Korvessa\u2122"));
    EXPECT_EQ(w->Width(), 660);
    EXPECT_EQ(w->Height(), 615);
    EXPECT_EQ(w->MinWidth(), 660);
    EXPECT_EQ(w->MinHeight(), 400);
    // The limits are set on the content area, not on the outer window, whose height also has to
    // hold the menu bar.
    EXPECT_EQ(w->content()->minimumSize(), QSize(660, 400));
    EXPECT_EQ(w->content()->maximumSize(), QSize(32000, 32000));
    EXPECT_FALSE(w->volPopLock);
    EXPECT_FALSE(w->isResizing);

    w->show();
    // Shown, the area the controls live in has the design size, below the menu bar.
    EXPECT_EQ(w->content()->size(), QSize(660, 615));
    EXPECT_EQ(w->Width(), 660);
    EXPECT_EQ(w->Height(), 615);
    // Asked for less than the minimum, the window keeps to it.
    w->setWidth(500);
    // Both requests are below the limits, so 500 by 300 ends up as 660 by 400.
    w->setHeight(300);
    EXPECT_EQ(w->content()->size(), QSize(660, 400));
}

// Controls are looked up by object name at any depth, so renaming one fails here even if its place
// is unchanged.
TEST_F(MainWindowLayoutTest, EveryControlByNameWithItsPlaceTextAndVisibility) {
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(c.name);
        auto* control = w->findChild<QWidget*>(QString::fromLatin1(c.name));
        // A missing control ends the whole test, because the checks below would use a null
        // pointer.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(windowRect(control), c.rect);
        EXPECT_EQ(control->isHidden(), c.hidden);
        EXPECT_TRUE(control->isEnabled());
        // An empty string in the table is still compared, as for SearchField; only a null pointer
        // skips the check.
        if (c.text) {
            // The three classes have no common text() method, so each is tried in turn. A table
            // entry with a text for some other class fails instead of passing unchecked.
            if (auto* l = qobject_cast<QLabel*>(control))
                EXPECT_EQ(l->text(), c.text);
            else if (auto* e = qobject_cast<QLineEdit*>(control))
                EXPECT_EQ(e->text(), c.text);
            else if (auto* b = qobject_cast<QPushButton*>(control))
                EXPECT_EQ(b->text(), c.text);
            else
                ADD_FAILURE() << "no text to read";
        }
    }
    EXPECT_EQ(w->VolumePopup->count(), 0);
    EXPECT_TRUE(w->MoviePlayer1->movie().isNil());
    EXPECT_EQ(w->MoviePlayer1->rate(), 0.0);
    EXPECT_FALSE(w->MovieText->wordWrap());
    // The alignment is a set of flags; masking one bit checks the horizontal part and leaves the
    // vertical one open.
    EXPECT_TRUE(w->StaticText4->alignment() & Qt::AlignLeft);
    EXPECT_TRUE(w->MovieText->alignment() & Qt::AlignRight);
    EXPECT_TRUE(w->NumDisplayedStatic->alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(w->OpenMovieButton->isDefault());
    // Without a focus policy, a click on the clear box leaves the keyboard focus where it was.
    EXPECT_EQ(w->CancelSearchCanvas->focusPolicy(), Qt::NoFocus);
}

// Draws the label into an image and measures the band of rows that contain dark pixels. A wrapped
// title would put ink on a second line and make that band taller than one line of the font.
TEST_F(MainWindowLayoutTest, ALongSongTitleStaysOnOneLine) {
    const QString title = QStringLiteral("A Song Title Far Too Long For The Box Beside The Player");
    w->MovieText->setText(title);
    EXPECT_EQ(w->MovieText->text(), title); // only the drawing is cut
    const QImage shot = w->MovieText->grab().toImage();
    // These start values lie outside the image, so the first dark pixel replaces both, and bottom
    // stays -1 if there is none.
    int top = shot.height(), bottom = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // An empty picture has to be caught first: with a height of 20 the expression below would be
    // -1 - 20 + 1 = -20 and pass.
    ASSERT_GE(bottom, 0) << "nothing drawn";
    // Both end rows count, hence the + 1: ink from row 4 to row 15 is 12 rows high.
    EXPECT_LE(bottom - top + 1, QFontMetrics(w->MovieText->font()).height());
}

// The window's member pointers and the object names must agree, because other code can reach a
// control either way.
TEST_F(MainWindowLayoutTest, MembersAreTheNamedControls) {
    const std::pair<QObject*, const char*> members[] = {
        {w->ListBox1, "ListBox1"},
        {w->ListBox1b, "ListBox1b"},
        {w->ListBox1c, "ListBox1c"},
        {w->ListBox1d, "ListBox1d"},
        {w->ListBox2, "ListBox2"},
        {w->ListBox3, "ListBox3"},
        {w->ListTimer, "ListTimer"},
        {w->FindiPodTimer, "FindiPodTimer"},
        {w->ColWidthTimer, "ColWidthTimer"},
        {w->TCPSocket1, "TCPSocket1"},
        {w->ToolBarControl, "ToolBarControl"},
        {w->SearchField, "SearchField"},
        {w->VolumePopup, "VolumePopup"},
        {w->MoviePlayer1, "MoviePlayer1"},
        {w->OpenMovieButton, "OpenMovieButton"},
        {w->LoadTimeStatic, "LoadTimeStatic"},
    };
    for (const auto& [object, name] : members) {
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->objectName(), name);
        // The lookup uses QObject, since the timers and the socket are not widgets. Comparing the
        // pointer also catches another object that has the same name and is found first.
        EXPECT_EQ(w->findChild<QObject*>(QString::fromLatin1(name)), object) << name;
    }
}

TEST_F(MainWindowLayoutTest, ControlsOnOtherControlsHaveThemAsParent) {
    // The element type is spelled out because the pointers have different classes and no common
    // type could be deduced.
    for (QWidget* b : std::initializer_list<QWidget*>{
             w->RefreshButton, w->CopyButton, w->BackupButton, w->SettingsButton, w->EjectButton,
             w->PlayListButton, w->AddButton, w->Canvas4, w->SearchField, w->StaticText4,
             w->SearchProgressWheel})
        EXPECT_EQ(b->parentWidget(), w->ToolBarControl) << b->objectName().toStdString();
    EXPECT_EQ(w->CancelSearchCanvas->parentWidget(), w->StaticText4);
    EXPECT_EQ(w->LoadTimeStatic->parentWidget(), w->NumDisplayedStatic);
    // The clear box lies inside its parent's area, so it hides and moves with it.
    EXPECT_TRUE(
        QRect(QPoint(0, 0), w->StaticText4->size()).contains(w->CancelSearchCanvas->geometry()));
    w->StaticText4->hide();
    // isVisibleTo() tells whether the box would be seen if the content area were shown. Its own
    // flag has not changed; the hidden parent alone makes this false.
    EXPECT_FALSE(w->CancelSearchCanvas->isVisibleTo(w->content()));
}

// Qt keeps the children of a widget in stacking order, so a raise() or lower() in the window's
// construction would change this list as well.
TEST_F(MainWindowLayoutTest, ControlsAreStackedInCreationOrder) {
    // Later controls lie above earlier ones: the window's direct children in order.
    QStringList order;
    // Only direct children are listed, so the toolbar's buttons do not appear, and objects that
    // are not widgets are skipped.
    for (QObject* o : w->content()->children())
        if (o->isWidgetType()) order << o->objectName();
    EXPECT_EQ(order,
              (QStringList{"ListBox1d", "ListBox1c", "ListBox1b", "ListBox2", "ListBox1",
                           "ListBox3", "ToolBarControl", "VolumePopup", "ConnectionStatic",
                           "MoviePlayer1", "MovieText", "NumDisplayedStatic", "OpenMovieButton"}));
}

// The four song lists must agree column by column. Each has 20 headings and 20 widths, and the
// last width, 0, is what hides SongID.
TEST_F(MainWindowLayoutTest, SongListsShareTheSongRowLayout) {
    const QStringList headings = {
        "Num",      "Song",       "Artist",        "Album",       "Genre",      "Type",  "Location",
        "Composer", "Comments",   "Size",          "Time",        "Bit Rate",   "Track", "Year",
        "Rating",   "Date Added", "Date Modified", "Last Played", "Play Count", "SongID"};
    for (ListBox* list : {w->ListBox1, w->ListBox1b, w->ListBox1c, w->ListBox1d}) {
        SCOPED_TRACE(list->objectName().toStdString());
        // This must hold before going on, since the loop below reads the headings 0 to 19.
        ASSERT_EQ(list->columnCount(), 20);
        QStringList got;
        for (int i = 0; i < 20; ++i)
            got << list->heading(i);
        EXPECT_EQ(got, headings);
        EXPECT_TRUE(list->hasHeading());
        EXPECT_EQ(list->columnWidths(),
                  "50,100,100,100,100,100,100,100,100,50,50,50,50,50,50,125,125,125,100,0");
        EXPECT_EQ(list->columnWidthActual(19), 0);
        EXPECT_EQ(list->selectionType(), ListBox::SelectionMultiple);
        EXPECT_TRUE(list->columnsResizable());
        // No column is sorted at first; -1 stands for none.
        EXPECT_EQ(list->sortedColumn(), -1);
        // The hidden SongID column is there in every row.
        list->addRow(QStringList{"1", "Song", "", "", "", "", "", "", "", "",
                                 "",  "",     "", "", "", "", "", "", "", "4711"});
        // The row has 20 cells, so the ID is at index 19 and can be read although its column has
        // no width.
        EXPECT_EQ(list->cell(0, 19), "4711");
    }
    // Exactly one song list is seen at first.
    EXPECT_TRUE(w->ListBox1->visible());
    EXPECT_FALSE(w->ListBox1b->visible());
    EXPECT_FALSE(w->ListBox1c->visible());
    EXPECT_FALSE(w->ListBox1d->visible());
}

// Unlike the song lists, whose columns can be resized, these two keep their single column fixed.
// Several rows can still be selected in either.
TEST_F(MainWindowLayoutTest, ArtistAndAlbumListsHaveOneFixedColumn) {
    const std::pair<ListBox*, const char*> lists[] = {{w->ListBox2, "Artist"},
                                                      {w->ListBox3, "Album"}};
    for (const auto& [list, heading] : lists) {
        SCOPED_TRACE(heading);
        EXPECT_EQ(list->columnCount(), 1);
        EXPECT_EQ(list->heading(0), heading);
        EXPECT_FALSE(list->columnUserResizable(0));
        EXPECT_EQ(list->selectionType(), ListBox::SelectionMultiple);
        EXPECT_TRUE(list->visible());
    }
}

// ListTimer and ColWidthTimer are in repeating mode as soon as the window is built. FindiPodTimer
// already has its period of 500 but stays off until its mode is changed.
TEST_F(MainWindowLayoutTest, TimersAndSocket) {
    EXPECT_EQ(w->ListTimer->mode(), Timer::ModeMultiple);
    EXPECT_EQ(w->ListTimer->period(), 150);
    EXPECT_EQ(w->FindiPodTimer->mode(), Timer::ModeOff);
    EXPECT_EQ(w->FindiPodTimer->period(), 500);
    EXPECT_EQ(w->ColWidthTimer->mode(), Timer::ModeMultiple);
    EXPECT_EQ(w->ColWidthTimer->period(), 1000);
    // The cast gives null for any other class, so this checks the type of the object as well as
    // its presence.
    EXPECT_NE(qobject_cast<QNetworkAccessManager*>(w->TCPSocket1), nullptr);
}

// Checks the state in which the toolbar and its buttons are built. Canvas4 is not in the loop;
// only its visibility is checked, at the end.
TEST_F(MainWindowLayoutTest, ToolbarSettingsAndButtons) {
    ESToolbarController* bar = w->ToolBarControl;
    EXPECT_FALSE(bar->IsHidden);
    EXPECT_FALSE(bar->showCM);
    EXPECT_FALSE(bar->blnInitial);
    EXPECT_FALSE(bar->ComplexWIndow);
    EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
    for (ESToolbarButton* b : {w->RefreshButton, w->CopyButton, w->BackupButton, w->AddButton,
                               w->SettingsButton, w->PlayListButton, w->EjectButton}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(b->pack.wasCM);
        EXPECT_FALSE(b->pack.isMOEnabled);
        // This flag is separate from the widget's own enabled state, which is true for the same
        // buttons in the control table test.
        EXPECT_FALSE(b->pack.isEnabled);
        EXPECT_FALSE(b->pack.OnCompositeWindow);
        EXPECT_FALSE(b->pack.isMDEnabled);
        EXPECT_FALSE(b->pack.PSSelected);
        EXPECT_TRUE(b->pack.IsVisible);
    }
    EXPECT_TRUE(w->Canvas4->pack.IsVisible);
}

} // namespace

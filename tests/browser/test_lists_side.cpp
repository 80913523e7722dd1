// The artist and album lists: the All row standing alone, the change flags, type-ahead;
// and the row shading of the main window's lists.
#include "ListsFixture.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace {

using namespace lists_test;
using namespace Module1;

// ---- Selection changes

TEST_F(ListsTest, TheAllRowStandsAlone) {
    load(smallLibrary());
    artistChanged = false;
    w->SearchField->setText("something");
    ListBox& artists = *w->ListBox2;
    artists.setListIndex(-1);
    artistChanged = false;
    for (int r : {0, 1, 2, 3})
        artists.setSelected(r, true);
    EXPECT_EQ(selectedRows(artists), QList<int>{0});
    EXPECT_TRUE(artistChanged);
    EXPECT_EQ(w->SearchField->text(), "");
}

TEST_F(ListsTest, NamedRowsStaySelectedTogether) {
    load(smallLibrary());
    w->SearchField->setText("something");
    artistChanged = false;
    selectByName(*w->ListBox2, {"Abba", "Bjork"});
    EXPECT_EQ(selectedRows(*w->ListBox2), (QList<int>{1, 3}));
    EXPECT_TRUE(artistChanged);
    EXPECT_EQ(w->SearchField->text(), "");
}

TEST_F(ListsTest, DeselectingEverythingStillRaisesTheFlag) {
    load(smallLibrary());
    pass();
    ASSERT_EQ(selectedRows(*w->ListBox3), QList<int>{0});
    albumChanged = false;
    w->ListBox3->setSelected(0, false);
    EXPECT_TRUE(albumChanged);
    EXPECT_TRUE(selectedRows(*w->ListBox3).isEmpty());
}

// ---- Type-ahead

struct TypeAheadCase {
    const char* name;
    QStringList keys;
    int selected; // the row selected alone after the keys; -1: the selection stays as it was
};

class ArtistTypeAhead : public ListsTest, public ::testing::WithParamInterface<TypeAheadCase> {};

TEST_P(ArtistTypeAhead, SelectsTheFirstNameWithTheInitial) {
    const TypeAheadCase& c = GetParam();
    std::vector<Song> songs;
    for (const char* artist : {"Abba", "Beck", "Bjork", "ZZ Top", "Zappa", "Émilie", "Ölfus"})
        for (const char* title : {"one", "two", "three"})
            songs.push_back({title, artist, QString(artist) + " album"});
    // Rows: All, Abba, Beck, Bjork, Unnamed Artist, Zappa, ZZ Top, Émilie, Ölfus (the
    // comparison folds case and orders by code point).
    load(songs);
    ListBox& artists = *w->ListBox2;
    artists.setHeight(60); // a few rows visible, so scrolling shows
    w->show();
    selectByName(artists, {"Abba", "Bjork"});
    artistChanged = false;

    for (const QString& k : c.keys)
        EXPECT_FALSE(w->ListBox2_KeyDown(k)); // the key goes on to the list

    if (c.selected < 0) {
        EXPECT_EQ(selectedRows(artists), (QList<int>{1, 3}));
        EXPECT_FALSE(artistChanged);
    } else {
        EXPECT_EQ(selectedRows(artists), QList<int>{c.selected});
        // At the top, as far as the list can scroll.
        const int lastTop = artists.tableView()->verticalScrollBar()->maximum();
        ASSERT_GT(lastTop, 2);
        EXPECT_EQ(artists.scrollPosition(), std::min(c.selected, lastTop));
        EXPECT_TRUE(artistChanged);
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Keys, ArtistTypeAhead,
                         ::testing::Values(TypeAheadCase{"LowerCase", {"b"}, 2},
                                           TypeAheadCase{"UpperCase", {"B"}, 2},
                                           TypeAheadCase{"SameLetterAgain", {"b", "b"}, 2},
                                           TypeAheadCase{"AccentedInitial", {"Ö"}, 8},
                                           TypeAheadCase{"FirstOfTwoWithTheInitial", {"z"}, 5},
                                           TypeAheadCase{"NoNameWithIt", {"q"}, -1},
                                           TypeAheadCase{"ArrowKey", {QString(QChar(31))}, -1},
                                           TypeAheadCase{"NoText", {""}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListsTest, AlbumTypeAheadWithAllArtistsFollowsTheAlbumArray) {
    load(smallLibrary());
    pass(); // All, Arrival, Greatest Hits, Homogenic, Mellow Gold, Odelay, Unnamed Album
    EXPECT_FALSE(w->ListBox3_KeyDown("m"));
    EXPECT_EQ(selectedRows(*w->ListBox3), QList<int>{4});
    EXPECT_EQ(w->ListBox3->cell(4, 0), "Mellow Gold");
    EXPECT_TRUE(albumChanged);
}

TEST_F(ListsTest, AlbumTypeAheadForChosenArtistsLooksInTheListedAlbums) {
    load(smallLibrary());
    pass();
    selectByName(*w->ListBox2, {"Beck"});
    pass(); // All (3 Albums), Mellow Gold, Odelay, Greatest Hits
    ASSERT_EQ(column(*w->ListBox3, 0),
              (QStringList{"All (3 Albums)", "Mellow Gold", "Odelay", "Greatest Hits"}));
    for (const auto& [key, row] : {std::pair{"g", 3}, std::pair{"o", 2}, std::pair{"m", 1}}) {
        EXPECT_FALSE(w->ListBox3_KeyDown(key));
        EXPECT_EQ(selectedRows(*w->ListBox3), QList<int>{row}) << key;
    }
    EXPECT_FALSE(w->ListBox3_KeyDown("a")); // Arrival is not Beck's
    EXPECT_EQ(selectedRows(*w->ListBox3), QList<int>{1});
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ListsTest, TypeAheadBeyondTheListShowsItsMessageAndLetsTheKeyGoOn) {
    load(smallLibrary());
    // The album list was never filled: the array's row is not there.
    EXPECT_FALSE(w->ListBox3_KeyDown("h"));
    EXPECT_EQ(dialogs.messages(), QStringList{"OutOfBounds in Listbox 3 KeyDown"});
}

// ---- Row shading

QColor pixel(const QImage& img, int x, int y) {
    return img.pixelColor(x, y);
}

struct ShadeCase {
    const char* name;
    bool (MainWindow::*handler)(QPainter&, int, int);
};

class Shading : public ListsTest, public ::testing::WithParamInterface<ShadeCase> {};

TEST_P(Shading, EvenRowsArePaleBlueUnlessTurnedOff) {
    const QColor shade(237, 243, 254);
    for (const bool off : {false, true}) {
        DisableRowShading = off;
        for (int row = 0; row < 6; ++row) {
            // A cell 900 wide and 18 high at (10, 4) of the list's drawing.
            QImage img(1000, 40, QImage::Format_ARGB32);
            img.fill(Qt::white);
            QPainter g(&img);
            g.setClipRect(QRect(10, 4, 900, 18));
            g.translate(10, 4);
            EXPECT_FALSE((w->*GetParam().handler)(g, row, 3));
            g.end();
            const bool shaded = !off && row % 2 == 0;
            for (const QPoint p : {QPoint(10, 4), QPoint(909, 21), QPoint(500, 12)})
                EXPECT_EQ(pixel(img, p.x(), p.y()), shaded ? shade : QColor(Qt::white))
                    << "row " << row << " off " << off << " at " << p.x();
            // Nothing outside the cell.
            EXPECT_EQ(pixel(img, 9, 4), QColor(Qt::white));
            EXPECT_EQ(pixel(img, 910, 23), QColor(Qt::white));
        }
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Shading,
    ::testing::Values(ShadeCase{"ListBox1", &MainWindow::ListBox1_CellBackgroundPaint},
                      ShadeCase{"ListBox1b", &MainWindow::ListBox1b_CellBackgroundPaint},
                      ShadeCase{"ListBox1c", &MainWindow::ListBox1c_CellBackgroundPaint},
                      ShadeCase{"ListBox1d", &MainWindow::ListBox1d_CellBackgroundPaint},
                      ShadeCase{"ListBox2", &MainWindow::ListBox2_CellBackgroundPaint},
                      ShadeCase{"ListBox3", &MainWindow::ListBox3_CellBackgroundPaint}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListsTest, ShadedRowsOnScreenAlternate) {
    load(smallLibrary());
    pass();
    w->show();
    ListBox& list = *w->ListBox1;
    QCoreApplication::processEvents();
    const QImage img = list.tableView()->viewport()->grab().toImage();
    const int h = list.rowHeight();
    ASSERT_GT(h, 0);
    const QColor shade(237, 243, 254);
    // A spot in the first column, left of any text.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(img.pixelColor(1, row * h + h / 2), row % 2 == 0 ? shade : QColor(Qt::white))
            << "row " << row;
}

} // namespace

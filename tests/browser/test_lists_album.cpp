// The album list: its rows for the chosen artists, the count in its first row, and the
// selection it leaves.
#include "ListsFixture.h"

namespace {

using namespace lists_test;
using namespace Module1;

struct AlbumCase {
    const char* name;
    std::vector<Song> songs;
    QList<int> artistRows; // selected in ListBox2 before the rebuild
    QStringList rows;      // ListBox3 after it
};

class AlbumListTest : public ListsTest, public ::testing::WithParamInterface<AlbumCase> {};

// With artists chosen, albums come in song order, each once. For Abba and Beck the songs give
// Arrival, Mellow Gold, Greatest Hits and Odelay, and Beck's later song on Greatest Hits adds
// nothing, so the count is 4. With row 0 among the chosen rows the others are ignored, and the
// sorted list counts "Unnamed Album" too, although each song has an album.
TEST_P(AlbumListTest, RowsAndCountForTheChosenArtists) {
    const AlbumCase& c = GetParam();
    load(c.songs);
    ListBox& artists = *w->ListBox2;
    // load() leaves row 0 selected; without this, each case would count as "All".
    artists.setListIndex(-1);
    for (int r : c.artistRows)
        artists.setSelected(r, true);
    // Rows selected before must not survive.
    w->ListBox3->addRow("old");
    w->ListBox3->setSelected(0, true);
    w->ListBox3->setScrollPosition(0);
    // Cleared last, because selecting the old row runs the same change handling and may already
    // have set it.
    albumChanged = false;

    w->BuildAlbumList(artCol);

    // The count leaves out the first row itself, and 0 takes the singular just as 1 does.
    EXPECT_EQ(column(*w->ListBox3, 0), c.rows);
    EXPECT_EQ(selectedRows(*w->ListBox3), QList<int>{0});
    EXPECT_TRUE(albumChanged); // selecting row 0 ran the album list's change handling
    EXPECT_TRUE(w->ListBox2->visible());
    EXPECT_TRUE(w->ListBox3->visible());
    EXPECT_EQ(w->ListBox3->scrollPosition(), 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

std::vector<Song> songsOf(std::initializer_list<std::pair<const char*, const char*>> artistAlbum) {
    std::vector<Song> out;
    for (const auto& [artist, album] : artistAlbum)
        out.push_back({QString("song of ") + artist, artist, album});
    return out;
}

// Artist rows: 0 All, 1 Abba, 2 Beck, 3 Bjork, 4 Unnamed Artist.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlbumListTest,
    ::testing::Values(
        AlbumCase{"NothingChosen", smallLibrary(), {}, {"All (0 Album)"}},
        AlbumCase{"AllRowWithOthersListsEveryAlbumSorted",
                  smallLibrary(),
                  {0, 2},
                  {"All (6 Albums)", "Arrival", "Greatest Hits", "Homogenic", "Mellow Gold",
                   "Odelay", "Unnamed Album"}},
        AlbumCase{"SharedAlbumListedOnceWhereItsFirstSongStands",
                  smallLibrary(),
                  {1, 2},
                  {"All (4 Albums)", "Arrival", "Mellow Gold", "Greatest Hits", "Odelay"}},
        AlbumCase{"OneAlbumIsSingular", smallLibrary(), {3}, {"All (1 Album)", "Homogenic"}},
        AlbumCase{"TwoAlbumsArePlural",
                  smallLibrary(),
                  {1},
                  {"All (2 Albums)", "Arrival", "Greatest Hits"}},
        AlbumCase{"AlbumNamedLikeTheFirstRowIsNotListedForChosenArtists",
                  songsOf({{"Abba", "All Albums"}, {"Abba", "Arrival"}}),
                  {1},
                  {"All (1 Album)", "Arrival"}},
        AlbumCase{"AlbumNamedLikeTheFirstRowIsListedForAll",
                  songsOf({{"Abba", "All Albums"}, {"Abba", "Arrival"}}),
                  {0},
                  {"All (3 Albums)", "All Albums", "Arrival", "Unnamed Album"}},
        AlbumCase{"AlbumNamesCompareIgnoringCase",
                  songsOf({{"Abba", "Arrival"}, {"Abba", "ARRIVAL"}, {"Abba", "Gold"}}),
                  {1},
                  {"All (2 Albums)", "Arrival", "Gold"}},
        AlbumCase{"NoSongsAtAll", {}, {1}, {"All (0 Album)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListsTest, ComposerColumnChoosesTheAlbums) {
    // Set before load(), so that ListBox2 is filled with composers. Only then is row 3 Hansen and
    // compCol the column to compare it with.
    IsComposerFiltered = true;
    load(smallLibrary()); // composers: 1 Andersson, 2 Gudmundsdottir, 3 Hansen
    w->ListBox2->setListIndex(3);
    w->BuildAlbumList(compCol);
    // The order of Hansen's songs 12, 15 and 17, not the alphabet.
    EXPECT_EQ(column(*w->ListBox3, 0),
              (QStringList{"All (3 Albums)", "Mellow Gold", "Odelay", "Greatest Hits"}));
}

TEST_F(ListsTest, AFailureKeepsTheRowsAddedSoFar) {
    load(smallLibrary());
    // Beck has songs, so there is a choice to compare and the bad column is really read.
    w->ListBox2->setListIndex(2);
    w->BuildAlbumList(25); // no such column in the song table
    EXPECT_EQ(dialogs.messages(), QStringList{"OutOfBounds in Build Album List"});
    // The first row starts as plain "All Albums" and gets its count only after the albums are
    // listed, so a failure in between leaves it without a number.
    EXPECT_EQ(column(*w->ListBox3, 0), QStringList{"All Albums"});
}

} // namespace

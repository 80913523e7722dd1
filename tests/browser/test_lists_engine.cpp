// The list engine: which song list a pass shows and what it fills it with, the playlist
// pass, the browse row, the search hand-shake, and its failure message.
#include "ListsFixture.h"

#include "browser/SearchThread.h"

namespace {

using namespace lists_test;
using namespace Module1;

// ---- All songs and the artist and album filters

TEST_F(ListsTest, FirstPassAfterAReadShowsEverySongAtTheTop) {
    load(smallLibrary());
    // The wrong list is put up before the pass, so the pass has to hide ListBox1c and bring back
    // ListBox1 itself. With ListBox1 already on screen, a pass that switched nothing would go
    // unnoticed.
    w->ListBox1->setVisible(false);
    w->ListBox1c->setVisible(true);

    pass();

    EXPECT_EQ(shownLists(), "ListBox1");
    EXPECT_EQ(titles(*w->ListBox1), (QStringList{"Dancing Queen", "Loser", "Jóga", "Fernando",
                                                 "Devils Haircut", "Hunter", "Where It's At"}));
    // Each row is the song-table row, Num cell included.
    EXPECT_EQ(column(*w->ListBox1, numCol), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(w->ListBox1->cell(1, songIDcol), "12");
    EXPECT_EQ(w->ListBox1->cell(1, sizCol), "2.0 MB");
    EXPECT_EQ(w->ListBox1->scrollPosition(), 0);
    // The count in row 0 takes in the Unnamed Album entry: five named albums and that one make 6.
    // The row for all albums does not count itself.
    EXPECT_EQ(column(*w->ListBox3, 0),
              (QStringList{"All (6 Albums)", "Arrival", "Greatest Hits", "Homogenic", "Mellow Gold",
                           "Odelay", "Unnamed Album"}));
    EXPECT_EQ(selectedRows(*w->ListBox3), QList<int>{0});
    EXPECT_TRUE(w->ListBox2->visible());
    EXPECT_TRUE(w->ListBox3->visible());
    EXPECT_FALSE(artistChanged);
    EXPECT_FALSE(albumChanged);
    EXPECT_FALSE(needToBuildList);
    EXPECT_TRUE(mainListboxWasVisible);
    // A size of zero is written ".0 MB", without a digit before the point.
    EXPECT_EQ(countsLine(), "7 Songs Displayed, 0 Songs Selected (.0 MB)");
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// One selection in the side lists and the songs it must leave. The artists are applied first and
// the albums only after another pass, because a change of artist rebuilds ListBox3 and selects its
// row 0.
struct FilterCase {
    const char* name;
    QStringList artists; // rows of ListBox2 selected by name; empty: none at all
    QStringList albums;  // rows of ListBox3 selected after the album list was rebuilt;
                         // empty: row 0 stays selected
    bool noAlbumRow;     // no row of ListBox3 selected
    QStringList titles;  // ListBox1b, in song-table order
};

// Runs the same steps for each FilterCase; the name field becomes the last part of the test's
// name.
class FilterTest : public ListsTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTest, FilteredListHoldsTheMatchingSongsInTableOrder) {
    const FilterCase& c = GetParam();
    load(smallLibrary());
    pass();

    selectByName(*w->ListBox2, c.artists);
    pass();
    // An empty albums list alone skips this step, so row 0 of ListBox3 stays selected and all
    // albums count. With noAlbumRow set, the same empty list is passed on and takes the selection
    // away, which must leave no songs at all.
    if (!c.albums.isEmpty() || c.noAlbumRow) {
        selectByName(*w->ListBox3, c.albums);
        pass();
    }

    EXPECT_EQ(shownLists(), "ListBox1b");
    EXPECT_EQ(titles(*w->ListBox1b), c.titles);
    EXPECT_FALSE(mainListboxWasVisible);
    EXPECT_FALSE(artistChanged);
    EXPECT_FALSE(albumChanged);
    // The Num cell still names the song-table row.
    for (int r = 0; r < w->ListBox1b->listCount(); ++r)
        EXPECT_EQ(aSongs(w->ListBox1b->cell(r, numCol).toInt(), songCol),
                  w->ListBox1b->cell(r, songCol));
    // The wording does not change with the number: the ArtistAndAlbum case, with its single title,
    // expects "1 Songs Displayed".
    EXPECT_EQ(countsLine(),
              QString::number(c.titles.size()) + " Songs Displayed, 0 Songs Selected (.0 MB)");
}

// Greatest Hits holds one song by Abba and one by Beck, so the album alone gives two songs and
// together with Beck only Where It's At. Both Bjork songs are on Homogenic, so that pair gives
// none. Having no artist selected means no songs, not all of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterTest,
    ::testing::Values(
        FilterCase{"OneArtist", {"Beck"}, {}, false, {"Loser", "Devils Haircut", "Where It's At"}},
        FilterCase{"TwoArtists",
                   {"Abba", "Bjork"},
                   {},
                   false,
                   {"Dancing Queen", "Jóga", "Fernando", "Hunter"}},
        FilterCase{"AlbumOfAllArtists",
                   {"All (4 Artists)"},
                   {"Greatest Hits"},
                   false,
                   {"Fernando", "Where It's At"}},
        FilterCase{"ArtistAndAlbum", {"Beck"}, {"Greatest Hits"}, false, {"Where It's At"}},
        FilterCase{"ArtistAndAlbumWithNoSongInCommon", {"Bjork"}, {"Greatest Hits"}, false, {}},
        FilterCase{"NoArtistSelected", {}, {}, false, {}},
        FilterCase{"ArtistWithNoAlbumRowSelected", {"Beck"}, {}, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListsTest, ArtistNamesMatchWithTheReadersComparison) {
    // The reader made "BECK" and "Beck" one name; every song of it is found.
    std::vector<Song> songs = smallLibrary();
    // Index 4 is Devils Haircut, the fifth song. Loser and Where It's At keep the spelling "Beck",
    // so the filter has to match both spellings to find three songs.
    songs[4].artist = "BECK";
    load(songs);
    pass();
    // The name is taken from aArtist instead of being written out, so the test does not depend on
    // which of the two spellings was kept.
    selectByName(*w->ListBox2, {aArtist(2)});
    pass();
    EXPECT_EQ(titles(*w->ListBox1b), (QStringList{"Loser", "Devils Haircut", "Where It's At"}));
}

TEST_F(ListsTest, ComposerModeFiltersOnTheComposerColumn) {
    IsComposerFiltered = true;
    load(smallLibrary());
    pass();
    EXPECT_EQ(w->ListBox2->heading(0), "Composer");
    EXPECT_EQ(column(*w->ListBox2, 0),
              (QStringList{"All (4 Composers)", "Andersson", "Gudmundsdottir", "Hansen",
                           "Unnamed Composer"}));

    selectByName(*w->ListBox2, {"Gudmundsdottir"});
    pass();
    EXPECT_EQ(titles(*w->ListBox1b), (QStringList{"Jóga", "Hunter"}));
    EXPECT_EQ(column(*w->ListBox3, 0), (QStringList{"All (1 Album)", "Homogenic"}));

    // The heading follows the flag at the next pass; the library is not loaded again for it.
    IsComposerFiltered = false;
    pass();
    EXPECT_EQ(w->ListBox2->heading(0), "Artist");
}

TEST_F(ListsTest, BackToAllSongsShowsTheStandingListWithItsSelection) {
    load(smallLibrary());
    pass();
    // List rows count from 0 and table rows from 1, so row 5 is Hunter, table row 6. The selection
    // has to survive the detour through ListBox1b, while the scroll position does not: it ends at
    // 0.
    w->ListBox1->setSelected(5, true);
    w->ListBox1->setScrollPosition(4);
    // A table cell rewritten as every writer of the table does it: the lists keep what they
    // show, so only a refill would show the new text.
    SongLists::keepShownRows();
    aSongs(6, songCol) = "changed in the table only";

    selectByName(*w->ListBox2, {"Abba"});
    pass();
    ASSERT_EQ(shownLists(), "ListBox1b");
    w->ListBox2->setListIndex(0);
    pass();

    EXPECT_EQ(shownLists(), "ListBox1");
    EXPECT_EQ(w->ListBox1->cell(5, songCol), "Hunter"); // not refilled
    EXPECT_EQ(selectedRows(*w->ListBox1), QList<int>{5});
    EXPECT_EQ(w->ListBox1->scrollPosition(), 0);
    // The two lists are treated differently on the way back: the filtered one is emptied, the full
    // one is kept with its rows and only shown again.
    EXPECT_EQ(w->ListBox1b->listCount(), 0);
    EXPECT_TRUE(mainListboxWasVisible);
    EXPECT_EQ(countsLine(), "7 Songs Displayed, 1 Songs Selected (1.0 MB)");
}

TEST_F(ListsTest, EmptySongTableShowsEmptyListsAndLowersTheFlags) {
    load({});
    pass();
    EXPECT_EQ(shownLists(), "ListBox1");
    EXPECT_EQ(w->ListBox1->listCount(), 0);
    // The placeholder album is listed and counted even without songs, and a count of one takes the
    // singular "Album".
    EXPECT_EQ(column(*w->ListBox3, 0), (QStringList{"All (1 Album)", "Unnamed Album"}));

    // Selecting no artist leads to the filtered list even when there is nothing to filter. Both
    // flags must still come down, or the next pass would be asked for the same rebuild again.
    selectByName(*w->ListBox2, {});
    pass();
    EXPECT_EQ(shownLists(), "ListBox1b");
    EXPECT_EQ(w->ListBox1b->listCount(), 0);
    EXPECT_FALSE(artistChanged);
    EXPECT_FALSE(albumChanged);
}

TEST_F(ListsTest, SeveralChangesWithinOnePeriodCostOneRebuild) {
    load(smallLibrary());
    pass();
    // A selection only raises a flag; the lists are read when the pass comes. Abba is replaced by
    // Bjork before that, so only Bjork's songs may appear.
    selectByName(*w->ListBox2, {"Abba"});
    selectByName(*w->ListBox2, {"Bjork"});
    w->ListBox3->setListIndex(0);
    pass();
    EXPECT_EQ(titles(*w->ListBox1b), (QStringList{"Jóga", "Hunter"}));
    // Nothing raised since: the next pass leaves the list alone.
    w->ListBox1b->setCell(0, songCol, "kept");
    pass();
    EXPECT_EQ(w->ListBox1b->cell(0, songCol), "kept");
}

TEST_F(ListsTest, DuringADeviceSearchOnlyTheCountsLineIsRefreshed) {
    load(smallLibrary());
    // While this flag is up the pass leaves the lists and their change flags alone. The work asked
    // for by the load is put off, not lost: the pass after the flag comes down fills ListBox1.
    lookingForiPods = true;
    w->NumDisplayedStatic->setText("stale");
    // This row stands in for list content: it must still be there after the pass, and it gives the
    // counts line something other than 0 to show.
    w->ListBox1->addRow("1");

    pass();

    EXPECT_TRUE(artistChanged);
    EXPECT_TRUE(needToBuildList);
    EXPECT_EQ(w->ListBox1->listCount(), 1);
    EXPECT_EQ(w->ListBox3->listCount(), 0);
    EXPECT_EQ(countsLine(), "1 Songs Displayed, 0 Songs Selected (.0 MB)");
    lookingForiPods = false;
    pass();
    EXPECT_EQ(w->ListBox1->listCount(), 7);
}

// ---- Playlists

TEST_F(ListsTest, PlaylistPassListsTheChosenPlaylistsNumberedWithinEach) {
    load(smallLibrary());
    pass();
    // The tracks are song IDs: 13 is Jóga, 11 Dancing Queen and 17 Where It's At. Song 11 is in
    // two playlists, so it has to be listed twice.
    openDrawer({{"Mix", {"13", "99", "11"}}, {"Empty", {}}, {"Best", {"11", "17"}}});
    pass(); // browse row
    // Row 0 of the drawer is the browse row, so rows 1 and 3 are Mix and Best. Their songs follow
    // each other in one list and the numbering starts again at Best: 1, 3, then 1, 2.
    choosePlaylists({1, 3});
    ASSERT_TRUE(playListChanged);

    pass();

    EXPECT_EQ(shownLists(), "ListBox1d");
    EXPECT_FALSE(w->ListBox2->visible());
    EXPECT_FALSE(w->ListBox3->visible());
    // Track 99 is not in the table: left out, and its position is skipped.
    EXPECT_EQ(column(*w->ListBox1d, numCol), (QStringList{"1", "3", "1", "2"}));
    EXPECT_EQ(titles(*w->ListBox1d),
              (QStringList{"Jóga", "Dancing Queen", "Dancing Queen", "Where It's At"}));
    EXPECT_EQ(w->ListBox1d->cell(3, songIDcol), "17");
    EXPECT_TRUE(PlaylistWindow::instance().CloneButton->isEnabled());
    EXPECT_FALSE(playListChanged);
    EXPECT_EQ(countsLine(), "4 Songs Displayed, 0 Songs Selected (.0 MB)");

    // Without a new choice the list is shown again, not refilled.
    w->ListBox1d->setVisible(false);
    w->ListBox1d->setCell(0, songCol, "kept");
    pass();
    EXPECT_EQ(shownLists(), "ListBox1d");
    EXPECT_EQ(w->ListBox1d->cell(0, songCol), "kept");
}

TEST_F(ListsTest, AnEmptyPlaylistIsShownEmptyWithCloneEnabled) {
    load(smallLibrary());
    pass();
    openDrawer({{"Mix", {"13"}}, {"Empty", {}}});
    choosePlaylists({2});
    pass();
    EXPECT_EQ(shownLists(), "ListBox1d");
    EXPECT_EQ(w->ListBox1d->listCount(), 0);
    // Clone depends on a playlist being chosen, not on the playlist having songs.
    EXPECT_TRUE(PlaylistWindow::instance().CloneButton->isEnabled());
}

TEST_F(ListsTest, BrowseRowLeavesThePlaylistViewOverTwoPasses) {
    load(smallLibrary());
    pass();
    // An artist is chosen before the playlist, so that the way back can be seen to restore the
    // filtered list and not the full one.
    selectByName(*w->ListBox2, {"Beck"});
    pass();
    openDrawer({{"Mix", {"13", "11"}}});
    choosePlaylists({1});
    pass();
    ASSERT_EQ(shownLists(), "ListBox1d");

    PlaylistWindow::instance().PlaylistBox->setListIndex(0);
    albumChanged = false; // only the browse row brings the view back here
    // The first pass only turns Clone off and raises albumChanged. The rebuild of the browser view
    // that this flag asks for is left to the second pass.
    pass();
    EXPECT_FALSE(PlaylistWindow::instance().CloneButton->isEnabled());
    EXPECT_TRUE(albumChanged);
    pass();
    EXPECT_EQ(shownLists(), "ListBox1b");
    EXPECT_EQ(titles(*w->ListBox1b), (QStringList{"Loser", "Devils Haircut", "Where It's At"}));
    EXPECT_TRUE(w->ListBox2->visible());
    EXPECT_FALSE(albumChanged);
    // Once back, the browse row raises nothing more.
    pass();
    EXPECT_FALSE(albumChanged);
}

TEST_F(ListsTest, WithTheDrawerOpenAndNoRowChosenNoViewPassRuns) {
    load(smallLibrary());
    pass();
    openDrawer({{"Mix", {"13"}}});
    choosePlaylists({});
    // Both flags are raised by hand. With no drawer row chosen neither the browser nor the
    // playlist branch may run, so both requests have to be waiting afterwards and ListBox1 stays
    // up.
    artistChanged = true;
    playListChanged = true;
    pass();
    EXPECT_EQ(shownLists(), "ListBox1");
    EXPECT_TRUE(artistChanged);
    EXPECT_TRUE(playListChanged);
}

TEST_F(ListsTest, NoPlaylistPassWhileTheSearchFieldHoldsText) {
    load(smallLibrary());
    pass();
    openDrawer({{"Mix", {"13", "11"}}});
    choosePlaylists({1});
    pass();
    w->SearchField->setText("Queen");
    // A playlist pass now would put ListBox1d in place of the search results, so the request has
    // to wait until the field is empty.
    playListChanged = true;
    pass();
    EXPECT_TRUE(playListChanged);
    w->SearchField->setText(QString()); // raises playListChanged through the field's handler
    pass();
    EXPECT_EQ(shownLists(), "ListBox1d");
    EXPECT_EQ(w->ListBox1d->listCount(), 2);
}

// ---- The search hand-shake

TEST_F(ListsTest, SearchStartsOnlyWithTextAndOneAtATime) {
    load(smallLibrary());
    pass();

    // A request alone is not enough. It stays raised while the field is empty and is taken up by
    // the first pass that finds text there.
    timeToSearch = true;
    pass();
    EXPECT_TRUE(timeToSearch); // empty field: waits
    EXPECT_FALSE(SearchThreadIsRunning);

    w->SearchField->setText("greatest");
    pass();
    EXPECT_TRUE(SearchThreadIsRunning);
    EXPECT_FALSE(timeToSearch);
    EXPECT_FALSE(KillSearchNow);

    // A second request during a running search does not start another thread. The pass raises
    // KillSearchNow and leaves timeToSearch up, so the request outlives the old search and is
    // served by the first pass after its end.
    timeToSearch = true;
    pass();
    EXPECT_TRUE(KillSearchNow);
    EXPECT_TRUE(timeToSearch);

    Scheduler::instance().runUntilIdle();
    EXPECT_FALSE(SearchThreadIsRunning);
    EXPECT_FALSE(KillSearchNow);
    pass(); // the waiting request starts the new search
    EXPECT_TRUE(SearchThreadIsRunning);
    EXPECT_FALSE(timeToSearch);
    Scheduler::instance().runUntilIdle();
    // "greatest" occurs in the album names of these two songs, not in their titles.
    EXPECT_EQ(titles(*w->ListBox1c), (QStringList{"Fernando", "Where It's At"}));
}

// ---- Failures

struct FailureCase {
    const char* name;
    // Breaks the state after one good pass. It takes the base fixture because FailureTest is
    // declared only further down; the functions in the case table cast back to it.
    void (*arrange)(ListsTest&);
    // The part of the message that names the error: "NilObject" gives "(NilObject in List Timer)"
    // at its end.
    const char* message;
};

// The helpers are public because the functions in the case table call them from outside the class.
class FailureTest : public ListsTest, public ::testing::WithParamInterface<FailureCase> {
public:
    // The flag claims an open drawer although none was opened, so the pass fails on the missing
    // window.
    void drawerFlagWithoutDrawer() { playlistWindowIsOpen = true; }
    void playlistCountBeyondItsEntries() {
        openDrawer({{"Mix", {"13"}}});
        // Mix has one track but its entry now says 3, so the playlist pass reads past the end of
        // the entries.
        aPlaylists(1, 0) = "3";
        choosePlaylists({1});
    }
};

TEST_P(FailureTest, APassThatFailsShowsOneMessageAndKeepsItsFlags) {
    const FailureCase& c = GetParam();
    load(smallLibrary());
    pass();
    c.arrange(*this);
    // Only one of the cases chooses a playlist, which raises the flag, so the value from before
    // the firing is kept for comparison instead of a fixed one.
    const bool playlistWas = playListChanged;
    w->NumDisplayedStatic->setText("before");
    w->ListTimer->setMode(Timer::ModeMultiple);
    // While the message is open the modal loop keeps the timers going.
    int firingsDuringMessage = 0;
    // These firings arrive while the outer one is still waiting inside its message. Each must
    // return without running a pass, or it would fail in the same way and open a further message
    // on top.
    dialogs.setOnRequest([&](const DialogRequest&) {
        for (int i = 0; i < 5; ++i) {
            w->ListTimer->trigger();
            ++firingsDuringMessage;
        }
    });

    // The firing that fails. It returns only when the message is closed, so the five inner firings
    // lie within this call.
    w->ListTimer->trigger();

    EXPECT_EQ(firingsDuringMessage, 5);
    EXPECT_EQ(dialogs.messages(),
              QStringList{QString("iPod must be in Manual Mode. Please follow instructions in "
                                  "Read Me (") +
                          c.message + " in List Timer)"});
    // The pass ended there: no counts line, its flag still raised.
    EXPECT_EQ(countsLine(), "before");
    EXPECT_EQ(playListChanged, playlistWas);

    // Once the message is closed, the next firing tries again.
    dialogs.setOnRequest(nullptr);
    // The cause is still there, so a second message is expected. It shows that the block against
    // nested firings was lifted when the failed pass ended.
    w->ListTimer->trigger();
    EXPECT_EQ(dialogs.messages().size(), 2);
    w->ListTimer->setMode(Timer::ModeOff);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailureTest,
    ::testing::Values(FailureCase{"DrawerFlagWithoutADrawer",
                                  [](ListsTest& t) {
                                      // The cast holds because arrange is only ever called with
                                      // the running FailureTest itself.
                                      static_cast<FailureTest&>(t).drawerFlagWithoutDrawer();
                                  },
                                  "NilObject"},
                      FailureCase{"PlaylistCountBeyondItsEntries",
                                  [](ListsTest& t) {
                                      static_cast<FailureTest&>(t).playlistCountBeyondItsEntries();
                                  },
                                  "OutOfBounds"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

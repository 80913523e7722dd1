// The search thread: which columns it searches, which list it takes its rows from, where
// its results stand, how a newer search stops it, and that it always ends with its flags
// down.
#include "ListsFixture.h"

#include "browser/SearchThread.h"
#include "framework/Controls.h"

namespace {

using namespace lists_test;
using namespace Module1;

// Drives the search thread through a real main window: a test loads a song library, lets the list
// engine fill its lists, puts a text in SearchField and compares the result list ListBox1c with
// the expected titles. startSearch raises timeToSearch, and one pass turns that request into a
// running thread; search then runs the scheduler until SearchThreadIsRunning falls. Tests that
// interfere with a running search call startSearch and step the scheduler by hand, so that they
// can change the field or the source list between two steps. expectEnded holds the end state they
// share: both flags down and the progress wheel hidden.
class SearchTest : public ListsTest {
protected:
    // One search as the list engine starts it, run to its end.
    void search(const QString& text) {
        startSearch(text);
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(Scheduler::instance().runUntil([] { return !SearchThreadIsRunning; }));
    }
    void startSearch(const QString& text) {
        w->SearchField->setText(text);
        // The request is raised by hand here, without the field's key handler; the next pass has
        // to pick it up.
        timeToSearch = true;
        pass();
        ASSERT_TRUE(SearchThreadIsRunning);
    }
    void expectEnded() {
        EXPECT_FALSE(SearchThreadIsRunning);
        // Checked after searches that nobody stopped as well, so that no stop request is left
        // standing for the next one.
        EXPECT_FALSE(KillSearchNow);
        EXPECT_TRUE(w->SearchProgressWheel->isHidden());
    }
};

// The rows are chosen so that a hit tells which column was tested: "zed" is only Alpha's artist,
// "jazz" only its genre, "501" only its song id. "Xylo" is in both the title and the artist of one
// song, which must still be listed once.
std::vector<Song> searchLibrary() {
    return {
        {"Alpha", "Zed", "First", "Writer", "Jazz", "late night", 1048576, 501,
         ":iPod_Control:Music:F01:LOCX.mp3"},
        {"Beta Xylo", "Xylo Band", "Second", "", "Rock", "", 2097152, 502},
        {"Gamma", "Other", "Third", "", "Pop", "", 1048576, 503},
    };
}

// The name becomes part of the test's name, so it may hold only letters and digits and must be
// unique. Empty titles mean that the text finds nothing.
struct ColumnCase {
    const char* name;
    const char* text;
    QStringList titles;
};

class SearchedColumns : public SearchTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(SearchedColumns, OnlyTheSearchedColumnsAreTested) {
    const ColumnCase& c = GetParam();
    load(searchLibrary());
    pass();
    search(c.text);
    EXPECT_EQ(titles(*w->ListBox1c), c.titles);
    // Holds for the cases without a match too: an empty result list is still the one shown.
    EXPECT_EQ(shownLists(), "ListBox1c");
    expectEnded();
}

// Texts in another case than the cells ("gamm" for Gamma, "writer" for Writer) also check that
// case is ignored.
INSTANTIATE_TEST_SUITE_P(
    Texts, SearchedColumns,
    ::testing::Values(
        ColumnCase{"Title", "gamm", {"Gamma"}}, ColumnCase{"Artist", "zed", {"Alpha"}},
        ColumnCase{"Album", "Second", {"Beta Xylo"}}, ColumnCase{"Genre", "jazz", {"Alpha"}},
        ColumnCase{"Type", "MPEG audio", {"Alpha", "Beta Xylo", "Gamma"}},
        ColumnCase{"Composer", "writer", {"Alpha"}}, ColumnCase{"Comments", "night", {"Alpha"}},
        ColumnCase{"TitleAndArtistListOnce", "xylo", {"Beta Xylo"}},
        ColumnCase{"LocationIsNotSearched", "LOCX", {}}, ColumnCase{"NumIsNotSearched", "2", {}},
        ColumnCase{"SizeIsNotSearched", "MB", {}}, ColumnCase{"SongIdIsNotSearched", "501", {}},
        ColumnCase{"NothingMatches", "nowhere", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchTest, AllSongsViewSearchesTheTableInItsOrder) {
    load(searchLibrary());
    pass();
    // ListBox1 shows its rows in another order, plus a row no song stands behind.
    w->ListBox1->deleteAllRows();
    // The list now reads Gamma, Alpha, Beta Xylo. Results taken from it would begin with Gamma;
    // the table's order begins with Alpha.
    for (int r : {3, 1, 2})
        w->ListBox1->addRow(QStringList{QString::number(r), aSongs(r, songCol), "a"});
    // This text contains an "a" too, so it would be a fourth result if the list's rows were
    // searched.
    w->ListBox1->addRow(QStringList{"", "Recovered a file"});
    search("a");
    EXPECT_EQ(titles(*w->ListBox1c), (QStringList{"Alpha", "Beta Xylo", "Gamma"}));
    EXPECT_EQ(column(*w->ListBox1c, numCol), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(w->ListBox1c->cell(1, songIDcol), "502");
    EXPECT_EQ(w->ListBox1c->top(), w->ListBox1->top());
}

TEST_F(SearchTest, FilteredViewSearchesItsRowsInTheirOrder) {
    load(smallLibrary());
    pass();
    selectByName(*w->ListBox2, {"Beck", "Abba"});
    pass();
    // Sorting by title makes this list's order differ from the table's, where Loser stands before
    // Fernando. The expected order can then come only from the list's own rows.
    w->ListBox1b->setSortedColumn(songCol);
    w->ListBox1b->sort(); // Dancing Queen, Devils Haircut, Fernando, Loser, Where It's At
    search("e");
    EXPECT_EQ(titles(*w->ListBox1c), (QStringList{"Dancing Queen", "Devils Haircut", "Fernando",
                                                  "Loser", "Where It's At"}));
    // No title holds this word; it matches the album Greatest Hits, which one song of each chosen
    // artist is on.
    search("greatest");
    EXPECT_EQ(titles(*w->ListBox1c), (QStringList{"Fernando", "Where It's At"}));
    EXPECT_FALSE(w->ListBox2->isHidden()); // the side lists are left alone
}

TEST_F(SearchTest, PlaylistViewKeepsPositionsCoversTheViewAndTurnsCloneOff) {
    load(smallLibrary());
    pass();
    // Song ids in playlist order: 14 is Fernando at position 2, 11 is Dancing Queen at position 3.
    // The table has these two the other way round.
    PlaylistWindow& drawer = openDrawer({{"Mix", {"13", "14", "11"}}});
    choosePlaylists({1});
    pass();
    ASSERT_TRUE(drawer.CloneButton->isEnabled());
    // If both lists stood at the same height, the check of the results' place below could not tell
    // which of them was followed.
    ASSERT_NE(w->ListBox1d->top(), w->ListBox1->top());

    search("an"); // Dancing Queen, Fernando

    EXPECT_EQ(titles(*w->ListBox1c), (QStringList{"Fernando", "Dancing Queen"}));
    EXPECT_EQ(column(*w->ListBox1c, numCol), (QStringList{"2", "3"}));
    EXPECT_EQ(w->ListBox1c->top(), w->ListBox1d->top());
    EXPECT_EQ(w->ListBox1c->height(), w->ListBox1d->height());
    EXPECT_FALSE(drawer.CloneButton->isEnabled());
    EXPECT_EQ(shownLists(), "ListBox1c");
    expectEnded();
    // No playlist pass while the field holds text.
    pass();
    EXPECT_EQ(shownLists(), "ListBox1c");

    // Back in the filtered view the results stand where ListBox1 stands.
    drawer.PlaylistBox->setListIndex(0);
    pass();
    selectByName(*w->ListBox2, {"Abba"});
    pass();
    ASSERT_EQ(shownLists(), "ListBox1b");
    search("an");
    EXPECT_EQ(w->ListBox1c->top(), w->ListBox1->top());
    EXPECT_EQ(w->ListBox1c->height(), w->ListBox1->height());
    // The same text as before, now in the filtered list's order, with Dancing Queen first.
    EXPECT_EQ(titles(*w->ListBox1c), (QStringList{"Dancing Queen", "Fernando"}));
}

TEST_F(SearchTest, BrowseRowOrNoRowInTheDrawerIsNotAPlaylistSearch) {
    load(smallLibrary());
    pass();
    PlaylistWindow& drawer = openDrawer({{"Mix", {"13"}}});
    // The playlist holds only song 13, which is not Dancing Queen, so a search of the playlist
    // would find nothing for "queen".
    for (const int row : {0, -1}) {
        drawer.PlaylistBox->setListIndex(row);
        search("queen");
        EXPECT_EQ(titles(*w->ListBox1c), QStringList{"Dancing Queen"}) << row;
    }
}

// The clear box beside the field leads back to the view the results covered.
TEST_F(SearchTest, TheClearBoxLeadsBackToThePlaylistOrTheBrowser) {
    const struct {
        const char* name;
        QList<int> rows; // chosen in the drawer before the search
        QString shown;   // after the clear box, once the engine has run
        int drawerRow;
    } cases[] = {
        {"playlist", {1}, "ListBox1d", 1},
        {"browse row", {0}, "ListBox1", 0},
        {"no row", {}, "ListBox1", 0},
    };
    load(smallLibrary());
    pass();
    PlaylistWindow& drawer = openDrawer({{"Mix", {"13", "14", "11"}}});
    choosePlaylists({1});
    pass();
    const QStringList mix = titles(*w->ListBox1d);
    ASSERT_EQ(mix.size(), 3);
    // The cases run one after another in the same window, each starting from the state the one
    // before left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choosePlaylists(c.rows);
        if (c.rows == QList<int>{0}) drawer.PlaylistBox->setListIndex(0);
        for (int i = 0; i < 3; ++i)
            pass();
        search("an");
        ASSERT_EQ(shownLists(), "ListBox1c");

        w->CancelSearchCanvas_MouseUp(4, 4);
        for (int i = 0; i < 3; ++i)
            pass();

        EXPECT_EQ(shownLists(), c.shown);
        // The last case goes into the search with no row chosen and still ends on row 0, the
        // browse row.
        EXPECT_EQ(drawer.PlaylistBox->listIndex(), c.drawerRow);
        EXPECT_TRUE(w->SearchField->text().isEmpty());
        if (c.shown == "ListBox1d") {
            EXPECT_EQ(titles(*w->ListBox1d), mix);
            EXPECT_TRUE(drawer.CloneButton->isEnabled());
        } else {
            EXPECT_TRUE(w->ListBox2->visible());
        }
    }
}

TEST_F(SearchTest, ANewKeyStopsTheRunningSearchAndStartsTheNextLater) {
    std::vector<Song> songs;
    for (int i = 0; i < 400; ++i)
        songs.push_back({QString("song %1").arg(i), "Artist", "Album"});
    load(songs);
    pass();
    Scheduler::instance().setSliceMicroseconds(0); // a switch at nearly every yield point
    startSearch("song");
    // Far enough for some results, not far enough to finish: the assertions below need both. The
    // number of passes and the 400 songs belong together.
    for (int i = 0; i < 50; ++i)
        Scheduler::instance().runPass();
    ASSERT_TRUE(SearchThreadIsRunning);
    const int partialSoFar = w->ListBox1c->listCount();
    ASSERT_GT(partialSoFar, 0);

    // The handler is called directly and types nothing, so the field gets its new text first.
    w->SearchField->setText("song 1");
    EXPECT_FALSE(w->SearchField_KeyDown("1"));
    pass(); // asks the running search to stop; the request waits
    EXPECT_TRUE(KillSearchNow);
    EXPECT_TRUE(timeToSearch);
    ASSERT_TRUE(Scheduler::instance().runUntil([] { return !SearchThreadIsRunning; }));
    expectEnded();
    // Its partial results stay until the next search.
    EXPECT_GE(w->ListBox1c->listCount(), partialSoFar);
    // All 400 titles contain "song", so a smaller count proves that the search was cut short.
    EXPECT_LT(w->ListBox1c->listCount(), 400);

    pass();
    EXPECT_TRUE(SearchThreadIsRunning);
    EXPECT_FALSE(timeToSearch);
    ASSERT_TRUE(Scheduler::instance().runUntil([] { return !SearchThreadIsRunning; }));
    QStringList expected;
    // Expects 1, 10 to 19 and 100 to 199, which makes 111 titles.
    for (int i = 0; i < 400; ++i)
        if (QString::number(i).startsWith('1')) expected << QString("song %1").arg(i);
    EXPECT_EQ(titles(*w->ListBox1c), expected);
}

TEST_F(SearchTest, TextTypedWhileItRunsAppliesToTheRowsNotYetTested) {
    std::vector<Song> songs;
    for (int i = 0; i < 200; ++i)
        songs.push_back({i < 100 ? "red" : "blue", "Artist", "Album"});
    load(songs);
    pass();
    Scheduler::instance().setSliceMicroseconds(0);
    startSearch("red");
    for (int i = 0; i < 20; ++i)
        Scheduler::instance().runPass();
    ASSERT_GT(w->ListBox1c->listCount(), 0);
    // Emptied: an empty text matches nothing.
    w->SearchField->setText(QString());
    ASSERT_TRUE(Scheduler::instance().runUntil([] { return !SearchThreadIsRunning; }));
    // Run to its end with "red", the search would have found exactly 100 rows. Fewer means that
    // the emptied field was read during the run.
    EXPECT_LT(w->ListBox1c->listCount(), 100);
    for (const QString& t : titles(*w->ListBox1c))
        EXPECT_EQ(t, "red");
    expectEnded();
}

TEST_F(SearchTest, ASourceListThatShrinksWhileItRunsStillEndsTheSearch) {
    std::vector<Song> songs;
    for (int i = 0; i < 300; ++i)
        songs.push_back({"title", i % 2 ? "Odd" : "Even", "Album"});
    load(songs);
    pass();
    selectByName(*w->ListBox2, {"Odd"});
    pass();
    ASSERT_EQ(w->ListBox1b->listCount(), 150);
    Scheduler::instance().setSliceMicroseconds(0);
    startSearch("title");
    for (int i = 0; i < 30; ++i)
        Scheduler::instance().runPass();
    ASSERT_TRUE(SearchThreadIsRunning);
    // The engine refills the filtered list with fewer rows while the search gives way.
    w->ListBox1b->deleteAllRows();
    // Every cell matches "title", so the search at the end of the test finds this one row.
    w->ListBox1b->addRow(QStringList(20, "title"));
    ASSERT_TRUE(Scheduler::instance().runUntil([] { return !SearchThreadIsRunning; }));
    expectEnded();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Later searches still start.
    search("title");
    EXPECT_EQ(w->ListBox1c->listCount(), 1);
}

TEST_F(SearchTest, ASearchWithoutAWindowStillLowersItsFlags) {
    SearchThreadIsRunning = true;
    delete MainWindow::existing();
    // The window is gone, so the fixture must not keep a pointer to it.
    w = nullptr;
    Thread::start<SearchThread>();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle());
    EXPECT_FALSE(SearchThreadIsRunning);
    EXPECT_FALSE(KillSearchNow);
}

} // namespace

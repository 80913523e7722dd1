// The songs-not-in-iTunes job: which device songs count as in the library, what the main
// window shows afterwards, and how every way out of the job leaves the program.
#include "ComparisonFixture.h"
#include "LibrarySamples.h"

#include "framework/Text.h"
#include "itunes/LibraryComparison.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <functional>

namespace comparison_test {
namespace {

// Runs the job that compares the device's songs with an iTunes library file, and checks what it
// leaves behind. In most tests loadDevice fills the song table and its per-row arrays,
// writeLibrary puts a library file in place, and run() takes the job to its end. The checks then
// read the arrays in SongModule, the flags in Module1, the window's lists and the dialogs caught
// on the way. That state outlives a run, so the looping tests reload the device and clear the
// dialogs before each case. Edits to the arrays have to come after loadDevice and before the run.
// The cancel tests start the job's thread themselves, so that they can watch the progress sheet
// and press its button midway.
const QString kNoSongs =
    QStringLiteral("The iTunes Music Library.xml file does not contain any songs.");
const QString kTooOld = QStringLiteral("This function requires iTunes v7 or higher.");

// Only the title is given, so the other fields are Song's defaults. The field cases lean on those:
// the artist is Beck, and the track number is neither 0 nor 4.
Song loser() {
    return {QStringLiteral("Loser")};
}

// One device song against one library track. `change` edits both before anything is loaded;
// `afterLoad` edits the loaded song table directly, for cell contents that should not depend on
// how loading writes them.
struct FieldCase {
    const char* name;
    std::function<void(Song& device, Song& library)> change;
    bool inLibrary;
    // May be left out of a case. Calling an empty std::function throws, so the loop tests it
    // first.
    std::function<void()> afterLoad = {};
};

// With a single song on each side, the answer hangs on one pair. Lengths match when they differ by
// less than 1000 ms either way: 999 passes and 1000 fails. Name and artist ignore letter case,
// while a blank after the device's kind is enough to make it differ.
TEST_F(ComparisonTest, TheFieldTestsDecideWhetherASongIsInTheLibrary) {
    using Module1::aSongs;
    const FieldCase cases[] = {
        {"all equal", [](Song&, Song&) {}, true},
        {"library 999 ms longer", [](Song&, Song& l) { l.timeMs += 999; }, true},
        {"library 999 ms shorter", [](Song&, Song& l) { l.timeMs -= 999; }, true},
        {"library 1000 ms longer", [](Song&, Song& l) { l.timeMs += 1000; }, false},
        {"library 1000 ms shorter", [](Song&, Song& l) { l.timeMs -= 1000; }, false},
        {"name differs", [](Song&, Song& l) { l.title = "Loser (Live)"; }, false},
        {"name in other letter case", [](Song&, Song& l) { l.title = "LOSER"; }, true},
        {"artist differs", [](Song&, Song& l) { l.artist = "Beck Hansen"; }, false},
        {"artist in other letter case", [](Song&, Song& l) { l.artist = "BECK"; }, true},
        {"device artist with blanks around", [](Song&, Song&) {}, true,
         [] { aSongs(1, Module1::artCol) = QStringLiteral("  Beck\t"); }},
        {"no artist on either side", [](Song& d, Song& l) { d.artist = l.artist = ""; }, true},
        {"device Unnamed Artist, library none",
         [](Song& d, Song& l) {
             // On the device side the text Unnamed Artist counts as having no artist, so it
             // matches a library track without one.
             d.artist = "Unnamed Artist";
             l.artist = "";
         },
         true},
        {"device empty artist, library Unnamed Artist",
         [](Song& d, Song& l) {
             // The rule does not work in the other direction: an empty device artist is not the
             // same as a library artist that reads Unnamed Artist. The cell is emptied again after
             // loading, so the case really compares an empty text.
             d.artist = "";
             l.artist = "Unnamed Artist";
         },
         false, [] { aSongs(1, Module1::artCol) = QString(); }},
        {"album differs", [](Song&, Song& l) { l.album = "Odelay"; }, false},
        {"no album on either side", [](Song& d, Song& l) { d.album = l.album = ""; }, true},
        {"device empty album, library Unnamed Album",
         [](Song&, Song& l) { l.album = "Unnamed Album"; }, false,
         [] { aSongs(1, Module1::albCol) = QString(); }},
        {"track number differs", [](Song&, Song& l) { l.track = 4; }, false},
        {"device track not a number, library 0", [](Song&, Song& l) { l.track = 0; }, true,
         [] { aSongs(1, Module1::trackNumCol) = QStringLiteral("x"); }},
        {"device track not a number, library 3", [](Song&, Song&) {}, false,
         [] { aSongs(1, Module1::trackNumCol) = QStringLiteral("x"); }},
        {"bit rate differs", [](Song&, Song& l) { l.bitrate = 320; }, false},
        {"kind differs", [](Song&, Song& l) { l.kind = "AAC audio file"; }, false},
        {"library without kind", [](Song&, Song& l) { l.kind = ""; }, false},
        {"device kind with a blank after it", [](Song&, Song&) {}, false,
         [] { aSongs(1, Module1::typeCol) += QLatin1Char(' '); }},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both songs are made anew for each case, so one case's change cannot carry over into the
        // next.
        Song device = loser();
        Song library = loser();
        c.change(device, library);
        loadDevice({device});
        if (c.afterLoad) c.afterLoad();
        // Naming the vector type selects the overload that builds a file from songs; the other one
        // takes the finished bytes of a file.
        writeLibrary(std::vector<Song>{library});
        dialogs.clear();
        run();
        // The mark and the list are two results of the same decision, and they must agree: a song
        // marked as in the library is not listed, and an unmarked one is.
        EXPECT_EQ(SongModule::isAlreadyIniTunes(1), c.inLibrary);
        EXPECT_EQ(listed(), c.inLibrary ? QStringList{} : QStringList{"Loser"});
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    }
}

// The titles are neither in name order nor in one letter case, so a result list in name order, or
// row arrays left sorted, would fail the checks.
TEST_F(ComparisonTest, ListsTheOthersInDeviceOrderAndLeavesTheRowArraysInRowOrder) {
    std::vector<Song> device;
    for (const char* title : {"Zebra", "apple", "Mango", "Banana", "cherry", "Apple"})
        device.push_back({QString::fromLatin1(title)});
    device[5].artist = QStringLiteral("Other"); // a second "apple", by someone else
    loadDevice(device);
    // Taken before the run, to be compared with the arrays afterwards.
    const std::vector<QString> names = SongModule::aSongsName.raw();
    const auto times = SongModule::aSongsTime;
    // The library holds Mango, the first apple and Zebra, in another order, and two tracks
    // the device does not have.
    writeLibrary(std::vector<Song>{{"Aardvark"}, device[0], device[2], {"Zulu"}, device[1]});

    run();

    // Rows 1 to 3 are in the library. Row 6, Apple, shares its name with row 2 when case is
    // ignored, but its artist is Other and the library's apple is by Beck, so it stays in the
    // list.
    EXPECT_EQ(listed(), (QStringList{"Banana", "cherry", "Apple"}));
    // Whole rows, cell for cell as in the song table.
    ASSERT_EQ(w->ListBox1c->listCount(), 3);
    // Row 1 of the result, counted from 0, is cherry, which is row 5 of the song table.
    for (int c = 0; c < w->ListBox1c->columnCount(); ++c)
        EXPECT_EQ(w->ListBox1c->cell(1, c), Module1::aSongs(5, c)) << c;
    // Row 0 holds no song and is never listed; the marks are by row.
    const std::vector<bool> marks = {false, true, true, true, false, false, false};
    // aSongsNum gives the table row an entry belongs to, so it equals its own index only while the
    // arrays stand in row order.
    for (int r = 1; r <= 6; ++r) {
        EXPECT_EQ(SongModule::isAlreadyIniTunes(r), marks[size_t(r)]) << r;
        EXPECT_EQ(SongModule::aSongsNum(r), r);
    }
    EXPECT_EQ(SongModule::aSongsName.raw(), names);
    EXPECT_EQ(SongModule::aSongsTime.raw(), times.raw());
    // The library arrays are left in name order, each index still one track.
    EXPECT_EQ(SongModule::aSongNamesiTunes.raw(),
              (std::vector<QString>{"Aardvark", "apple", "Mango", "Zebra", "Zulu"}));
    EXPECT_EQ(SongModule::aSongArtistiTunes(1), "Beck");
    EXPECT_FALSE(ProgressWindow::exists());
    EXPECT_FALSE(Module1::CancelList);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
}

// Rows 2 and 4 are both by B. The first B track is 5000 ms too long, but a later one fits, and
// that one track answers for both rows. A has no track at all, and C's only track is of another
// kind, so A and C are listed.
TEST_F(ComparisonTest, AnyOneTrackOfTheNameSettlesItAndEachDeviceSongGetsItsOwnAnswer) {
    Song byA{QStringLiteral("Intro")}, byB = byA, byC = byA;
    byA.artist = QStringLiteral("A");
    byB.artist = QStringLiteral("B");
    byC.artist = QStringLiteral("C");
    Song bWrongLength = byB;
    bWrongLength.timeMs += 5000;
    Song cWrongKind = byC;
    cWrongKind.kind = QStringLiteral("Protected AAC audio file");
    loadDevice({byA, byB, byC, byB});
    writeLibrary(std::vector<Song>{bWrongLength, cWrongKind, byB, {"Intro"}, {"Intro"}});

    run();

    // All the titles are the same, so the artist column is what tells the rows apart.
    EXPECT_EQ(column(*w->ListBox1c, Module1::artCol), (QStringList{"A", "C"}));
}

// Many tracks of one name (grouped by their fields once) and few of another (compared one
// by one) give each device song the answer a test of every track of its name gives.
TEST_F(ComparisonTest, ManyTracksOfOneNameAnswerAsEveryTrackOfTheNameWould) {
    // Blanks, other letter case, empty texts and the Unnamed names are mixed in, so that texts
    // which differ as written can still count as equal.
    const QStringList artists{"A", " a", "B", "", "Unnamed Artist", "unnamed artist "};
    const QStringList albums{"X", "x", "", "Unnamed Album"};
    const QStringList kinds{"MPEG audio file", "mpeg AUDIO file", "AAC audio file"};
    // The lengths lie on both sides of the one-second limit. Being close does not carry over:
    // 200000 matches 200999, and 200999 matches 201000, but 200000 and 201000 are 1000 ms apart
    // and do not match. Tracks therefore cannot be put into groups of equal length.
    const int times[] = {200000, 200999, 201000, 199001, 199000, 205000};
    // A fixed seed, so that a failure can be repeated.
    unsigned seed = 7;
    const auto pick = [&seed](int n) {
        // Unsigned arithmetic wraps around on overflow, which the generator relies on. The result
        // is taken from the upper bits because the low bits of such a generator repeat in short
        // cycles.
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(n));
    };
    const auto crafted = [&](const QString& title) {
        return Song(title, artists[pick(artists.size())], albums[pick(albums.size())],
                    1 + pick(2), times[pick(6)], pick(2) ? 128 : 192, kinds[pick(kinds.size())]);
    };
    std::vector<Song> device, library;
    // Gives 60 device songs named Intro and 20 named Outro. The library gets 295 tracks named
    // INTRO and 5 named Outro, so one name has many tracks and the other few, and Intro is found
    // only if letter case is ignored.
    for (int i = 0; i < 80; ++i)
        device.push_back(crafted(i % 4 ? QStringLiteral("Intro") : QStringLiteral("Outro")));
    for (int i = 0; i < 300; ++i)
        library.push_back(crafted(i % 60 ? QStringLiteral("INTRO") : QStringLiteral("Outro")));
    loadDevice(device);
    writeLibrary(library);

    run();

    using namespace SongModule;
    // The expected answer comes from asking sameSong about the tracks of the name one after
    // another until one fits. This checks how the job finds its tracks; the field rules themselves
    // are checked by the first test.
    int found = 0;
    for (int p = 0; p <= aSongsName.ubound(); ++p) {
        bool any = false;
        for (int j = 0; j <= aSongNamesiTunes.ubound() && !any; ++j)
            any = textCompare(aSongNamesiTunes(j), aSongsName(p)) == 0 &&
                  LibraryComparison::sameSong(aSongsNum(p), aSongsTime(p), j);
        EXPECT_EQ(bool(isAlreadyIniTunes(p)), any) << "song " << p;
        found += any;
    }
    // Both answers are given, for both names.
    EXPECT_GT(found, 10);
    EXPECT_LT(found, 70);
    // Row 0 goes through the loop too, so the sum works out only if it finds no track.
    EXPECT_EQ(listed().size(), 80 - found);
}

TEST_F(ComparisonTest, TheViewShowsOnlyTheResultListUnderItsName) {
    loadDevice({loser(), {"Hunter"}});
    writeLibrary(std::vector<Song>{loser()});
    // The result list starts where the song list is; it takes the playlist list's place,
    // from the top of the artist list down.
    w->ListBox1c->setTop(w->ListBox1->top());
    showAllSongs();
    // Stands for the result of an earlier run. The job has to empty the list first, or Hunter
    // would not be the only row.
    w->ListBox1c->addRow(QStringLiteral("left over"));
    // Set beforehand, so that finding it false afterwards shows that the job cleared it.
    Module1::timeToSearch = true;

    run();

    EXPECT_EQ(shownLists(), "ListBox1c");
    EXPECT_EQ(listed(), QStringList{"Hunter"});
    EXPECT_EQ(w->ListBox1c->top(), w->ListBox1d->top());
    EXPECT_EQ(w->ListBox1c->height(), w->ListBox1d->height());
    EXPECT_EQ(w->SearchField->text(), "Songs not in iTunes");
    EXPECT_FALSE(w->SearchField->isEnabled());
    EXPECT_FALSE(Module1::timeToSearch);
    EXPECT_FALSE(ProgressWindow::exists());

    // The list engine leaves the view as it is: no search, no playlist.
    w->ListTimer_Action();
    EXPECT_EQ(shownLists(), "ListBox1c");
}

// A chosen playlist would compete with the result for the view. After the job no playlist may be
// selected, and a turn of the list timer must still leave the result list showing.
TEST_F(ComparisonTest, AnOpenDrawerIsLeftWithNoPlaylistChosen) {
    loadDevice({loser(), {"Hunter"}});
    TestSupport::readPlaylists({{QStringLiteral("Mix"), {1}}});
    w->BuildPlaylists();
    ASSERT_TRUE(Module1::playlistWindowIsOpen);
    writeLibrary(std::vector<Song>{loser()});

    run();

    EXPECT_EQ(PlaylistWindow::instance().PlaylistBox->listIndex(), -1);
    EXPECT_EQ(w->SearchField->text(), "Songs not in iTunes");
    EXPECT_FALSE(w->SearchField->isEnabled());
    w->ListTimer_Action();
    EXPECT_EQ(shownLists(), "ListBox1c");
    EXPECT_EQ(listed(), QStringList{"Hunter"});
}

// Finding every song is a normal result, not a refusal: the view still changes and no row is
// shown.
TEST_F(ComparisonTest, EverySongInTheLibraryShowsAnEmptyResultList) {
    loadDevice({loser()});
    writeLibrary(std::vector<Song>{loser()});
    run();
    EXPECT_EQ(shownLists(), "ListBox1c");
    EXPECT_EQ(w->ListBox1c->listCount(), 0);
    EXPECT_EQ(w->SearchField->text(), "Songs not in iTunes");
}

// A file without a version is treated like one that is too old. A refused library leaves the track
// arrays empty, while an accepted one fills in its single track.
TEST_F(ComparisonTest, ALibraryOfAnOlderITunesIsRefused) {
    const std::pair<std::optional<QString>, bool> cases[] = {
        {QStringLiteral("6.0.5"), true},
        {std::nullopt, true},
        {QStringLiteral("7"), false},
        {QStringLiteral("7.6.2"), false},
    };
    for (const auto& [version, refused] : cases) {
        SCOPED_TRACE(version.value_or("no version").toStdString());
        loadDevice({loser(), {"Hunter"}});
        writeLibrary(ITunesLibraryBuilder::library({libraryTrack(loser())}, version));
        // An accepted case leaves the list visible, so it is hidden again to make the check speak
        // for this run alone.
        w->ListBox1c->setVisible(false);
        dialogs.clear();
        run();
        EXPECT_EQ(dialogs.messages(), refused ? QStringList{kTooOld} : QStringList{});
        EXPECT_EQ(w->ListBox1c->visible(), !refused);
        EXPECT_EQ(SongModule::aSongNamesiTunes.count(), refused ? 0 : 1);
        EXPECT_FALSE(ProgressWindow::exists());
    }
    // The refusal leaves the cancel flag as it found it.
    Module1::CancelList = true;
    writeLibrary(ITunesLibraryBuilder::library({}, QStringLiteral("6.0.5")));
    run();
    EXPECT_TRUE(Module1::CancelList);
}

TEST_F(ComparisonTest, ALibraryWithoutTracksIsReportedAndNothingIsCompared) {
    QByteArray noPlaylists = ITunesLibraryBuilder::library({libraryTrack(loser())});
    // The track text is what stands before the Playlists key. With that key renamed, the file
    // still holds a track, but none can be read from it.
    noPlaylists.replace("<key>Playlists</key>", "<key>Lists</key>");
    const struct {
        const char* name;
        std::optional<QByteArray> file; // nothing: no file there
    } cases[] = {
        {"empty Tracks dictionary", ITunesLibraryBuilder::library({})},
        {"no Playlists key", noPlaylists},
        {"no file", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadDevice({loser()});
        if (c.file)
            writeLibrary(*c.file);
        else
            SongModule::iTunesXMLLocation = FolderItem(dir.path() + QStringLiteral("/gone.xml"));
        showAllSongs();
        dialogs.clear();
        run();
        EXPECT_EQ(dialogs.messages(), QStringList{kNoSongs});
        // The view set just before the run must still be there: without tracks the job stops
        // before it touches the lists.
        EXPECT_EQ(shownLists(), kAllSongsView);
        EXPECT_FALSE(Module1::CancelList);
        EXPECT_FALSE(ProgressWindow::exists());
    }
}

// Files iTunes wrote: a library with no tracks, and one whose file ends after its tracks.
TEST_F(ComparisonTest, RealLibrariesWithoutATrackTextAreReported) {
    for (const char* name : {LibrarySamples::kMacEmpty, LibrarySamples::kMacNoPlaylists}) {
        SCOPED_TRACE(name);
        const QByteArray file = LibrarySamples::read(name);
        ASSERT_FALSE(file.isEmpty());
        // This song equals the last track of the second sample in every field. The report must
        // come all the same, since that file has no Playlists key and so no track text.
        loadDevice({{QStringLiteral("Youngstown [Live]"), QStringLiteral("Bruce Springsteen"),
                     QStringLiteral("Live in New York City (Disc 1)"), 7, 376200, 128,
                     QStringLiteral("AAC audio file")}});
        writeLibrary(file);
        showAllSongs();
        dialogs.clear();
        run();
        EXPECT_EQ(dialogs.messages(), QStringList{kNoSongs});
        EXPECT_EQ(shownLists(), kAllSongsView);
        EXPECT_FALSE(ProgressWindow::exists());
    }
}

// A library iTunes wrote: device songs made to match two of its tracks are found in it; the
// same song at another bit rate, and a song it does not hold, are listed.
TEST_F(ComparisonTest, DeviceSongsAreFoundInARealLibrary) {
    const QByteArray file = LibrarySamples::read(LibrarySamples::kMac);
    ASSERT_FALSE(file.isEmpty());
    const QString mp3 = QStringLiteral("MPEG audio file");
    loadDevice({
        {"Point Blank", "Dub Pistols", "Point Blank", 8, 336953, 256, mp3},
        {"Loba", "Shakira", "Loba", 1, 188400, 245, mp3}, // within a second
        {"She Wolf", "Shakira", "She Wolf", 1, 187820, 128, mp3},
        {"Loser", "Beck", "Mellow Gold", 3, 234000, 192, mp3},
    });
    writeLibrary(file);
    run();
    EXPECT_EQ(listed(), (QStringList{"She Wolf", "Loser"}));
    // Counts the tracks alone; the two pieces at the end of the Tracks dictionary get no entry.
    EXPECT_EQ(SongModule::aSongNamesiTunes.count(), 55);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
}

TEST_F(ComparisonTest, ADamagedFileIsNeverComparedWithTheLastRunsTracks) {
    loadDevice({loser(), {"Hunter"}});
    writeLibrary(std::vector<Song>{loser()});
    run();
    ASSERT_EQ(listed(), QStringList{"Hunter"});

    QByteArray damaged = ITunesLibraryBuilder::library({libraryTrack(loser())});
    // Cut off just before the Playlists key, so the version can still be read and the run gets
    // past that check, but there is no track text.
    damaged.truncate(damaged.indexOf("<key>Playlists</key>"));
    writeLibrary(damaged);
    // The first run left the result list showing; the view is set back so that the last check can
    // tell whether the second run changed it.
    showAllSongs();
    dialogs.clear();
    run();

    EXPECT_EQ(dialogs.messages(), QStringList{kNoSongs});
    // Loser was stored by the first run. If the arrays were not emptied, the second run would
    // compare against that old track.
    EXPECT_EQ(SongModule::aSongNamesiTunes.count(), 0);
    EXPECT_EQ(shownLists(), kAllSongsView);
}

// The failures come from different stages: reading the pieces, opening the file and marking a row.
// Each must end in one message naming the exception and ParseiTunesXML, with the sheet closed and
// the cancel flag down.
TEST_F(ComparisonTest, AFailureIsShownAndTheJobStillEndsProperly) {
    // A file of another shape: a keyed dictionary between the tracks and the playlists
    // holds a key beyond the last track.
    QByteArray oddShape = ITunesLibraryBuilder::library({libraryTrack(loser())});
    oddShape.replace("\t<key>Playlists</key>",
                     "\t<key>Extra</key><dict><key>A</key><string>B</string></dict>\n"
                     "\t<key>Playlists</key>");
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QString message;
    };
    const Case cases[] = {
        {"a key beyond the tracks", [&] { writeLibrary(oddShape); },
         "OutOfBoundsException in ParseiTunesXML"},
        {"a folder where the file should be",
         [&] {
             // A folder that bears the library's name exists but cannot be read as a file.
             QDir(dir.path()).mkpath("Library.xml");
             SongModule::iTunesXMLLocation = FolderItem(dir.path() + "/Library.xml");
         },
         "NilObjectException in ParseiTunesXML"},
        {"per-row arrays shorter than the song table",
         [&] {
             // Hunter is row 3 of the device and the only song found, and the shortened marks
             // array has no place for row 3. The failure therefore comes during the comparison,
             // after reading has succeeded.
             writeLibrary(std::vector<Song>{{"Hunter"}});
             SongModule::isAlreadyIniTunes.redim(1);
         },
         "OutOfBoundsException in ParseiTunesXML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Zebra comes first, so row arrays left in name order would show another song at index 1.
        loadDevice({{"Zebra"}, loser(), {"Hunter"}});
        c.prepare();
        dialogs.clear();
        run();
        EXPECT_EQ(dialogs.messages(), QStringList{c.message});
        // The sheet is gone and the flag down, the row arrays still in row order.
        EXPECT_FALSE(ProgressWindow::exists());
        EXPECT_FALSE(Module1::CancelList);
        EXPECT_EQ(SongModule::aSongsName(1), "Zebra");
        EXPECT_EQ(SongModule::aSongsNum(3), 3);
        EXPECT_FALSE(w->ListBox1c->visible());
    }
}

// Runs the job and presses Cancel once the status line reads `status` and the bar has
// passed `value`; returns every status text seen while it ran.
class CancelTest : public ComparisonTest {
protected:
    QStringList runAndCancelAt(const QString& status, int value, int* barMaximum = nullptr) {
        // Keeps the job's turns as short as possible, so that the condition below can look at the
        // sheet between its steps.
        Scheduler::instance().setSliceMicroseconds(0);
        QStringList seen;
        bool pressed = false;
        Thread::start<ParseiTunesXMLThread>();
        // The condition is also the observer: each time it is asked, it notes the status and may
        // press Cancel. It ends the wait once no thread is left.
        Scheduler::instance().runUntil([&] {
            if (ProgressWindow::exists()) {
                ProgressWindow& sheet = ProgressWindow::instance();
                const QString text = sheet.CopyStatic->text();
                // Only changes are noted, so a status that stays for many steps appears once.
                if (seen.isEmpty() || seen.last() != text) seen << text;
                // The bar may move several steps between two looks, so the value is a lower limit
                // and not an exact match.
                if (!pressed && text == status && sheet.ProgressBar1->value() >= value) {
                    // Read before the click, as the sheet may be gone once the job has ended.
                    if (barMaximum) *barMaximum = sheet.ProgressBar1->maximum();
                    sheet.CancelButton->click();
                    pressed = true;
                }
            }
            return Scheduler::instance().threadCount() == 0;
        });
        // If the wanted status never shows, the job simply runs to its end; this keeps such a run
        // from passing as a cancelled one.
        EXPECT_TRUE(pressed);
        return seen;
    }
    // Numbers are padded to three digits (1 gives Song 001), so name order is also number order up
    // to 999. Two lists of different lengths share their first songs: songs(60) and songs(30) have
    // 30 in common.
    std::vector<Song> songs(int n) {
        std::vector<Song> out;
        for (int i = 1; i <= n; ++i)
            out.push_back({QStringLiteral("Song %1").arg(i, 3, 10, QChar('0'))});
        return out;
    }
};

TEST_F(CancelTest, CancelWhileReadingComparesNothing) {
    loadDevice(songs(50));
    writeLibrary(songs(40));
    showAllSongs();

    int maximum = 0;
    const QStringList seen = runAndCancelAt("Reading iTunes XML infomation...", 5, &maximum);

    EXPECT_EQ(maximum, 42); // one step per piece: 40 tracks and the two after them
    EXPECT_TRUE(seen.contains("Reading iTunes XML infomation..."));
    EXPECT_FALSE(seen.contains("Comparing Songs..."));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(shownLists(), kAllSongsView);
    EXPECT_FALSE(Module1::CancelList);
    EXPECT_FALSE(ProgressWindow::exists());
    // Read up to the cancel; the rest of the arrays stay empty.
    EXPECT_EQ(SongModule::aSongNamesiTunes.count(), 40);
    EXPECT_EQ(SongModule::aSongNamesiTunes(0), "Song 001");
    // The arrays get their full size of 40 before reading starts. The cancel came soon after step
    // 5, so the last entry was never filled.
    EXPECT_EQ(SongModule::aSongNamesiTunes(39), "");
}

TEST_F(CancelTest, CancelWhileComparingKeepsTheListsAndTheRowOrder) {
    loadDevice(songs(60));
    writeLibrary(songs(30));
    const std::vector<QString> names = SongModule::aSongsName.raw();
    showAllSongs();

    const QStringList seen = runAndCancelAt("Comparing Songs...", 10);

    // Whatever the sheet showed before reading is skipped. That Selecting Songs... does not follow
    // shows that the cancel took hold during the comparison.
    EXPECT_EQ(seen.mid(seen.indexOf("Reading iTunes XML infomation...")),
              (QStringList{"Reading iTunes XML infomation...", "Comparing Songs..."}));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(shownLists(), kAllSongsView);
    EXPECT_EQ(SongModule::aSongsName.raw(), names);
    EXPECT_FALSE(Module1::CancelList);
    EXPECT_FALSE(ProgressWindow::exists());
}

TEST_F(CancelTest, TheStatusLineFollowsTheStages) {
    loadDevice(songs(80));
    writeLibrary(songs(40));
    // With 0 as the limit, Cancel is pressed the first time this status is seen.
    const QStringList seen = runAndCancelAt("Selecting Songs...", 0);
    EXPECT_EQ(seen.mid(seen.indexOf("Reading iTunes XML infomation...")),
              (QStringList{"Reading iTunes XML infomation...", "Comparing Songs...",
                           "Selecting Songs..."}));
    // Too late to cancel: the list is made all the same.
    EXPECT_EQ(w->ListBox1c->listCount(), 40);
    // The late press still raised the flag, and the job must lower it at its end, or it would stay
    // up for whatever looks at it next.
    EXPECT_FALSE(Module1::CancelList);
}

} // namespace
} // namespace comparison_test

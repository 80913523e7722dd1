// The library search's matching rules, as the fake iTunes plays them, and its result rules.
#include "itunes/LibrarySearch.h"
#include "support/FakeScriptHost.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace ITunesScripts;

namespace {

// Checks when a device song counts as found in the library and what text the search returns, with
// a fake script host in place of iTunes. device() and libraryTrack() describe the same song from
// both sides, so a case changes one field and any change in the answer comes from that field. Each
// test sets up its host and tracks first, then calls LibrarySearch::run and compares the returned
// text or the runs the host recorded.
SearchValues device(const QString& artist = "Ada Sun", const QString& album = "Low Tide") {
    SearchValues v;
    v.song = "Intro";
    v.artist = artist;
    v.album = album;
    v.track = "1";
    v.time = "215";
    v.rate = "192";
    v.kind = "MPEG audio file";
    // The flags follow from the exact placeholder texts, so device("Unnamed Artist") sets text and
    // flag together and the two can't disagree.
    v.unnamedArtist = artist == "Unnamed Artist";
    v.unnamedAlbum = album == "Unnamed Album";
    return v;
}

FakeScriptHost::Track libraryTrack() {
    FakeScriptHost::Track t;
    t.name = "Intro";
    t.artist = "Ada Sun";
    t.album = "Low Tide";
    t.trackNumber = 1;
    // The fraction is deliberate: the device holds whole seconds. The duration cases fit a dropped
    // fraction and one second either way of 215: 216.99 counts as 216 and matches, while 213.9
    // counts as 213 and 217.0 as 217, both two away.
    t.duration = 215.4;
    t.bitRate = 192;
    return t;
}

// Compares the whole answer, so an empty result and any other text both give false.
bool found(const SearchValues& v) {
    return LibrarySearch::run(v, SearchReport::ItemFound) == kItemFoundResult;
}

TEST(LibrarySearch, MatchingRules) {
    struct Case {
        const char* name;
        std::function<void(FakeScriptHost::Track&)> library;
        SearchValues device;
        bool match;
    } cases[] = {
        {"the same song", [](auto&) {}, device(), true},
        {"blanks around the library name", [](auto& t) { t.name = "  Intro "; }, device(), true},
        {"another artist", [](auto& t) { t.artist = "Nils"; }, device(), false},
        {"empty library artist, device artist named", [](auto& t) { t.artist = ""; }, device(),
         false},
        {"empty library artist, device Unnamed Artist", [](auto& t) { t.artist = ""; },
         device("Unnamed Artist"), true},
        {"library Unnamed Artist, device Unnamed Artist",
         [](auto& t) { t.artist = "Unnamed Artist"; }, device("Unnamed Artist"), true},
        {"empty library album, device Unnamed Album", [](auto& t) { t.album = ""; },
         device("Ada Sun", "Unnamed Album"), true},
        {"214.0 seconds", [](auto& t) { t.duration = 214.0; }, device(), true},
        {"216.99 seconds", [](auto& t) { t.duration = 216.99; }, device(), true},
        {"213.9 seconds", [](auto& t) { t.duration = 213.9; }, device(), false},
        {"217.0 seconds", [](auto& t) { t.duration = 217.0; }, device(), false},
        {"another track number", [](auto& t) { t.trackNumber = 2; }, device(), false},
        {"another bit rate", [](auto& t) { t.bitRate = 128; }, device(), false},
        {"another kind", [](auto& t) { t.kind = "AAC audio file"; }, device(), false},
        {"letter case", [](auto& t) { t.name = "INTRO"; }, device(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host for each case keeps the library at one track; one left from an earlier case
        // could match instead.
        ScopedFakeScriptHost host;
        FakeScriptHost::Track t = libraryTrack();
        c.library(t);
        host.addTrack(t);
        EXPECT_EQ(found(c.device), c.match);
        // A failed run also reads as not found, so the error must be 0 for an expected false to
        // prove a real mismatch.
        EXPECT_EQ(host.runs.back().answer.error, 0);
    }
}

TEST(LibrarySearch, TheFirstOfTwoMatchesIsTheTrackReturned) {
    ScopedFakeScriptHost host;
    host.addTrack(libraryTrack());
    // The two tracks are equal in every field set here, so the id the host gave the first one is
    // what tells them apart.
    const int first = host.library.front().id;
    host.addTrack(libraryTrack());
    const QString result = LibrarySearch::run(device(), SearchReport::Track);
    EXPECT_TRUE(isTrackReference(result)) << result.toStdString();
    // The " of" after the number stops id 1 from passing for id 12.
    EXPECT_TRUE(result.startsWith("file track id " + QString::number(first) + " of"));
}

TEST(LibrarySearch, NoMatchAFrozenITunesAndAFailedRunAreAllNotFound) {
    ScopedFakeScriptHost host;
    EXPECT_EQ(LibrarySearch::run(device(), SearchReport::ItemFound), "\"item not found\"");
    // With a matching track in place, the two false answers below come from the freeze and the
    // error, not from an empty library.
    host.addTrack(libraryTrack());
    host.setFrozen(true);
    EXPECT_FALSE(found(device()));
    host.setFrozen(false);
    host.failWith(FakeScriptHost::Kind::Search, -1728);
    EXPECT_FALSE(found(device()));
    // One run each: a search is never retried.
    EXPECT_EQ(host.runsOf(FakeScriptHost::Kind::Search), 3);
}

TEST(LibrarySearch, EmptyDeviceTextsStillGiveAScriptThatRuns) {
    ScopedFakeScriptHost host;
    FakeScriptHost::Track t = libraryTrack();
    // Both kinds are emptied so that they still agree; what is tested is that an empty text leaves
    // a script that runs.
    t.kind = "";
    host.addTrack(t);
    SearchValues v = device();
    v.kind = "";
    EXPECT_TRUE(found(v));
}

} // namespace

// The script texts, line by line, as the program sends them, and the written forms of their
// values.
#include "itunes/Scripts.h"
#include "support/FakeScriptHost.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace ITunesScripts;

namespace {

// A script line ends in a carriage return. The expected texts are built with it and the scripts
// are split at it, so a line feed in a script counts as an error.
const QChar CR(13);

// Puts a CR after the last line too, because a finished script ends with one.
QString joined(const QStringList& lines) {
    QString s;
    for (const QString& l : lines)
        s += l + CR;
    return s;
}

// The literal of a text of 1 to 20 units, written by hand.
QString lit(const char* hex) {
    // Four hex digits stand for one UTF-16 unit, so "Mix" is 004D 0069 0078. The digits are typed
    // in by the tests instead of being taken from literal(), which keeps the expected text
    // independent of the code under test.
    return QStringLiteral("(\u00ABdata utxt") + QLatin1String(hex) +
           QStringLiteral("\u00BB as Unicode text)");
}

// The block opens "tell application" and leaves it open, so a caller must add its own lines and
// the closing "end tell". The command is the first thing asked of iTunes: if it fails or takes
// over 20 seconds, the script returns the marker text and the lines after the probe do not run.
QStringList probeLines(const char* command) {
    return {"tell application \"iTunes\"",
            "Try",
            "with timeout of 20 seconds",
            QLatin1String(command),
            "end timeout",
            "on error",
            "return \"iTunesIsFrozenMsg1\" as Unicode text",
            "end try"};
}

// Compares line by line, so a failure names the line that differs. The ASSERTs leave this helper
// alone and not the test that called it, so a test goes on to its next check after a failure here.
void expectLines(const QString& actual, const QStringList& expected) {
    EXPECT_FALSE(actual.contains(QLatin1Char('\n')));
    ASSERT_TRUE(actual.endsWith(CR));
    QStringList got = actual.split(CR);
    // The text ends in CR, so split() gives one empty item after the last line. The check above
    // makes sure that the item dropped here is that one and not a real line.
    got.removeLast();
    // Equal sizes are required before the loop, which indexes both lists with the same i.
    ASSERT_EQ(got.size(), expected.size()) << actual.toStdString();
    for (int i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
}

const QString kMix = lit("004D00690078"); // "Mix"

// The name is written three times: to test for the playlist, to fetch it and to make it. An
// existing playlist is reused, and both branches leave the result in iTunesList, which "reveal"
// needs.
TEST(ScriptTexts, PlaylistCreate) {
    expectLines(playlistCreate("Mix"),
                probeLines("activate") +
                    QStringList{"if exists (some user playlist whose name is " + kMix + ") then",
                                "set iTunesList to user playlist " + kMix, "else",
                                "set iTunesList to make new user playlist with properties {name:" +
                                    kMix + "}",
                                "end if", "reveal iTunesList", "end tell"});
}

// The delete stands after the probe's "end try", so an error raised by the delete itself is not
// turned into the marker text.
TEST(ScriptTexts, PlaylistDelete) {
    expectLines(playlistDelete("Mix"),
                probeLines("activate") +
                    QStringList{"set iTunesList to delete user playlist " + kMix, "end tell"});
}

TEST(ScriptTexts, FrontScriptHasNoProbe) {
    EXPECT_EQ(front(), joined({"tell application \"System Events\"",
                               "set frontmost of application process \"iTunes\" to true",
                               "end tell"}));
}

// The reference goes into the script bare, as code and not as a quoted text, while the playlist
// name becomes a literal. That is why the form of a reference matters; see the TrackReferenceForm
// test.
TEST(ScriptTexts, TrackLink) {
    const QString ref = "file track id 12 of library playlist id 1 of source id 66";
    expectLines(trackLink("Mix", ref),
                probeLines("set iTunesVer to version") +
                    QStringList{"set iTunesList to user playlist " + kMix,
                                "set new_track to " + ref, "duplicate new_track to iTunesList",
                                "end tell"});
}

// Track, time and rate are digits that the script takes as bare numbers, and the other values
// become text literals. The two unnamed flags are left to the test that needs them.
SearchValues searchValues() {
    SearchValues v;
    v.album = "Mix";
    v.artist = "Mix";
    v.song = "Mix";
    v.track = "5";
    v.time = "215";
    v.rate = "192";
    v.kind = "Mix";
    return v;
}

// Builds the expected search for one choice of options. An unnamed artist or album widens its own
// condition to accept an empty field in the library as well; the other lines stay the same.
QStringList searchLines(bool unnamedArtist, bool unnamedAlbum, bool itemFound) {
    const QString item = "(item i of thematches)";
    QStringList l = {"set searchalbum to " + kMix,
                     "set searchartist to " + kMix,
                     "set searchsong to " + kMix,
                     "set searchtrack to 5",
                     "set searchtime to 215",
                     "set searchrate to 192",
                     "set searchkind to " + kMix,
                     "set thematch to missing value",
                     ""};
    l += probeLines("set versionNum to version");
    // The search gives candidates by song name, and the nested conditions then narrow them down.
    // "my" sends trim_line to the script itself, since inside the tell block the call would go to
    // iTunes. The duration is cut to whole seconds and may differ by one: a searchtime of 215
    // accepts 214, 215 and 216.
    l += {"set thematches to search library playlist 1 for searchsong only songs",
          "repeat with i from 1 to (count thematches)",
          "if (name of " + item + " is searchsong) or (my trim_line(name of " + item +
              ", \" \", 2) is searchsong) then",
          unnamedArtist ? "if (artist of " + item + " is searchartist) or (artist of " + item +
                              " is \"\") then"
                        : "if artist of " + item + " is searchartist then",
          unnamedAlbum ? "if (album of " + item + " is searchalbum) or (album of " + item +
                             " is \"\") then"
                       : "if album of " + item + " is searchalbum then",
          "if track number of " + item + " is searchtrack then",
          "if ((duration of " + item + ") div 1 is searchtime) or ((duration of " + item +
              ") div 1 is searchtime - 1) or ((duration of " + item +
              ") div 1 is searchtime + 1) then",
          "if bit rate of " + item + " is searchrate then",
          "if kind of " + item + " is searchkind then",
          "set thematch to " + item,
          itemFound ? "return \"item found\"" : "return thematch",
          "exit repeat"};
    // One "end if" for each open condition: name, artist, album, track number, duration, bit rate
    // and kind. A condition added to the list above needs this count raised too.
    for (int i = 0; i < 7; ++i)
        l << "end if";
    l += {"end repeat", "end tell", "return \"item not found\"", ""};
    // The handler's lines come from the program, so this comparison proves that the handler closes
    // the script, not that its text is right. Its first two lines and its last one are checked in
    // a test of their own.
    QStringList handler = trimLineHandler().split(CR);
    handler.removeLast();
    return l + handler;
}

TEST(ScriptTexts, LibrarySearchInItsFourForms) {
    struct Case {
        bool unnamedArtist, unnamedAlbum;
        SearchReport report;
    } cases[] = {{false, false, SearchReport::ItemFound},
                 {true, false, SearchReport::ItemFound},
                 {false, true, SearchReport::Track},
                 {true, true, SearchReport::Track}};
    // The four cases cover each pairing of the two unnamed flags. The report changes along with
    // the album flag, so the cases do not cover every mix of flags and report.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unnamedArtist << c.unnamedAlbum << int(c.report));
        SearchValues v = searchValues();
        v.unnamedArtist = c.unnamedArtist;
        v.unnamedAlbum = c.unnamedAlbum;
        expectLines(librarySearch(v, c.report),
                    searchLines(c.unnamedArtist, c.unnamedAlbum,
                                c.report == SearchReport::ItemFound));
    }
}

TEST(ScriptTexts, TrimLineHandlerOpensAndClosesAsAHandler) {
    QStringList l = trimLineHandler().split(CR);
    l.removeLast();
    EXPECT_EQ(l.first(), "on trim_line(this_text, trim_chars, trim_indicator)");
    EXPECT_EQ(l[1], "-- 0 = beginning, 1 = end, 2 = both");
    EXPECT_EQ(l.last(), "end trim_line");
}

// Fills in every value, so that a line absent from a script is due to the options or to a value
// the test has blanked.
TrackAdd addValues() {
    TrackAdd v;
    v.playlist = "Mix";
    v.filePath = "Mix";
    v.rating = "60";
    v.playedDate = "3/14/08  9:30 AM";
    v.playCount = "12";
    v.title = "Mix";
    v.artist = "Mix";
    v.album = "Mix";
    return v;
}

TEST(ScriptTexts, TrackAddLinesFollowTheOptions) {
    const QStringList head = probeLines("set iTunesVer to version") +
                             QStringList{"set iTunesList to user playlist " + kMix,
                                         "set filePath to " + kMix,
                                         "set new_track to add ( POSIX file filePath as Unicode "
                                         "Text )"};
    // The file is added to the library first, its properties are set next, and the track goes into
    // the playlist last.
    const QStringList tail = {"duplicate new_track to iTunesList", "end tell"};
    const QString rating = "set new_track's rating to 60";
    const QString date = "set new_track's played date to date \"3/14/08  9:30 AM\"";
    const QString count = "set new_track's played count to 12";
    const QStringList tags = {"set new_track's name to " + kMix,
                              "set new_track's artist to " + kMix,
                              "set new_track's album to " + kMix};
    // preserveRatings governs the whole middle part: with it off, the tag lines are left out even
    // when overwriteTags is on. With it on, the rating is written in each case, and the tags
    // follow it only when overwriteTags is on.
    struct Case {
        const char* name;
        bool preserve, overwrite;
        bool played; // a played date and count
        QStringList middle;
    } cases[] = {
        {"metadata off, tags on", false, true, true, {}},
        {"metadata off, tags off", false, false, true, {}},
        {"metadata on, tags off", true, false, true, {rating, date, count}},
        {"metadata on, tags on", true, true, true, QStringList{rating, date, count} + tags},
        {"never played", true, false, false, {rating}},
        {"never played, tags on", true, true, false, QStringList{rating} + tags},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackAdd v = addValues();
        v.preserveRatings = c.preserve;
        v.overwriteTags = c.overwrite;
        // Null texts stand for a song that was never played. The date and count lines then
        // disappear, and the rating line stays.
        if (!c.played) v.playedDate = v.playCount = QString();
        expectLines(trackAdd(v), head + c.middle + tail);
    }
}

// The date is written as a plain quoted string, unlike the names, so a quote inside it would end
// the string early. Each quote and each backslash gets a backslash before it: a\b is sent as a\\b.
TEST(ScriptTexts, DateTextIsEscapedInItsQuotes) {
    TrackAdd v = addValues();
    v.playedDate = "3/14 \"x\" a\\b";
    EXPECT_TRUE(trackAdd(v).contains(
        "set new_track's played date to date \"3/14 \\\"x\\\" a\\\\b\"" + QString(CR)));
}

TEST(ScriptTexts, EmptyTextsBecomeEmptyLiteralsSoTheScriptCompiles) {
    TrackAdd v = addValues();
    v.title = v.artist = v.album = QString();
    const QString s = trackAdd(v);
    EXPECT_TRUE(s.contains("set new_track's name to \"\"" + QString(CR)));
    EXPECT_TRUE(s.contains("set new_track's album to \"\"" + QString(CR)));
    SearchValues sv = searchValues();
    sv.artist = sv.kind = QString();
    const QString search = librarySearch(sv, SearchReport::ItemFound);
    EXPECT_TRUE(search.contains("set searchartist to \"\"" + QString(CR)));
    EXPECT_TRUE(search.contains("set searchkind to \"\"" + QString(CR)));
    // One empty literal for each of the three places where the script writes the name.
    EXPECT_EQ(playlistCreate(QString()).count("\"\""), 3);
}

// A literal piece holds at most 20 units, so 25 letters give a piece of 20 and a piece of 5,
// joined by & inside outer brackets. The brackets let the whole be used wherever a single value
// can stand.
TEST(ScriptTexts, LongTextsAreJoinedPiecesOnOneLine) {
    const QString title(25, QLatin1Char('a'));
    const QString l = literal(title);
    EXPECT_EQ(l, "(" + lit(QByteArray("0061").repeated(20).constData()) + " & " +
                     lit(QByteArray("0061").repeated(5).constData()) + ")");
    EXPECT_EQ(FakeScriptHost::decodeLiteral(l), title);
    // The round trip covers letters outside ASCII, quotes and backslashes, which need no escaping
    // because they travel as hex digits.
    EXPECT_EQ(FakeScriptHost::decodeLiteral(literal("Åsa \"q\" \\ ✓")), "Åsa \"q\" \\ ✓");
}

// A rating is the number of stars times 20, rounded: 0.33 gives 6.6 and so 7. A play count drops
// the fraction, so 2.5 gives 2. Both read the number at the start of the text, skip a leading
// blank, and give 0 when there is none. The rating has no upper limit here: 12 gives 240.
TEST(ScriptValues, RatingAndPlayCountNumbers) {
    struct Case {
        const char* text;
        const char* rating;
        const char* count;
    } cases[] = {
        {"3", "60", "3"},    {"5", "100", "5"},   {"2.5", "50", "2"},  {"", "0", "0"},
        {"0.3", "6", "0"},   {"0.33", "7", "0"},  {"12", "240", "12"}, {"12 plays", "240", "12"},
        {"abc", "0", "0"},   {" 7", "140", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ratingNumber(c.text), c.rating);
        EXPECT_EQ(playCountNumber(c.text), c.count);
    }
}

// The whole text must fit the form: a file track id, then optionally its playlist and source, then
// optionally the iTunes application at the very end. Anything after that is refused, including a
// second line begun by CR, because trackLink puts the text into the script as code. The marker and
// "not found" replies are refused too, so they cannot pass for a track.
TEST(ScriptValues, TrackReferenceForm) {
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {
        {"file track id 12", true},
        {"file track id 12 of library playlist id 1 of source id 66", true},
        {"file track id 12 of user playlist id 7 of source id 66", true},
        {"file track id 12 of library playlist id 1 of source id 66 of application \"iTunes\"",
         true},
        {"file track id 12 of application \"iTunes\" of source id 66", false},
        {"file track id 12 of application \"Finder\"", false},
        {"file track id 12 of application \"iTunes\" & (do shell script \"x\")", false},
        {"\"item not found\"", false},
        {"\"iTunesIsFrozenMsg1\"", false},
        {"", false},
        {"file track id 12 of source id 66\rdelete every track", false},
        {"file track id 12 of library playlist id 1 of source id 66 & (do shell script \"x\")",
         false},
        {"file track id 12; quit", false},
        {"file track id x", false},
        {"URL track id 3 of library playlist id 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isTrackReference(c.text), c.accepted);
    }
}

} // namespace

// The Play Counts merge into the song table.
#include "DatabaseFixture.h"
#include "device/PlayCounts.h"
#include "support/FakeVolumes.h"

#include <QFile>

using namespace ITunesDBBuilder;
using PlayCounts::mergePlayCounts;

namespace {

const uint32_t kPlayed = macSeconds(2010, 5, 6, 7, 8, 0);
const uint32_t kDbPlayed = macSeconds(2009, 1, 2, 3, 4, 0);

// Three songs as the database has them: 5 plays and 3 stars; never played; 0 plays, 2.5.
std::vector<TrackSpec> songs() {
    std::vector<TrackSpec> t(3);
    // Ratings hold 20 per star: 60 is shown as "3" and 50 as "2.5".
    t[0].playCount = 5, t[0].rating = 60, t[0].lastPlayed = kDbPlayed;
    t[2].rating = 50;
    for (int i = 0; i < 3; ++i)
        t[size_t(i)].title = QString("S%1").arg(i + 1);
    return t;
}

void writeFile(const FolderItem& f, const QByteArray& b) {
    QFile out(f.path());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(b);
}

} // namespace

class PlayCountsMerge : public DatabaseTest {
protected:
    void SetUp() override {
        // The base set-up resets the globals and sets the column indexes, so it must run before
        // the songs are loaded.
        DatabaseTest::SetUp();
        load(songs());
    }
    static QString plays(int row) { return cell(row, SongModule::playCountCol); }
    static QString rating(int row) { return cell(row, Module1::ratingsCol); }
    static QString lastPlayed(int row) { return cell(row, SongModule::lastPlayedCol); }
};

TEST_F(PlayCountsMerge, EntriesChangeTheirSongs) {
    struct Case {
        const char* name;
        int row;
        PlayCountEntry entry;
        QString plays, rating, lastPlayed;
    };
    const QString dbDate = DatabaseReader::dateText(kDbPlayed);
    // The text expected for kPlayed, with two spaces between date and time.
    const QString newDate = "5/6/10  7:08 AM";
    const Case cases[] = {
        {"no plays keep the count", 1, {0, 0, 0, 60}, "5", "3", dbDate},
        {"plays add to the count", 1, {3, 0, 0, 60}, "8", "3", dbDate},
        {"plays on an empty count", 2, {3, 0, 0, 0}, "3", "", ""},
        {"no plays on an empty count", 2, {0, 0, 0, 0}, "", "", ""},
        {"rating 0 empties the rating", 1, {0, 0, 0, 0}, "5", "", dbDate},
        {"the file's rating wins", 3, {0, 0, 0, 100}, "", "5", ""},
        {"half stars", 2, {0, 0, 0, 50}, "", "2.5", ""},
        {"last played replaces the date", 1, {1, kPlayed, 0, 60}, "6", "3", newDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Merging adds to what the table holds, so each case needs fresh songs; otherwise the 8
        // plays left by the second case would carry into later ones for row 1.
        load(songs());
        std::vector<PlayCountEntry> entries(3);
        // The other rows get entries that change nothing of theirs.
        entries[0].rating = 60, entries[2].rating = 50;
        // Replaces the neutral entry too when the case is about row 1 or 3, so such a case must
        // state its own rating: a 0 would empty the cell.
        entries[size_t(c.row - 1)] = c.entry;
        // The result counts the entries gone through, including those that change nothing.
        EXPECT_EQ(mergePlayCounts(buildPlayCounts(entries)), 3);
        EXPECT_EQ(plays(c.row), c.plays);
        EXPECT_EQ(rating(c.row), c.rating);
        EXPECT_EQ(lastPlayed(c.row), c.lastPlayed);
    }
    // Relies on the last case of the table being the one that sets kPlayed on row 1; a case added
    // after it would reload the songs and lose this date.
    EXPECT_EQ(SongModule::aSongDateAML(1, 2).totalSeconds(), kPlayed);
}

TEST_F(PlayCountsMerge, TwelveByteEntriesHoldNoRating) {
    // Reading offset 12 of such an entry would take the next entry's play count (7) as a
    // rating; the ratings of the database stay.
    const std::vector<PlayCountEntry> entries = {{2, kPlayed, 0, 0}, {7, 0, 0, 0}, {0, 0, 0, 0}};
    // With 12-byte entries the second one starts 12 bytes after the first. Row 1 gets 5 + 2 = 7
    // plays and row 2 gets 0 + 7.
    mergePlayCounts(buildPlayCounts(entries, 12));
    EXPECT_EQ(plays(1), "7");
    EXPECT_EQ(lastPlayed(1), DatabaseReader::dateText(kPlayed));
    EXPECT_EQ(plays(2), "7");
    EXPECT_EQ(rating(1), "3");
    EXPECT_EQ(rating(3), "2.5");
}

TEST_F(PlayCountsMerge, LongerEntriesOfNewerDevices) {
    // The step between entries must come from the file's entry length: with a fixed 16, the second
    // entry would be read from inside the first.
    mergePlayCounts(buildPlayCounts({{1, 0, 0, 20}, {2, 0, 0, 40}}, 28));
    EXPECT_EQ(plays(2), "2");
    EXPECT_EQ(rating(2), "2");
}

TEST_F(PlayCountsMerge, MoreEntriesThanSongsStopAtTheTableEnd) {
    // Ten entries meet three songs; entries four to ten have no row, and the result counts just
    // the three merged.
    std::vector<PlayCountEntry> entries(10, {1, 0, 0, 20});
    EXPECT_EQ(mergePlayCounts(buildPlayCounts(entries)), 3);
    EXPECT_EQ(plays(3), "1");
}

TEST_F(PlayCountsMerge, FieldsOutsideTheFileAreNotApplied) {
    // The last entry is cut after its last-played field: its rating is not there.
    QByteArray file = buildPlayCounts({{0, 0, 0, 60}, {4, kPlayed, 0, 40}});
    // Takes the last 8 of the entry's 16 bytes, which include the rating at offset 12. Play count
    // and last-played date, in the first 8, are still applied.
    file.chop(8);
    mergePlayCounts(file);
    EXPECT_EQ(plays(2), "4");
    EXPECT_EQ(lastPlayed(2), DatabaseReader::dateText(kPlayed));
    // Empty as in the database, where the complete entry would have given "2".
    EXPECT_EQ(rating(2), "");
}

TEST_F(PlayCountsMerge, HostileHeadersChangeNothingOrStayInTheFile) {
    // Overwrites the header length at offset 4, the entry length at 8 and the entry count at 12 of
    // a valid file.
    auto header = [](int32_t h, int32_t e, int32_t c) {
        QByteArray b = buildPlayCounts({{9, 0, 0, 0}});
        for (int k = 0; k < 4; ++k) {
            // Writes the numbers byte by byte, lowest first, so the result doesn't depend on the
            // machine's byte order.
            b[4 + k] = char((h >> (8 * k)) & 0xff);
            b[8 + k] = char((e >> (8 * k)) & 0xff);
            b[12 + k] = char((c >> (8 * k)) & 0xff);
        }
        return b;
    };
    // Lengths that are negative, zero or past the end, some with a huge count: an entry length of
    // 0 would never move forward, and a negative one would step back out of the file.
    const QByteArray files[] = {
        QByteArray(),
        QByteArray("mhdp\x60\0\0\0\x10\0\0", 11), // no complete header
        header(INT32_MAX, 16, 3),
        header(-96, 16, INT32_MAX),
        header(200, INT32_MIN, 3),
        header(97, 0, INT32_MAX),
    };
    for (const QByteArray& f : files) {
        load(songs());
        EXPECT_LE(mergePlayCounts(f), 3);
        EXPECT_NE(plays(1), "9") << f.size(); // none of these reach the first entry
    }
}

class PlayCountsFile : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        load(songs());
    }
    // Four plays for the first song, so one merge gives 5 + 4 = 9 and a second would give 13.
    const QByteArray file = buildPlayCounts({{4, 0, 0, 0}});
};

TEST_F(PlayCountsFile, AMountedIPodsFile) {
    ScopedFakeVolumes volumes;
    const FolderItem ipod = volumes.addIPod("iPod");
    writeFile(ipod.child("iPod_Control").child("iTunes").child("Play Counts"), file);
    // The set-up leaves no device, so the test itself has to say that an iPod is found and which
    // volume it is.
    Module1::iPodFound = true;
    Module1::currentiPod = 1;
    PlayCounts::ReadPlayCounts();
    EXPECT_EQ(cell(1, SongModule::playCountCol), "9");
}

TEST_F(PlayCountsFile, APhonesWorkingCopyUnderItsOwnNameOnly) {
    ScopedFakeSpecialFolders special;
    Module1::MobileDeviceFound = true;
    writeFile(special.temporary().child("iPhonePlayCounts"), file);
    PlayCounts::ReadPlayCounts();
    // The file lies in the right folder under another name, so the count stays at 5.
    EXPECT_EQ(cell(1, SongModule::playCountCol), "5");
    writeFile(special.temporary().child("Play Counts"), file);
    PlayCounts::ReadPlayCounts();
    EXPECT_EQ(cell(1, SongModule::playCountCol), "9");
}

TEST_F(PlayCountsFile, NoDeviceOrNoFileMergesNothing) {
    ScopedFakeVolumes volumes;
    volumes.addIPod("iPod");
    PlayCounts::ReadPlayCounts(); // no device known
    Module1::iPodFound = true;
    Module1::currentiPod = 1;
    PlayCounts::ReadPlayCounts(); // no file
    EXPECT_EQ(cell(1, SongModule::playCountCol), "5");
    // No volume has this number. That throws, whereas a missing file on a present volume passes
    // quietly.
    Module1::currentiPod = 9;
    EXPECT_THROW(PlayCounts::ReadPlayCounts(), NilObjectException); // the volume is gone
}

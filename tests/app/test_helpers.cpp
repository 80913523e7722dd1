#include "app/Language.h"
#include "device/Module1.h"
#include "device/SharedHelpers.h"
#include "framework/Clock.h"
#include "platform/Commands.h"
#include "platform/SystemInfo.h"

#include "support/FakeProcessRunner.h"
#include "support/FakeVolumes.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each part is padded with zeros and the time has no separators, so 13:07:09 becomes 130709 and
// midnight 000000.
TEST(DateTimeToString, CompactDateAndTimeOnThe24HourClock) {
    struct Case {
        QDate date;
        QTime time;
        const char* want;
    } cases[] = {
        {{2008, 3, 14}, {9, 30, 5}, "2008-03-14-093005"},
        {{1999, 12, 31}, {23, 59, 59}, "1999-12-31-235959"},
        {{2010, 1, 2}, {0, 0, 0}, "2010-01-02-000000"},
        {{2008, 11, 3}, {13, 7, 9}, "2008-11-03-130709"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Module1::DateTimeToString(Date::fromDateTime(QDateTime(c.date, c.time))),
                  QString(c.want));
    // No date gives an empty string, not a stamp made of zeros.
    EXPECT_EQ(Module1::DateTimeToString(std::nullopt), "");
}

// The order of the two replacements matters. For a backslash followed by a quote, doubling
// backslashes first gives three backslashes and the quote. Escaping the quote first would have its
// new backslash doubled too, giving four and a bare quote that ends the AppleScript string early.
TEST(ApplescriptDQuotes, EscapesBackslashesThenQuotes) {
    struct Case {
        const char* in;
        const char* want;
    } cases[] = {
        {R"(\")", R"(\\\")"}, // the backslash added for the quote is not doubled again
        {"", ""},
        {R"(say "hi")", R"(say \"hi\")"},
        {R"(C:\dir\file)", R"(C:\\dir\\file)"},
        {"plain: 'text' & more", "plain: 'text' & more"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Module1::ApplescriptDQuotes(QString::fromUtf8(c.in)), QString::fromUtf8(c.want))
            << c.in;
}

// Each test gets its own empty temporary folder, so the only names taken are those made with
// touch().
class PrefixFileName : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    FolderItem folder() const { return FolderItem(dir_.path()); }
    // Creates an empty file, which is enough because only the existence of a name counts here.
    void touch(const QString& name) {
        QFile f(folder().child(name).path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QTemporaryDir dir_;
};

TEST_F(PrefixFileName, NumbersAFreeSiblingWithoutPilingUpPrefixes) {
    const FolderItem a = folder().child("a.mp3");
    EXPECT_EQ(Module1::prefixFileName(a), a); // does not exist: the item itself

    touch("a.mp3");
    EXPECT_EQ(Module1::prefixFileName(a), folder().child("1_a.mp3"));

    touch("1_a.mp3");
    // The number goes before the original name, so the result is 2_a.mp3 and not 1_1_a.mp3.
    EXPECT_EQ(Module1::prefixFileName(a), folder().child("2_a.mp3"));

    touch("3_a.mp3"); // a gap is used, later numbers do not matter
    EXPECT_EQ(Module1::prefixFileName(a), folder().child("2_a.mp3"));
    touch("2_a.mp3");
    // Now 1, 2 and 3 are all taken, so the count runs on to 4.
    EXPECT_EQ(Module1::prefixFileName(a), folder().child("4_a.mp3"));
}

// The root does exist, so it is a different case from the missing file above: it has no parent
// folder in which a numbered sibling could be placed.
TEST_F(PrefixFileName, NilAndRootComeBackUnchanged) {
    EXPECT_TRUE(Module1::prefixFileName(FolderItem()).isNil());
    EXPECT_EQ(Module1::prefixFileName(FolderItem("/")), FolderItem("/"));
}

class FreeSpace : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::resetToStartValues();
        // The destination is a folder inside the fake volume, not the volume itself.
        dest_ = volumes_.add("Backup").child("Music");
        ASSERT_TRUE(dest_.createAsFolder());
    }
    void TearDown() override { Module1::resetToStartValues(); }
    // The selected size is held in megabytes but free space is set in bytes; this factor converts
    // between them.
    static constexpr double MB = 1024.0 * 1024.0;
    ScopedFakeVolumes volumes_;
    FolderItem dest_;
};

// The comparison is strict: 100.0 MB does not fit into exactly 100.0 MB, and even an empty
// selection is refused when nothing is free.
TEST_F(FreeSpace, TheSelectionMustBeSmallerThanTheFreeSpace) {
    struct Case {
        double selectedMB;
        double freeMB;
        bool fits;
    } cases[] = {
        {100.0, 93.5, false}, // more than is free never fits
        {100.0, 99.99, false}, {100.0, 100.0, false}, {100.0, 100.5, true},
        {0.5, 2000.0, true},   {0.0, 0.0, false},
    };
    for (const auto& c : cases) {
        volumes_.setFreeSpace(1, c.freeMB * MB);
        Module1::SelectedSongsSize = c.selectedMB;
        EXPECT_EQ(Module1::isThereEnoughRoom(dest_), c.fits) << c.selectedMB << " / " << c.freeMB;
    }
}

TEST_F(FreeSpace, SwitchedOffAnswersYesWithoutLookingAtTheDestination) {
    volumes_.setFreeSpace(1, 0);
    Module1::SelectedSongsSize = 500;
    Module1::DisableFreeSpaceCheck = true;
    EXPECT_TRUE(Module1::isThereEnoughRoom(dest_));
    EXPECT_TRUE(Module1::isThereEnoughRoom(FolderItem()));
    Module1::DisableFreeSpaceCheck = false;
    // With the check on again the nil folder is used and throws, which proves that the yes above
    // came from the switch.
    EXPECT_THROW(Module1::isThereEnoughRoom(FolderItem()), NilObjectException);
}

class InternetTest : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::resetToStartValues();
        Module1::setPingHost("host.example");
        Clock::setVirtual(true);
    }
    // The clock mode, system version and ping host outlive a test, so they are all put back here.
    void TearDown() override {
        Clock::setVirtual(false);
        Platform::resetSystemVersion();
        Module1::setPingHost(QString());
        Module1::resetToStartValues();
    }
    ScopedFakeProcessRunner runner_;
};

TEST_F(InternetTest, OnePingWithATwoSecondLimitEveryTime) {
    Platform::setSystemVersion(0x1068);
    struct Case {
        const char* output;
        bool live;
    } cases[] = {
        {"1 packets transmitted, 1 received, 0% packet loss, time 0ms", true}, // iputils
        {"1 packets transmitted, 1 packets received, 0.0% packet loss", true}, // BSD
        {"1 packets transmitted, 0 received, 100% packet loss", false},
        {"1 packets transmitted, 0 packets received, 100.0% packet loss", false},
        {"ping: host.example: Name or service not known", false},
        {"", false},
    };
    // The virtual clock stands still during this loop, so an answer reused by age would show up as
    // fewer than six pings below.
    for (const auto& c : cases) {
        runner_.answer("ping", c.live ? 0 : 1, c.output);
        EXPECT_EQ(Module1::IsInternetLive(), c.live) << c.output;
        EXPECT_EQ(Module1::lastInternetLiveResult, c.live);
    }
    ASSERT_EQ(runner_.callsOf("ping").size(), std::size(cases));
    const auto call = runner_.callsOf("ping").front();
    // The two-second limit is set twice: for ping itself with -W 2, and for the process as 2000
    // ms.
    EXPECT_EQ(call.arguments, (QStringList{"-c", "1", "-W", "2", "host.example"}));
    EXPECT_EQ(call.timeoutMs, 2000);
    EXPECT_NE(Module1::lastInternetLiveTicks, 0);
}

// A ping program that cannot be found counts as no connection; nothing is thrown.
TEST_F(InternetTest, APingThatCannotRunIsNotLive) {
    Platform::setSystemVersion(0x1068);
    runner_.answer("ping", FakeProcessRunner::notFound());
    EXPECT_FALSE(Module1::IsInternetLive());
}

TEST_F(InternetTest, NoSystemVersionMeansNoPingAndNotLive) {
    Platform::setSystemVersion(std::nullopt);
    EXPECT_FALSE(Module1::IsInternetLive());
    EXPECT_TRUE(runner_.calls().empty());
}

// The version holds one hex digit for each later part, so 0x1039 is 10.3.9. The second prepared
// answer is the opposite of the first, so a changed result reveals a new ping.
TEST_F(InternetTest, OnTenThreeNineTheAnswerIsReusedForTenMinutes) {
    Platform::setSystemVersion(0x1039);
    runner_.answer("ping", 0, "1 packets transmitted, 1 packets received");
    runner_.answer("ping", 1, "1 packets transmitted, 0 packets received");

    EXPECT_TRUE(Module1::IsInternetLive()); // the first test always pings
    ASSERT_EQ(runner_.callsOf("ping").size(), 1u);
    // Unlike on 0x1068, the -W option is not passed here.
    EXPECT_EQ(runner_.callsOf("ping")[0].arguments, (QStringList{"-c", "1", "host.example"}));

    Clock::advance(300 * 1000.0);
    EXPECT_TRUE(Module1::IsInternetLive());
    EXPECT_EQ(runner_.callsOf("ping").size(), 1u);

    // This makes 601 seconds since the first ping, just past the 600 for which its answer is kept.
    Clock::advance(301 * 1000.0);
    EXPECT_FALSE(Module1::IsInternetLive());
    EXPECT_EQ(runner_.callsOf("ping").size(), 2u);
}

TEST_F(InternetTest, TheHostIsASetting) {
    Platform::setSystemVersion(0x1068);
    Module1::setPingHost(QString());
    EXPECT_EQ(Module1::pingHost(), QString(Module1::kDefaultPingHost));
    // The result does not matter here; the call is made only to record its arguments.
    Module1::IsInternetLive();
    ASSERT_EQ(runner_.calls().size(), 1u);
    EXPECT_EQ(runner_.calls()[0].arguments.last(), QString(Module1::kDefaultPingHost));
}

TEST(KillProcess, SendsSignalThreeByNameToTheUsersOwnAndIgnoresTheOutcome) {
    ScopedFakeProcessRunner runner;
    runner.answer("killall", 1, "iTunes: no process found");
    runner.answer("killall", FakeProcessRunner::notFound());
    Module1::KillProcess("iTunes");
    Module1::KillProcess("Tessaly; rm -rf ~");
    ASSERT_EQ(runner.callsOf("killall").size(), 2u);
    const QString user = Platform::currentUserName();
    EXPECT_EQ(runner.callsOf("killall")[0].arguments, (QStringList{"-u", user, "-3", "iTunes"}));
    EXPECT_EQ(runner.callsOf("killall")[1].arguments,
              (QStringList{"-u", user, "-3", "Tessaly; rm -rf ~"}));
}

// The texts are compared character for character, spelling included, so a change of wording in
// Language has to be made here too.
TEST(Language, DefaultTextsWithoutTranslations) {
    struct Case {
        QString (*accessor)();
        const char* want;
    } cases[] = {
        {Language::kCopyButtonText, "Copy"},
        {Language::kCopyButtonHelp, "Copy Songs from iPod to Mac"},
        {Language::kAddButtonText, "Add to iTunes"},
        {Language::kAddButtonHelp, "Add the selected songs to the iTunes Library"},
        {Language::kNumber, "Number"},
        {Language::kSongTitle, "Song Title"},
        {Language::kExportMsgHeading, "Tab Seperated List Export"},
        {Language::kExportMsg,
         "This function will export a tab seperated list of all the songs currently listed in "
         "the song window. Only songs and columns that are currently displayed will be "
         "exported. Microsoft excel or other spreadsheet programs can be used to read this "
         "file."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.accessor(), QString(c.want));
}

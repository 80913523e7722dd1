// The direct path with the real layer, against the stand-in's phones: from the phone plugged
// in to its songs listed, read and copied; the pairing, session, service and unplugging
// failures as the program shows them.
#include "PhonesFixture.h"

#include "framework/Thread.h"

namespace phones {
namespace {

struct Version {
    const char* version;
    bool validatePairSent;
};

class DirectPathVersions : public PhonesTest, public ::testing::WithParamInterface<Version> {};

TEST_P(DirectPathVersions, ThePhoneIsListedReadAndItsSongsCopied) {
    const Standin::Phone p = phoneOf(GetParam().version);
    ASSERT_TRUE(MobileDevice::Register_Callback());
    ASSERT_TRUE(plugAndWait(p, 1));

    EXPECT_TRUE(MobileDevice::connected);
    EXPECT_TRUE(MobileDevice::databaseReady);
    EXPECT_EQ(MobileDevice::ModelName, QStringLiteral("iPhone"));
    EXPECT_EQ(popupRows(), QStringList{QStringLiteral("Standin Phone")});
    EXPECT_EQ(status(), QStringLiteral("3 songs loaded"));
    EXPECT_EQ(readFile(WorkingCopies::workingCopy(WorkingCopies::kITunesDB).path()), plainDatabase);
    EXPECT_EQ(Standin::asked(p.udid, "ValidatePair"), GetParam().validatePairSent);
    EXPECT_TRUE(Standin::asked(p.udid, "StartSession STANDIN-HOST"));
    EXPECT_FALSE(Standin::asked(p.udid, "Pair"));
    EXPECT_TRUE(Standin::sessionKnewVersion(p.udid)); // so the library offers it modern TLS

    // The songs as read from the phone's database, copied over its AFC service.
    TestSupport::showAllSongs(*w);
    ASSERT_EQ(w->ListBox1->listCount(), 3);
    MobileDevice::bufferSize = 1000; // several reads a song
    select();
    runJob(destination);
    EXPECT_EQ(dialogs.messages(), QStringList());
    expectThreeSongsCopied(destination, songs);

    // Unplugged: forgotten.
    Standin::unplug(p.udid);
    ASSERT_TRUE(waitForRuns(2));
    EXPECT_FALSE(MobileDevice::connected);
    EXPECT_TRUE(popupRows().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Phones, DirectPathVersions,
    ::testing::Values(Version{"4.3.5", true}, Version{"10.3.3", false}, Version{"12.4", false}),
    [](const auto& info) {
        return "iOS" +
               std::string(info.param.version).substr(0, std::string(info.param.version).find('.'));
    });

TEST_F(PhonesTest, EachRefusalShowsItsLineAndNothingIsListed) {
    struct Case {
        const char* name;
        std::function<void(Standin::Phone&)> script;
        const char* line;
        int pairingWindows;
    } cases[] = {
        {"no pair record", [](Standin::Phone& p) { p.paired = false; }, "\rFailed, Pairing Issue\r",
         1},
        {"iOS 4, a record it no longer trusts",
         [](Standin::Phone& p) {
             p.version = "4.3.5";
             p.recordHostId = "OLD-HOST";
         },
         "\rFailed, Pairing NOT Valid\r", 0},
        {"iOS 12, a record it no longer trusts",
         [](Standin::Phone& p) { p.recordHostId = "OLD-HOST"; }, "\rFailed, Session NOT Started\r",
         0},
        {"locked", [](Standin::Phone& p) { p.locked = true; }, "\rProblem starting AFC: ", 0},
    };
    ASSERT_TRUE(MobileDevice::Register_Callback());
    int runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete BufferWindow::existing();
        pairingWindows = 0;
        Standin::Phone p = phoneOf("12.4");
        c.script(p);
        if (c.pairingWindows) closePairingWindowWhenShown();
        ASSERT_TRUE(plugAndWait(p, ++runs));
        EXPECT_TRUE(deviceLog().contains(c.line)) << deviceLog().toStdString();
        EXPECT_EQ(pairingWindows, c.pairingWindows);
        EXPECT_FALSE(MobileDevice::databaseReady);
        EXPECT_TRUE(popupRows().isEmpty());
        EXPECT_FALSE(Standin::asked(p.udid, "Pair"));
        Standin::unplug(p.udid);
        ASSERT_TRUE(waitForRuns(++runs));
    }
}

TEST_F(PhonesTest, UnpluggedWhileTheDatabaseIsReadThenPluggedInAgain) {
    ASSERT_TRUE(MobileDevice::Register_Callback());
    Standin::Phone p = phoneOf("12.4");
    p.unplugAfterBytes = 100;       // inside the compressed database
    ASSERT_TRUE(plugAndWait(p, 2)); // the arrival, then the departure it brought
    EXPECT_FALSE(MobileDevice::connected);
    EXPECT_TRUE(popupRows().isEmpty());
    EXPECT_FALSE(WorkingCopies::workingCopy(QStringLiteral("iTunesCDB")).exists());
    EXPECT_TRUE(deviceLog().contains("iPhone Disconnected.\r"));

    p.unplugAfterBytes = -1;
    ASSERT_TRUE(plugAndWait(p, 3));
    EXPECT_EQ(popupRows(), QStringList{QStringLiteral("Standin Phone")});
    EXPECT_EQ(status(), QStringLiteral("3 songs loaded"));
}

TEST_F(PhonesTest, APhoneThatLeavesTheWiFiNetworkStaysListedWhileOnTheCable) {
    ASSERT_TRUE(MobileDevice::Register_Callback());
    Standin::Phone p = phoneOf("12.4");
    p.wifi = true; // announced twice: over the cable and as a network device
    ASSERT_TRUE(plugAndWait(p, 1));
    ASSERT_EQ(popupRows(), QStringList{QStringLiteral("Standin Phone")});

    Standin::leaveWifi(p.udid);
    EXPECT_FALSE(waitForRuns(2, 1000)) << "the network's departure was answered";
    EXPECT_TRUE(MobileDevice::connected);
    EXPECT_FALSE(deviceLog().contains("iPhone Disconnected.\r"));
    EXPECT_EQ(popupRows(), QStringList{QStringLiteral("Standin Phone")});
}

TEST_F(PhonesTest, ASongThatGrowsWhileCopiedIsNotTakenForTheSong) {
    Standin::Phone p = phoneOf("12.4");
    p.growBy = 5000;
    p.growing = "/Music/";
    ASSERT_TRUE(MobileDevice::Register_Callback());
    ASSERT_TRUE(plugAndWait(p, 1));
    TestSupport::showAllSongs(*w);
    ASSERT_EQ(w->ListBox1->listCount(), 3);
    MobileDevice::bufferSize = 1000;
    select();
    runJob(destination);
    // A copy that went past the size the phone gave when it was opened is not the song: each
    // is counted as failed and none is left behind.
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("3 songs could not be copied.")});
    EXPECT_EQ(filesBelow(destination.path()), QStringList());
}

TEST_F(PhonesTest, AHundredMebibyteDatabaseIsFetched) {
    QByteArray big(100 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < big.size(); i += 4096)
        big[i] = char(i >> 12);
    putOnPhone(kITunes + "iTunesCDB", big);
    Standin::Phone p = phoneOf("12.4");
    Standin::plug(p);
    TestSupport::connectDirectly(QByteArray(p.udid.c_str()));
    MobileDevice::getDatabase();
    // Compared whole, not printed: a difference is a hundred mebibytes long.
    EXPECT_TRUE(readFile(WorkingCopies::workingCopy(QStringLiteral("iTunesCDB")).path()) == big);
}

} // namespace
} // namespace phones

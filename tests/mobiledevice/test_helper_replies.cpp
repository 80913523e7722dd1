// The helper path's reply handling, driven chunk by chunk by a helper played by the test:
// the registration chain, the model, the database chain with its fallbacks, songs with their
// progress dots and failures, sending the preferences back, and the connection watcher.
#include "PhoneFixture.h"

#include "device/ProgressWindow.h"
#include "mobiledevice/iPhoneConShell.h"
#include "mobiledevice/iPhoneShell.h"
#include "support/FakeHelperProcess.h"

#include <QProgressBar>

namespace phone {
namespace {

// The trailing slash matters: gfr() appends the device file name straight to it.
const QString kITunes = QStringLiteral("/iTunes_Control/iTunes/");

// Puts both shells into Module1, each built on a fake process, so a test plays the helper by
// calling say() and reads the commands sent from `lines`. The shells own the fakes, so `tessaly`
// and `varnholt` are valid only between SetUp and TearDown.
class HelperRepliesTest : public PhoneTest {
protected:
    void SetUp() override {
        PhoneTest::SetUp();
        ASSERT_TRUE(resources.isValid());
        // ConnectiPhone looks for the helper in this folder before it starts it, so the files have
        // to exist. Their content does not matter, because the fakes run nothing.
        for (const char* name : {"Tessaly", "Varnholt"})
            ASSERT_TRUE(road::writeFile(resources.filePath(name), "a helper"));
        iPhoneShell::setResourcesFolder(resources.path());
        auto t = std::make_unique<FakeHelperProcess>();
        auto v = std::make_unique<FakeHelperProcess>();
        // The plain pointers are taken before the owners are moved into the shells below;
        // afterwards `t` and `v` are empty.
        tessaly = t.get();
        varnholt = v.get();
        Module1::ipSHLCon = std::make_unique<iPhoneConShell>(std::move(v));
        Module1::ipSHL = std::make_unique<iPhoneShell>(std::move(t));
        Module1::useShellInterface = true;
    }
    // The shells go first, while the rest of the fixture still stands, and take the fakes with
    // them.
    void TearDown() override {
        Module1::ipSHL.reset();
        Module1::ipSHLCon.reset();
        iPhoneShell::setResourcesFolder(QString());
        PhoneTest::TearDown();
    }
    iPhoneShell& shell() { return *Module1::ipSHL; }
    // Started, connected and registered, the commands so far forgotten.
    void registered() {
        shell().ConnectiPhone();
        // Three replies in one chunk take the shell from started to registered; the model reply
        // then ends the chain. An iPhone is used because its model reply sends no further request,
        // whereas an iPod touch would ask for its preferences.
        tessaly->say("Callback Registered, IDLE... \nConnection established.\nTrue-Registered\n");
        tessaly->say("Model = iPhone\n");
        // A failed ASSERT leaves only this function, and the calling test runs on.
        ASSERT_TRUE(shell().isRegisterediPhone);
        // Tests count commands from here, so "reg afc" and "dmodel" must not be among them.
        tessaly->written.clear();
        tessaly->lines.clear();
    }
    static QString temp(const QString& name) { return workingCopy(name).path(); }
    // Builds the fetch command the shell is expected to send: the device path, the local path and
    // the size as text, with " ||| " between them. The tests compare whole commands, so a changed
    // space fails them.
    static QString gfr(const QString& deviceName, const QString& local, const char* size) {
        return "gfr " + kITunes + deviceName + " ||| " + temp(local) + " ||| " + size;
    }

    // Made anew for each test, so a test may remove a helper from it without harm to the others.
    QTemporaryDir resources;
    FakeHelperProcess* tessaly = nullptr;
    FakeHelperProcess* varnholt = nullptr;
};

// Follows the flags one reply at a time: starting sets connectInProgress, the idle reply clears it
// and sets callbackRegistered, and the next two replies set the connected and registered flags and
// draw one command each.
TEST_F(HelperRepliesTest, TheRegistrationChainSendsItsCommandsInOrder) {
    shell().ConnectiPhone();
    EXPECT_TRUE(tessaly->running);
    EXPECT_TRUE(varnholt->running); // the watcher starts with it
    EXPECT_EQ(tessaly->program, resources.filePath("Tessaly"));
    EXPECT_TRUE(shell().connectInProgress);

    tessaly->say("Callback Registered, IDLE... \n");
    EXPECT_TRUE(shell().callbackRegistered);
    EXPECT_FALSE(shell().connectInProgress);

    // Two replies in one chunk: both answered, in order, in one event.
    tessaly->say("Connection established.\nTrue-Registered\n");
    EXPECT_TRUE(shell().isConnectediPhone);
    EXPECT_TRUE(shell().isRegisterediPhone);
    EXPECT_EQ(tessaly->lines, (QStringList{"reg afc", "dmodel"}));
    // Logged exactly as they came.
    EXPECT_EQ(deviceLog(),
              "Callback Registered, IDLE... \rConnection established.\rTrue-Registered\r");
}

// A reply counts only once its newline has come. "Connection estab" is held back, the second chunk
// completes it and leaves "True-Reg" over, and the third completes that. The commands are the same
// as for whole lines.
TEST_F(HelperRepliesTest, AReplySplitOverTwoChunksIsPutTogether) {
    shell().ConnectiPhone();
    tessaly->say("Callback Registered, IDLE... \nConnection estab");
    EXPECT_FALSE(shell().isConnectediPhone);
    tessaly->say("lished.\nTrue-Reg");
    EXPECT_TRUE(shell().isConnectediPhone);
    tessaly->say("istered\n");
    EXPECT_EQ(tessaly->lines, (QStringList{"reg afc", "dmodel"}));
}

TEST_F(HelperRepliesTest, TheModelReplyNamesTheDevice) {
    struct Case {
        const char* reply;
        bool isiPhone;
        const char* name;
        bool prefsAsked;
    };
    // Both cases run on one shell, so the second also shows that what the iPod touch left behind
    // is overwritten.
    for (const Case& c : {Case{"Model = iPod touch\n", false, "iPod touch", true},
                          Case{"Model = iPhone\n", true, "iPhone", false}}) {
        SCOPED_TRACE(c.reply);
        shell().ConnectiPhone();
        tessaly->say("Callback Registered, IDLE... \nConnection established.\nTrue-Registered\n");
        shell().connectInProgress = true; // as when the device came before the idle reply
        tessaly->lines.clear();
        tessaly->written.clear();
        tessaly->say(c.reply);
        EXPECT_EQ(shell().isiPhone, c.isiPhone);
        EXPECT_EQ(shell().displayNameMD, QString(c.name));
        // "Model = " is 8 characters long, so mid(8) leaves "iPod touch\n". modelStr keeps the
        // newline, while displayNameMD is without it.
        EXPECT_EQ(shell().modelStr, QString(c.reply).mid(8));
        EXPECT_EQ(shell().prefsRequested, c.prefsAsked);
        EXPECT_EQ(shell().connectInProgress, c.prefsAsked); // an iPod touch waits for its prefs
        // The preferences are asked for only by the iPod touch; the iPhone's reply sends nothing.
        EXPECT_EQ(tessaly->lines, c.prefsAsked
                                      ? QStringList{gfr("iTunesPrefs", "iTunesPrefs", "2097152")}
                                      : QStringList{});
        if (c.prefsAsked) {
            tessaly->say("File Open Failed\n"); // a failed fetch ends the connect phase too
            EXPECT_FALSE(shell().prefsRequested);
            EXPECT_FALSE(shell().connectInProgress);
        }
    }
}

// Each reply triggers the next request: iTunesCDB, after its failure iTunesDB, then Play Counts,
// then OTGPlaylistInfo. The flags show which request the next reply will be taken for.
TEST_F(HelperRepliesTest, TheDatabaseChainFallsBackToThePlainDatabase) {
    registered();
    shell().GetDatabase();
    EXPECT_EQ(tessaly->lines, QStringList{gfr("iTunesCDB", "iTunesCDB", "33554432")});
    // The reply names no file. What it means depends on the request that is outstanding, here the
    // compressed database.
    tessaly->say("File Open Failed\n");
    EXPECT_FALSE(shell().databaseRequested);
    EXPECT_TRUE(shell().oldDBRequested);
    EXPECT_EQ(tessaly->lines.last(), gfr("iTunesDB", "iTunesDB", "33554432"));

    // The fake copies nothing, so the test puts the fetched file in place itself. This has to come
    // before the success reply, because the shell reads the file while it handles that reply.
    road::writeFile(temp("iTunesDB"), road::smallDatabase(2, "Phone"));
    tessaly->say("Copy Finished. Bytes Copied: 2904\n");
    EXPECT_TRUE(shell().databasePresent);
    EXPECT_TRUE(Module1::MobileDeviceFound);
    // The play counts go where the play-count reader looks.
    EXPECT_EQ(tessaly->lines.last(), gfr("Play Counts", "Play Counts", "33554432"));

    tessaly->say("Failed: Local File NULL\n"); // the chain goes on without them
    EXPECT_FALSE(shell().pcRequested);
    EXPECT_TRUE(shell().timeToDisconnect);
    EXPECT_EQ(tessaly->lines.last(), gfr("OTGPlaylistInfo", "OTGPlaylistInfo", "2097152"));
    tessaly->say("Copy Finished. Bytes Copied: 12\n");
    // timeToDisconnect was set when the last request went out and is cleared by that request's
    // reply.
    EXPECT_FALSE(shell().otgRequested || shell().timeToDisconnect);
    // The four are iTunesCDB, iTunesDB, Play Counts and OTGPlaylistInfo; the last reply sends
    // nothing more.
    EXPECT_EQ(tessaly->lines.size(), 4);
}

TEST_F(HelperRepliesTest, TheCompressedDatabaseIsConvertedAndAFailedPlainOneStopsTheHelper) {
    registered();
    const QByteArray plain = road::smallDatabase(3, "Phone");
    shell().GetDatabase();
    // Built from `plain`, so the converted working copy can be compared with it byte for byte.
    road::writeFile(temp("iTunesCDB"), ITunesDBBuilder::buildITunesCDB(plain));
    tessaly->say("Copy Finished. Bytes Copied: 999\n");
    EXPECT_EQ(contents(workingCopy("iTunesDB")), plain);
    EXPECT_TRUE(Module1::MobileDeviceFound);

    // Starts over with new shells and new fakes within one test. The framework's own TearDown at
    // the end pairs with this second SetUp, and `tessaly` and `varnholt` now point to the new
    // fakes.
    HelperRepliesTest::TearDown();
    HelperRepliesTest::SetUp();
    registered();
    shell().GetDatabase();
    tessaly->say("File Open Failed\n");
    // The plain database is the last fallback. When it fails too, the shell sends "quit", and the
    // watcher stops along with the helper.
    tessaly->say("Copy Failed. ERROR totalread.\n");
    EXPECT_EQ(tessaly->lines.last(), "quit");
    EXPECT_FALSE(tessaly->running);
    EXPECT_FALSE(varnholt->running);
    EXPECT_FALSE(shell().oldDBRequested || Module1::MobileDeviceFound);
}

// Replies do not say which file they belong to, so two requests at once could not be told apart. A
// second request is therefore held until the first has been answered.
TEST_F(HelperRepliesTest, OneFileRequestIsOutstandingAtATime) {
    registered();
    const FolderItem dest = workingCopy("song.mp3");
    shell().GetDatabase();
    shell().getSong("/iTunes_Control/Music/F00/A.mp3", dest, 300000);
    EXPECT_EQ(tessaly->lines.size(), 1); // the song waits for the database's reply
    EXPECT_TRUE(shell().waitingForSong);

    tessaly->say("File Open Failed\n"); // the compressed database's
    ASSERT_EQ(tessaly->lines.size(), 2);
    EXPECT_TRUE(tessaly->lines.last().startsWith("gfr /iTunes_Control/Music/F00/A.mp3"));
    EXPECT_TRUE(shell().oldDBRequested); // asked, after the song

    // Were this taken for the database's reply, oldDBRequested would be cleared and
    // MobileDeviceFound set. Only after it does the held request for iTunesDB go out.
    tessaly->say("Copy Finished. Bytes Copied: 300000\n"); // the song's, not the database's
    EXPECT_FALSE(shell().waitingForSong);
    EXPECT_EQ(shell().lastCopyError, 0);
    EXPECT_TRUE(shell().oldDBRequested);
    EXPECT_FALSE(Module1::MobileDeviceFound);
    EXPECT_EQ(tessaly->lines.last(), gfr("iTunesDB", "iTunesDB", "33554432"));
}

TEST_F(HelperRepliesTest, SongsAdvanceTheBarByTheirDotsAndEndInSuccessOrFailure) {
    registered();
    QProgressBar* bar = ProgressWindow::instance().ProgressBar2;
    // The maximum leaves room for the six dots below, so the bar's value can be read as a count of
    // dots.
    bar->setMaximum(10);
    bar->setValue(0);
    const FolderItem dest = workingCopy("song.mp3");
    // Starts from 1, so that the 0 below can only come from the request itself.
    shell().lastCopyError = 1;
    shell().getSong("/iTunes_Control/Music/F00/A.mp3", dest, 1000000);
    EXPECT_EQ(tessaly->lines.last(),
              "gfr /iTunes_Control/Music/F00/A.mp3 ||| " + dest.path() + " ||| 1000000");
    EXPECT_EQ(shell().lastCopyError, 0); // reset when the request goes out

    tessaly->say("...");
    EXPECT_EQ(bar->value(), 3);
    tessaly->say("..");
    EXPECT_EQ(bar->value(), 5);
    // The dot before the newline still counts, giving 3 + 2 + 1 = 6. The unfinished success text
    // behind it must not end the song yet.
    tessaly->say(".\nCopy Finished. Bytes ");
    EXPECT_EQ(bar->value(), 6);
    EXPECT_TRUE(shell().waitingForSong);
    tessaly->say("Copied: 600000\n");
    EXPECT_FALSE(shell().waitingForSong);
    EXPECT_EQ(shell().lastCopyError, 0);
    // Success puts the bar back to 0, so the next song counts from there.
    EXPECT_EQ(bar->value(), 0);

    shell().getSong("/iTunes_Control/Music/F00/B.mp3", dest, 500000);
    tessaly->say("....\nCopy Failed. ERROR totalread.\n");
    EXPECT_FALSE(shell().waitingForSong);
    EXPECT_EQ(shell().lastCopyError, 1);
    EXPECT_EQ(bar->value(), 4); // the bar keeps where it was
}

// A newline ends a command and " ||| " separates its fields. Sent as it stands, "/a\nquit" would
// reach the helper as two lines, the second being "quit", and "/a ||| /etc/x" would add a field.
// The song is refused with lastCopyError 1 and is not left waiting.
TEST_F(HelperRepliesTest, AFieldThatWouldBreakTheCommandIsNeverSent) {
    registered();
    const FolderItem dest = workingCopy("song.mp3");
    for (const QString& path :
         {QStringLiteral("/a\nquit"), QStringLiteral("/a\rb"), QStringLiteral("/a ||| /etc/x"),
          QStringLiteral("/a") + QChar(0) + QStringLiteral("b")}) {
        SCOPED_TRACE(path.toStdString());
        // Set back for every path, so that each one has to set the error itself.
        shell().lastCopyError = 0;
        shell().getSong(path, dest, 100);
        EXPECT_TRUE(tessaly->lines.isEmpty());
        EXPECT_FALSE(shell().waitingForSong);
        EXPECT_EQ(shell().lastCopyError, 1);
    }
    // The local path is checked as well as the one on the device.
    shell().getSong("/a.mp3", workingCopy("x\ny"), 100);
    EXPECT_TRUE(tessaly->lines.isEmpty());

    // Not connected: nothing goes out, and the copy failed.
    shell().isRegisterediPhone = false;
    shell().lastCopyError = 0;
    shell().getSong("/a.mp3", dest, 100);
    EXPECT_EQ(shell().lastCopyError, 1);
}

TEST_F(HelperRepliesTest, AFieldThatTheSeparatorCouldSplitDifferentlyIsRefused) {
    struct Case {
        QString field;
        bool safe;
    };
    for (const Case& c : {Case{"/iTunes_Control/Music/F00/A B.mp3", true},
                          Case{"/a|b/c||d", true},
                          Case{"/a |||", false},
                          Case{"/a|||b", false},
                          Case{"||| /b", false},
                          Case{"/a ", false},
                          Case{" /a", false},
                          Case{"/a\tb", true}}) {
        SCOPED_TRACE(c.field.toStdString());
        EXPECT_EQ(iPhoneShell::isSafeField(c.field), c.safe);
    }
}

// A reply is a whole line: the same text inside another line (a model name the device chose,
// the helper's other output) is not taken for it.
TEST_F(HelperRepliesTest, AReplyTextInsideAnotherLineIsNoReply) {
    shell().ConnectiPhone();
    tessaly->say("Callback Registered, IDLE... \n");
    for (const char* line : {"Model = iPad established.\n", "note: Connection established. ok\n",
                             "Model = x True-Registered\n", "say False-isconnected\n",
                             "Model = iPad failed, Pairing Issue\n"}) {
        SCOPED_TRACE(line);
        tessaly->say(line);
        EXPECT_FALSE(shell().isConnectediPhone);
        EXPECT_FALSE(shell().isRegisterediPhone);
        EXPECT_TRUE(tessaly->lines.isEmpty());
        EXPECT_EQ(tessaly->starts, 1);
        EXPECT_EQ(pairingWindows, 0);
    }

    // A pending song is answered only by its own reply line.
    registered();
    shell().getSong("/iTunes_Control/Music/F00/A.mp3", workingCopy("song.mp3"), 100);
    tessaly->say("Model = iPad Copy Finished. Bytes Copied: 100\n");
    tessaly->say("x Copy Failed. ERROR totalread.\n");
    EXPECT_TRUE(shell().waitingForSong);
    tessaly->say("..Copy Finished. Bytes Copied: 100\r\n"); // dots run into it, a CR before LF
    EXPECT_FALSE(shell().waitingForSong);
    EXPECT_EQ(shell().lastCopyError, 0);

    // A character split over two arrivals is put together before the line is read.
    shell().ConnectiPhone();
    tessaly->say("Callback Registered, IDLE... \nConnection established.\nTrue-Registered\n");
    const QByteArray model = QStringLiteral("Model = iPhone \u00e9\n").toUtf8();
    tessaly->say(model.left(model.size() - 2));
    tessaly->say(model.right(2));
    EXPECT_EQ(shell().modelStr, QStringLiteral("iPhone \u00e9\n"));
}

// Output that never ends its line is no reply, however it ends: it is not kept, and what
// comes before its line end is not taken for a reply either.
TEST_F(HelperRepliesTest, ALineTooLongToBeAReplyIsDroppedToItsEnd) {
    shell().ConnectiPhone();
    tessaly->say("Callback Registered, IDLE... \n");
    for (int i = 0; i < 20; ++i)
        tessaly->say(QByteArray(8192, 'x'));
    tessaly->say("Connection established.\n");
    EXPECT_FALSE(shell().isConnectediPhone);
    EXPECT_TRUE(tessaly->lines.isEmpty());
    tessaly->say("Connection established.\n");
    EXPECT_TRUE(shell().isConnectediPhone);

    // The watcher the same way.
    varnholt->say(QByteArray(10000, 'y'));
    varnholt->say("Disconnected from Callback\n");
    EXPECT_TRUE(tessaly->running);
}

TEST_F(HelperRepliesTest, PutPrefsSendsTheWorkingCopyAndAFailureIsShown) {
    registered();
    road::writeFile(temp("iTunesPrefs"), "abc");
    shell().PutPrefs();
    // pfr names the local file first and the device file second, the reverse of gfr. The 3 is the
    // length of "abc".
    EXPECT_EQ(tessaly->lines.last(),
              "pfr " + temp("iTunesPrefs") + " ||| /iTunes_Control/iTunes/iTunesPrefs ||| 3");
    EXPECT_TRUE(shell().prefsSent);
    // A fetch's success text is not the send's.
    tessaly->say("Copy Finished. Bytes Copied: 3\n");
    EXPECT_TRUE(shell().prefsSent);
    // This failure text does belong to a send: it clears prefsSent and brings up the message.
    tessaly->say("File Creation Failed\n");
    EXPECT_FALSE(shell().prefsSent);
    EXPECT_EQ(dialogs.messages(), QStringList{"Error\r\riPod/iTunes Preferences could not be "
                                              "succesfully updated."});
}

TEST_F(HelperRepliesTest, AHelperThatEndsByItselfLeavesNothingPending) {
    registered();
    // Leaves one request outstanding and one song held behind it, so both kinds have to be cleared
    // when the helper ends.
    shell().GetDatabase();
    shell().getSong("/a.mp3", workingCopy("a.mp3"), 100);
    tessaly->endByItself();
    EXPECT_FALSE(shell().isConnectediPhone || shell().isRegisterediPhone ||
                 shell().callbackRegistered || shell().databaseRequested ||
                 shell().waitingForSong || shell().connectInProgress);
    // The song that was still waiting counts as failed, so its caller does not take it for copied.
    EXPECT_EQ(shell().lastCopyError, 1);
    EXPECT_TRUE(deviceLog().endsWith("\rTessaly ended\r"));
    // The device search starts it again.
    shell().ConnectiPhone();
    // The first start was in registered().
    EXPECT_EQ(tessaly->starts, 2);
}

// On this reply the shell quits the helper and starts it again by itself, so the connect phase is
// open once more without a call from the test.
TEST_F(HelperRepliesTest, NotConnectedRestartsTheHelper) {
    registered();
    shell().GetDatabase();
    tessaly->say("False-isconnected\n");
    EXPECT_EQ(tessaly->lines.last(), "quit");
    EXPECT_EQ(tessaly->starts, 2);
    EXPECT_TRUE(shell().connectInProgress);
    EXPECT_FALSE(shell().databaseRequested); // the old helper's request is gone
}

TEST_F(HelperRepliesTest, APairingIssueShowsThePairingWindow) {
    shell().ConnectiPhone();
    // Has to be arranged before the reply: the pairing window is modal, and say() would not return
    // while it is open.
    closePairingWindowWhenShown();
    tessaly->say("failed, Pairing Issue\n");
    EXPECT_EQ(pairingWindows, 1);
}

// Two attempts give one log entry, with helperMissing remembering the report. Only Tessaly is
// removed, yet the watcher stays stopped too. Once the file is there, the next search starts the
// helper and clears the flag.
TEST_F(HelperRepliesTest, AMissingHelperIsReportedOnceAndLookedForAgain) {
    QFile::remove(resources.filePath("Tessaly"));
    shell().ConnectiPhone();
    shell().ConnectiPhone();
    EXPECT_TRUE(shell().helperMissing);
    EXPECT_FALSE(tessaly->running);
    EXPECT_FALSE(varnholt->running);
    EXPECT_EQ(deviceLog(), "\rTessaly not found in " + resources.path() + "\r");

    road::writeFile(resources.filePath("Tessaly"), "installed meanwhile");
    Module1::EnableiPhoneSupport = true;
    Module1::FindiPod(); // the device search tries again
    EXPECT_TRUE(tessaly->running);
    EXPECT_FALSE(shell().helperMissing);
}

TEST_F(HelperRepliesTest, TheWatchersReportForgetsTheDeviceAndStopsBothHelpers) {
    registered();
    Module1::MobileDeviceFound = true;
    addRowQuietly("Phone");
    clearLog();
    // Only its own whole line is the report, also when it comes in pieces.
    varnholt->say("watching\nnot Disconnected from Callback yet\nDisconnected from ");
    EXPECT_TRUE(Module1::MobileDeviceFound);
    varnholt->say("Callback\n");
    EXPECT_FALSE(Module1::MobileDeviceFound);
    EXPECT_TRUE(road::popupRows(popup()).isEmpty());
    EXPECT_EQ(status(), QStringLiteral("No iPod found"));
    EXPECT_FALSE(tessaly->running);
    EXPECT_FALSE(varnholt->running);
    EXPECT_TRUE(deviceLog().startsWith("watching\rnot Disconnected from Callback yet\r"
                                       "Disconnected from Callback\r\rCallback "
                                       "Disconnected\r"))
        << deviceLog().toStdString();
    EXPECT_TRUE(deviceLog().contains("\rConnect Shell Closing\r"));
}

} // namespace
} // namespace phone

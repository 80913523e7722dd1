// The version check from the download to the new-version window, against a server on
// 127.0.0.1.
#include "HelpFixture.h"

#include "help/VersionText.h"
#include "platform/ScopedEnvironment.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QToolButton>

namespace {

QByteArray ok(const QByteArray& body) {
    return TestHttpServer::response("200 OK", body);
}

class VersionThreadTest : public HelpFixture {
protected:
    // One check of `url` by the real reader; returns when the reader has ended or shows its
    // window.
    void check(MainWindow& w, const QString& url) {
        // The address is a global, so it must be in place before CheckVersion starts the reader.
        Module1::downloadSite = url;
        w.CheckVersion();
        // Waiting for the thread count alone would not do, because the reader can still be alive
        // while its window is open. A failed ASSERT leaves only this helper, so after a timeout
        // the calling test goes on to its own expectations.
        ASSERT_TRUE(Scheduler::instance().runUntil(
            [] {
                const NewVersionWindow* nv = NewVersionWindow::existing();
                return (nv && nv->isVisible()) || Scheduler::instance().threadCount() == 0;
            },
            20000));
    }
    // Looks at the timer's mode instead of waiting for it to fire, so the answer is available at
    // once.
    bool pollStarted(MainWindow& w) const { return w.FindiPodTimer->mode() == Timer::ModeMultiple; }
};

TEST_F(VersionThreadTest, TheSameVersionShowsNoWindowAndStartsThePoll) {
    MainWindow& w = startQuietly();
    // The answers in these tests end their lines with CR LF, CR or LF, and each form must split
    // into the same fields.
    TestHttpServer server(
        [](const QByteArray&) { return ok("4.0.0\r\nhttp://www.korvessa.example/download\r\n"); });
    check(w, server.url());
    EXPECT_FALSE(NewVersionWindow::existing());
    EXPECT_TRUE(pollStarted(w));
    EXPECT_FALSE(versionFile().exists());
    EXPECT_EQ(Module1::webVersion, "4.0.0");
}

TEST_F(VersionThreadTest, ADifferentVersionIsAnnouncedAndNoStartsThePoll) {
    MainWindow& w = startQuietly();
    // The features text is a global that outlives a check. An old value is put in so that the text
    // expected below can only come from this answer.
    Module1::webFeatures = "from before";
    TestHttpServer server([](const QByteArray&) {
        return ok("3.9\rhttp://www.korvessa.example/download\rFaster copies::Phones:::x\r");
    });
    check(w, server.url());
    NewVersionWindow* nv = NewVersionWindow::existing();
    ASSERT_TRUE(nv);
    // The file is already gone while the window is still open, so the window cannot rely on it
    // later.
    EXPECT_FALSE(versionFile().exists());
    EXPECT_FALSE(pollStarted(w)); // not until the window closes
    EXPECT_EQ(nv->windowTitle(), "Download new version?");
    EXPECT_EQ(nv->StaticText2->text(), "There is a new version (3.9) of Korvessa available. "
                                       "Would you like to download this new version?");
    // The label has line feeds where featuresText puts carriage returns, so the text is converted
    // on its way to the window.
    EXPECT_EQ(nv->StaticText4->text(), "Faster copies\nPhones\n:x");
    EXPECT_EQ(nv->size(), QSize(381, 122));
    nv->DisclosureTriangle1->click();
    EXPECT_EQ(nv->size(), QSize(381, 225));
    saveScreenshot(*nv, "new-version");
    // The triangle is a toggle: the height goes from 122 to 225 and back, while the width stays at
    // 381.
    nv->DisclosureTriangle1->click();
    EXPECT_EQ(nv->size(), QSize(381, 122));

    // PushButton1 is the refusal. The scheduler is run to idle before the lists are checked, so
    // that a page opened or an exit asked for late would still be noticed.
    nv->PushButton1->click();
    EXPECT_TRUE(pollStarted(w));
    EXPECT_TRUE(Scheduler::instance().runUntilIdle(5000)); // the reader has ended
    EXPECT_TRUE(launcher.opens.empty());
    EXPECT_TRUE(appExit.codes.isEmpty());
}

TEST_F(VersionThreadTest, YesOpensTheDownloadPageAndQuits) {
    MainWindow& w = startQuietly();
    TestHttpServer server(
        [](const QByteArray&) { return ok("4.1\nhttps://www.korvessa.example/get/4.1\n"); });
    check(w, server.url());
    NewVersionWindow* nv = NewVersionWindow::existing();
    ASSERT_TRUE(nv);
    // Two lines: the features are what they were (empty at the first check of a run).
    EXPECT_EQ(nv->StaticText4->text(), "");
    nv->YesButton->click();
    // Stops the test when nothing was opened, since the lines below index the first entry.
    ASSERT_EQ(launcher.opens.size(), 1u);
    EXPECT_EQ(launcher.opens[0].kind, FakeLauncher::Kind::Url);
    EXPECT_EQ(launcher.opens[0].url, "https://www.korvessa.example/get/4.1");
    EXPECT_FALSE(nv->isVisible());
    // The exit code is recorded and the process goes on, which lets the test check it and then
    // wait for the reader to end.
    EXPECT_EQ(appExit.codes, QList<int>{0});
    EXPECT_TRUE(Scheduler::instance().runUntilIdle(5000));
}

// What is not a version text from the maker counts as no version file: no window, and the
// poll starts.
TEST_F(VersionThreadTest, AnythingButAVersionTextIsNoVersionFile) {
    // Each row fails for a reason of its own. The 404 body would be a valid version text, so only
    // its status rules it out. The host in the fifth row begins with the maker's full host name,
    // so comparing by prefix would accept it.
    const struct {
        const char* what;
        QByteArray answer;
    } cases[] = {
        {"an error page",
         TestHttpServer::response("404 Not Found", "4.1\rhttp://www.korvessa.example/\r")},
        {"a page served with 200", ok("<html><head><title>Log in</title></head></html>\r")},
        {"an empty file", ok("")},
        {"an address on another host", ok("4.1\rhttp://elsewhere.example/korvessa\r")},
        {"an address on a host that only ends like the maker's",
         ok("4.1\rhttp://www.korvessa.example.evil.example/\r")},
        {"a program's address", ok("4.1\rfile:///usr/bin/xterm\r")},
        {"no address", ok("4.1\r")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow& w = startQuietly();
        // Declared before the server, so that it outlives the handler, which holds it by
        // reference.
        const QByteArray answer = c.answer;
        TestHttpServer server([&](const QByteArray&) { return answer; });
        check(w, server.url());
        EXPECT_FALSE(NewVersionWindow::existing());
        EXPECT_TRUE(pollStarted(w));
        EXPECT_FALSE(versionFile().exists());
        EXPECT_TRUE(launcher.opens.empty());
        // Each row needs a new main window, because a poll timer started by one row would make the
        // check of the next pass by itself.
        delete MainWindow::existing();
    }
}

TEST_F(VersionThreadTest, AMakerHostWithAPortIsAnnouncedFromThatServer) {
    MainWindow& w = startQuietly();
    QString site; // the server's own address, known once it listens
    TestHttpServer server(
        [&](const QByteArray&) { return ok("4.1\r" + site.toUtf8() + "/download\r"); });
    site = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    ScopedEnvironment maker("KORVESSA_MAKER_HOST", site.mid(7).toUtf8());
    check(w, server.url());
    NewVersionWindow* nv = NewVersionWindow::existing();
    ASSERT_TRUE(nv);
    EXPECT_TRUE(nv->isVisible());
    EXPECT_EQ(Module1::webAddress, site + "/download");
    nv->PushButton1->click();
    EXPECT_TRUE(Scheduler::instance().runUntilIdle(5000));
}

TEST(VersionTextTest, AnAddressIsOnTheMakersHostAndPort) {
    struct Case {
        const char* address;
        const char* maker;
        bool on;
    } cases[] = {
        {"http://127.0.0.3:8765/download", "127.0.0.3:8765", true},
        {"http://127.0.0.3:8766/download", "127.0.0.3:8765", false},
        {"http://127.0.0.3/download", "127.0.0.3:8765", false},
        {"http://127.0.0.4:8765/download", "127.0.0.3:8765", false},
        // Without a port in the setting: the scheme's own.
        {"http://www.korvessa.example/download", "www.korvessa.example", true},
        {"http://www.korvessa.example:80/download", "www.korvessa.example", true},
        {"https://www.korvessa.example/get", "www.korvessa.example", true},
        {"https://www.korvessa.example:443/get", "www.korvessa.example", true},
        {"http://www.korvessa.example:8080/download", "www.korvessa.example", false},
        {"https://www.korvessa.example:80/get", "www.korvessa.example", false},
        {"http://WWW.Korvessa.example/download", "www.korvessa.example", true},
        {"http://[::1]:8765/download", "[::1]:8765", true},
        {"http://[::1]/download", "::1", true},
        {"http://[::1]:8765/download", "::1", false},
        {"ftp://127.0.0.3:8765/download", "127.0.0.3:8765", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + " / " + c.maker);
        EXPECT_EQ(VersionText::isAddressOnHost(c.address, c.maker), c.on);
    }
}

TEST_F(VersionThreadTest, ADownloadThatNeverConnectedStartsThePoll) {
    MainWindow& w = startQuietly();
    quint16 port;
    {
        // Listening without a port number lets the system choose a free one. The socket closes at
        // the end of this block, which leaves a port where nothing is listening.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    check(w, QStringLiteral("http://127.0.0.1:%1/v.txt").arg(port));
    EXPECT_FALSE(Module1::TCPconnected);
    EXPECT_FALSE(NewVersionWindow::existing());
    EXPECT_TRUE(pollStarted(w));
}

TEST_F(VersionThreadTest, AFileLeftFromBeforeIsNotTakenForTheDownload) {
    MainWindow& w = startQuietly();
    {
        // The old file holds a well-formed answer with another version number, so a window would
        // appear if the check read it.
        QFile f(versionFile().path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("9.9\rhttp://www.korvessa.example/old\r");
    }
    // Connected earlier in the run; this time the server never answers.
    Module1::TCPconnected = true;
    // Shortened so that the silent server ends the download long before the limit in check() is
    // reached.
    VersionDownload::setTimeoutMs(300);
    TestHttpServer silent([](const QByteArray&) { return QByteArray(); });
    check(w, silent.url());
    EXPECT_FALSE(NewVersionWindow::existing());
    EXPECT_TRUE(pollStarted(w));
}

TEST(VersionTextTest, VersionShapes) {
    for (const char* v : {"4", "4.1", "4.1.2", "10.0.1.7", "4.2b3", "5.0 beta 2", "4.1-rc1"})
        EXPECT_TRUE(VersionText::looksLikeVersion(v)) << v;
    // Some refused texts lie close to accepted ones: 4.1.2 passes but 4..1 does not, and 5.0 beta
    // 2 passes but 4.1 is out! does not.
    for (const char* v :
         {"", " ", "<html>", "v4.1", "4.1 is out!", "4..1", "HTTP/1.1 200 OK", "12345.1"})
        EXPECT_FALSE(VersionText::looksLikeVersion(v)) << v;
}

TEST(VersionTextTest, FeaturesLineBreaks) {
    // Colons are taken in pairs from the left, each pair making one break. Three give a break and
    // a colon that stays, and four give two breaks.
    EXPECT_EQ(VersionText::featuresText("a::b"), "a\rb");
    EXPECT_EQ(VersionText::featuresText("a:::b"), "a\r:b");
    EXPECT_EQ(VersionText::featuresText("a::::b"), "a\r\rb");
}

} // namespace

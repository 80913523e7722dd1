// The version download against a small HTTP server on 127.0.0.1 run by the test.
#include "app/VersionDownload.h"
#include "app/test_toolbar_fixture.h"
#include "framework/Thread.h"
#include "platform/SpecialFolders.h"
#include "support/TestHttpServer.h"

#include <QFile>
#include <QTcpServer>

namespace {

using TestServer = TestHttpServer;

// `extra` holds complete header lines, so each must bring its own "\r\n", as the Location headers
// below do.
QByteArray response(const char* status, const QByteArray& body, const QByteArray& extra = {}) {
    return TestHttpServer::response(status, body, extra);
}

// Three fields, each ended by a bare carriage return. The tests compare bytes, so any conversion
// of line ends on the way to disk would show.
const QByteArray kVersionText = "4.1.0\rhttp://www.korvessa.example/download\rFaster copies\r";

// Each test points Module1::downloadSite at a local server, starts CheckVersion and lets the
// scheduler run until StillDownloading falls. The outcome is then read from two places: the
// version file, which exists after a success alone, and TCPconnected, which tells whether a server
// was reached.
class VersionDownloadTest : public ShellWindowTest {
protected:
    void SetUp() override {
        ShellWindowTest::SetUp();
        // The time-out is static and outlives a test. It is put back to 0 before and after each
        // one, so that the 300 of one test cannot cut short the download of another.
        VersionDownload::setTimeoutMs(0);
    }
    void TearDown() override {
        VersionDownload::setTimeoutMs(0);
        ShellWindowTest::TearDown();
    }
    FolderItem versionFile() const {
        return Platform::temporaryFolder().child(QStringLiteral("korvessa_version.txt"));
    }
    QByteArray versionFileText() const {
        QFile f(versionFile().path());
        // The file is read without text translation. The substitute text keeps a missing file
        // apart from an empty one and is readable in a failure message.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
    }
    // Runs one version check of `url` and waits for the download to end.
    void check(const QString& url) {
        // The log must be empty on entry, because exactly one "version thread" entry is expected;
        // tests that call this twice clear it first.
        Module1::downloadSite = url;
        window->CheckVersion();
        // Still true when CheckVersion returns, which shows that the call does not wait for the
        // download.
        EXPECT_TRUE(Module1::StillDownloading);
        EXPECT_EQ(log, QStringList{"version thread"}); // started at once, not after
        // A failing ASSERT leaves just this helper, not the test, so the caller's own checks still
        // run.
        ASSERT_TRUE(
            Scheduler::instance().runUntil([] { return !Module1::StillDownloading; }, 20000));
    }
    void leaveAStaleFile() {
        QFile f(versionFile().path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The content differs from what the servers send, so a leftover cannot pass for a fresh
        // download.
        f.write("0.9\r");
    }
};

TEST_F(VersionDownloadTest, AServedFileIsWrittenWhole) {
    TestServer server([](const QByteArray&) { return response("200 OK", kVersionText); });
    check(server.url());
    EXPECT_TRUE(Module1::TCPconnected);
    EXPECT_EQ(versionFileText(), kVersionText);
    // One request, and for the path contained in the server's URL.
    EXPECT_EQ(server.requests, QList<QByteArray>{"GET /korvessa/korvessa_version4.txt HTTP/1.1"});
}

TEST_F(VersionDownloadTest, ARedirectToTheFileIsFollowed) {
    // The redirect's own page is not part of the version text.
    TestServer server([](const QByteArray& path) {
        // The first request has another path and gets the 301; the second asks for /moved and gets
        // the text. If the bodies were joined, "<p>Moved</p>" would stand in front of the version.
        return path == "/moved"
                   ? response("200 OK", kVersionText)
                   : response("301 Moved Permanently", "<p>Moved</p>\r", "Location: /moved\r\n");
    });
    check(server.url());
    EXPECT_EQ(versionFileText(), kVersionText);
}

TEST_F(VersionDownloadTest, ABodyOfExactlyTheLimitIsWritten) {
    // The limit itself is still allowed; the failure test below uses one byte more.
    const QByteArray longest(VersionDownload::kMaxBody, 'v');
    TestServer server([&](const QByteArray&) { return response("200 OK", longest); });
    check(server.url());
    EXPECT_EQ(versionFileText(), longest);
}

// Every way a download can fail leaves no version file, also none from an earlier run.
TEST_F(VersionDownloadTest, AFailedDownloadLeavesNoFile) {
    const QByteArray tooLong(VersionDownload::kMaxBody + 1, 'x');
    // The 404 page begins like a version number, so the status must reject it, not the content.
    // The redirect loop answers /again with a redirect to /again, so it ends only if the download
    // gives up following.
    const struct {
        const char* what;
        std::function<QByteArray(const QByteArray&)> answer;
    } cases[] = {
        {"404", [](const QByteArray&) { return response("404 Not Found", "4.0 page\r"); }},
        {"500", [](const QByteArray&) { return response("500 Server Error", "oops"); }},
        {"redirect loop",
         [](const QByteArray&) { return response("302 Found", "", "Location: /again\r\n"); }},
        {"body over the limit", [&](const QByteArray&) { return response("200 OK", tooLong); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Reset so that each case has to set the flag itself.
        Module1::TCPconnected = false;
        leaveAStaleFile();
        TestServer server(c.answer);
        check(server.url());
        EXPECT_FALSE(versionFile().exists());
        EXPECT_TRUE(Module1::TCPconnected); // the server was reached
    }
}

TEST_F(VersionDownloadTest, ARefusedConnectionCountsAsNotConnected) {
    quint16 port;
    {
        // listen() takes a free port, and leaving the block closes it again, so the port is known
        // and nothing answers on it.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
    }
    leaveAStaleFile();
    check(QStringLiteral("http://127.0.0.1:%1/korvessa/korvessa_version4.txt").arg(port));
    EXPECT_FALSE(Module1::TCPconnected);
    EXPECT_FALSE(versionFile().exists());

    // After a connection earlier in the run, a failure still counts as connected.
    Module1::TCPconnected = true;
    log.clear();
    check(QStringLiteral("http://127.0.0.1:%1/korvessa/korvessa_version4.txt").arg(port));
    EXPECT_TRUE(Module1::TCPconnected);
}

TEST_F(VersionDownloadTest, AServerThatNeverAnswersIsGivenUpAfterTheTimeOut) {
    VersionDownload::setTimeoutMs(300);
    // An empty answer makes a server that takes the request and sends nothing back.
    TestServer server([](const QByteArray&) { return QByteArray(); });
    leaveAStaleFile();
    check(server.url());
    // The request did arrive, and it was not repeated after the time-out.
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(Module1::TCPconnected);
    EXPECT_FALSE(versionFile().exists());
}

TEST_F(VersionDownloadTest, ASecondCheckTakesOverTheDownloadUnderWay) {
    // Long enough that the first download is still waiting when the second check starts.
    VersionDownload::setTimeoutMs(5000);
    TestServer silent([](const QByteArray&) { return QByteArray(); });
    TestServer served([](const QByteArray&) { return response("200 OK", kVersionText); });
    Module1::downloadSite = silent.url();
    window->CheckVersion();
    // Waits until the first request has reached its server, so the second check really meets a
    // download under way. check() would not do here, as it waits for the end.
    ASSERT_TRUE(Scheduler::instance().runUntil([&] { return !silent.requests.isEmpty(); }));
    Module1::downloadSite = served.url();
    window->CheckVersion();
    ASSERT_TRUE(Scheduler::instance().runUntil([] { return !Module1::StillDownloading; }, 20000));
    EXPECT_EQ(log, (QStringList{"version thread", "version thread"}));
    // The silent server never sends any text, so this must be the second download's file, and the
    // end of the first has not removed it.
    EXPECT_EQ(versionFileText(), kVersionText);
}

} // namespace

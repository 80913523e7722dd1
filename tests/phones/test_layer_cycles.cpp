// The real layer over libimobiledevice, run against the stand-in's scripted phones, alone (no
// program around it) so that it can run under AddressSanitizer: the pairing rules, the
// session, the file service, and phones that go away while they are used.
#include "mobiledevice/LibimobiledeviceLayer.h"

#include "StandinPhones.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

namespace {

using Standin::Phone;

constexpr const char* kDb = "/iTunes_Control/iTunes/iTunesCDB";

QByteArray pattern(int size, char seed) {
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char(seed + i * 7 + i / 251);
    return b;
}

void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

class LayerCycles : public ::testing::Test {
protected:
    void SetUp() override {
        LibimobiledeviceLayer::ignoreBrokenPipes();
        Standin::reset();
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        database = pattern(300000, 'd');
        writeFile(root + kDb, database);
        for (int i = 0; i < 3; ++i) {
            songs.push_back(pattern(150000 + i * 70001, char('a' + i)));
            writeFile(root + songPath(i), songs.back());
        }
    }
    void TearDown() override {
        // Connecting to no device frees every client the layer holds.
        md().AMDeviceConnect({});
        EXPECT_EQ(Standin::liveObjects(), 0);
        Standin::reset();
    }

    static LibimobiledeviceLayer& md() { return LibimobiledeviceLayer::instance(); }
    static QString songPath(int i) {
        return QStringLiteral("/iTunes_Control/Music/F0%1/song%1.m4a").arg(i);
    }
    Phone phone(const std::string& version) const {
        Phone p;
        p.udid = "udid-ios-" + version;
        p.version = version;
        p.model = "iPhone";
        p.root = root.toStdString();
        return p;
    }

    // The four steps of a connection, as the program takes them; the first failing code.
    struct Steps {
        int connect = -1, paired = -1, validate = -1, session = -1;
    };
    static Steps connectSteps(const std::string& udid) {
        const QByteArray ref(udid.c_str());
        Steps s;
        if ((s.connect = md().AMDeviceConnect(ref)) != 0) return s;
        if ((s.paired = md().AMDeviceIsPaired(ref)) == 0) return s;
        if ((s.validate = md().AMDeviceValidatePairing(ref)) != 0) return s;
        s.session = md().AMDeviceStartSession(ref);
        return s;
    }
    static quint32 openAfc(const std::string& udid, int* rc = nullptr) {
        quint32 service = 0, connection = 0;
        int r = md().AMDeviceStartService(QByteArray(udid.c_str()), QStringLiteral("com.apple.afc"),
                                          &service);
        if (r == 0) r = md().AFCConnectionOpen(service, &connection);
        if (rc) *rc = r;
        return r == 0 ? connection : 0;
    }
    // The whole device file, or nothing when any call failed.
    static std::optional<QByteArray> readWhole(quint32 connection, const QByteArray& path) {
        quint64 ref = 0;
        if (md().AFCFileRefOpen(connection, path, MobileDevice::kModeRead, &ref) != 0) return {};
        QByteArray all;
        std::vector<char> buffer(65536);
        bool failed = false;
        for (;;) {
            quint32 length = quint32(buffer.size());
            if (md().AFCFileRefRead(connection, ref, buffer.data(), &length) != 0) {
                failed = true;
                break;
            }
            if (length == 0) break;
            all.append(buffer.data(), length);
        }
        md().AFCFileRefClose(connection, ref);
        if (failed) return {};
        return all;
    }
    static QString model(quint32 connection) {
        quint32 list = 0;
        if (md().AFCDeviceInfoOpen(connection, &list) != 0) return {};
        QByteArray key, value, found;
        while (md().AFCKeyValueRead(list, &key, &value) == 0 && !key.isNull())
            if (key == "Model") found = value;
        md().AFCKeyValueClose(list);
        return QString::fromUtf8(found);
    }

    QTemporaryDir dir;
    QString root;
    QByteArray database;
    std::vector<QByteArray> songs;
};

TEST_F(LayerCycles, EachVersionConnectsByTheLibrarysRulesAndServesItsFiles) {
    struct Case {
        std::string version;
        bool validatePairSent;
    } cases[] = {{"4.3.5", true},   {"6.1.6", true}, {"7.0", false},
                 {"10.3.3", false}, {"12.4", false}, {"17.2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const Phone p = phone(c.version);
        Standin::plug(p);
        const Steps s = connectSteps(p.udid);
        EXPECT_EQ(s.connect, 0);
        EXPECT_EQ(s.paired, 1);
        EXPECT_EQ(s.validate, 0);
        EXPECT_EQ(s.session, 0);
        EXPECT_EQ(Standin::asked(p.udid, "ValidatePair"), c.validatePairSent);
        EXPECT_TRUE(Standin::asked(p.udid, "StartSession STANDIN-HOST"));
        EXPECT_FALSE(Standin::asked(p.udid, "Pair"));
        // The version was read before the session, over the plain client first (which asks
        // nothing before it: QueryType is the handshake's).
        const auto r = Standin::requests(p.udid);
        ASSERT_GE(r.size(), 2u);
        EXPECT_EQ(r[0], "GetValue ProductVersion");
        EXPECT_TRUE(Standin::asked(p.udid, "QueryType"));
        EXPECT_TRUE(Standin::sessionKnewVersion(p.udid));

        const quint32 afc = openAfc(p.udid);
        ASSERT_NE(afc, 0u);
        EXPECT_EQ(model(afc), QStringLiteral("iPhone"));
        EXPECT_EQ(readWhole(afc, kDb), database);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(readWhole(afc, songPath(i).toUtf8()), songs[i]);
        Standin::unplug(p.udid);
    }
}

TEST_F(LayerCycles, APairingThePhoneDoesNotHonourFailsWithoutEverPairing) {
    struct Case {
        const char* name;
        std::string version;
        bool paired;
        std::string recordHost;
        bool validates;
        bool validatePairSent;
    } cases[] = {
        // No pair record: not paired, and nothing goes on.
        {"unpaired iOS 12", "12.4", false, "STANDIN-HOST", false, false},
        {"unpaired iOS 4", "4.3.5", false, "STANDIN-HOST", false, false},
        // A record the phone no longer trusts: from iOS 7 only the session start can tell.
        {"stale record iOS 12", "12.4", true, "OTHER-HOST", true, false},
        {"stale record iOS 4", "4.3.5", true, "OTHER-HOST", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Phone p = phone(c.version);
        p.paired = c.paired;
        p.recordHostId = c.recordHost;
        Standin::plug(p);
        const Steps s = connectSteps(p.udid);
        EXPECT_EQ(s.connect, 0);
        EXPECT_EQ(s.paired, c.paired ? 1 : 0);
        if (c.paired) {
            EXPECT_EQ(s.validate == 0, c.validates);
        }
        if (c.validates) {
            EXPECT_NE(s.session, 0);
        }
        // Asked for a session all the same, the layer starts none (the library's handshake
        // would pair the phone first) and the phone stays unpaired.
        if (!c.paired) {
            EXPECT_NE(md().AMDeviceStartSession(QByteArray(p.udid.c_str())), 0);
            EXPECT_EQ(md().AMDeviceIsPaired(QByteArray(p.udid.c_str())), 0);
        }
        EXPECT_FALSE(Standin::asked(p.udid, "Pair"));
        EXPECT_EQ(Standin::asked(p.udid, "ValidatePair"), c.validatePairSent);
        // A refused session leaves no file service to start.
        int rc = 0;
        EXPECT_EQ(openAfc(p.udid, &rc), 0u);
        EXPECT_NE(rc, 0);
        Standin::unplug(p.udid);
    }
}

TEST_F(LayerCycles, ALockedPhoneRefusesTheFileService) {
    Phone p = phone("12.4");
    p.locked = true;
    Standin::plug(p);
    const Steps s = connectSteps(p.udid);
    ASSERT_EQ(s.session, 0);
    int rc = 0;
    EXPECT_EQ(openAfc(p.udid, &rc), 0u);
    EXPECT_NE(rc, 0);
}

TEST_F(LayerCycles, AFileThatGrowsWhileReadIsReadToItsNewEnd) {
    Phone p = phone("12.4");
    p.growBy = 20000;
    Standin::plug(p);
    ASSERT_EQ(connectSteps(p.udid).session, 0);
    const quint32 afc = openAfc(p.udid);
    const auto got = readWhole(afc, kDb);
    ASSERT_TRUE(got);
    EXPECT_GT(got->size(), database.size());
    EXPECT_EQ(got->left(database.size()), database);
}

// Unplugged in the middle of a read, plugged in again, many times over: every read of the
// gone phone fails, the clients of the gone phone are freed when the next connection starts
// (their goodbye on a closed socket raises no SIGPIPE), and nothing is leaked or used after
// it was freed (AddressSanitizer).
TEST_F(LayerCycles, UnplugInTheMiddleOfAReadAndPlugInAgain) {
    std::atomic<int> added{0}, removed{0};
    ASSERT_EQ(md().AMDeviceNotificationSubscribe([&](const MobileDevice::Notification& n) {
        if (n.message == 1) ++added;
        if (n.message == 2) ++removed;
    }),
              0);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        Phone p = phone(round % 2 ? "12.4" : "4.3.5");
        p.unplugAfterBytes = 100000 + round * 1000;
        Standin::plug(p);
        ASSERT_EQ(connectSteps(p.udid).session, 0);
        const quint32 afc = openAfc(p.udid);
        ASSERT_NE(afc, 0u);
        EXPECT_FALSE(readWhole(afc, kDb)); // the cable came out
        EXPECT_EQ(openAfc(p.udid), 0u);    // the gone phone starts no service
        // Plugged in again, whole this time.
        p.unplugAfterBytes = -1;
        Standin::plug(p);
        ASSERT_EQ(connectSteps(p.udid).session, 0);
        EXPECT_EQ(readWhole(openAfc(p.udid), kDb), database);
        Standin::unplug(p.udid);
    }
    // Every event reached the subscriber, from the stand-in's thread.
    for (int i = 0; i < 200 && Standin::pendingEvents() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(added.load(), 40);
    EXPECT_EQ(removed.load(), 40);
    md().AMDeviceNotificationSubscribe(nullptr);
}

// What the ignored SIGPIPE is for: without it, freeing the session of a phone that went away
// ends the process.
TEST_F(LayerCycles, WithoutIgnoringSigpipeTheGoodbyeToAGonePhoneKillsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Phone p = phone("12.4");
    EXPECT_EXIT(
        {
            std::signal(SIGPIPE, SIG_DFL);
            Standin::plug(p);
            if (connectSteps(p.udid).session != 0) std::_Exit(3);
            Standin::unplug(p.udid);
            md().AMDeviceConnect(QByteArray(p.udid.c_str())); // frees the old clients
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGPIPE), "");
}

} // namespace

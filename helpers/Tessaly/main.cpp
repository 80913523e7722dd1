// Tessaly: reaches an iPhone or iPod touch for Korvessa and serves its files over a line
// protocol. Commands come one a line on standard input, replies go to standard output, each
// flushed at once:
//
//   (start)                 "Callback Registered, IDLE... " (or "Callback Registration
//                           Failed"), then, once a device is there, "Connection
//                           established." or one of "failed, Can't connect", "failed,
//                           Pairing Issue", "failed, Pairing NOT Valid", "failed, Session NOT
//                           Started"; after a failure the next arrival of a device is tried
//   reg afc                 "True-Registered" / "False-Registered"
//   dmodel                  "Model = iPhone" / "Model = iPod touch" / "Model = <other>"
//   gfr DEV ||| LOCAL ||| N copies device file DEV to LOCAL: one "." per 102400 bytes, then
//                           "Copy Finished. Bytes Copied: <n>"; or "File Open Failed",
//                           "Failed: Local File NULL", "Copy Failed. ERROR totalread."
//                           The copy is bounded as on the direct path (fetchBound,
//                           mobiledevice/FetchBounds.h): a file of the device's iTunes folder
//                           by its kind, whatever N says; any other file, a song, by N (its
//                           size in the database) with a little room. A file that goes on
//                           past its bound is not read further, its copy is deleted and the
//                           copy failed.
//   pfr LOCAL ||| DEV ||| N sends the N bytes of LOCAL to DEV: "Copy to iPhone Finished. Bytes
//                           Copied: <n>"; or "Failed: Local File NULL", "File Creation Failed",
//                           "Copy to iPhone Failed. ERROR totalread."
//   quit                    ends
//
// Any command but quit before the device is connected gets "False-isconnected". A line is
// split into exactly three fields at " ||| " and the size must be a number; anything else is
// refused as a failed copy. With --device-root DIR the folder DIR is served as the device.
#include "helpers/HelperCommon.h"
#include "mobiledevice/FetchBounds.h"

#include <QFile>
#include <QFileInfo>

#include <iostream>
#include <thread>
#include <vector>

namespace {

using helper::say;

constexpr quint32 kChunk = 524288;
constexpr qint64 kDotBytes = 102400;
const QString kSeparator = QStringLiteral(" ||| ");

struct Session {
    MobileDeviceLayer& md;
    MobileDevice::DeviceRef device;
    bool connected = false;
    quint32 afc = 0;
};

// "DEV ||| LOCAL ||| N" into its three fields; false for any other shape.
bool splitFields(const QString& rest, QString& first, QString& second, qint64& size) {
    const QStringList f = rest.split(kSeparator);
    if (f.size() != 3 || f[0].isEmpty() || f[1].isEmpty()) return false;
    bool ok = false;
    size = f[2].trimmed().toLongLong(&ok);
    if (!ok || size < 0) return false;
    first = f[0];
    second = f[1];
    return true;
}

void connectDevice(Session& s, const MobileDevice::DeviceRef& device) {
    s.connected = false;
    s.afc = 0;
    s.device = device;
    if (s.md.AMDeviceConnect(device) != 0) {
        say(QStringLiteral("failed, Can't connect"));
        return;
    }
    if (s.md.AMDeviceIsPaired(device) == 0) {
        say(QStringLiteral("failed, Pairing Issue"));
        return;
    }
    if (s.md.AMDeviceValidatePairing(device) != 0) {
        say(QStringLiteral("failed, Pairing NOT Valid"));
        return;
    }
    if (s.md.AMDeviceStartSession(device) != 0) {
        say(QStringLiteral("failed, Session NOT Started"));
        return;
    }
    s.connected = true;
    say(QStringLiteral("Connection established."));
}

void registerAfc(Session& s) {
    quint32 service = 0, connection = 0;
    if (s.md.AMDeviceStartService(s.device, QStringLiteral("com.apple.afc"), &service) != 0 ||
        s.md.AFCConnectionOpen(service, &connection) != 0) {
        say(QStringLiteral("False-Registered"));
        return;
    }
    s.afc = connection;
    say(QStringLiteral("True-Registered"));
}

void model(Session& s) {
    quint32 list = 0;
    QString name;
    if (s.md.AFCDeviceInfoOpen(s.afc, &list) == 0) {
        QByteArray key, value;
        while (s.md.AFCKeyValueRead(list, &key, &value) == 0 && !key.isNull())
            if (key == "Model") name = QString::fromUtf8(value);
        s.md.AFCKeyValueClose(list);
    }
    if (name.startsWith(QLatin1String("iPod")))
        name = QStringLiteral("iPod touch");
    else if (name.startsWith(QLatin1String("iPhone")))
        name = QStringLiteral("iPhone");
    say(QStringLiteral("Model = ") + name);
}

void getFile(Session& s, const QString& rest) {
    QString devicePath, localPath;
    qint64 expected = 0;
    if (!splitFields(rest, devicePath, localPath, expected)) {
        say(QStringLiteral("Copy Failed. ERROR totalread."));
        return;
    }
    quint64 ref = 0;
    if (s.md.AFCFileRefOpen(s.afc, devicePath.toUtf8(), MobileDevice::kModeRead, &ref) != 0 ||
        ref == 0) {
        say(QStringLiteral("File Open Failed"));
        return;
    }
    QFile out(localPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        s.md.AFCFileRefClose(s.afc, ref);
        say(QStringLiteral("Failed: Local File NULL"));
        return;
    }
    const qint64 bound = MobileDevice::fetchBound(devicePath, expected);
    std::vector<char> buffer(kChunk);
    qint64 total = 0, dotted = 0;
    bool failed = false;
    for (;;) {
        quint32 length = kChunk;
        if (s.md.AFCFileRefRead(s.afc, ref, buffer.data(), &length) != 0 || length > kChunk ||
            total + qint64(length) > bound) {
            failed = true;
            break;
        }
        if (length == 0) break;
        total += length;
        if (out.write(buffer.data(), length) != qint64(length)) {
            failed = true;
            break;
        }
        for (; total - dotted >= kDotBytes; dotted += kDotBytes)
            std::fputc('.', stdout);
        std::fflush(stdout);
    }
    out.close();
    s.md.AFCFileRefClose(s.afc, ref);
    if (dotted > 0) std::fputc('\n', stdout);
    if (failed) {
        out.remove();
        say(QStringLiteral("Copy Failed. ERROR totalread."));
        return;
    }
    say(QStringLiteral("Copy Finished. Bytes Copied: ") + QString::number(total));
}

void putFile(Session& s, const QString& rest) {
    QString localPath, devicePath;
    qint64 length = 0;
    QFile in;
    QByteArray data;
    if (splitFields(rest, localPath, devicePath, length)) {
        in.setFileName(localPath);
        if (QFileInfo(localPath).isFile() && in.open(QIODevice::ReadOnly) && in.size() == length &&
            length < (qint64(1) << 31))
            data = in.readAll();
    }
    if (data.size() != length || length == 0) {
        say(QStringLiteral("Failed: Local File NULL"));
        return;
    }
    quint64 ref = 0;
    if (s.md.AFCFileRefOpen(s.afc, devicePath.toUtf8(), MobileDevice::kModeWrite, &ref) != 0 ||
        ref == 0) {
        say(QStringLiteral("File Creation Failed"));
        return;
    }
    const int rc = s.md.AFCFileRefWrite(s.afc, ref, data.constData(), quint32(data.size()));
    s.md.AFCFileRefClose(s.afc, ref);
    say(rc == 0 ? QStringLiteral("Copy to iPhone Finished. Bytes Copied: ") +
                      QString::number(data.size())
                : QStringLiteral("Copy to iPhone Failed. ERROR totalread."));
}

// One command; false for quit.
bool command(Session& s, const QString& line) {
    if (line == QLatin1String("quit")) return false;
    if (!s.connected) {
        say(QStringLiteral("False-isconnected"));
        return true;
    }
    if (line == QLatin1String("reg afc"))
        registerAfc(s);
    else if (line == QLatin1String("dmodel"))
        model(s);
    else if (line.startsWith(QLatin1String("gfr ")))
        getFile(s, line.mid(4));
    else if (line.startsWith(QLatin1String("pfr ")))
        putFile(s, line.mid(4));
    else
        say(QStringLiteral("Unknown command"));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    LibimobiledeviceLayer::ignoreBrokenPipes();
    const helper::Options options = helper::parseOptions(argc, argv);
    FolderDeviceLayer folder(options.deviceRoot, options.model);
    MobileDeviceLayer& md = options.deviceRoot.isEmpty()
                                ? static_cast<MobileDeviceLayer&>(LibimobiledeviceLayer::instance())
                                : folder;
    helper::Events events;
    std::thread input([&events] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            events.pushLine(line);
        }
        events.pushLine(std::nullopt);
    });
    input.detach();

    if (md.AMDeviceNotificationSubscribe(
            [&events](const MobileDevice::Notification& n) { events.push(n); }) != 0)
        say(QStringLiteral("Callback Registration Failed"));
    else
        say(QStringLiteral("Callback Registered, IDLE... "));
    // A folder is there from the start, as a device plugged in before.
    if (!options.deviceRoot.isEmpty() && QFileInfo(options.deviceRoot).isDir()) folder.notify(1);

    Session session{md, {}, false, 0};
    for (;;) {
        auto [event, line] = events.next();
        if (event) {
            if (event->message == 1 && !session.connected)
                connectDevice(session, event->device);
            else if (event->message == 2 && event->device == session.device)
                session.connected = false;
            continue;
        }
        if (!line) break; // input ended: the program is gone
        if (!command(session, QString::fromUtf8(line->c_str()))) break;
    }
    std::fflush(stdout);
    // The input thread may still wait for a line; nothing is left to do.
    std::_Exit(0);
}

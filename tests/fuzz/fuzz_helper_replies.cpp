// The helper path's reply handling on any bytes, in chunks of any size, as a helper (or a
// device speaking through it) could print them: nothing may crash, every command written
// back is one whole command line of the protocol, and no reply can make the program write
// more than a few commands (the chain never runs away).
#include "FuzzCommon.h"

#include "mobiledevice/MobileDeviceState.h"
#include "mobiledevice/iPhoneConShell.h"
#include "mobiledevice/iPhoneShell.h"
#include "support/FakeHelperProcess.h"
#include "support/FakeVolumes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QTemporaryDir* resources = nullptr;

bool isCommand(const QString& line) {
    static const QStringList fixed = {"reg afc", "dmodel", "quit"};
    return fixed.contains(line) || line.startsWith(QLatin1String("gfr ")) ||
           line.startsWith(QLatin1String("pfr "));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initOnce();
    // The working copies the fetches delete and name go to a folder of the fuzzer's own.
    static ScopedFakeSpecialFolders folders;
    resources = new QTemporaryDir();
    for (const char* name : {"Tessaly", "Varnholt"}) {
        QFile f(resources->filePath(QString::fromLatin1(name)));
        if (!f.open(QIODevice::WriteOnly)) std::abort();
    }
    iPhoneShell::setResourcesFolder(resources->path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Module1::resetToStartValues();
    MobileDevice::displayiPhoneBuffer = false;
    FakeDialogs::global().clear();
    auto t = std::make_unique<FakeHelperProcess>();
    auto v = std::make_unique<FakeHelperProcess>();
    FakeHelperProcess* tessaly = t.get();
    FakeHelperProcess* varnholt = v.get();
    Module1::ipSHLCon = std::make_unique<iPhoneConShell>(std::move(v));
    Module1::ipSHL = std::make_unique<iPhoneShell>(std::move(t));
    iPhoneShell& shell = *Module1::ipSHL;
    shell.ConnectiPhone();

    // Each chunk: a length byte, then that many bytes (the last takes what is left). The
    // pairing window is modal; a reply that would show it is left out.
    int lines = 0, requests = 0;
    for (size_t at = 0; at < size;) {
        const size_t n = std::min<size_t>(data[at], size - at - 1);
        QByteArray chunk = fuzz::bytes(data + at + 1, n);
        at += 1 + n;
        chunk.replace("Pairing Issue", "Pairing issue");
        lines += int(chunk.count('\n'));
        // Now and then the program asks for a file, as the device search and the jobs do.
        const int ask = chunk.isEmpty() ? -1 : chunk[0] & 0x7;
        if (ask == 0) shell.GetDatabase();
        if (ask == 1)
            shell.getSong(QStringLiteral("/iTunes_Control/Music/F00/A.mp3"),
                          FolderItem(resources->filePath("song.mp3")), 1000);
        if (ask == 2) shell.PutPrefs();
        requests += ask >= 0 && ask <= 2;
        if (tessaly->running) tessaly->say(chunk);
        // The watcher's report would forget the device in the main window, which this
        // target has none of: the rest of its output is read as it comes.
        chunk.replace("Disconnected from Callback", "Disconnected from callback");
        if (varnholt->running) varnholt->say(chunk);
    }

    // Everything written is whole command lines of the protocol, a few per reply line and
    // request at the most.
    const QStringList written = QString::fromUtf8(tessaly->written).split(QLatin1Char('\n'));
    if (!tessaly->written.isEmpty() && !tessaly->written.endsWith('\n')) std::abort();
    for (const QString& line : written)
        if (!line.isEmpty() && !isCommand(line)) std::abort();
    if (written.size() > 4 * (lines + requests) + 8) std::abort();

    Module1::ipSHL.reset();
    Module1::ipSHLCon.reset();
    return 0;
}

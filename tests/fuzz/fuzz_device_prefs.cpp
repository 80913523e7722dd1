// The device preference file on any bytes, as a mounted iPod lays it out (the file itself, a
// FIFO, a link to /dev/zero or to a file of the user's, the iTunes folder a link to a folder
// of the user's) and as a phone on the direct path serves it to the Advanced iPod Settings
// sheet. Nothing may block or crash; no byte of the user's files is taken for the device's,
// and nothing of theirs changes; a rewrite changes at most the manual-mode and disk-use
// bytes, never the length.
#include "device/Module1.h"
#include "mobiledevice/MobileDeviceState.h"
#include "settings/DevicePrefs.h"
#include "settings/iPodiTunesSettingsWindow.h"
#include "support/FakeDialogs.h"
#include "support/FakeVolumes.h"
#include "support/StartValues.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FakeVolumes* volumes = nullptr;
QTemporaryDir* outside = nullptr;
FolderItem root;
QByteArray secret; // the user's file that links lead to

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(bytes);
}

// Whether `after` is `before` with at most the bytes at `offsets` changed.
bool onlyChanged(const QByteArray& before, const QByteArray& after, std::initializer_list<int> offsets) {
    if (before.size() != after.size()) return false;
    for (qsizetype i = 0; i < before.size(); ++i)
        if (before[i] != after[i] && std::find(offsets.begin(), offsets.end(), int(i)) == offsets.end())
            return false;
    return true;
}

// The mounted iPod's iTunes folder and file laid out by `kind`: 0 missing, 1..3 the bytes,
// 4 a FIFO, 5 a link to /dev/zero, 6 a link to the user's file, 7 the iTunes folder a link
// to a folder of the user's that holds an iTunesPrefs.
void lay(int kind, const QByteArray& bytes) {
    const QString control = root.path() + QStringLiteral("/iPod_Control");
    const QString iTunes = control + QStringLiteral("/iTunes");
    QFile::remove(iTunes);
    QDir(iTunes).removeRecursively();
    if (kind == 7) {
        if (::symlink(outside->filePath("folder").toUtf8().constData(), iTunes.toUtf8().constData()) != 0)
            std::abort();
        return;
    }
    QDir().mkpath(iTunes);
    const QByteArray file = (iTunes + QStringLiteral("/iTunesPrefs")).toUtf8();
    if (kind == 0) return;
    if (kind == 4) {
        ::mkfifo(file.constData(), 0600);
    } else if (kind == 5) {
        ::symlink("/dev/zero", file.constData());
    } else if (kind == 6) {
        ::symlink(outside->filePath("secret").toUtf8().constData(), file.constData());
    } else {
        writeFile(QString::fromUtf8(file), bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    static Dialogs::Override dialogs(FakeDialogs::global());
    static ScopedFakeSpecialFolders folders;
    volumes = new ScopedFakeVolumes();
    outside = new QTemporaryDir();
    secret = QByteArray(64, 's');
    secret[DevicePrefs::kManualModeOffset] = 1; // an automatic iPod's, to tempt a rewrite
    QDir().mkpath(outside->filePath("folder"));
    writeFile(outside->filePath("secret"), secret);
    writeFile(outside->filePath("folder/iTunesPrefs"), secret);
    root = volumes->addIPod(QStringLiteral("IPOD"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int kind = data[0] & 7;
    const bool manual = data[0] & 8;
    const bool diskUse = data[0] & 16;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    FakeDialogs::global().clear();

    // A mounted iPod: what the manual-mode step and the sheet read, and a rewrite of it.
    lay(kind, bytes);
    const FolderItem file = DevicePrefs::mountedFile(root);
    const std::optional<QByteArray> content = DevicePrefs::read(file);
    // Only the device's own file is read: nothing is read of a FIFO, /dev/zero or the user's
    // files, and the device's own bytes are read as they are.
    const bool own = kind >= 1 && kind <= 3;
    if (own ? content != bytes : content.has_value()) std::abort();
    if (content) {
        const std::optional<QByteArray> changed = DevicePrefs::rewritten(*content, manual, diskUse);
        if (changed) {
            if (!onlyChanged(*content, *changed, {DevicePrefs::kManualModeOffset, DevicePrefs::kDiskUseOffset}))
                std::abort();
            const FolderItem target = DevicePrefs::mountedTarget(root);
            if (target.isNil() || !DevicePrefs::replaceWhole(target, *changed).ok) std::abort();
            if (readFile(target.path()) != *changed) std::abort();
        }
    }
    if (readFile(outside->filePath("secret")) != secret ||
        readFile(outside->filePath("folder/iTunesPrefs")) != secret ||
        QDir(outside->filePath("folder")).entryList(QDir::Files | QDir::Hidden).size() != 1)
        std::abort();

    // A phone on the direct path: the sheet reads the file the phone serves, and Change sends
    // back the same bytes but the manual-mode one.
    Module1::resetToStartValues();
    MobileDevice::connected = true;
    QByteArray sent;
    bool sentAny = false;
    DevicePrefs::phoneTransfers().get = [&](const QString&, const FolderItem& destination) {
        writeFile(destination.path(), bytes);
    };
    DevicePrefs::phoneTransfers().put = [&](const FolderItem& source, const QString&) {
        sent = readFile(source.path());
        sentAny = true;
    };
    {
        iPodiTunesSettingsWindow& w = iPodiTunesSettingsWindow::instance();
        if (w.PrefData != (bytes.size() <= 1024 * 1024 ? bytes : QByteArray())) std::abort();
        if (bytes.size() > DevicePrefs::kManualModeOffset &&
            w.ManuallyManageCheckbox->isChecked() == DevicePrefs::isAutomatic(bytes))
            std::abort();
        w.Timer1_Action();
        w.Timer2_Action();
        if (manual != w.ManuallyManageCheckbox->isChecked()) w.ManuallyManageCheckbox->click();
        w.OKButton_Action();
        if (sentAny && !onlyChanged(bytes, sent, {DevicePrefs::kManualModeOffset})) std::abort();
        if (iPodiTunesSettingsWindow::exists()) delete &iPodiTunesSettingsWindow::instance();
    }
    TestSupport::processDeferredDeletes();
    DevicePrefs::resetPhoneTransfers();
    Module1::resetToStartValues();
    return 0;
}

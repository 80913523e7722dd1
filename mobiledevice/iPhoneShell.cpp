#include "mobiledevice/iPhoneShell.h"

#include "app/Module1.h"
#include "mobiledevice/iPhoneConShell.h"
#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QProcess>

namespace {
QString& resourcesOverride() {
    static QString path;
    return path;
}

const QString kDeviceFolder = QStringLiteral("/iTunes_Control/iTunes/");
const QString kSeparator = QStringLiteral(" ||| ");
constexpr qint64 kDatabaseSize = 33554432; // 32 MiB
constexpr qint64 kSmallFileSize = 2097152; // 2 MiB
constexpr int kQuitGraceMs = 1000;
} // namespace

iPhoneShell::iPhoneShell(QObject* parent) : QObject(parent), process_(new QProcess(this)) {
    process_->setProcessChannelMode(QProcess::MergedChannels);
}

iPhoneShell::~iPhoneShell() {
    Close();
}

FolderItem iPhoneShell::resourcesFolder() {
    if (!resourcesOverride().isEmpty()) return FolderItem(resourcesOverride());
    return FolderItem(QCoreApplication::applicationDirPath()).child(QStringLiteral("Resources"));
}

void iPhoneShell::setResourcesFolder(const QString& path) {
    resourcesOverride() = path;
}

bool iPhoneShell::IsRunning() const {
    return process_->state() != QProcess::NotRunning;
}

void iPhoneShell::Close() {
    if (process_->state() == QProcess::NotRunning) return;
    // The helper reads commands until its input ends: let it finish what it was told (a
    // "quit" just written) before it is killed.
    process_->waitForBytesWritten(kQuitGraceMs);
    process_->closeWriteChannel();
    if (!process_->waitForFinished(kQuitGraceMs)) {
        process_->kill();
        process_->waitForFinished(kQuitGraceMs);
    }
}

void iPhoneShell::WriteLine(const QString& line) {
    if (!IsRunning()) return;
    process_->write(line.toUtf8() + '\n');
}

void iPhoneShell::ConnectiPhone() {
    if (IsRunning()) DisconnectiPhone();
    connectInProgress = true;
    Close();
    if (Module1::ipSHLCon) Module1::ipSHLCon->ConnectiPhone();
    databasePresent = false;
    const FolderItem resources = resourcesFolder();
    const FolderItem helper =
        resources.isNil() ? FolderItem() : resources.child(QStringLiteral("Tessaly"));
    // Without the helper nothing runs and nothing is said; connectInProgress stays set, so
    // the device search does not try again during this run.
    if (helper.isNil() || !helper.exists()) return;
    process_->start(helper.path(), QStringList());
}

void iPhoneShell::DisconnectiPhone() {
    WriteLine(QStringLiteral("quit"));
    timeToDisconnect = false;
    isConnectediPhone = false;
    isRegisterediPhone = false;
    callbackRegistered = false;
    buffer.clear();
    if (Module1::ipSHLCon) Module1::ipSHLCon->DisconnectiPhone();
    Close();
}

bool iPhoneShell::fetch(const QString& deviceName, const QString& localName, qint64 sizeField) {
    const FolderItem local = Platform::temporaryFolder().child(localName);
    if (local.exists()) local.remove();
    if (!(isConnectediPhone && isRegisterediPhone)) return false;
    WriteLine(QStringLiteral("gfr ") + kDeviceFolder + deviceName + kSeparator + local.path() +
              kSeparator + QString::number(sizeField));
    return true;
}

void iPhoneShell::GetDatabase() {
    if (fetch(QStringLiteral("iTunesCDB"), QStringLiteral("iTunesCDB"), kDatabaseSize))
        databaseRequested = true;
}

void iPhoneShell::GetPlaycounts() {
    if (fetch(QStringLiteral("Play Counts"), QStringLiteral("iPhonePlayCounts"), kDatabaseSize))
        pcRequested = true;
}

void iPhoneShell::GetOTGPlaylistInfo() {
    if (fetch(QStringLiteral("OTGPlaylistInfo"), QStringLiteral("OTGPlaylistInfo"),
              kSmallFileSize)) {
        otgRequested = true;
        timeToDisconnect = true;
    }
}

void iPhoneShell::getSong(const QString& devicePath, const FolderItem& destination, int size) {
    if (!(isConnectediPhone && isRegisterediPhone) || !IsRunning()) return;
    // One command per line: a line break in a path would make a command of its own.
    auto hasLineBreak = [](const QString& s) {
        return s.contains(QChar('\n')) || s.contains(QChar('\r'));
    };
    if (destination.isNil() || hasLineBreak(devicePath) || hasLineBreak(destination.path()))
        return;
    WriteLine(QStringLiteral("gfr ") + devicePath + kSeparator + destination.path() + kSeparator +
              QString::number(size));
    waitingForSong = true;
}

#include "mobiledevice/iPhoneShell.h"

#include "device/ConvertCDB.h"
#include "device/Module1.h"
#include "device/ProgressWindow.h"
#include "device/WorkingCopies.h"
#include "framework/Dialogs.h"
#include "framework/HandlerGuard.h"
#include "mobiledevice/HelperProcess.h"
#include "mobiledevice/MobileDeviceState.h"
#include "mobiledevice/iPhoneConShell.h"
#include "mobiledevice/iPhonePairingWindow.h"
#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QProgressBar>

#include <algorithm>

namespace {

// Kept inside a function so that the string is built at first use, whatever the order in which
// static objects start. Empty means the default folder.
QString& resourcesOverride() {
    static QString path;
    return path;
}
QStringList& argumentsOverride() {
    static QStringList arguments;
    return arguments;
}

const QString kSeparator = QStringLiteral(" ||| ");
constexpr qint64 kDatabaseSize = 33554432; // 32 MiB
constexpr qint64 kSmallFileSize = 2097152; // 2 MiB
// Longer than any reply line (a model name and all): a line past it is no reply.
constexpr qsizetype kLongestReply = 64 * 1024;

// Fetching and sending have separate success texts, and neither contains the other, so
// handleLine() picks the set by the kind of request. One failure text is common to both
// directions, which is why the text alone cannot tell them apart.
const QString kFetched = QStringLiteral("Copy Finished. Bytes Copied:");
const QStringList kFetchFailures = {QStringLiteral("File Open Failed"),
                                    QStringLiteral("Copy Failed. ERROR totalread."),
                                    QStringLiteral("Failed: Local File NULL")};
const QString kSent = QStringLiteral("Copy to iPhone Finished. Bytes Copied:");
const QStringList kSendFailures = {QStringLiteral("File Creation Failed"),
                                   QStringLiteral("Copy to iPhone Failed. ERROR totalread."),
                                   QStringLiteral("Failed: Local File NULL")};

} // namespace

// Both signals run through shielded(), and neither handler is called directly by the process
// object.
iPhoneShell::iPhoneShell(std::unique_ptr<HelperProcess> process, QObject* parent)
    : QObject(parent),
      process_(process ? std::move(process) : std::make_unique<QtHelperProcess>()) {
    connect(process_.get(), &HelperProcess::dataAvailable, this, [this] {
        shielded(QStringLiteral("iPhoneShell DataAvailable"),
                 [this] { Event_DataAvailable(process_->readAll()); });
    });
    connect(process_.get(), &HelperProcess::finished, this,
            [this] { shielded(QStringLiteral("iPhoneShell Finished"), [this] { onFinished(); }); });
}

iPhoneShell::~iPhoneShell() {
    // Cut the signals first: Close() may make the process report output or its end, and no handler
    // should run on an object being destroyed.
    process_->disconnect(this);
    Close();
}

FolderItem iPhoneShell::resourcesFolder() {
    if (!resourcesOverride().isEmpty()) return FolderItem(resourcesOverride());
    return FolderItem(QCoreApplication::applicationDirPath()).child(QStringLiteral("Resources"));
}

void iPhoneShell::setResourcesFolder(const QString& path) {
    resourcesOverride() = path;
}

QStringList iPhoneShell::helperArguments() {
    return argumentsOverride();
}

void iPhoneShell::setHelperArguments(const QStringList& arguments) {
    argumentsOverride() = arguments;
}

bool iPhoneShell::isSafeField(const QString& field) {
    // The helper splits a command at " ||| ": a field that holds the bars, or that starts or
    // ends with a blank beside the separator, could be split elsewhere than where it was put.
    return !field.contains(QChar('\n')) && !field.contains(QChar('\r')) &&
           !field.contains(QChar(0)) && !field.contains(QStringLiteral("|||")) &&
           !field.startsWith(QLatin1Char(' ')) && !field.endsWith(QLatin1Char(' '));
}

bool iPhoneShell::IsRunning() const {
    return process_->isRunning();
}

void iPhoneShell::Close() {
    // Tells onFinished() that this end is our own, so that it does not log it or reset state a
    // second time while the caller is doing so.
    closing_ = true;
    process_->close(true);
    closing_ = false;
}

void iPhoneShell::WriteLine(const QString& line) {
    if (!IsRunning()) return;
    process_->write(line.toUtf8() + '\n');
}

void iPhoneShell::clearRequests() {
    // A request of a helper that is gone is never answered: left set, it would keep the
    // device search from asking again and take the next helper's first reply.
    databaseRequested = oldDBRequested = pcRequested = otgRequested = false;
    prefsRequested = prefsSent = false;
    if (waitingForSong) lastCopyError = 1;
    waitingForSong = false;
    queue_.clear();
    outstanding_.reset();
    partial_.clear();
    partialDots_ = 0;
    skippingLine_ = false;
}

void iPhoneShell::ConnectiPhone() {
    if (IsRunning()) DisconnectiPhone();
    clearRequests();
    connectInProgress = true;
    connectFailed = false;
    Close();
    ++generation_;
    databasePresent = false;
    const FolderItem resources = resourcesFolder();
    const FolderItem helper =
        resources.isNil() ? FolderItem() : resources.child(QStringLiteral("Tessaly"));
    helperMissing = helper.isNil() || !helper.exists();
    if (helperMissing) {
        // Said once; the next search may find it installed.
        if (!missingReported_)
            MobileDevice::appendLog(QStringLiteral("\rTessaly not found in ") +
                                    (resources.isNil() ? QString() : resources.path()) +
                                    QStringLiteral("\r"));
        missingReported_ = true;
        return;
    }
    if (Module1::ipSHLCon) Module1::ipSHLCon->ConnectiPhone();
    process_->start(helper.path(), helperArguments());
}

void iPhoneShell::DisconnectiPhone() {
    // "quit" has to go out while the process still runs; Close() below then ends it.
    WriteLine(QStringLiteral("quit"));
    timeToDisconnect = false;
    isConnectediPhone = false;
    isRegisterediPhone = false;
    callbackRegistered = false;
    connectInProgress = false;
    buffer.clear();
    clearRequests();
    if (Module1::ipSHLCon) Module1::ipSHLCon->DisconnectiPhone();
    MobileDevice::appendLog(QStringLiteral("\rDisconnected\r"));
    Close();
    ++generation_;
}

void iPhoneShell::onFinished() {
    // ConnectiPhone() and DisconnectiPhone() do their own resetting around Close().
    if (closing_) return;
    // Ended by itself: nothing it was asked will be answered, and the device search may
    // start it again.
    ++generation_;
    isConnectediPhone = isRegisterediPhone = callbackRegistered = false;
    timeToDisconnect = connectInProgress = false;
    clearRequests();
    MobileDevice::appendLog(QStringLiteral("\rTessaly ended\r"));
}

// Requests leave in the order they were queued. This one goes out at once only if nothing is
// outstanding; otherwise it waits until handleLine() has settled those before it.
void iPhoneShell::enqueue(Request kind, const QString& command) {
    queue_.push_back(Pending{kind, command});
    sendNext();
}

void iPhoneShell::sendNext() {
    if (outstanding_ || queue_.empty()) return;
    // Recorded before the write, so that a reply can be matched from the moment the command is
    // out.
    outstanding_ = queue_.front();
    queue_.pop_front();
    WriteLine(outstanding_->command);
}

bool iPhoneShell::fetch(Request kind, const QString& deviceName, const QString& localName,
                        qint64 sizeField) {
    const FolderItem local = WorkingCopies::workingCopy(localName);
    if (local.exists() && !local.isDirectory()) local.remove();
    if (!(isConnectediPhone && isRegisterediPhone) || !isSafeField(local.path())) return false;
    enqueue(kind, QStringLiteral("gfr ") + MobileDevice::kITunesFolder + deviceName + kSeparator +
                      local.path() + kSeparator + QString::number(sizeField));
    return true;
}

void iPhoneShell::GetDatabase() {
    if (fetch(Request::Database, QStringLiteral("iTunesCDB"), QStringLiteral("iTunesCDB"),
              kDatabaseSize))
        databaseRequested = true;
}

void iPhoneShell::GetOldDatabase() {
    if (fetch(Request::OldDatabase, QStringLiteral("iTunesDB"), WorkingCopies::kITunesDB,
              kDatabaseSize))
        oldDBRequested = true;
}

void iPhoneShell::GetPlaycounts() {
    // Kept under the name the play-count reader reads on both paths.
    if (fetch(Request::PlayCounts, QStringLiteral("Play Counts"), WorkingCopies::kPlayCounts,
              kDatabaseSize))
        pcRequested = true;
}

void iPhoneShell::GetOTGPlaylistInfo() {
    if (fetch(Request::OTG, QStringLiteral("OTGPlaylistInfo"), WorkingCopies::kOTGPlaylistInfo,
              kSmallFileSize)) {
        otgRequested = true;
        // Cleared by the reply in answer(), whether the list was fetched or not.
        timeToDisconnect = true;
    }
}

void iPhoneShell::GetPrefs() {
    if (fetch(Request::Prefs, QStringLiteral("iTunesPrefs"), WorkingCopies::kITunesPrefs,
              kSmallFileSize))
        prefsRequested = true;
}

void iPhoneShell::PutPrefs() {
    const FolderItem prefs = WorkingCopies::workingCopy(WorkingCopies::kITunesPrefs);
    if (!prefs.exists() || prefs.isDirectory() || prefs.length() <= 0) return;
    if (!(isConnectediPhone && isRegisterediPhone) || !isSafeField(prefs.path())) return;
    enqueue(Request::PutPrefs, QStringLiteral("pfr ") + prefs.path() + kSeparator +
                                   MobileDevice::kITunesFolder + QStringLiteral("iTunesPrefs") +
                                   kSeparator + QString::number(prefs.length()));
    prefsSent = true;
}

void iPhoneShell::GetModel() {
    // Bypasses the queue, because the reply is recognised by its own text in handleLine() and is
    // not a copy result.
    if (isConnectediPhone && isRegisterediPhone) WriteLine(QStringLiteral("dmodel"));
}

void iPhoneShell::getSong(const QString& devicePath, const FolderItem& destination, int size) {
    if (!(isConnectediPhone && isRegisterediPhone) || !IsRunning() || destination.isNil() ||
        !isSafeField(devicePath) || !isSafeField(destination.path()) || size < 0) {
        // Nothing goes out: the copy failed, whatever the one before did.
        lastCopyError = 1;
        return;
    }
    // Both are set before queueing, so the song counts as waiting even while an earlier request
    // holds it back.
    lastCopyError = 0;
    waitingForSong = true;
    enqueue(Request::Song, QStringLiteral("gfr ") + devicePath + kSeparator + destination.path() +
                               kSeparator + QString::number(size));
}

// Moves the bar only for a song that is the request now in flight; dots printed during other
// fetches are ignored.
void iPhoneShell::advanceProgress(int dots) {
    if (dots <= 0 || !waitingForSong || !outstanding_ || outstanding_->kind != Request::Song ||
        !ProgressWindow::exists())
        return;
    QProgressBar* bar = ProgressWindow::instance().ProgressBar2;
    bar->setValue(bar->value() + dots);
}

void iPhoneShell::Event_DataAvailable(const QByteArray& chunk) {
    // Logged exactly as it came.
    MobileDevice::appendLog(QString::fromUtf8(chunk));

    partial_ += chunk;
    const int generation = generation_;
    qsizetype from = 0, end;
    while ((end = partial_.indexOf('\n', from)) >= 0) {
        const qsizetype start = from;
        from = end + 1;
        const int counted = partialDots_;
        partialDots_ = 0;
        if (skippingLine_) {
            skippingLine_ = false; // the end of a line too long to be a reply
            continue;
        }
        // A line is decoded whole: a character split over two arrivals is put together first.
        handleLine(QString::fromUtf8(partial_.constData() + start, end + 1 - start), counted);
        // A restart or stop in answer to this line: the rest was the old helper's (and is
        // gone with its requests).
        if (generation != generation_) return;
    }
    partial_.remove(0, from);
    // Progress dots come without a line end: count them as they arrive (the ones counted
    // before are the first of the partial line, so only what came since is looked at).
    const qsizetype counted = partialDots_;
    if (partial_.size() > counted && std::all_of(partial_.cbegin() + counted, partial_.cend(),
                                                 [](char c) { return c == '.'; })) {
        advanceProgress(int(partial_.size() - counted));
        partialDots_ = int(partial_.size());
    } else if (partial_.size() - counted > kLongestReply) {
        // No reply is this long: nothing up to the line's end is read.
        partial_.truncate(counted);
        skippingLine_ = true;
    }
}

namespace {

// The texts of the replies that are the whole line, blanks around them aside.
const QString kIdle = QStringLiteral("Callback Registered, IDLE...");
const QString kPairingIssue = QStringLiteral("failed, Pairing Issue");
const QStringList kConnected = {QStringLiteral("Connection established."),
                                QStringLiteral("established.")};
const QString kRegistered = QStringLiteral("True-Registered");
// The helper's replies that end a start without a device to talk to.
const QStringList kConnectFailures = {
    QStringLiteral("failed, Can't connect"),        QStringLiteral("failed, Pairing Issue"),
    QStringLiteral("failed, Pairing NOT Valid"),    QStringLiteral("failed, Session NOT Started"),
    QStringLiteral("Callback Registration Failed"), QStringLiteral("False-Registered")};
const QString kNotConnected = QStringLiteral("False-isconnected");
const QString kModel = QStringLiteral("Model = ");

} // namespace

void iPhoneShell::handleLine(const QString& line, int dotsCounted) {
    const int generation = generation_;
    // Each line is one reply, taken as a whole: a text that only appears inside a line (in
    // a model name the device chose, say) is no reply. Progress dots that run into the
    // reply after them are counted and set aside.
    qsizetype dots = 0;
    while (dots < line.size() && line.at(dots) == QLatin1Char('.'))
        ++dots;
    if (outstanding_ && outstanding_->kind == Request::Song) {
        // Dots counted while the line was still coming are not counted again.
        advanceProgress(int(dots) - dotsCounted);
    }
    const QString rest = line.mid(dots);
    const QString reply = rest.trimmed();
    if (reply.isEmpty()) return;

    if (reply.startsWith(kModel)) {
        // The rest of the line is the device's: nothing in it is read as another reply.
        const QString name = reply.mid(kModel.size());
        const QString model = rest.mid(rest.indexOf(kModel) + kModel.size());
        if (name.startsWith(QLatin1String("iPod"))) {
            isiPhone = false;
            modelStr = model;
            displayNameMD = QStringLiteral("iPod touch");
            GetPrefs();
        } else if (name.startsWith(QLatin1String("iPhone"))) {
            isiPhone = true;
            modelStr = model;
            displayNameMD = QStringLiteral("iPhone");
            connectInProgress = false;
        }
        return;
    }
    if (reply == kIdle) {
        callbackRegistered = true;
        connectInProgress = false;
        return;
    }
    if (kConnectFailures.contains(reply)) connectFailed = true;
    if (reply == kPairingIssue) {
        iPhonePairingWindow::showModal();
        return;
    }
    if (kConnected.contains(reply)) {
        isConnectediPhone = true;
        connectFailed = false;
        WriteLine(QStringLiteral("reg afc"));
        return;
    }
    if (reply == kRegistered) {
        isRegisterediPhone = true;
        GetModel();
        return;
    }
    if (reply == kNotConnected) {
        isConnectediPhone = isRegisterediPhone = timeToDisconnect = false;
        WriteLine(QStringLiteral("quit"));
        ConnectiPhone();
        return;
    }

    // The reply to the request that went out, if this is one.
    if (!outstanding_) return;
    const bool sending = outstanding_->kind == Request::PutPrefs;
    const bool success = reply.startsWith(sending ? kSent : kFetched);
    const bool failure = !success && (sending ? kSendFailures : kFetchFailures).contains(reply);
    if (!success && !failure) return;
    const Request kind = outstanding_->kind;
    outstanding_.reset();
    answer(kind, success);
    if (generation == generation_) sendNext();
}

// Settles one request and carries the loading chain on: the compressed database, or the plain one
// if that fails, then the play counts, then the On-The-Go list.
void iPhoneShell::answer(Request kind, bool success) {
    switch (kind) {
    case Request::Database:
        databaseRequested = false;
        if (!success) {
            GetOldDatabase();
            return;
        }
        {
            const FolderItem compressed = WorkingCopies::workingCopy(QStringLiteral("iTunesCDB"));
            if (compressed.exists()) {
                const FolderItem plain = WorkingCopies::workingCopy(WorkingCopies::kITunesDB);
                // The fetch cleared only the compressed copy, so a plain database from an earlier
                // load could still be here.
                if (plain.exists()) plain.remove();
                Module1::ConvertCDB(compressed, plain);
            }
        }
        databasePresent = true;
        Module1::MobileDeviceFound = true;
        GetPlaycounts();
        return;
    case Request::OldDatabase:
        oldDBRequested = false;
        if (!success) {
            // With neither database readable, the device is of no use to the program.
            DisconnectiPhone();
            return;
        }
        databasePresent = true;
        Module1::MobileDeviceFound = true;
        GetPlaycounts();
        return;
    case Request::PlayCounts:
        pcRequested = false;
        // Goes on after a failure as well, so missing play counts do not break the chain.
        GetOTGPlaylistInfo();
        return;
    case Request::OTG:
        otgRequested = false;
        timeToDisconnect = false;
        return;
    case Request::Prefs:
        prefsRequested = false;
        connectInProgress = false;
        return;
    case Request::PutPrefs:
        prefsSent = false;
        if (!success)
            MsgBox(QStringLiteral("Error\r\riPod/iTunes Preferences could not be succesfully "
                                  "updated."));
        return;
    case Request::Song:
        if (success) {
            // Back to the start for the next song.
            if (ProgressWindow::exists()) ProgressWindow::instance().ProgressBar2->setValue(0);
            lastCopyError = 0;
        } else {
            lastCopyError = 1;
        }
        // Dropped last, once lastCopyError holds the result that the waiting side will read.
        waitingForSong = false;
        return;
    }
}

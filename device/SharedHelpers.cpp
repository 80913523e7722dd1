#include "device/SharedHelpers.h"

#include "app/MainWindow.h"
#include "device/Module1.h"
#include "framework/Clock.h"
#include "framework/Exceptions.h"
#include "platform/Commands.h"
#include "platform/ProcessRunner.h"
#include "platform/SystemInfo.h"
#include "platform/Volumes.h"

#include <QtGlobal>
#include <cstdint>

namespace Module1 {

bool isThereEnoughRoom(const FolderItem& dest) {
    if (DisableFreeSpaceCheck) return true;
    // The recount of the visible song list brings SelectedSongsSize up to date.
    if (MainWindow* mw = MainWindow::existing()) mw->CountDisplayedSongs();
    // A nil dest throws NilObjectException here.
    const double freeMB = Platform::freeSpaceOfVolumeHolding(dest) / 1024.0 / 1024.0;
    // No allowance past the free space: a copy that needs more than is free would end on a
    // full disk halfway through.
    return SelectedSongsSize < freeMB;
}

QString ApplescriptDQuotes(const QString& s) {
    QString r = s;
    r.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    r.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return r;
}

namespace {
QString& pingHostSetting() {
    static QString host;
    return host;
}

constexpr int kPingShellTimeoutMs = 2000;
constexpr int kUnlimitedPingSystem = 0x1039; // 10.3.9: its ping has no time limit
constexpr std::int32_t kReuseTicks = 36000;  // ten minutes
} // namespace

QString pingHost() {
    if (!pingHostSetting().isEmpty()) return pingHostSetting();
    const QString env = qEnvironmentVariable("KORVESSA_PING_HOST");
    return env.isEmpty() ? QString::fromLatin1(kDefaultPingHost) : env;
}

void setPingHost(const QString& host) {
    pingHostSetting() = host;
}

bool IsInternetLive() {
    const std::optional<int> version = Platform::systemVersion();
    if (!version) return false;
    bool withTimeLimit = true;
    if (*version == kUnlimitedPingSystem) {
        // Ticks wrap like an Int32, so the difference is taken modulo 2^32. A stored tick
        // count of 0 means no test has run yet: the first call always pings.
        const auto elapsed =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(Clock::ticks()) -
                                      static_cast<std::uint32_t>(lastInternetLiveTicks));
        if (lastInternetLiveTicks != 0 && elapsed <= kReuseTicks) return lastInternetLiveResult;
        withTimeLimit = false;
    }
    const Platform::ProcessResult r = Platform::runProcess(
        Platform::pingProgram(), Platform::pingArguments(pingHost(), withTimeLimit),
        kPingShellTimeoutMs);
    const bool live = r.started && Platform::pingAnswered(r.output);
    lastInternetLiveResult = live;
    lastInternetLiveTicks = Clock::ticks();
    return live;
}

void KillProcess(const QString& name) {
    const QStringList arguments = Platform::killProcessArguments(name);
    if (arguments.isEmpty()) return;
    Platform::runProcess(Platform::killProcessProgram(), arguments);
}

QString DateTimeToString(const std::optional<Date>& d) {
    if (!d) return QString();
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return QStringLiteral("%1-%2-%3-%4%5%6")
        .arg(d->year(), 4, 10, QLatin1Char('0'))
        .arg(two(d->month()), two(d->day()), two(d->hour()), two(d->minute()), two(d->second()));
}

FolderItem prefixFileName(const FolderItem& f) {
    if (f.isNil()) return f;
    const FolderItem folder = f.parent();
    if (folder.isNil()) return f;
    const QString name = f.name();
    FolderItem candidate = f;
    for (int n = 1; candidate.exists(); ++n) {
        candidate = folder.child(QString::number(n) + QLatin1Char('_') + name);
        if (candidate.isNil()) throw NilObjectException();
    }
    return candidate;
}

void SetupWindowProps(QWidget* w) {
    Q_UNUSED(w);
}

} // namespace Module1

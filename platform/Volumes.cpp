#include "platform/Volumes.h"

#include "framework/Exceptions.h"
#include "platform/ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>
#include <optional>

namespace Platform {
namespace {

constexpr int kUnmountTimeoutMs = 30000;

struct State {
    std::optional<std::vector<VolumeInfo>> testList;
    QMap<QString, double> freeSpace; // folder path -> bytes
    QMap<QString, int> unmountResult;
    QSet<QString> dropped; // folder volumes unmounted during this run

    // The system's list, kept until the mount table or KORVESSA_VOLUMES changes.
    QByteArray cachedMountTable;
    QString cachedEnvironment;
    bool cacheValid = false;
    std::vector<VolumeInfo> cachedMounts;
};

State& state() {
    static State s;
    return s;
}

bool isSkippedFileSystem(const QString& type, const QString& root) {
    if (root == QLatin1String("/")) return false;
    static const QStringList skipped{"proc",    "sysfs",       "devtmpfs",  "devpts",   "tmpfs",
                                     "overlay", "squashfs",    "autofs",    "mqueue",   "debugfs",
                                     "tracefs", "securityfs",  "pstore",    "bpf",      "configfs",
                                     "fusectl", "binfmt_misc", "hugetlbfs", "efivarfs", "nsfs"};
    return skipped.contains(type) || type.startsWith(QLatin1String("cgroup"));
}

bool isUnder(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + '/');
}

bool isSystemMountPoint(const QString& root) {
    if (isUnder(root, QStringLiteral("/run/media"))) return false;
    for (const char* f : {"/proc", "/sys", "/dev", "/run"})
        if (isUnder(root, QLatin1String(f))) return true;
    return false;
}

QString lastComponent(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    return clean.mid(clean.lastIndexOf('/') + 1);
}

std::vector<VolumeInfo> systemMounts() {
    std::vector<VolumeInfo> list;
    const QStorageInfo root = QStorageInfo::root();
    VolumeInfo rootInfo;
    rootInfo.rootPath = QStringLiteral("/");
    rootInfo.name = root.name().isEmpty() ? QStringLiteral("/") : root.name();
    rootInfo.device = QString::fromLocal8Bit(root.device());
    rootInfo.fileSystemType = QString::fromLatin1(root.fileSystemType());
    list.push_back(rootInfo);

    QSet<QString> seen{QStringLiteral("/")};
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        const QString rootPath = QDir::cleanPath(s.rootPath());
        const QString type = QString::fromLatin1(s.fileSystemType());
        if (seen.contains(rootPath)) continue;
        if (isSkippedFileSystem(type, rootPath) || isSystemMountPoint(rootPath)) continue;
        // Containers bind single files (/etc/hosts) as mounts; only folders are volumes.
        if (!QFileInfo(rootPath).isDir()) continue;
        if (!s.isValid() || !s.isReady()) continue;
        seen.insert(rootPath);
        VolumeInfo v;
        v.rootPath = rootPath;
        v.name = s.name().isEmpty() ? lastComponent(rootPath) : s.name();
        v.device = QString::fromLocal8Bit(s.device());
        v.fileSystemType = type;
        list.push_back(v);
    }
    return list;
}

std::vector<VolumeInfo> folderVolumes(const QString& environment) {
    std::vector<VolumeInfo> list;
    for (const QString& entry : environment.split(':', Qt::SkipEmptyParts)) {
        const QFileInfo fi(entry);
        if (!fi.isDir()) continue;
        VolumeInfo v;
        v.rootPath = QDir::cleanPath(fi.absoluteFilePath());
        v.name = lastComponent(v.rootPath);
        v.isFolderVolume = true;
        list.push_back(v);
    }
    return list;
}

QByteArray readMountTable() {
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

std::vector<VolumeInfo> currentList() {
    State& st = state();
    std::vector<VolumeInfo> list;
    if (st.testList) {
        list = *st.testList;
    } else {
        const QByteArray table = readMountTable();
        const QString env = qEnvironmentVariable("KORVESSA_VOLUMES");
        if (!st.cacheValid || table.isEmpty() || table != st.cachedMountTable ||
            env != st.cachedEnvironment) {
            st.cachedMounts = systemMounts();
            for (VolumeInfo& v : folderVolumes(env)) {
                const bool listed =
                    std::any_of(st.cachedMounts.begin(), st.cachedMounts.end(),
                                [&](const VolumeInfo& m) { return m.rootPath == v.rootPath; });
                if (!listed) st.cachedMounts.push_back(v);
            }
            st.cachedMountTable = table;
            st.cachedEnvironment = env;
            st.cacheValid = true;
        }
        list = st.cachedMounts;
    }
    if (!st.dropped.isEmpty()) {
        std::erase_if(list, [&](const VolumeInfo& v) {
            return v.isFolderVolume && st.dropped.contains(v.rootPath);
        });
    }
    return list;
}

std::optional<double> freeSpaceOverride(const QString& path) {
    const State& st = state();
    std::optional<double> best;
    qsizetype bestLength = -1;
    for (auto it = st.freeSpace.constBegin(); it != st.freeSpace.constEnd(); ++it) {
        if ((isUnder(path, it.key()) || it.key() == QLatin1String("/")) &&
            it.key().size() > bestLength) {
            best = it.value();
            bestLength = it.key().size();
        }
    }
    return best;
}

double measuredFreeSpace(const QString& path) {
    if (auto o = freeSpaceOverride(path)) return *o;
    QStorageInfo s(path);
    return s.isValid() ? static_cast<double>(s.bytesAvailable()) : 0.0;
}

int unmountOne(const VolumeInfo& v) {
    State& st = state();
    if (const int code = st.unmountResult.value(v.rootPath, 0); code != 0) return code;
    if (v.isFolderVolume) {
        st.dropped.insert(v.rootPath);
        return 0;
    }
    int code = -1;
    if (v.device.startsWith(QLatin1String("/dev/"))) {
        const ProcessResult r = runProcess(
            QStringLiteral("udisksctl"),
            {QStringLiteral("unmount"), QStringLiteral("-b"), v.device}, kUnmountTimeoutMs);
        if (r.succeeded()) return 0;
        if (r.started && !r.timedOut) code = r.exitCode;
    }
    const ProcessResult r = runProcess(QStringLiteral("umount"), {v.rootPath}, kUnmountTimeoutMs);
    if (r.succeeded()) return 0;
    if (r.started && !r.timedOut && r.exitCode != 0) code = r.exitCode;
    return code;
}

} // namespace

std::vector<VolumeInfo> volumes() {
    return currentList();
}

int volumeCount() {
    return static_cast<int>(currentList().size());
}

FolderItem volume(int index) {
    const auto list = currentList();
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return FolderItem(list[static_cast<size_t>(index)].rootPath);
}

QString volumeName(int index) {
    const auto list = currentList();
    if (index < 0 || index >= static_cast<int>(list.size())) return {};
    return list[static_cast<size_t>(index)].name;
}

double volumeFreeSpace(int index) {
    const auto list = currentList();
    if (index < 0 || index >= static_cast<int>(list.size())) return 0.0;
    return measuredFreeSpace(list[static_cast<size_t>(index)].rootPath);
}

double volumeTotalSpace(int index) {
    const auto list = currentList();
    if (index < 0 || index >= static_cast<int>(list.size())) return 0.0;
    QStorageInfo s(list[static_cast<size_t>(index)].rootPath);
    return s.isValid() ? static_cast<double>(s.bytesTotal()) : 0.0;
}

double freeSpaceOfVolumeHolding(const FolderItem& item) {
    if (item.isNil()) throw NilObjectException("NilObjectException: free space of nil item");
    FolderItem f = item;
    while (!f.isNil() && !f.exists())
        f = f.parent();
    return measuredFreeSpace(f.isNil() ? QStringLiteral("/") : f.path());
}

int unmountVolume(int index) {
    const auto list = currentList();
    if (index < 0 || index >= static_cast<int>(list.size())) return -1;
    return unmountOne(list[static_cast<size_t>(index)]);
}

int unmountVolume(const QString& rootPath) {
    const QString clean = QDir::cleanPath(rootPath);
    for (const VolumeInfo& v : currentList())
        if (v.rootPath == clean) return unmountOne(v);
    return -1;
}

namespace Testing {

void setVolumes(const std::vector<VolumeInfo>& list) {
    std::vector<VolumeInfo> copy = list;
    for (VolumeInfo& v : copy) {
        v.rootPath = QDir::cleanPath(v.rootPath);
        if (v.device.isEmpty()) v.isFolderVolume = true;
    }
    state().testList = std::move(copy);
}

void clearVolumes() {
    state().testList.reset();
}

void setFreeSpace(const QString& folderPath, std::optional<double> bytes) {
    const QString clean = QDir::cleanPath(folderPath);
    if (bytes)
        state().freeSpace.insert(clean, *bytes);
    else
        state().freeSpace.remove(clean);
}

void setUnmountResult(const QString& rootPath, int code) {
    const QString clean = QDir::cleanPath(rootPath);
    if (code != 0)
        state().unmountResult.insert(clean, code);
    else
        state().unmountResult.remove(clean);
}

void resetVolumes() {
    State& st = state();
    st.testList.reset();
    st.freeSpace.clear();
    st.unmountResult.clear();
    st.dropped.clear();
    st.cacheValid = false;
}

} // namespace Testing

} // namespace Platform

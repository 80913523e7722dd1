/*
 * Builds one list from the mounts Qt reports and the folders named in KORVESSA_VOLUMES, and
 * answers the queries by index from it. Those queries fetch the list again each time, so an index
 * holds only while the mounts, the variable and the unmounted folders stay the same. The system's
 * list is cached against the mount table's text and the variable; folder volumes unmounted during
 * the run are taken out of the copy handed to the caller. Space is measured at the time of the
 * call, not cached.
 */
#include "platform/Volumes.h"

#include "framework/Exceptions.h"
#include "platform/ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>

namespace Platform {
namespace {

constexpr int kUnmountTimeoutMs = 30000;

bool isSkippedFileSystem(const QString& type, const QString& root) {
    // The root is exempt because a container's root is commonly an overlay, a type skipped
    // elsewhere.
    if (root == QLatin1String("/")) return false;
    static const QStringList skipped{"proc",    "sysfs",       "devtmpfs",  "devpts",   "tmpfs",
                                     "overlay", "squashfs",    "autofs",    "mqueue",   "debugfs",
                                     "tracefs", "securityfs",  "pstore",    "bpf",      "configfs",
                                     "fusectl", "binfmt_misc", "hugetlbfs", "efivarfs", "nsfs"};
    return skipped.contains(type) || type.startsWith(QLatin1String("cgroup"));
}

// The added slash keeps the match to whole components: /device is not under /dev. The folder must
// come without a trailing slash.
bool isUnder(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + '/');
}

bool isSystemMountPoint(const QString& root) {
    // Must come before the loop, since /run/media lies under /run: /run/media/user/STICK is kept
    // while /run/user/1000 is refused.
    if (isUnder(root, QStringLiteral("/run/media"))) return false;
    for (const char* f : {"/proc", "/sys", "/dev", "/run"})
        if (isUnder(root, QLatin1String(f))) return true;
    return false;
}

QString lastComponent(const QString& path) {
    // Drops a trailing slash first, so "/mnt/disk/" gives "disk" and not an empty name.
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

    // The root was added above without any filter, so the list is never empty and its first entry
    // is the root; starting with it here keeps it from being listed twice.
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

// Entries are separated by colons, so a path containing one cannot be named. Entries that are not
// existing folders are dropped, and relative ones are made absolute. Duplicates are left for
// list() to remove.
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

// The system's list: what the mount table and KORVESSA_VOLUMES give, kept until either
// changes, less the folder volumes unmounted during the run.
class SystemVolumes final : public Volumes {
public:
    std::vector<VolumeInfo> list() override {
        const QByteArray table = readMountTable();
        const QString env = qEnvironmentVariable("KORVESSA_VOLUMES");
        // An empty table means it could not be read and a change would go unnoticed, so the list
        // is then rebuilt on each call.
        if (!cacheValid_ || table.isEmpty() || table != cachedMountTable_ ||
            env != cachedEnvironment_) {
            cachedMounts_ = systemMounts();
            for (VolumeInfo& v : folderVolumes(env)) {
                // Looks through the growing list, so a folder named twice is added once. A folder
                // that is also a mount point keeps its mount entry, and unmounting it runs the
                // real commands.
                const bool listed =
                    std::any_of(cachedMounts_.begin(), cachedMounts_.end(),
                                [&](const VolumeInfo& m) { return m.rootPath == v.rootPath; });
                if (!listed) cachedMounts_.push_back(v);
            }
            cachedMountTable_ = table;
            cachedEnvironment_ = env;
            cacheValid_ = true;
        }
        // Works on a copy: dropped_ is not part of the cache test, so filtering here makes an
        // unmount count at once without a rebuild.
        std::vector<VolumeInfo> list = cachedMounts_;
        if (!dropped_.isEmpty()) {
            std::erase_if(list, [&](const VolumeInfo& v) {
                // The flag is tested too, so a real mount that later appears at a dropped folder's
                // path is still listed.
                return v.isFolderVolume && dropped_.contains(v.rootPath);
            });
        }
        return list;
    }

    // Gives 0 on success. Otherwise a later failure replaces an earlier one: udisksctl ending with
    // 1 and umount with 32 gives 32, but if umount cannot be started the 1 stays. With no exit
    // status from either it is -1.
    int unmount(const VolumeInfo& v) override {
        if (v.isFolderVolume) {
            // Only the listing changes; the folder on disk is not touched.
            dropped_.insert(v.rootPath);
            return 0;
        }
        int code = -1;
        // udisksctl takes a block device and can often unmount for an ordinary user, where umount
        // may need root; other mounts, such as network shares, go straight to umount.
        if (v.device.startsWith(QLatin1String("/dev/"))) {
            const ProcessResult r = runProcess(
                QStringLiteral("udisksctl"),
                {QStringLiteral("unmount"), QStringLiteral("-b"), v.device}, kUnmountTimeoutMs);
            if (r.succeeded()) return 0;
            if (r.started && !r.timedOut) code = r.exitCode;
        }
        const ProcessResult r =
            runProcess(QStringLiteral("umount"), {v.rootPath}, kUnmountTimeoutMs);
        if (r.succeeded()) return 0;
        if (r.started && !r.timedOut && r.exitCode != 0) code = r.exitCode;
        return code;
    }

private:
    QSet<QString> dropped_; // folder volumes unmounted during this run
    QByteArray cachedMountTable_;
    QString cachedEnvironment_;
    bool cacheValid_ = false;
    std::vector<VolumeInfo> cachedMounts_;
};

std::vector<VolumeInfo> currentList() {
    return Volumes::instance().list();
}

double measuredFreeSpace(const QString& path) {
    return Volumes::instance().freeSpace(path);
}

} // namespace

double Volumes::freeSpace(const QString& path) {
    QStorageInfo s(path);
    // An invalid path gives 0.0, which the caller cannot tell from a full volume.
    return s.isValid() ? static_cast<double>(s.bytesAvailable()) : 0.0;
}

double Volumes::totalSpace(const QString& path) {
    QStorageInfo s(path);
    return s.isValid() ? static_cast<double>(s.bytesTotal()) : 0.0;
}

Volumes& Volumes::own() {
    static SystemVolumes system;
    return system;
}

// The new object has its own cache and its own set of unmounted folders, apart from those of
// own().
std::unique_ptr<Volumes> systemVolumes() {
    return std::make_unique<SystemVolumes>();
}

std::vector<VolumeInfo> volumes() {
    return currentList();
}

int volumeCount() {
    return static_cast<int>(currentList().size());
}

FolderItem volume(int index) {
    // One copy serves both the range check and the access, so a mount change in between cannot
    // make the index invalid.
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
    return Volumes::instance().totalSpace(list[static_cast<size_t>(index)].rootPath);
}

double freeSpaceOfVolumeHolding(const FolderItem& item) {
    if (item.isNil()) throw NilObjectException("NilObjectException: free space of nil item");
    FolderItem f = item;
    // Climbs to the nearest existing ancestor, so a file yet to be written can be measured: for
    // /mnt/usb/new/a.bin with only /mnt/usb present, /mnt/usb is used.
    while (!f.isNil() && !f.exists())
        f = f.parent();
    return measuredFreeSpace(f.isNil() ? QStringLiteral("/") : f.path());
}

int unmountVolume(int index) {
    // The index applies to the list as it is now. After a success later volumes can move down by
    // one, so unmounting several by ascending index would skip some.
    const auto list = currentList();
    if (index < 0 || index >= static_cast<int>(list.size())) return -1;
    return Volumes::instance().unmount(list[static_cast<size_t>(index)]);
}

int unmountVolume(const QString& rootPath) {
    // Cleaned to match the stored form: "/mnt/usb/" finds /mnt/usb. A path inside a volume matches
    // nothing and gives -1.
    const QString clean = QDir::cleanPath(rootPath);
    for (const VolumeInfo& v : currentList())
        if (v.rootPath == clean) return Volumes::instance().unmount(v);
    return -1;
}

} // namespace Platform

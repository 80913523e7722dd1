#pragma once
#include "framework/FolderItem.h"
#include "framework/Seam.h"

#include <QString>
#include <memory>
#include <vector>

// The mounted volumes, in the order the program numbers them:
//   index 0      the root file system "/" (the start-up volume);
//   then         the real mounts QStorageInfo reports, pseudo and system file systems left out
//                (proc, sysfs, devtmpfs, devpts, cgroup*, tmpfs, overlay, squashfs, and anything
//                mounted under /proc, /sys, /dev or /run except /run/media);
//   then         every existing folder named in the environment variable KORVESSA_VOLUMES
//                (colon-separated), so that a folder laid out like an iPod is found like an
//                attached one. Such a "folder volume" is named after its folder.
// The list is taken again whenever the system's mount table or KORVESSA_VOLUMES changes, so
// indexes stay stable between calls while nothing is mounted or unmounted.
namespace Platform {

struct VolumeInfo {
    QString rootPath;       // absolute path of the volume's root folder
    QString name;           // the volume's name as shown to the user
    QString device;         // block device of a real mount ("/dev/sdb1"); "" for folder volumes
    QString fileSystemType; // "vfat", "ext4", ...; "" for folder volumes
    bool isFolderVolume = false; // from KORVESSA_VOLUMES (or a test's list): not a real mount
};

// The volumes as the functions below read them. Volumes::instance() is the system's (one
// list for the run: the mount table, KORVESSA_VOLUMES, the folder volumes unmounted so far)
// unless a test put another in (tests/support/FakeVolumes.h).
class Volumes : public Seam<Volumes> {
public:
    virtual ~Volumes() = default;
    static Volumes& own();
    // The whole list, in the order above.
    virtual std::vector<VolumeInfo> list() = 0;
    // Free and total bytes of the volume holding the existing file or folder `path`, as the
    // file system reports them; 0 when it cannot be read.
    virtual double freeSpace(const QString& path);
    virtual double totalSpace(const QString& path);
    // Unmounts `v`, one of list(): see unmountVolume.
    virtual int unmount(const VolumeInfo& v) = 0;
};
// A system list of its own, as own() is at the start of a run (nothing dropped yet).
std::unique_ptr<Volumes> systemVolumes();

// The whole list at once (one consistent snapshot).
std::vector<VolumeInfo> volumes();
int volumeCount();
// Root folder of volume `index`; nil when there is no such volume.
FolderItem volume(int index);
// Name of volume `index`; "" when there is no such volume.
QString volumeName(int index);
// Free and total bytes of volume `index`; 0 when there is no such volume or it cannot be read.
double volumeFreeSpace(int index);
double volumeTotalSpace(int index);

// Free bytes on the volume that holds `item` (a missing item is measured at its nearest
// existing parent folder). Throws NilObjectException for a nil item.
double freeSpaceOfVolumeHolding(const FolderItem& item);

// Unmounts a volume, by index or by its root path. Returns 0 on success, otherwise the exit code
// of the failed command, or -1 when no command could be run (no such volume, program missing,
// time-out). A real mount is unmounted with "udisksctl unmount -b <device>" and, when that
// fails, with "umount <mount point>", both through the process runner (platform/ProcessRunner.h).
// A folder volume is not a mount: its unmount succeeds by dropping it from the volume list for
// the rest of the run, so ejecting the sample device behaves like ejecting an attached one.
int unmountVolume(int index);
int unmountVolume(const QString& rootPath);

} // namespace Platform

/*
 * Checks the list of volumes, their free space, and how they are unmounted. The list holds the
 * real mounts first and then the folders named in an environment variable, and it is worked out
 * anew when asked for, so an index is good only until the environment changes or a volume is
 * unmounted. Folder volumes are merely dropped from the list, while real mounts are handed to
 * external commands, whose answers are scripted here so that nothing is really unmounted. The last
 * tests replace the whole list with a fake one to check failures and free space.
 */
#include "platform/Volumes.h"
#include "framework/Exceptions.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeVolumes.h"
#include "tests/platform/ScopedEnvironment.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

class FolderVolumesTest : public ::testing::Test {
protected:
    // A system list of the test's own: what it unmounts is forgotten with it.
    std::unique_ptr<Volumes> system = systemVolumes();
    // Declared after the set it installs, so it is lifted first when the fixture is destroyed.
    Volumes::Override installed{*system};

    QString makeFolder(const QString& relative) {
        const QString p = dir.path() + '/' + relative;
        QDir().mkpath(p);
        return p;
    }

    // Index of the volume whose root is `path`, or -1.
    static int indexOf(const QString& path) {
        // Fetches the list afresh on each call, so the answer reflects an unmount or a changed
        // variable. The searched path is cleaned first, so that a trailing slash does not prevent
        // a match.
        const auto list = volumes();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].rootPath == QDir::cleanPath(path)) return static_cast<int>(i);
        return -1;
    }

    QTemporaryDir dir;
};

TEST_F(FolderVolumesTest, RootFileSystemComesFirst) {
    ScopedEnvironment env("KORVESSA_VOLUMES", QByteArray());
    ASSERT_GE(volumeCount(), 1);
    EXPECT_EQ(volume(0).path(), "/");
    for (const VolumeInfo& v : volumes()) {
        EXPECT_FALSE(v.rootPath.startsWith("/proc")) << v.rootPath.toStdString();
        EXPECT_FALSE(v.rootPath.startsWith("/sys")) << v.rootPath.toStdString();
        EXPECT_FALSE(v.fileSystemType.startsWith("cgroup")) << v.rootPath.toStdString();
    }
}

TEST_F(FolderVolumesTest, FoldersFromTheEnvironmentFollowTheMountsInOrder) {
    const QString a = makeFolder("one/My iPod");
    const QString b = makeFolder("two/Other");
    // The value reads a, missing folder, nothing, b: the two colons in a row add an empty entry,
    // which must be passed over like the missing folder.
    const QByteArray value = (a + ':' + dir.path() + "/missing:" + ':' + b).toUtf8();
    ScopedEnvironment env("KORVESSA_VOLUMES", value);

    const auto list = volumes();
    ASSERT_GE(list.size(), 3u);
    // The number of real mounts differs between machines, so the two folders are counted from the
    // end: with five volumes they are at 3 and 4.
    const size_t n = list.size();
    EXPECT_EQ(list[n - 2].rootPath, a);
    EXPECT_EQ(list[n - 1].rootPath, b);
    EXPECT_EQ(indexOf(dir.path() + "/missing"), -1); // folders that do not exist are left out
    EXPECT_EQ(volumeName(static_cast<int>(n - 2)), "My iPod");
    EXPECT_EQ(volumeName(static_cast<int>(n - 1)), "Other");
    EXPECT_TRUE(list[n - 1].isFolderVolume);
    EXPECT_EQ(volume(static_cast<int>(n - 2)), FolderItem(a));
}

TEST_F(FolderVolumesTest, ChangingTheEnvironmentIsSeenAtTheNextCall) {
    const QString a = makeFolder("A");
    ScopedEnvironment env("KORVESSA_VOLUMES", QByteArray());
    // The count without folders is also the index the first folder will get, since folders come
    // after the mounts: three mounts are 0 to 2 and the folder becomes 3.
    const int before = volumeCount();
    qputenv("KORVESSA_VOLUMES", a.toUtf8());
    EXPECT_EQ(volumeCount(), before + 1);
    EXPECT_EQ(indexOf(a), before);
}

TEST_F(FolderVolumesTest, OutOfRangeIndexesGiveNothing) {
    // The volume count itself is the first index past the end, the likeliest slip in a loop, and
    // is tried along with a negative and a far one.
    for (int i : {-1, volumeCount(), volumeCount() + 5}) {
        EXPECT_TRUE(volume(i).isNil()) << i;
        EXPECT_EQ(volumeName(i), "") << i;
        EXPECT_EQ(volumeFreeSpace(i), 0.0) << i;
        EXPECT_EQ(unmountVolume(i), -1) << i;
    }
}

TEST_F(FolderVolumesTest, UnmountingAFolderVolumeDropsItForTheRestOfTheRun) {
    const QString a = makeFolder("Sample iPod");
    const QString b = makeFolder("Second");
    ScopedEnvironment env("KORVESSA_VOLUMES", (a + ':' + b).toUtf8());
    ScopedFakeProcessRunner runner;
    const int count = volumeCount();
    const int ia = indexOf(a);
    // Index 0 belongs to the root file system, so a folder found there or not at all would make
    // the unmount below meaningless.
    ASSERT_GE(ia, 1);

    EXPECT_EQ(unmountVolume(ia), 0);
    EXPECT_TRUE(runner.calls().empty()); // nothing to run for a folder
    EXPECT_EQ(volumeCount(), count - 1);
    EXPECT_EQ(indexOf(a), -1);
    // For example, with the folders at 4 and 5, removing 4 moves the second one to 4. Code that
    // keeps an index across an unmount would reach the wrong volume.
    EXPECT_EQ(indexOf(b), ia);     // the later volumes move up
    EXPECT_TRUE(QDir(a).exists()); // the folder itself is left alone

    EXPECT_EQ(unmountVolume(b), 0); // by root path
    EXPECT_EQ(indexOf(b), -1);
    EXPECT_EQ(unmountVolume(b), -1); // gone: no such volume any more
}

} // namespace

// Real mounts go through the process runner.
namespace {

// One row of scripted answers for the two commands, with the result unmount must return and how
// often umount may be run.
struct UnmountCase {
    const char* name;
    std::vector<Platform::ProcessResult> udisksctl; // answers, in order
    std::vector<Platform::ProcessResult> umount;
    int expected;
    size_t umountCalls;
};

class RealMountUnmountTest : public ::testing::TestWithParam<UnmountCase> {};

TEST_P(RealMountUnmountTest, TriesUdisksThenUmount) {
    const UnmountCase& c = GetParam();
    const std::unique_ptr<Volumes> system = systemVolumes();
    // Built by hand and passed straight to the system set, so the machine needs no such mount. The
    // space in the path shows that it reaches umount as one argument.
    const VolumeInfo mount{"/media/user/MY IPOD", "MY IPOD", "/dev/sdb1", "vfat", false};
    ScopedFakeProcessRunner runner;
    for (const auto& r : c.udisksctl)
        runner.answer("udisksctl", r);
    for (const auto& r : c.umount)
        runner.answer("umount", r);

    EXPECT_EQ(system->unmount(mount), c.expected);

    const auto u = runner.callsOf("udisksctl");
    // The device goes to udisksctl, while umount is given the mount folder; udisksctl is asked
    // once in each row, whether or not it helps.
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u[0].arguments, (QStringList{"unmount", "-b", "/dev/sdb1"}));
    const auto m = runner.callsOf("umount");
    ASSERT_EQ(m.size(), c.umountCalls);
    if (!m.empty()) {
        EXPECT_EQ(m[0].arguments, QStringList{"/media/user/MY IPOD"});
    }
    // A real mount leaves the list only when the system says so: it is not dropped, and the
    // next unmount asks the system again.
    system->unmount(mount);
    // The count includes the first call, so two means that the second unmount ran the command
    // again; its result does not matter here.
    EXPECT_EQ(runner.callsOf("udisksctl").size(), 2u);
}

// A success of udisksctl ends the attempt with 0. Otherwise umount decides: in "BothRefuse"
// udisksctl exits with 1 and umount with 32, and 32 is returned. When umount cannot be found
// either, the result is -1.
INSTANTIATE_TEST_SUITE_P(
    Answers, RealMountUnmountTest,
    ::testing::Values(
        UnmountCase{"UdisksSucceeds", {FakeProcessRunner::exited(0)}, {}, 0, 0},
        UnmountCase{
            "UmountSucceeds", {FakeProcessRunner::exited(1)}, {FakeProcessRunner::exited(0)}, 0, 1},
        UnmountCase{
            "BothRefuse", {FakeProcessRunner::exited(1)}, {FakeProcessRunner::exited(32)}, 32, 1},
        UnmountCase{"UdisksMissingUmountRefuses",
                    {FakeProcessRunner::notFound()},
                    {FakeProcessRunner::exited(32)},
                    32,
                    1},
        UnmountCase{"NeitherInstalled",
                    {FakeProcessRunner::notFound()},
                    {FakeProcessRunner::notFound()},
                    -1,
                    1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FakeVolumesTest, ScriptedUnmountFailureKeepsTheVolume) {
    ScopedFakeVolumes vols;
    vols.addIPod("iPod");
    vols.addIPod("iPod"); // same name, its own folder
    // The fake list starts with a volume called Startup at index 0, so the two iPods are 1 and 2.
    ASSERT_EQ(volumeCount(), 3);
    EXPECT_EQ(volumeName(0), "Startup");
    EXPECT_TRUE(volume(1).child("iPod_Control").isDirectory());
    EXPECT_NE(volume(1), volume(2));

    vols.failUnmount(1, -47);
    EXPECT_EQ(unmountVolume(1), -47);
    EXPECT_EQ(volumeCount(), 3);
    // The scripted failure belongs to volume 1 alone; its neighbour still unmounts.
    EXPECT_EQ(unmountVolume(2), 0);
    EXPECT_EQ(volumeCount(), 2);
}

TEST(FreeSpaceTest, OverrideAppliesToTheVolumeAndEverythingOnIt) {
    ScopedFakeVolumes vols;
    const FolderItem ipod = vols.addIPod("iPod");
    const FolderItem other = vols.add("Backup");
    // 93.5 MB is 98041856 bytes, which a double holds exactly, so the comparisons below need no
    // tolerance.
    vols.setFreeSpace(1, 93.5 * 1024 * 1024);
    // Set by path before the folder exists. It covers "deep" and what lies below it, while the
    // Backup volume itself stays without an override.
    vols.setFolderFreeSpace(other.child("deep").path(), 1000.0);

    EXPECT_EQ(volumeFreeSpace(1), 93.5 * 1024 * 1024);
    EXPECT_EQ(freeSpaceOfVolumeHolding(ipod.child("iPod_Control")), 93.5 * 1024 * 1024);
    // A folder that does not exist yet is measured where it would be made.
    EXPECT_EQ(freeSpaceOfVolumeHolding(ipod.child("new").child("folder")), 93.5 * 1024 * 1024);
    // The longest matching folder wins.
    QDir().mkpath(other.child("deep").child("er").path());
    EXPECT_EQ(freeSpaceOfVolumeHolding(other.child("deep").child("er")), 1000.0);
    // Without an override the real file system answers.
    EXPECT_GT(freeSpaceOfVolumeHolding(other), 0.0);
}

TEST(FreeSpaceTest, NilItemIsAMissingObject) {
    // A nil item is an error of the caller and is answered with an exception, not with a free
    // space of 0.
    EXPECT_THROW(freeSpaceOfVolumeHolding(FolderItem()), NilObjectException);
}

} // namespace

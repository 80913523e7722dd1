/*
 * Checks where the program's special folders end up: the private temporary folder, the preferences
 * and applications folders, and folders redirected through the environment. The tests install a
 * set of folders for their own duration, set the environment variables that could interfere, and
 * then ask the free functions such as temporaryFolder(), which answer from the installed set. The
 * temporary folder tests give that set a base folder of their own, so that they can plant an entry
 * at the expected name before the first request. The later ones steer the default set through XDG
 * variables or lay a fake set over it for one scope.
 */
#include "platform/SpecialFolders.h"
#include "support/FakeVolumes.h"
#include "tests/platform/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Platform;

namespace {

struct Owner {
    uid_t uid;
    mode_t mode;
    bool isDir;
    bool isLink;
};

// Uses lstat, so a symbolic link is described itself and not the folder it leads to. If the call
// fails, the test is marked as failed but goes on with the zeroed struct: uid 0, mode 0, neither a
// folder nor a link.
Owner ownerOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    // The mask keeps the nine permission bits and drops the file type, so the result can be
    // compared directly with 0700.
    return {st.st_uid, static_cast<mode_t>(st.st_mode & 0777), S_ISDIR(st.st_mode),
            S_ISLNK(st.st_mode)};
}

// A system set of the test's own, making its private folder under `base`.
class TemporaryFolderTest : public ::testing::Test {
protected:
    // The name expected when nothing is in the way: for uid 1000, korvessa-1000 under the base
    // folder. It is built here independently, so a change of the naming must be repeated in this
    // function.
    QString fixedName() const {
        return base.path() + QStringLiteral("/korvessa-%1").arg(::getuid());
    }
    // The ASSERT leaves this helper only; the calling test continues after it.
    static void expectPrivate(const FolderItem& f) {
        ASSERT_FALSE(f.isNil());
        const Owner o = ownerOf(f.path());
        EXPECT_TRUE(o.isDir);
        EXPECT_FALSE(o.isLink);
        EXPECT_EQ(o.uid, ::getuid());
        EXPECT_EQ(o.mode, 0700u);
    }

    // The order of these three members matters: the folder must exist before the set is built on
    // it, and on destruction the override is lifted before the set and the folder go.
    QTemporaryDir base;
    std::unique_ptr<SpecialFolders> system = systemSpecialFolders(base.path());
    SpecialFolders::Override installed{*system};
};

TEST_F(TemporaryFolderTest, IsAPrivateFolderOfOurOwn) {
    ScopedEnvironment env("KORVESSA_TEMP_DIR", QByteArray());
    const FolderItem t = temporaryFolder();
    EXPECT_EQ(t.path(), fixedName());
    expectPrivate(t);
    EXPECT_EQ(temporaryFolder(), t); // the same folder for the whole run
}

TEST_F(TemporaryFolderTest, IsMadeAgainWhenRemovedDuringTheRun) {
    ScopedEnvironment env("KORVESSA_TEMP_DIR", QByteArray());
    const FolderItem t = temporaryFolder();
    // The first call has already settled on a folder, so the second one must notice that it is
    // gone and not simply return the remembered path.
    ASSERT_TRUE(QDir(t.path()).removeRecursively());
    expectPrivate(temporaryFolder());
}

// An entry already holding the fixed name that is not a private folder of ours is never used:
// another user could read or plant the working copies there.
struct ForeignCase {
    const char* name;
    std::function<bool(const QString& fixed, const QString& base)> make; // false: skip
};

class ForeignTemporaryFolderTest : public TemporaryFolderTest,
                                   public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignTemporaryFolderTest, IsNotUsed) {
    ScopedEnvironment env("KORVESSA_TEMP_DIR", QByteArray());
    if (!GetParam().make(fixedName(), base.path())) GTEST_SKIP() << "needs root";
    const FolderItem t = temporaryFolder();
    ASSERT_FALSE(t.isNil());
    EXPECT_NE(t.path(), fixedName());
    // The replacement keeps the fixed name as a prefix and adds a dash and more, such as
    // korvessa-1000-something for uid 1000.
    EXPECT_TRUE(t.path().startsWith(fixedName() + "-")) << t.path().toStdString();
    expectPrivate(t);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ForeignTemporaryFolderTest,
    ::testing::Values(ForeignCase{"LinkToAPrivateFolder",
                                  [](const QString& fixed, const QString& base) {
                                      const QString target = base + "/elsewhere";
                                      QDir().mkdir(target);
                                      // The target has the right owner and mode, so the link is
                                      // the only thing wrong; a check that followed it would
                                      // accept this entry.
                                      QFile::setPermissions(target, QFile::ReadOwner |
                                                                        QFile::WriteOwner |
                                                                        QFile::ExeOwner);
                                      return QFile::link(target, fixed);
                                  }},
                      ForeignCase{"OpenToOthers",
                                  [](const QString& fixed, const QString&) {
                                      QDir().mkdir(fixed);
                                      // The mode mkdir gives depends on the umask, so chmod sets
                                      // exactly 0755 and the group and others can really read the
                                      // folder.
                                      return ::chmod(QFile::encodeName(fixed).constData(), 0755) ==
                                             0;
                                  }},
                      ForeignCase{"AFile",
                                  [](const QString& fixed, const QString&) {
                                      QFile f(fixed);
                                      // QFile closes itself on leaving the lambda, and the empty
                                      // file stays at the fixed name.
                                      return f.open(QIODevice::WriteOnly);
                                  }},
                      ForeignCase{"OwnedBySomeoneElse",
                                  [](const QString& fixed, const QString&) {
                                      // Giving a folder to another user needs root, so for other
                                      // users this case is skipped.
                                      if (::getuid() != 0) return false;
                                      QDir().mkdir(fixed);
                                      const QByteArray p = QFile::encodeName(fixed);
                                      // With mode 0700 the permissions are as they should be,
                                      // which leaves the owner as the sole reason to refuse the
                                      // folder.
                                      return ::chmod(p.constData(), 0700) == 0 &&
                                             ::chown(p.constData(), 65534, 65534) == 0;
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// A runtime folder that cannot be written (here /proc, which not even root can write): the
// private folder is made under the user's cache folder instead, as private as ever.
TEST(SpecialFoldersTest, AnUnwritableRuntimeFolderFallsBackToTheCacheFolder) {
    const auto system = systemSpecialFolders();
    SpecialFolders::Override installed(*system);
    QTemporaryDir cache;
    ScopedEnvironment temp("KORVESSA_TEMP_DIR", QByteArray());
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", "/proc");
    // The cache folder named here does not exist yet, so the test also covers its creation on the
    // way to the private folder.
    ScopedEnvironment cacheHome("XDG_CACHE_HOME", QFile::encodeName(cache.path() + "/not-yet"));
    const FolderItem t = temporaryFolder();
    ASSERT_FALSE(t.isNil());
    EXPECT_EQ(t.path(), cache.path() + QStringLiteral("/not-yet/korvessa-%1").arg(::getuid()));
    const Owner o = ownerOf(t.path());
    EXPECT_TRUE(o.isDir);
    EXPECT_EQ(o.mode, 0700u);
}

TEST(SpecialFoldersTest, DefaultsComeFromTheUsersFolders) {
    const auto system = systemSpecialFolders();
    SpecialFolders::Override installed(*system);
    ScopedEnvironment prefsEnv("KORVESSA_PREFS_DIR", QByteArray());
    ScopedEnvironment appsEnv("KORVESSA_APPLICATIONS_DIR", QByteArray());
    QTemporaryDir home;
    // Both variables name the same folder, which is why the applications folder is expected inside
    // the preferences folder's path below.
    ScopedEnvironment config("XDG_CONFIG_HOME", home.path().toUtf8());
    ScopedEnvironment data("XDG_DATA_HOME", home.path().toUtf8());
    const FolderItem prefs = preferencesFolder();
    EXPECT_EQ(prefs.path(), home.path() + "/Korvessa");
    EXPECT_TRUE(prefs.isDirectory()); // made when asked for
    EXPECT_EQ(applicationsFolder().path(), home.path() + "/Korvessa/Applications");
    EXPECT_TRUE(applicationsFolder().isDirectory());
    // These two depend on the account running the test, so no path is compared, only that there is
    // one.
    EXPECT_FALSE(musicFolder().isNil());
    EXPECT_FALSE(desktopFolder().isNil());
}

TEST(SpecialFoldersTest, TheEnvironmentRedirectsFoldersAFakeWinsOverIt) {
    const auto system = systemSpecialFolders();
    SpecialFolders::Override installed(*system);
    QTemporaryDir dir;
    const QString music = dir.path() + "/music-from-env";
    ScopedEnvironment env("KORVESSA_MUSIC_DIR", music.toUtf8());
    EXPECT_EQ(musicFolder().path(), music);
    {
        // While this scope lasts the fake answers before the environment is looked at; when it
        // ends the earlier set answers again, which the last check confirms.
        ScopedFakeSpecialFolders fake;
        fake.set(SpecialFolder::Music, FolderItem(dir.path() + "/set"));
        EXPECT_EQ(musicFolder().path(), dir.path() + "/set");
    }
    EXPECT_EQ(musicFolder().path(), music);
}

TEST(SpecialFoldersTest, FakeSpecialFoldersPointEverythingAtFreshFolders) {
    {
        ScopedFakeSpecialFolders fake;
        const std::pair<FolderItem, FolderItem> pairs[] = {
            {temporaryFolder(), fake.temporary()}, {preferencesFolder(), fake.preferences()},
            {desktopFolder(), fake.desktop()},     {musicFolder(), fake.music()},
            {documentsFolder(), fake.documents()}, {applicationsFolder(), fake.applications()},
        };
        for (const auto& [got, want] : pairs) {
            EXPECT_EQ(got, want);
            EXPECT_TRUE(want.isDirectory());
            EXPECT_EQ(want.count(), 0);
        }
    }
    // The fake is gone here, so the name comes from the default set; only its start is checked,
    // because a suffix may follow.
    ScopedEnvironment env("KORVESSA_TEMP_DIR", QByteArray());
    EXPECT_TRUE(temporaryFolder().name().startsWith("korvessa-"));
}

} // namespace

/*
 * Plays mounted volumes and the user's special folders with real directories, so code under test
 * can read and write them. Volumes live in a list addressed by index, starting with the one the
 * constructor adds, while free space and unmount failures are looked up by path. Unmounting takes
 * a volume off the list but leaves its directory on disk.
 */
#include "support/FakeVolumes.h"

#include "platform/SpecialFolders.h"

#include <QDir>
#include <optional>

FakeVolumes::FakeVolumes() {
    add(QStringLiteral("Startup"));
}

FolderItem FakeVolumes::add(const QString& name) {
    // The running number gives each volume its own parent directory, so two volumes of the same
    // name get different paths.
    const QString path = dir_.path() + '/' + QString::number(made_++) + '/' + name;
    QDir().mkpath(path);
    Platform::VolumeInfo v;
    v.rootPath = QDir::cleanPath(path);
    v.name = name;
    v.isFolderVolume = true;
    list_.push_back(v);
    return FolderItem(v.rootPath);
}

FolderItem FakeVolumes::addIPod(const QString& name) {
    FolderItem r = add(name);
    QDir().mkpath(r.path() + QStringLiteral("/iPod_Control/iTunes"));
    QDir().mkpath(r.path() + QStringLiteral("/iPod_Control/Music"));
    return r;
}

FolderItem FakeVolumes::root(int index) const {
    if (index < 0 || index >= count()) return {};
    return FolderItem(list_[static_cast<size_t>(index)].rootPath);
}

void FakeVolumes::setFreeSpace(int index, double bytes) {
    setFolderFreeSpace(root(index).path(), bytes);
}

// Stored under the cleaned path because freeSpace() compares keys as text; a trailing slash would
// keep a folder from matching.
void FakeVolumes::setFolderFreeSpace(const QString& folderPath, double bytes) {
    freeSpace_.insert(QDir::cleanPath(folderPath), bytes);
}

void FakeVolumes::failUnmount(int index, int code) {
    unmountResult_.insert(root(index).path(), code);
}

// The deepest folder containing the path decides. With 100 set for "/" and 50 for "/a/b", "/a/b/c"
// has 50 but "/a/bc" has 100, as a match must end at a slash.
double FakeVolumes::freeSpace(const QString& path) {
    std::optional<double> best;
    qsizetype bestLength = -1;
    for (auto it = freeSpace_.constBegin(); it != freeSpace_.constEnd(); ++it) {
        const QString& folder = it.key();
        const bool under =
            path == folder || path.startsWith(folder + '/') || folder == QLatin1String("/");
        if (under && folder.size() > bestLength) {
            best = it.value();
            bestLength = folder.size();
        }
    }
    // An optional keeps a set value of 0 bytes apart from no setting, which falls back to the base
    // class.
    return best ? *best : Volumes::freeSpace(path);
}

int FakeVolumes::unmount(const Platform::VolumeInfo& v) {
    // A failing volume stays listed and fails again next time. After a success, the indexes of
    // later volumes move down by one.
    if (const int code = unmountResult_.value(v.rootPath, 0); code != 0) return code;
    std::erase_if(list_, [&](const Platform::VolumeInfo& l) { return l.rootPath == v.rootPath; });
    return 0;
}

namespace {
const char* folderName(Platform::SpecialFolder which) {
    using Platform::SpecialFolder;
    switch (which) {
    case SpecialFolder::Temporary:
        return "Temporary";
    case SpecialFolder::Preferences:
        return "Preferences";
    case SpecialFolder::Desktop:
        return "Desktop";
    case SpecialFolder::Music:
        return "Music";
    case SpecialFolder::Documents:
        return "Documents";
    case SpecialFolder::Applications:
        return "Applications";
    }
    return "";
}
constexpr Platform::SpecialFolder kAllFolders[] = {
    Platform::SpecialFolder::Temporary, Platform::SpecialFolder::Preferences,
    Platform::SpecialFolder::Desktop,   Platform::SpecialFolder::Music,
    Platform::SpecialFolder::Documents, Platform::SpecialFolder::Applications,
};
} // namespace

FakeSpecialFolders::FakeSpecialFolders(const QString& base)
    : base_(base.isEmpty() ? dir_.path() : base) {
    for (const Platform::SpecialFolder which : kAllFolders)
        QDir().mkpath(ownFolder(which).path());
}

FolderItem FakeSpecialFolders::ownFolder(Platform::SpecialFolder which) const {
    return FolderItem(base_ + '/' + QLatin1String(folderName(which)));
}

FolderItem FakeSpecialFolders::folder(Platform::SpecialFolder which) {
    using Platform::SpecialFolder;
    // An entry in set_ wins even when it is nil, and then nil is returned and nothing is created.
    const FolderItem f = set_.contains(which) ? set_.value(which) : ownFolder(which);
    // These three are created again on each request. Desktop, Music and Documents are not, so a
    // test that deletes one sees it stay missing.
    if (!f.isNil() && (which == SpecialFolder::Temporary || which == SpecialFolder::Preferences ||
                       which == SpecialFolder::Applications))
        QDir().mkpath(f.path());
    return f;
}

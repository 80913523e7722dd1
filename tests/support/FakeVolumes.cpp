#include "support/FakeVolumes.h"

#include "platform/SpecialFolders.h"

#include <QDir>
#include <QStorageInfo>
#include <optional>

FakeVolumes::FakeVolumes() {
    add(QStringLiteral("Startup"));
}

FolderItem FakeVolumes::add(const QString& name) {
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

void FakeVolumes::setFolderFreeSpace(const QString& folderPath, double bytes) {
    freeSpace_.insert(QDir::cleanPath(folderPath), bytes);
}

void FakeVolumes::failUnmount(int index, int code) {
    unmountResult_.insert(root(index).path(), code);
}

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
    if (best) return *best;
    QStorageInfo s(path);
    return s.isValid() ? static_cast<double>(s.bytesAvailable()) : 0.0;
}

double FakeVolumes::totalSpace(const QString& path) {
    QStorageInfo s(path);
    return s.isValid() ? static_cast<double>(s.bytesTotal()) : 0.0;
}

int FakeVolumes::unmount(const Platform::VolumeInfo& v) {
    if (const int code = unmountResult_.value(v.rootPath, 0); code != 0) return code;
    std::erase_if(list_, [&](const Platform::VolumeInfo& l) { return l.rootPath == v.rootPath; });
    return 0;
}

FakeSpecialFolders::FakeSpecialFolders() {
    Platform::Testing::redirectSpecialFolders(dir_.path());
}

FakeSpecialFolders::~FakeSpecialFolders() {
    Platform::Testing::resetSpecialFolders();
}

FolderItem FakeSpecialFolders::temporary() const {
    return FolderItem(dir_.path() + QStringLiteral("/Temporary"));
}
FolderItem FakeSpecialFolders::preferences() const {
    return FolderItem(dir_.path() + QStringLiteral("/Preferences"));
}
FolderItem FakeSpecialFolders::desktop() const {
    return FolderItem(dir_.path() + QStringLiteral("/Desktop"));
}
FolderItem FakeSpecialFolders::music() const {
    return FolderItem(dir_.path() + QStringLiteral("/Music"));
}
FolderItem FakeSpecialFolders::documents() const {
    return FolderItem(dir_.path() + QStringLiteral("/Documents"));
}
FolderItem FakeSpecialFolders::applications() const {
    return FolderItem(dir_.path() + QStringLiteral("/Applications"));
}

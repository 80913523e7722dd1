#include "support/FakeVolumes.h"

#include "platform/SpecialFolders.h"

#include <QDir>

FakeVolumes::FakeVolumes() {
    add(QStringLiteral("Startup"));
}

FakeVolumes::~FakeVolumes() {
    Platform::Testing::resetVolumes();
}

FolderItem FakeVolumes::add(const QString& name) {
    const QString path = dir_.path() + '/' + QString::number(list_.size()) + '/' + name;
    QDir().mkpath(path);
    Platform::VolumeInfo v;
    v.rootPath = QDir::cleanPath(path);
    v.name = name;
    v.isFolderVolume = true;
    list_.push_back(v);
    install();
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
    Platform::Testing::setFreeSpace(root(index).path(), bytes);
}

void FakeVolumes::failUnmount(int index, int code) {
    Platform::Testing::setUnmountResult(root(index).path(), code);
}

void FakeVolumes::install() {
    Platform::Testing::setVolumes(list_);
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

#pragma once
#include "framework/FolderItem.h"
#include "platform/SpecialFolders.h"
#include "platform/Volumes.h"

#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <vector>

// Fake platform places for tests.

// The volumes as folders in a fresh temporary folder. Index 0 is a start-up volume folder
// named "Startup"; add() appends volumes in order, so the n-th added volume has index n. Names
// may repeat (each volume has a folder of its own). Unmounting one of these volumes succeeds
// and drops it from the list, as for a KORVESSA_VOLUMES folder, unless failUnmount() scripted
// an error code. ScopedFakeVolumes is installed while it lives.
class FakeVolumes : public Platform::Volumes {
public:
    FakeVolumes();
    FakeVolumes(const FakeVolumes&) = delete;
    FakeVolumes& operator=(const FakeVolumes&) = delete;

    // A new, empty volume named `name` at the end of the list; returns its root folder.
    FolderItem add(const QString& name);
    // A new volume laid out like an iPod: "iPod_Control/iTunes" and "iPod_Control/Music".
    FolderItem addIPod(const QString& name);
    FolderItem startup() const { return root(0); }
    FolderItem root(int index) const;
    int count() const { return static_cast<int>(list_.size()); }

    // Free space reported for volume `index` (and everything on it).
    void setFreeSpace(int index, double bytes);
    // Free space reported for `folderPath` and everything inside it (the longest matching
    // folder wins); elsewhere the real file system answers.
    void setFolderFreeSpace(const QString& folderPath, double bytes);
    // Unmounting volume `index` fails with `code` (non-zero) and leaves it listed.
    void failUnmount(int index, int code);

    std::vector<Platform::VolumeInfo> list() override { return list_; }
    double freeSpace(const QString& path) override;
    int unmount(const Platform::VolumeInfo& v) override;

private:
    QTemporaryDir dir_;
    std::vector<Platform::VolumeInfo> list_;
    int made_ = 0; // volume folders made so far
    QMap<QString, double> freeSpace_;
    QMap<QString, int> unmountResult_;
};
using ScopedFakeVolumes = ScopedOverride<FakeVolumes>;

// Every special folder (Temporary, Preferences, Desktop, Music, Documents, Applications) a
// folder of its own, made at the start and empty: "Temporary", "Preferences", ... inside
// `base`, or inside a fresh temporary folder without one. set() points one elsewhere (a nil
// item: there is none to be had). Temporary, Preferences and Applications are made again when
// asked for, as the system's are. ScopedFakeSpecialFolders is installed while it lives.
class FakeSpecialFolders : public Platform::SpecialFolders {
public:
    explicit FakeSpecialFolders(const QString& base = {});
    FakeSpecialFolders(const FakeSpecialFolders&) = delete;
    FakeSpecialFolders& operator=(const FakeSpecialFolders&) = delete;

    FolderItem temporary() const { return ownFolder(Platform::SpecialFolder::Temporary); }
    FolderItem preferences() const { return ownFolder(Platform::SpecialFolder::Preferences); }
    FolderItem desktop() const { return ownFolder(Platform::SpecialFolder::Desktop); }
    FolderItem music() const { return ownFolder(Platform::SpecialFolder::Music); }
    FolderItem documents() const { return ownFolder(Platform::SpecialFolder::Documents); }
    FolderItem applications() const { return ownFolder(Platform::SpecialFolder::Applications); }
    QString basePath() const { return base_; }

    void set(Platform::SpecialFolder which, const FolderItem& folder) { set_[which] = folder; }
    FolderItem folder(Platform::SpecialFolder which) override;

private:
    FolderItem ownFolder(Platform::SpecialFolder which) const;
    QTemporaryDir dir_;
    QString base_;
    QMap<Platform::SpecialFolder, FolderItem> set_;
};
using ScopedFakeSpecialFolders = ScopedOverride<FakeSpecialFolders>;

#pragma once
#include "framework/FolderItem.h"
#include "platform/Volumes.h"

#include <QString>
#include <QTemporaryDir>
#include <vector>

// Fake platform places for tests, each undone when the object goes away.

// Replaces the system's volumes by folders in a fresh temporary folder. Index 0 is a start-up
// volume folder named "Startup"; add() appends volumes in order, so the n-th added volume has
// index n. Names may repeat (each volume has a folder of its own). Unmounting one of these
// volumes succeeds and drops it from the list, as for a KORVESSA_VOLUMES folder, unless
// failUnmount() scripted an error code.
class FakeVolumes {
public:
    FakeVolumes();
    ~FakeVolumes();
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
    // Unmounting volume `index` fails with `code` (non-zero) and leaves it listed.
    void failUnmount(int index, int code);

private:
    void install();
    QTemporaryDir dir_;
    std::vector<Platform::VolumeInfo> list_;
};

// Points every special folder (Temporary, Preferences, Desktop, Music, Documents, Applications)
// at a fresh, empty folder of its own inside a temporary folder.
class FakeSpecialFolders {
public:
    FakeSpecialFolders();
    ~FakeSpecialFolders();
    FakeSpecialFolders(const FakeSpecialFolders&) = delete;
    FakeSpecialFolders& operator=(const FakeSpecialFolders&) = delete;

    FolderItem temporary() const;
    FolderItem preferences() const;
    FolderItem desktop() const;
    FolderItem music() const;
    FolderItem documents() const;
    FolderItem applications() const;
    QString basePath() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

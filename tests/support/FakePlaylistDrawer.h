#pragma once
#include "browser/PlaylistDrawer.h"
#include "support/CallLog.h"

#include <vector>

// A playlist drawer for tests: always there (unless `there` is false), its chosen row, chosen
// playlists and bounds are plain fields. Opening, closing and choosing a row are logged as
// "drawer shown: top T, height H, side S", "drawer closed" and "drawer row R"; reading and
// docking are not.
class FakePlaylistDrawer : public PlaylistDrawer, public CallLog {
public:
    using CallLog::CallLog;

    bool exists() override { return there; }
    void open(int top, int height, int side) override {
        record(QStringLiteral("drawer shown: top %1, height %2, side %3")
                   .arg(top)
                   .arg(height)
                   .arg(side));
    }
    void close() override { record(QStringLiteral("drawer closed")); }
    int listIndex() override { return row; }
    void setListIndex(int r) override {
        record(QStringLiteral("drawer row %1").arg(r));
        row = r;
    }
    std::vector<ChosenPlaylist> chosenPlaylists() override { return chosen; }
    void setCloneEnabled(bool on) override { cloneEnabled = on; }
    int Width() override { return width; }
    int MinWidth() override { return 212; }
    int MaxWidth() override { return 500; }
    void setTop(int v) override { top = v; }
    void setLeft(int v) override { left = v; }
    void setHeight(int v) override { height = v; }
    void setWidth(int v) override {
        width = v;
        ++widthSets;
    }

    bool there = true;
    int row = -1;
    std::vector<ChosenPlaylist> chosen;
    bool cloneEnabled = false;
    int width = 212;
    int top = -1, left = -1, height = -1, widthSets = 0;
};

// Installed for the scope of the test; the drawer before is put back after.
using ScopedFakePlaylistDrawer = ScopedOverride<FakePlaylistDrawer>;

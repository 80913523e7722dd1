// The toolbar: each button's face, what it does, and the three ways a copy job is started.
#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/Pictures.h"
#include "app/Toolbar.h"
#include "browser/PlaylistDrawer.h"
#include "copy/CopyJobs.h"
#include "copy/SongModule.h"
#include "device/Module1.h"
#include "framework/Dialogs.h"
#include "framework/HandlerGuard.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"
#include "mobiledevice/iPhoneShell.h"
#include "settings/SettingsWindows.h"

namespace {

void setFace(ESToolbarButton* b, const QPixmap* icon, const QString& caption,
             const QString& helpTag, int index) {
    b->setIcon(icon);
    b->setIconMask(mask4all());
    b->setCaption(caption);
    b->setHelpTag(helpTag);
    b->setItemIndex(index);
}

} // namespace

// ---- Faces

void MainWindow::ToolBarControl_Open() {
    ToolBarControl->showCM = false;
}

void MainWindow::RefreshButton_Open() {
    setFace(RefreshButton, RefreshButtonIcon(), QStringLiteral("Refresh"),
            QStringLiteral("Refresh iPod song listing"), 1);
}

void MainWindow::CopyButton_Open() {
    setFace(CopyButton, CopyButtonIcon(), Language::kCopyButtonText(), Language::kCopyButtonHelp(),
            2);
}

void MainWindow::BackupButton_Open() {
    setFace(BackupButton, BkupButtonIcon(), QStringLiteral("Backup"),
            QStringLiteral("Create a Full Backup of all Songs"), 3);
}

void MainWindow::AddButton_Open() {
    setFace(AddButton, AddButtonIcon(), Language::kAddButtonText(), Language::kAddButtonHelp(), 4);
}

void MainWindow::SettingsButton_Open() {
    setFace(SettingsButton, SettingButtonIcon(), QStringLiteral("Settings"),
            QStringLiteral("Show the Settings Panel"), 5);
}

void MainWindow::PlayListButton_Open() {
    setFace(PlayListButton, PlaylistButtonIcon(), QStringLiteral("PlayLists"),
            QStringLiteral("Open/Close the PlayLists window"), 6);
}

void MainWindow::EjectButton_Open() {
    setFace(EjectButton, EjectButtonIcon(), QStringLiteral("Eject"),
            QStringLiteral("Eject/Unmount the current iPod"), 7);
}

// ---- Actions

void MainWindow::RefreshButton_Action() {
    // A window made before the helper shells exist has no helper to disconnect.
    if (Module1::ipSHL && Module1::ipSHL->IsRunning()) Module1::ipSHL->DisconnectiPhone();
    EraseInterface();
}

void MainWindow::CopyButton_Action() {
    if (Module1::selectedSongs == 0) {
        if (SelectAllVisible(false)) CopyAction();
        return;
    }
    CopyAction();
}

void MainWindow::AddButton_Action() {
    if (Module1::selectedSongs == 0) {
        if (SelectAllVisible(true)) AddToiTunesLibrary();
        return;
    }
    AddToiTunesLibrary();
}

void MainWindow::BackupButton_Action() {
    BackupAction();
}

void MainWindow::SettingsButton_Action() {
    SettingsWindows::instance().showSettingsWindow(true);
}

void MainWindow::PlayListButton_Action() {
    guarded(QStringLiteral("NilObject in PlayList Action"),
            QStringLiteral("OutOfBounds in Playlist Action"), [&] {
                if (Module1::playlistWindowIsOpen) {
                    PlaylistDrawer::instance().close();
                    Module1::playlistWindowIsOpen = false;
                    Module1::albumChanged = true;
                    return;
                }
                PlaylistDrawer::instance().open(0, Height() - kDrawerHeightInset,
                                                 Module1::PlayListSide);
                BuildPlaylists();
                Module1::playlistWindowIsOpen = true;
            });
}

void MainWindow::EjectButton_Action() {
    EjectAction();
}

// ---- Starting the copy job

void MainWindow::CopyAction() {
    // The job checks the selection, the device and the destination itself.
    guarded(QStringLiteral("Copy Action"), [] { CopyJobs::instance().startCopyJob(); });
}

void MainWindow::AddToiTunesLibrary() {
    if (!SongModule::findiTunesMusicFolder()) {
        MsgBox(QStringLiteral("iTunes Music folder not found"));
        return;
    }
    Module1::needToAddToLibrary = true;
    CopyAction();
}

void MainWindow::BackupAction() {
    guarded(QStringLiteral("NilObject in Backup"), QStringLiteral("OutOfBounds in Backup"), [&] {
        // Back to the whole library first: no artist, no playlist, no search.
        for (int i = 0; i < ListBox2->listCount(); ++i) {
            ListBox2->setSelected(i, false);
            yieldPoint();
        }
        if (Module1::playlistWindowIsOpen) PlaylistDrawer::instance().setListIndex(0);
        ListBox1->setVisible(true);
        ListBox2->setVisible(true);
        ListBox3->setVisible(true);
        ListBox1b->setVisible(false);
        ListBox1c->setVisible(false);
        ListBox1d->setVisible(false);
        // Without a device the artist list has no "All" row; the job still starts and says
        // what is missing.
        if (ListBox2->listCount() > 0) ListBox2->setSelected(0, true);
        ListBox2->setScrollPosition(0);
        ListBox3->setScrollPosition(0);

        // Every row of a list that may have been refilled by a thread during the yields: the
        // count is taken again on every pass.
        for (int i = 0; i < ListBox1->listCount(); ++i) {
            ListBox1->setSelected(i, true);
            yieldPoint();
        }
        ListBox1->setScrollPosition(0);
        CountDisplayedSongs();
        CopyJobs::instance().startCopyJob();
    });
}

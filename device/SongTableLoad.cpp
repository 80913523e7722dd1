// The song table load: the one writer of the song table, the artist and album lists and the
// artist list view, run on the main context whenever a device's database is to be read.
#include "app/MainWindow.h"
#include "device/ConvertCDB.h"
#include "device/DatabaseReader.h"
#include "device/DevicePath.h"
#include "device/DeviceSearch.h"
#include "device/Module1.h"
#include "device/PlayCounts.h"
#include "device/Playlists.h"
#include "device/ProgressWindow.h"
#include "device/SongRow.h"
#include "device/TableNotices.h"
#include "device/WorkingCopies.h"
#include "framework/Clock.h"
#include "framework/HandlerGuard.h"
#include "framework/ListBox.h"
#include "framework/Text.h"
#include "mobiledevice/MobileDeviceState.h"
#include "mobiledevice/iPhoneShell.h"
#include "platform/MoviePlayer.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>

using DeviceRoad::need;

namespace {

void redrawSheet() {
    ProgressWindow::instance().Refresh();
}

void closeSheet() {
    if (ProgressWindow::exists()) ProgressWindow::instance().close();
}

// The volume index of the device pop-up's selected row.
int selectedVolumeIndex(const MainWindow& w) {
    return Module1::aAvailableiPods(need(w.VolumePopup).currentIndex());
}

// The database file of the current device; nil when there is none to read (a phone whose
// working copy is not complete yet). For a mounted iPod with a compressed database the
// working copy "iTunesDB" is made from it first: a damaged one leaves no working copy.
FolderItem databaseFile() {
    switch (DevicePath::current()) {
    case DevicePath::Path::Direct:
        if (!MobileDevice::databaseReady) return FolderItem();
        return WorkingCopies::workingCopy(WorkingCopies::kITunesDB);
    case DevicePath::Path::Helper:
        if (!need(Module1::ipSHL.get()).databasePresent) return FolderItem();
        return WorkingCopies::workingCopy(WorkingCopies::kITunesDB);
    case DevicePath::Path::Mounted:
    case DevicePath::Path::None:
        break;
    }
    const FolderItem iTunes = DatabaseReader::selectediPodITunesFolder();
    const FolderItem compressed = iTunes.child(QStringLiteral("iTunesCDB"));
    // A database linked to a file off the device is none of the device's.
    if (compressed.exists() && DatabaseReader::onSelectediPod(compressed)) {
        const FolderItem copy = WorkingCopies::workingCopy(WorkingCopies::kITunesDB);
        if (copy.exists()) copy.remove();
        Module1::ConvertCDB(compressed, copy);
        return copy;
    }
    const FolderItem plain = iTunes.child(QStringLiteral("iTunesDB"));
    if (plain.exists() && !DatabaseReader::onSelectediPod(plain)) {
        // Linked off the device: there is no database, as for a compressed one that does not
        // inflate (the working copy, which is not there, is what is read).
        const FolderItem none = WorkingCopies::workingCopy(WorkingCopies::kITunesDB);
        if (none.exists()) none.remove();
        return none;
    }
    return plain;
}

void noDatabaseFound(MainWindow& w) {
    need(w.ListBox1).deleteAllRows();
    need(w.ListBox1b).deleteAllRows();
    need(w.ListBox2).deleteAllRows();
    need(w.ListBox3).deleteAllRows();
    need(w.MoviePlayer1).clearMovie();
    need(w.MovieText).setText(QStringLiteral("No song Selected"));
    TableNotices::rowsChanging();
    Module1::aSongs.clear();
    Module1::aArtist.clear();
    Module1::aAlbum.clear();
    need(w.ConnectionStatic).setText(QStringLiteral("No Database Found"));
}

// After a read that failed, nothing of the device read before stays shown: the song lists,
// the artist and album lists (and the names behind them), the counts and the status line go
// together with the rows. Whatever control is missing is skipped: the failure is being
// reported already.
void clearAfterFailedRead(MainWindow& w) {
    for (ListBox* list : {w.ListBox1, w.ListBox1b, w.ListBox1c, w.ListBox1d, w.ListBox2, w.ListBox3})
        if (list) list->deleteAllRows();
    Module1::aArtist.clear();
    Module1::aAlbum.clear();
    Module1::selectedSongs = 0;
    Module1::SelectedSongsSize = 0;
    if (w.NumDisplayedStatic) w.NumDisplayedStatic->setText(QString());
    if (w.ConnectionStatic) w.ConnectionStatic->setText(QString());
    if (w.LoadTimeStatic) w.LoadTimeStatic->setText(QString());
}

// Puts the device's own name on the selected row of the pop-up, without the change handler
// starting another read.
void nameSelectedRow(MainWindow& w, const QString& name) {
    QComboBox& popup = need(w.VolumePopup);
    const int r = popup.currentIndex();
    w.volPopLock = true;
    popup.removeItem(r);
    popup.insertItem(r, name);
    popup.setCurrentIndex(r);
    w.volPopLock = false;
}

void load(MainWindow& w, const FolderItem& file) {
    w.ForceManualMode();

    {
        ProgressWindow& sheet = ProgressWindow::instance();
        sheet.ShowWithin(&w);
        sheet.ProgressBar1->setMaximum(0);
        sheet.ProgressBar1->setValue(0);
        sheet.CopyStatic->setText(QStringLiteral("Reading iPod. Please be patient..."));
        sheet.Refresh();
    }

    if (Module1::playlistWindowIsOpen) DeviceRoad::closePlaylistDrawer();
    Module1::playlistWindowIsOpen = false;

    Module1::timeToLoad = Clock::ticks();

    // Emptied before the reset, which makes the rows still listed hold their cells: the
    // all-songs list is refilled after the read anyway.
    need(w.ListBox1).deleteAllRows();
    DatabaseReader::resetSongTable();

    need(w.ListBox2).deleteAllRows();
    redrawSheet();

    // The file is read once, part by part, into one window of our own, never held whole; a
    // device pulled out meanwhile is a failed read. The playlists keep a copy of their part
    // only.
    FileRead::Window db = DeviceRoad::openWindow(file, DatabaseReader::kMaxDatabaseBytes);
    redrawSheet();

    const bool phone = DevicePath::phone();
    need(w.MoviePlayer1).setVisible(!phone);
    need(w.MovieText).setVisible(!phone);

    DatabaseReader::DecodeOptions options;
    options.counted = [](int) { redrawSheet(); };
    options.progress = [](int chunk, int chunks) {
        QProgressBar* bar = ProgressWindow::instance().ProgressBar1;
        bar->setMaximum(chunks);
        bar->setValue(chunk);
        bar->repaint();
    };
    DatabaseReader::Tags tags;
    const int songs = DatabaseReader::readTracks(db, tags, options);
    const qsizetype playlists = DatabaseReader::playlistPartOffset(tags, db.size());

    if (!phone && Module1::iPodFound && selectedVolumeIndex(w) != 0) {
        // A database that names no device (no playlist record, or an empty title) leaves
        // the row its volume's name rather than a blank row.
        const QString name = Module1::ReadiPodName(
            DatabaseReader::deviceNameBlock(db, tags));
        if (!name.isEmpty()) nameSelectedRow(w, name);
    }
    DatabaseReader::finishSongTable(songs);

    need(w.ListBox1).setVisible(false);
    need(w.ListBox2).setVisible(false);
    need(w.ListBox3).setVisible(false);
    DeviceRoad::showArtistList(w);

    need(w.ConnectionStatic).setText(QString::number(songs) + QStringLiteral(" songs loaded"));
    Module1::needToBuildList = true;

    const double seconds = (Clock::ticks() - Module1::timeToLoad) / 60.0;
    need(w.LoadTimeStatic)
        .setText(QStringLiteral("(Load Time = ") + Format(seconds, QStringLiteral("#.0")) +
                 QStringLiteral(" secs)"));

    redrawSheet();
    // The reader keeps only a copy of what it reads of the playlists' part: the whole file
    // (some 80 MB for a full device) is let go when the load ends rather than when the reader
    // does, and the lists after its own (another data set's) are never copied.
    Module1::ReadPlayLists(
        DatabaseReader::bytesOf(db, playlists, DatabaseReader::playlistPartEnd(tags, db.size())),
        0, db.size() - playlists);
    PlayCounts::ReadPlayCounts();

    closeSheet();
}

void buildNewList(MainWindow& w) {
    if (DevicePath::current() == DevicePath::Path::None) {
        // No device known: the search reads the one it finds.
        Module1::FindiPod();
        return;
    }
    // While the search lists the devices, its own read follows; a compressed database is
    // inflated once, by that read.
    if (Module1::lookingForiPods) return;
    const FolderItem file = databaseFile();
    if (file.isNil()) return;
    if (!file.exists()) {
        noDatabaseFound(w);
        return;
    }
    load(w, file);
}

} // namespace

DatabaseReader::SelectedVolume& DatabaseReader::SelectedVolume::own() {
    // The reader's files follow the pop-up's selected row.
    struct PopupVolume final : SelectedVolume {
        int index() override {
            const MainWindow* w = MainWindow::existing();
            return w ? selectedVolumeIndex(*w) : Module1::currentiPod;
        }
    };
    static PopupVolume volume;
    return volume;
}

void DeviceRoad::showArtistList(MainWindow& w) {
    ListBox& artists = need(w.ListBox2);
    artists.deleteAllRows();
    for (const QString& name : Module1::aArtist)
        artists.addRow(name);
    const QString kind =
        Module1::IsComposerFiltered ? QStringLiteral(" Composers)") : QStringLiteral(" Artists)");
    artists.setCell(0, 0,
                    QStringLiteral("All (") + QString::number(artists.listCount() - 1) + kind);
    artists.setListIndex(0);
    artists.setScrollPosition(0);
}

void MainWindow::BuildNewList() {
    Module1::listThreadActive = true;
    QString failure;
    try {
        buildNewList(*this);
    } catch (const NilObjectException&) {
        failure = QStringLiteral("NilObject in Build New List");
    } catch (const OutOfBoundsException&) {
        failure = QStringLiteral("OutOfBounds in Build New List");
    } catch (...) {
        DatabaseReader::emptyRowsNotRead();
        Module1::listThreadActive = false;
        throw;
    }
    if (!failure.isEmpty()) {
        // A read cut short must not leave the device read before in the rows it did not
        // reach: a playlist or a copy would take those songs for this device's.
        DatabaseReader::emptyRowsNotRead();
        clearAfterFailedRead(*this);
        closeSheet();
        HandlerGuard::showMessage(failure);
    }
    Module1::listThreadActive = false;
}

void MainWindow::AddToAlbumList(const QString& text) {
    DatabaseReader::addUniqueName(Module1::aAlbum, text);
}

void MainWindow::AddToArtistList(const QString& text) {
    DatabaseReader::addUniqueName(Module1::aArtist, text);
}

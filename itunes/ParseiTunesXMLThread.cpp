#include "itunes/ParseiTunesXMLThread.h"

#include "app/MainWindow.h"
#include "browser/SongLists.h"
#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "device/ProgressWindow.h"
#include "framework/Dialogs.h"
#include "framework/Exceptions.h"
#include "framework/FileRead.h"
#include "framework/HandlerGuard.h"
#include "itunes/LibraryXML.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <cstdlib>

namespace {

void clearLibraryArrays() {
    using namespace SongModule;
    aSongTimesiTunes.clear();
    aSongNamesiTunes.clear();
    aSongArtistiTunes.clear();
    aSongAlbumiTunes.clear();
    aSongTrackNumiTunes.clear();
    aSongBitRateiTunes.clear();
    aSongKindiTunes.clear();
}

void sizeLibraryArrays(int ubound) {
    using namespace SongModule;
    aSongTimesiTunes.redim(ubound);
    aSongNamesiTunes.redim(ubound);
    aSongArtistiTunes.redim(ubound);
    aSongAlbumiTunes.redim(ubound);
    aSongTrackNumiTunes.redim(ubound);
    aSongBitRateiTunes.redim(ubound);
    aSongKindiTunes.redim(ubound);
}

void storeTrack(int k, const LibraryXML::TrackValues& t) {
    using namespace SongModule;
    aSongTimesiTunes(k) = t.totalTime;
    aSongNamesiTunes(k) = t.name;
    aSongArtistiTunes(k) = t.artist;
    aSongAlbumiTunes(k) = t.album;
    aSongTrackNumiTunes(k) = t.trackNumber;
    aSongBitRateiTunes(k) = t.bitRate;
    aSongKindiTunes(k) = t.kind;
}

bool libraryFileThere(const FolderItem& library) {
    return !library.isNil() && library.exists();
}

} // namespace

ParseiTunesXMLThread::ParseiTunesXMLThread() {
    setName(QStringLiteral("ParseiTunesXML"));
}

void ParseiTunesXMLThread::Event_Run() {
    bool refused = false;
    try {
        guarded(QStringLiteral("NilObjectException in ParseiTunesXML"),
                QStringLiteral("OutOfBoundsException in ParseiTunesXML"),
                [&] { refused = !job(); });
    } catch (...) {
        // A failure that passes on, or the thread being ended, still gives the window back.
        endSteps();
        throw;
    }
    if (!refused) endSteps();
}

bool ParseiTunesXMLThread::job() {
    // A run never compares with what an earlier run read: a damaged or missing file gives
    // no tracks, not the last file's.
    clearLibraryArrays();
    {
        MainWindow& w = SongLists::need(MainWindow::existing());
        ProgressWindow& sheet = ProgressWindow::instance();
        sheet.CopyStatic->setText(QStringLiteral("Finding iTunes Music Library.XML ..."));
        sheet.ProgressBar1->setMaximum(0);
        sheet.ShowWithin(&w);
    }
    // Taken once: the user may choose another file while this runs.
    const FolderItem library = SongModule::iTunesXMLLocation;
    if (libraryFileThere(library) && !readLibrary(library.path())) return false;

    if (SongModule::aSongNamesiTunes.count() == 0) {
        MsgBox(QStringLiteral("The iTunes Music Library.xml file does not contain any songs."));
        Module1::CancelList = true;
    }
    if (libraryFileThere(library) && !Module1::CancelList) {
        compareWithLibrary();
        if (!Module1::CancelList) showSongsNotIniTunes();
    }
    return true;
}

bool ParseiTunesXMLThread::readLibrary(const QString& path) {
    ProgressWindow::instance().CopyStatic->setText(QStringLiteral("Determining iTunes version..."));
    const FileRead::Result read = FileRead::readWhole(path, kMaxLibraryBytes);
    if (!read) throw NilObjectException("NilObjectException: library file");
    const QByteArray& file = *read.bytes;

    if (LibraryXML::applicationVersion(file) < LibraryXML::kLowestVersion) {
        if (ProgressWindow::exists()) ProgressWindow::instance().close();
        MsgBox(QStringLiteral("This function requires iTunes v7 or higher."));
        return false;
    }
    readTracks(file);
    return true;
}

void ParseiTunesXMLThread::readTracks(QByteArrayView file) {
    const std::optional<QByteArrayView> tracks = LibraryXML::trackText(file);
    if (!tracks) return;
    const std::optional<std::vector<QByteArrayView>> pieces =
        LibraryXML::pieces(*tracks, qsizetype(kMaxLibraryTracks) + 2);
    // A track text without "</dict>" is one piece: no tracks, as for an empty Tracks list.
    if (!pieces || pieces->size() < 2) return;
    const int count = int(pieces->size());

    // Every track ends in one "</dict>", and so does the Tracks dictionary: N tracks give
    // N + 2 pieces, the last two without keys.
    sizeLibraryArrays(count - 3);
    {
        ProgressWindow& sheet = ProgressWindow::instance();
        sheet.ProgressBar1->setMaximum(count);
        sheet.CopyStatic->setText(QStringLiteral("Reading iTunes XML infomation..."));
    }
    for (int k = 1; k <= count; ++k) {
        if (Module1::CancelList) break;
        showProgress(k);
        // A piece with keys beyond the arrays (a file of another shape) is out of bounds.
        if (const std::optional<LibraryXML::TrackValues> t =
                LibraryXML::readPiece((*pieces)[size_t(k - 1)]))
            storeTrack(k - 1, *t);
        yieldPoint();
    }
}

void ParseiTunesXMLThread::showProgress(int value) {
    QProgressBar& bar = *ProgressWindow::instance().ProgressBar1;
    const int step = std::max(1, bar.maximum() / 1000);
    if (value == bar.maximum() || std::abs(value - bar.value()) >= step) bar.setValue(value);
}

void ParseiTunesXMLThread::endSteps() {
    if (ProgressWindow::exists()) ProgressWindow::instance().close();
    Module1::CancelList = false;
}

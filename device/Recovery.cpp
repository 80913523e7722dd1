/*
 * Rebuilds a song listing from the files on the iPod, without reading its database.
 * RecoverWindow's OK button starts a RecoverThread and closes the sheet; the thread's Event_Run()
 * calls listing() and then endSteps(). listing() empties the main window's lists, reads the song
 * folders once to count the files, and then adds one row per file. Between steps it yields, so the
 * progress sheet is fetched again after a yield instead of being held. Module1::CancelList carries
 * a cancel request from the progress sheet to the listing loops, and endSteps() lowers it.
 */
#include "device/Recovery.h"

#include "app/MainWindow.h"
#include "app/Pictures.h"
#include "device/DeviceSearch.h"
#include "device/Module1.h"
#include "device/ProgressWindow.h"
#include "device/TableNotices.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/HandlerGuard.h"
#include "framework/ListBox.h"
#include "framework/NativePath.h"
#include "framework/Placement.h"
#include "framework/Sheet.h"
#include "framework/Text.h"
#include "framework/WindowAccessor.h"
#include "platform/Volumes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

using DeviceRoad::need;

namespace Recovery {

namespace {

// The digits of a song folder's name ("F07" -> "07"); empty when the name is not one.
QString folderDigits(const QString& name) {
    // A lone "F" is too short to carry a number and is refused here, while a lower-case "f7" is
    // accepted and gives "7".
    if (name.size() < 2 || (name[0] != QLatin1Char('F') && name[0] != QLatin1Char('f'))) return {};
    // Compared with '0' and '9' directly because QChar::isDigit() also accepts digits of other
    // scripts, which compareNumbers() could not order by value. "F1a" fails at the 'a'.
    for (qsizetype i = 1; i < name.size(); ++i)
        if (name[i] < QLatin1Char('0') || name[i] > QLatin1Char('9')) return {};
    return name.mid(1);
}

// Numbers of any length compared without converting them: leading zeros dropped, then the
// shorter is the smaller, then digit by digit.
int compareNumbers(QString a, QString b) {
    // The size test keeps the last digit, so "00" becomes "0" and not an empty text. For "007" and
    // "12" the stripped forms are "7" and "12", and the shorter one sorts first.
    while (a.size() > 1 && a[0] == QLatin1Char('0'))
        a.remove(0, 1);
    while (b.size() > 1 && b[0] == QLatin1Char('0'))
        b.remove(0, 1);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Both texts have the same length here, so character order is also numeric order: "19" comes
    // before "23".
    return a.compare(b);
}

} // namespace

std::vector<FolderItem> songFolders(const FolderItem& music) {
    struct Entry {
        QString digits;
        FolderItem folder;
    };
    std::vector<Entry> found;
    for (const QString& name : music.entryNames()) {
        const QString digits = folderDigits(name);
        if (digits.isEmpty()) continue;
        const FolderItem folder = music.child(name);
        // A folder linked to a place outside the Music folder is not the device's.
        if (!folder.isNil() && folder.isDirectory() && folder.resolvesInside(music))
            found.push_back({digits, folder});
    }
    // "F1" and "F01" have equal numbers, so the name decides and "F01" comes first. Without that
    // second key their order would depend on how the folder happened to be read.
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        const int c = compareNumbers(a.digits, b.digits);
        return c != 0 ? c < 0 : a.folder.name() < b.folder.name();
    });
    std::vector<FolderItem> folders;
    folders.reserve(found.size());
    for (const Entry& e : found)
        folders.push_back(e.folder);
    return folders;
}

QString locationCell(const QString& folderName, const QString& fileName) {
    // The leading colon matters: SongModule::convertiPodPath splits at colons and starts at field
    // 1, passing over the empty field 0. For "F07" and "a.mp3" it then walks iPod_Control, Music,
    // F07 and a.mp3 down from the volume.
    return QStringLiteral(":iPod_Control:Music:") + folderName + QLatin1Char(':') + fileName;
}

QStringList songFiles(const FolderItem& folder, const QString& deviceRoot) {
    QStringList files;
    for (const QString& name : folder.entryNames()) {
        const FolderItem item = folder.child(name);
        if (item.isNil() || !item.isRegularFile()) continue;
        const std::optional<QString> real = item.canonicalPath();
        // The slash makes the prefix end at a whole folder name. Without it, a root of
        // "/Volumes/A" would also match "/Volumes/AB/x". A file whose path cannot be resolved is
        // left out.
        if (real && real->startsWith(deviceRoot + QLatin1Char('/'))) files << name;
    }
    return files;
}

QString listingStatus(int k, int total) {
    return QStringLiteral("iPod Recover Activity: Listing #") + QString::number(k) +
           QStringLiteral(" of ") + QString::number(total);
}

} // namespace Recovery

RecoverThread::RecoverThread() {
    setName(QStringLiteral("RecoverThreadRun"));
}

void RecoverThread::Event_Run() {
    int k = 0;
    try {
        // listing() ends early by plain return when there is nothing to list or the user cancels,
        // so those cases also go on to endSteps() below.
        guarded(QStringLiteral("NilObjectException in RecoverThreadRun"),
                QStringLiteral("OutOfBoundsException in RecoverThreadRun"), [&] { listing(k); });
    } catch (const ThreadKilled&) {
        // This handler must stand before the catch-all. A killed thread leaves without running
        // endSteps(), so it does not touch the windows; other exceptions close the progress sheet
        // first and are then passed on.
        throw;
    } catch (...) {
        endSteps();
        throw;
    }
    endSteps();
}

void RecoverThread::listing(int& k) {
    totalSongs = 0;
    k = 0;

    MainWindow& w = DeviceRoad::mainWindow();
    ListBox& songs = need(w.ListBox1);
    songs.deleteAllRows();
    need(w.ListBox2).deleteAllRows();
    need(w.ListBox3).deleteAllRows();
    // Emptying the artist and album lists raises their change handlers, which ask the list
    // engine for the artist and album view; that view would hide the rows listed here.
    Module1::artistChanged = false;
    Module1::albumChanged = false;
    if (Module1::playlistWindowIsOpen) {
        DeviceRoad::closePlaylistDrawer();
        Module1::playlistWindowIsOpen = false;
    }
    songs.setVisible(true);
    // Leaves ListBox1 as the one list on view, since the rows are added there. endSteps() sets
    // ListBox1 and the three variants of it again, but does not bring ListBox2 and ListBox3 back.
    for (ListBox* list : {w.ListBox1b, w.ListBox1c, w.ListBox1d, w.ListBox2, w.ListBox3})
        need(list).setVisible(false);
    w.update();

    {
        // The enclosing block ends this reference before the first yield, after which the sheet
        // may be gone. Maximum 0 shows a busy bar while the number of files is still unknown.
        ProgressWindow& sheet = ProgressWindow::instance();
        sheet.show();
        sheet.ProgressBar1->setMaximum(0);
        sheet.CopyStatic->setText(QStringLiteral("Finding Songs"));
        sheet.CancelButton->setVisible(true);
    }

    // The filtered, result and playlist lists keep their rows while hidden.
    TableNotices::rowsChanging();
    Module1::aSongs.clear();
    Module1::aArtist.clear();
    Module1::aAlbum.clear();

    // The lists and tables are already empty at this point, so the old rows are gone even when no
    // iPod is connected.
    if (!Module1::iPodFound) {
        MsgBox(QStringLiteral("There is no iPod connected."));
        return;
    }

    const FolderItem root = Platform::volume(Module1::currentiPod);
    if (root.isNil()) throw NilObjectException();
    const FolderItem music =
        root.child(QStringLiteral("iPod_Control")).child(QStringLiteral("Music"));
    // Only the device's own files are listed: a Music folder linked elsewhere lists nothing.
    const std::optional<QString> deviceRoot = root.canonicalPath();
    if (!music.exists() || !deviceRoot || !music.resolvesInside(root)) return;
    const std::vector<FolderItem> folders = Recovery::songFolders(music);

    // Counting first, so that the bar has its end before the first row is listed; each
    // folder is read once.
    std::vector<QStringList> files;
    files.reserve(folders.size());
    for (const FolderItem& folder : folders) {
        // files[f] must stay the list of folders[f], because the second pass uses one index for
        // both. A folder that has vanished therefore gets an empty list instead of being skipped.
        files.push_back(folder.exists() ? Recovery::songFiles(folder, *deviceRoot) : QStringList());
        totalSongs += int(files.back().size());
        yieldPoint();
    }
    // Folders with 3, 0 and 5 files give a maximum of 8. If nothing was found the maximum stays 0
    // and the bar stays busy until endSteps() closes the sheet.
    ProgressWindow::instance().ProgressBar1->setMaximum(totalSongs);

    for (size_t f = 0; f < folders.size(); ++f) {
        const FolderItem& folder = folders[f];
        // Tested again because the folder may have disappeared during the yields since it was
        // counted.
        if (folder.exists()) {
            if (Module1::CancelList) return;
            const QString folderName = folder.name();
            for (const QString& name : files[f]) {
                const FolderItem item = folder.child(name);
                if (!item.isNil() && item.exists()) {
                    // This leaves the file loop only; the test at the start of the next existing
                    // folder then ends the listing. Rows added so far stay in the list.
                    if (Module1::CancelList) break;
                    // Counts the rows added, not the files found, so the numbers have no gaps. If
                    // one of 8 counted files vanishes, the last status reads "Listing #7 of 8".
                    ++k;
                    // Looked up for each file because the yield after the previous one may have
                    // let the sheet close; instance() then makes a fresh one.
                    ProgressWindow& sheet = ProgressWindow::instance();
                    sheet.CopyStatic->setText(Recovery::listingStatus(k, totalSongs));
                    sheet.ProgressBar1->setValue(k);

                    ListBox& list = need(DeviceRoad::mainWindow().ListBox1);
                    list.addRow(QString::number(k));
                    const int row = list.lastIndex();
                    // A name that is not UTF-8 is shown with replacement characters; the
                    // Location keeps it as it is, so the copy finds the file.
                    list.setCell(row, Module1::songCol, NativePath::displayForm(name));
                    // The files are not opened for their tags, so the folder name, such as "F07",
                    // fills both the artist and the album cell.
                    list.setCell(row, Module1::artCol, folderName);
                    list.setCell(row, Module1::albCol, folderName);
                    list.setCell(row, Module1::fldCol, Recovery::locationCell(folderName, name));
                }
                yieldPoint();
            }
            Sleep(1);
        }
        yieldPoint();
    }
}

// Runs after a normal end and also while an exception is being handled, so it checks each window
// and list for null before use. Lowering CancelList keeps a cancelled run from stopping the next
// job at its first test.
void RecoverThread::endSteps() {
    Module1::CancelList = false;
    // Asking exists() first matters, since instance() would create and show a new sheet merely to
    // close it.
    if (ProgressWindow::exists()) {
        ProgressWindow& sheet = ProgressWindow::instance();
        sheet.CopyStatic->setText(QStringLiteral("iPod Recover Activity: Done"));
        sheet.close();
    }
    MainWindow* w = MainWindow::existing();
    if (!w) return;
    if (w->ListBox1) w->ListBox1->setVisible(true);
    for (ListBox* list : {w->ListBox1b, w->ListBox1c, w->ListBox1d})
        if (list) list->setVisible(false);
}

// ---- The sheet

namespace {

QLabel* makeText(QWidget* parent, const char* name, const QRect& g, const QString& text,
                 const QFont& font, bool multiline) {
    QLabel* label = makeStaticText(parent, name, g, text, font, Qt::AlignLeft, multiline);
    label->setStyleSheet(QStringLiteral("color: black"));
    return label;
}

} // namespace

QString RecoverWindow::explanationText() {
    return QStringLiteral(
               "Pressing the OK button below will attempt to recover the song listing of an iPod "
               "with a damaged song database. This function is only intended to be used when "
               "the database on your iPod has become corrupted and you can not view your songs "
               "and playlists using the program normally.") +
           QStringLiteral("\r\r") +
           QStringLiteral(
               "Korvessa must have found your iPod for this feature to work (it will be "
               "displayed above the artist list by its name.) If Korvessa does not find an iPod "
               "please check the Troubleshooting instructions located under the Help menu.");
}

QString RecoverWindow::stepsText() {
    const QStringList steps = {
        QStringLiteral("1. Verify that you have a hard drive with enough room to copy all of the "
                       "songs from the iPod."),
        QStringLiteral("2. Press OK below."),
        QStringLiteral("3. After the the process is done press Add to iTunes button to copy all "
                       "of the listed songs into iTunes."),
        QStringLiteral("4. Quit Korvessa, disconnect your iPod and verify the songs in iTunes "
                       "play without the iPod connected."),
        QStringLiteral("5. Use the Apple iPod Updater to reformat the iPod.  "),
        QStringLiteral("6. Use iTunes to restore the backed up music to the iPod."),
    };
    return QStringLiteral("Follow these steps to rebuild a damaged iPod song database: ") +
           QStringLiteral("\r\r") + steps.join(QLatin1Char('\r'));
}

RecoverWindow::RecoverWindow() : QWidget(nullptr, Qt::Dialog) {
    setObjectName(QStringLiteral("RecoverWindow"));
    setWindowTitle(QStringLiteral("Untitled"));
    setFixedSize(594, 378);

    // Created in tab order.
    OKButton = makePushButton(this, "OKButton", QRect(505, 341, 69, 20), QStringLiteral("OK"));
    CancelButton =
        makePushButton(this, "CancelButton", QRect(416, 341, 69, 20), QStringLiteral("Cancel"));
    CancelButton->setDefault(true);
    StaticText1 = makeText(this, "StaticText1", QRect(152, 31, 151, 28),
                           QStringLiteral("Recover Songs"), pixelFont(18, true), false);
    StaticText2 = makeText(this, "StaticText2", QRect(152, 75, 428, 115), explanationText(),
                           pixelFont(11, true), true);
    StaticText3 = makeText(this, "StaticText3", QRect(40, 208, 540, 112), stepsText(),
                           pixelFont(11, false), true);
    Canvas1 = new Canvas(this);
    Placement::place(Canvas1, "Canvas1", this, 40, 78, 96, 96);
    // Keeps the picture out of the tab order, which then holds just the controls that can be
    // operated.
    Canvas1->setFocusPolicy(Qt::NoFocus);
    Canvas1->Paint = [this](QPainter& g) { Canvas1_Paint(g); };

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Action(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
}

RecoverWindow& RecoverWindow::instance() {
    return Single<RecoverWindow>::get();
}

bool RecoverWindow::exists() {
    return Single<RecoverWindow>::exists();
}

void RecoverWindow::ShowWithin(QWidget* parent) {
    Sheet::showWithin(this, parent);
}

void RecoverWindow::OKButton_Action() {
    // The job keeps no reference to this sheet, so closing it right away does not disturb the
    // listing; progress appears in ProgressWindow instead.
    Thread::start<RecoverThread>();
    close();
}

void RecoverWindow::CancelButton_Action() {
    close();
}

void RecoverWindow::Canvas1_Paint(QPainter& g) {
    const QPixmap* icon = iconback();
    // Without the picture the canvas is left blank and the rest of the sheet works as usual.
    if (!icon) return;
    const QPixmap picture = Pictures::masked(*icon, iconbackMask());
    // Scales the 128 by 128 source area to three quarters, filling the 96 by 96 canvas.
    g.drawPixmap(QRect(0, 0, 96, 96), picture, QRect(0, 0, 128, 128));
}

// The window is a plain QWidget, and Qt gives a default button its Return key handling only inside
// a QDialog, so the keys are mapped here. Return cancels, which means the listing is not started
// by a stray key press.
void RecoverWindow::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CancelButton->click(); // the default button
        return;
    case Qt::Key_Escape:
        return; // no button answers Escape
    default:
        QWidget::keyPressEvent(e);
    }
}

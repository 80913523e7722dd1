#pragma once
#include "framework/FolderItem.h"
#include "framework/Thread.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class Canvas;
class QLabel;
class QPainter;
class QPushButton;

// The song recovery listing: when a mounted iPod's database is damaged, the song files in
// its song folders (iPod_Control/Music/F00, F01, ...) are listed straight into the main
// window's all-songs list, one row per file, so that they can be copied or added to iTunes
// like any other rows (the jobs find each file through the row's Location cell).
namespace Recovery {

// The song folders of a Music folder: every folder named "F" followed by digits, in numeric
// order (names of equal number by name). Whatever numbers the device gave its folders, and
// whatever else the Music folder holds, no song folder is left out.
std::vector<FolderItem> songFolders(const FolderItem& music);

// The files of a song folder that are listed, by name, in the folder's order: regular files
// only, and only those that lie (links followed) inside the device, whose resolved root is
// deviceRoot. A link to a file of the user's, a FIFO or a device node is left out.
QStringList songFiles(const FolderItem& folder, const QString& deviceRoot);

// The Location cell of a file in a song folder: ":iPod_Control:Music:<folder>:<file>", the
// form SongModule::convertiPodPath follows from the volume's root.
QString locationCell(const QString& folderName, const QString& fileName);

// The status line while file k of total is listed.
QString listingStatus(int k, int total);

} // namespace Recovery

// The listing job: one run per object (the Recover Songs sheet makes a new one for each OK).
class RecoverThread : public Thread {
public:
    RecoverThread();

    // The listing itself; the thread's body.
    void Event_Run() override;

    // Items counted in the song folders by the first pass: the progress bar's maximum.
    int totalSongs = 0;

private:
    void listing(int& k);
    void endSteps();
};

// The "Recover Songs" sheet: explains the procedure; OK starts the listing, Cancel (also
// the Return key) closes it. One instance, reached through instance().
class RecoverWindow : public QWidget {
    Q_OBJECT
public:
    RecoverWindow();

    static RecoverWindow& instance();
    static bool exists();

    // Shows the sheet attached to `parent` (the main window), which it keeps from input.
    void ShowWithin(QWidget* parent);

    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText3 = nullptr;
    Canvas* Canvas1 = nullptr;

    void OKButton_Action();
    void CancelButton_Action();
    void Canvas1_Paint(QPainter& g);

    // The texts of StaticText2 and StaticText3, paragraphs separated by carriage returns.
    static QString explanationText();
    static QString stepsText();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

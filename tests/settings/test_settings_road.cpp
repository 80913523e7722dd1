// The road of a changed option, through the real main window on a sample iPod: Settings,
// another folder structure and file naming, special characters kept, OK; Copy then lays the songs out the new way;
// after quitting and starting again the choice is still there.
#include "SettingsFixture.h"

#include "device/DeviceSearch.h"
#include "support/FakeVolumes.h"
#include "support/QtPrinters.h"
#include "support/SampleIpod.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class SettingsRoadTest : public SettingsFixture {
protected:
    // Finds the sample iPod and waits until the song list shows its songs.
    void loadSample() {
        Module1::FindiPod();
        ASSERT_TRUE(Scheduler::instance().runUntil(
            [&] { return main->ListBox1->listCount() == kSongs; }, 20000));
    }
    // Files under dest, relative to it, sorted.
    static QStringList filesUnder(const QString& dest) {
        QStringList files;
        QDirIterator it(dest, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(dest).relativeFilePath(it.next());
        files.sort();
        return files;
    }
    // Where each song of the list is expected: "<album>/<artist> - <song>.wav".
    QStringList expectedLayout() const {
        QStringList files;
        const ListBox& l = *main->ListBox1;
        for (int r = 0; r < l.listCount(); ++r)
            files << l.cell(r, Module1::albCol) + "/" + l.cell(r, Module1::artCol) + " - " +
                         l.cell(r, Module1::songCol) + ".wav";
        files.sort();
        return files;
    }

    static constexpr int kSongs = 12;
};

TEST_F(SettingsRoadTest, ChosenLayoutIsCopiedAndKeptAcrossAStart) {
    ScopedFakeVolumes volumes;
    SampleIpod::Options sample;
    sample.songs = kSongs;
    sample.songFolders = 2;
    ASSERT_TRUE(SampleIpod::write(volumes.add(QStringLiteral("IPOD")).path(), sample));
    Module1::AutoCheckVersion = false;
    loadSample();

    // The toolbar's Settings waits for the window; the user chooses and presses OK.
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        SettingsWindow& w = SettingsWindow::instance();
        w.DestPopup->setCurrentIndex(w.DestPopup->findText(QStringLiteral("Album")));
        w.RenameSongsPopup->setCurrentIndex(
            w.RenameSongsPopup->findText(QStringLiteral("Artist - Song Name")));
        w.ChangeCharsForPCCheckbox->click(); // off: "(Take 2)" stays as it is
        chosen = true;
        w.PushButton1->click();
    });
    main->SettingsButton_Action();
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(SettingsWindow::exists());

    // Copy with nothing selected copies every visible song to the folder chosen.
    QTemporaryDir dest;
    dialogs.queueButton(DialogButton::Yes); // copy all of the music
    dialogs.queueItem(FolderItem(dest.path()));
    main->CopyButton_Action();
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(30000));
    EXPECT_EQ(filesUnder(dest.path()).join("\n").toStdString(),
              expectedLayout().join("\n").toStdString());

    // Quit, and start again: the prefs file brings the choice back.
    main->close();
    QCoreApplication::processEvents();
    delete MainWindow::existing();
    Module1::CopyDestFolderType = 2;
    Module1::RenameSongsWhenCopied = 2;
    Module1::changeCharsForPC = true;
    main = &start();
    EXPECT_EQ(Module1::CopyDestFolderType, 4);
    EXPECT_EQ(Module1::RenameSongsWhenCopied, 3);
    EXPECT_FALSE(Module1::changeCharsForPC);
    SettingsWindow& again = open();
    EXPECT_EQ(again.DestPopup->currentText(), QStringLiteral("Album"));
    EXPECT_EQ(again.RenameSongsPopup->currentText(), QStringLiteral("Artist - Song Name"));
}

} // namespace

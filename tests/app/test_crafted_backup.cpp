// A crafted iPod through the real main window: one song file is a link to a file of the
// user's outside the device. Backup reports that song as not copied, copies the others, and
// leaves no copy of the user's file in the destination. A picture of the window afterwards
// is saved as <build>/screenshots/crafted-backup.png.
#include "app/test_toolbar_fixture.h"

#include "app/Toolbar.h"
#include "device/DeviceSearch.h"
#include "framework/ListBox.h"
#include "framework/Thread.h"
#include "support/FakeVolumes.h"
#include "support/SampleIpod.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QPixmap>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

class CraftedBackupTest : public AppFixture {};

TEST_F(CraftedBackupTest, ASongLinkedOutOfTheDeviceIsReportedAndNotCopied) {
    QTemporaryDir home;
    const QByteArray secret = "the user's own private key";
    {
        QFile f(home.path() + "/id_key");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(secret);
    }
    ScopedFakeVolumes volumes;
    SampleIpod::Options o;
    o.songs = 12;
    o.songFolders = 2;
    SampleIpod::Summary sample;
    const FolderItem ipod = volumes.add(QStringLiteral("IPOD"));
    ASSERT_TRUE(SampleIpod::write(ipod.path(), o, &sample));
    const QString linked = sample.locations[0];
    const QString file = ipod.path() + QString(linked).replace(':', '/');
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_EQ(::symlink((home.path() + "/id_key").toUtf8().constData(), file.toUtf8().constData()),
              0);

    Module1::AutoCheckVersion = false;
    MainWindow& w = start();
    Module1::FindiPod();
    ASSERT_TRUE(Scheduler::instance().runUntil([&] { return w.ListBox1->listCount() == 12; },
                                               20000));
    int row = -1;
    for (int r = 0; r < w.ListBox1->listCount(); ++r)
        if (w.ListBox1->cell(r, Module1::fldCol) == linked) row = r;
    ASSERT_GE(row, 0);
    const QString title = w.ListBox1->cell(row, Module1::songCol);

    QTemporaryDir dest;
    dialogs.queueItem(FolderItem(dest.path()));
    ui::click(w.BackupButton);
    ASSERT_TRUE(Scheduler::instance().runUntilIdle(30000));

    // The song is reported, by its Location and title.
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString cr(QChar(13));
    EXPECT_TRUE(dialogs.lastMessage().startsWith(
        QStringLiteral("Source not valid.") + cr + cr +
        QStringLiteral("The following source file path is not valid:") + cr + cr + linked + cr +
        title + cr))
        << dialogs.lastMessage().toStdString();
    // The other songs are copied; nothing of the user's file is.
    QStringList copied;
    QDirIterator it(dest.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        copied << f;
        QFile in(f);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_FALSE(in.readAll().contains(secret)) << f.toStdString();
    }
    EXPECT_EQ(copied.size(), 11);

    QCoreApplication::processEvents();
    const QPixmap shot = w.grab();
    const QString dir = QCoreApplication::applicationDirPath() + "/../screenshots";
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(shot.save(QDir(dir).absoluteFilePath("crafted-backup.png"), "PNG"));
}

} // namespace

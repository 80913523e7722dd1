#pragma once
// Sample iPod folders with an iTunesPrefs file of chosen bytes, the main window started and
// the device read, and the direct path's transfers recorded.
#include "SettingsFixture.h"

#include "device/DeviceSearch.h"
#include "device/WorkingCopies.h"
#include "settings/DevicePrefs.h"
#include "settings/ShuffleAttachedWindow.h"
#include "settings/iPodiTunesSettingsWindow.h"
#include "support/FakeVolumes.h"
#include "support/SampleIpod.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QTemporaryDir>
#include <sys/stat.h>

class DevicePrefsFixture : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        Module1::AutoCheckVersion = false;
        puts.clear();
        DevicePrefs::phoneTransfers().put = [this](const FolderItem& source, const QString& path) {
            puts << path;
            sent = readBytes(source.path());
        };
        // The device's own file on the direct path: served from phoneFile.
        DevicePrefs::phoneTransfers().get = [this](const QString&, const FolderItem& destination) {
            if (!phoneFile.isNull()) writeBytes(destination.path(), phoneFile);
        };
    }
    void TearDown() override {
        if (ShuffleAttachedWindow::exists()) delete &ShuffleAttachedWindow::instance();
        if (iPodiTunesSettingsWindow::exists()) delete &iPodiTunesSettingsWindow::instance();
        DevicePrefs::resetPhoneTransfers();
        SettingsFixture::TearDown();
    }

    // A sample iPod found by the device poll and read. `prefs`, when given, is in place before
    // the read (so the read's manual-mode step sees it); `shuffle` adds the iTunesSD marker.
    void attachiPod(const std::optional<QByteArray>& prefs = std::nullopt, bool shuffle = false) {
        SampleIpod::Options sample;
        sample.songs = 6;
        sample.audioFiles = false;
        root = volumes.add(QStringLiteral("IPOD"));
        ASSERT_TRUE(SampleIpod::write(root.path(), sample));
        if (prefs) writeBytes(prefsPath(), *prefs);
        if (shuffle) writeBytes(iTunesPath() + "/iTunesSD", "shuffle");
        Module1::FindiPod();
        Scheduler::instance().runUntilIdle();
        ASSERT_TRUE(Module1::iPodFound);
    }

    // An iTunesPrefs of `length` bytes 0x40 + position, with the two bytes given.
    static QByteArray prefsBytes(int manualByte, int diskByte, int length = 64) {
        QByteArray b(length, '\0');
        for (int i = 0; i < length; ++i)
            b[i] = char(0x40 + i % 50);
        if (length > DevicePrefs::kManualModeOffset) b[DevicePrefs::kManualModeOffset] = char(manualByte);
        if (length > DevicePrefs::kDiskUseOffset) b[DevicePrefs::kDiskUseOffset] = char(diskByte);
        return b;
    }
    static QByteArray with(QByteArray b, int offset, int value) {
        b[offset] = char(value);
        return b;
    }

    QString iTunesPath() const { return root.path() + "/iPod_Control/iTunes"; }
    QString prefsPath() const { return iTunesPath() + "/iTunesPrefs"; }
    static QString workingCopyPath() {
        return WorkingCopies::workingCopy(WorkingCopies::kITunesPrefs).path();
    }
    static QByteArray readBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Which file a path names: a rewrite makes a new one.
    static ino_t inode(const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }
    // The folder holds nothing but what the sample and the test put there.
    static QStringList leftovers(const QString& folder) {
        return QDir(folder).entryList({"*.korvessa-new"}, QDir::AllEntries | QDir::Hidden);
    }
    QStringList questions() const {
        QStringList titles;
        for (const DialogRequest& r : dialogs.requests())
            if (r.buttons == DialogButtons::YesNo) titles << r.title;
        return titles;
    }
    size_t iTunesKills() const {
        size_t n = 0;
        for (const auto& c : runner.callsOf("killall"))
            if (c.arguments.contains("iTunes")) ++n;
        return n;
    }

    // A folder of the user's, off the iPod's volume, that a link on the iPod leads to: every
    // file in it (by its path inside) with its bytes and modification time, to show that
    // nothing in it changes.
    QMap<QString, QPair<QByteArray, qint64>> outsideHoldings() const {
        QMap<QString, QPair<QByteArray, qint64>> held;
        QDirIterator it(outside.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            held.insert(path.mid(outside.path().size()),
                        {readBytes(path), QFileInfo(path).lastModified().toMSecsSinceEpoch()});
        }
        return held;
    }
    // Replaces `path` on the iPod with a link to `target`.
    static void linkTo(const QString& target, const QString& path) {
        QFile::remove(path);
        QDir(path).removeRecursively();
        ASSERT_TRUE(QFile::link(target, path)) << path.toStdString();
    }

    QTemporaryDir outside;
    ScopedFakeVolumes volumes;
    FolderItem root;
    QStringList puts;
    QByteArray sent;
    QByteArray phoneFile;
};

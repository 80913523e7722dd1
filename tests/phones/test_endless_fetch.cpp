// The direct path's fetches through the real layer, over the stand-in's scripted phones: a
// phone whose compressed database never stops coming (it grows while it is read).
#include "StandinPhones.h"

#include "device/Module1.h"
#include "device/WorkingCopies.h"
#include "mobiledevice/LibimobiledeviceLayer.h"
#include "mobiledevice/MobileDeviceState.h"
#include "support/DirectPhone.h"
#include "support/FakeVolumes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString kITunes = QStringLiteral("/iTunes_Control/iTunes/");

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class EndlessFetch : public ::testing::Test {
protected:
    void SetUp() override {
        LibimobiledeviceLayer::ignoreBrokenPipes();
        Standin::reset();
        Module1::resetToStartValues();
        MobileDevice::Testing::reset();
        MobileDevice::displayiPhoneBuffer = false;
        ASSERT_TRUE(phoneDir.isValid());
    }
    void TearDown() override {
        MobileDevice::layer().AMDeviceConnect({});
        Standin::reset();
        MobileDevice::Testing::reset();
        Module1::resetToStartValues();
    }

    QTemporaryDir phoneDir;
    ScopedFakeSpecialFolders folders;
};

// The fetch takes no more than the phone said the file holds: the copy that went past it is
// deleted (and so is that of the plain database, which this phone makes grow as well), and
// the phone is read only a little past the size it told.
TEST_F(EndlessFetch, ACompressedDatabaseThatNeverEndsIsCutAndDeleted) {
    const QByteArray compressed(300000, 'c');
    const QString cdb = phoneDir.path() + kITunes + "iTunesCDB";
    const QString plain = phoneDir.path() + kITunes + "iTunesDB";
    ASSERT_TRUE(writeFile(cdb, compressed));
    ASSERT_TRUE(writeFile(plain, compressed));
    Standin::Phone phone;
    phone.root = phoneDir.path().toStdString();
    phone.growBy = 1LL << 40; // it never stops coming
    Standin::plug(phone);

    TestSupport::connectDirectly(QByteArray(phone.udid.c_str()));
    MobileDevice::getDatabase();

    EXPECT_FALSE(WorkingCopies::workingCopy(QStringLiteral("iTunesCDB")).exists());
    EXPECT_FALSE(WorkingCopies::workingCopy(WorkingCopies::kITunesDB).exists());
    // A read or two past its told size (each read makes it grow by a piece).
    for (const QString& file : {cdb, plain})
        EXPECT_LT(QFileInfo(file).size(), compressed.size() + 64 * 1024) << file.toStdString();
}

} // namespace

/*
 * Checks that an item turned into a record by createAliasRecord comes back equal from
 * resolveAliasRecord, and that both give an empty result instead of a wrong one. An item has to
 * exist when its record is made and again when it is resolved.
 */
#include "platform/AliasRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

TEST(AliasRecordTest, RoundTripsFilesAndFolders) {
    QTemporaryDir dir;
    // The accent and the spaces show that the path survives being stored as bytes.
    const FolderItem folder(dir.path() + "/Player é.app");
    ASSERT_TRUE(folder.createAsFolder());
    const FolderItem file(dir.path() + "/iTunes Music Library.xml");
    QFile f(file.path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    for (const FolderItem& item : {folder, file}) {
        const QByteArray record = createAliasRecord(item);
        ASSERT_FALSE(record.isEmpty());
        EXPECT_EQ(resolveAliasRecord(record), item);
    }
}

TEST(AliasRecordTest, NoRecordForANilOrMissingItem) {
    QTemporaryDir dir;
    EXPECT_TRUE(createAliasRecord(FolderItem()).isEmpty());
    EXPECT_TRUE(createAliasRecord(FolderItem(dir.path() + "/missing")).isEmpty());
}

TEST(AliasRecordTest, ResolvesToNothingOnceTheTargetIsGone) {
    QTemporaryDir dir;
    const FolderItem file(dir.path() + "/a.mp3");
    QFile f(file.path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Made while the file is still there; a missing item would give an empty record and prove
    // nothing.
    const QByteArray record = createAliasRecord(file);
    ASSERT_TRUE(file.remove());
    EXPECT_TRUE(resolveAliasRecord(record).isNil());
}

TEST(AliasRecordTest, ForeignBytesResolveToNothing) {
    // The explicit lengths keep the bytes after a NUL: 9 for the prefix, then "/", NUL and "etc"
    // make 14.
    const QByteArray records[] = {
        QByteArray(),
        QByteArray("nil"),
        QByteArray("/"),                   // a bare path is not one of our records
        QByteArray("KVALIAS1:"),           // no path
        QByteArray("KVALIAS1:tmp"),        // not absolute
        QByteArray("KVALIAS1:/\0etc", 14), // NUL inside
        QByteArray("KVALIAS1:/\xff\xfe"),  // not UTF-8
        QByteArray("\x00\x00\x01\x2a"
                   "alis",
                   8), // someone else's binary record
    };
    for (const QByteArray& r : records)
        EXPECT_TRUE(resolveAliasRecord(r).isNil()) << r.toHex().constData();
}

} // namespace

// The export of a full device's song lists, byte for byte: a 60,000-song database built
// here (with playlists, play counts and texts that need care: quotes, trimmed titles,
// letters beyond Latin-1, missing names, large numbers) read as the song table load reads
// it, the all-songs list and a playlist exported unsorted and sorted by Date Added, under a
// locale whose short time shows seconds and one whose short time does not. The files' hashes
// were taken from the program as it was before the song table's storage was reworked; any
// change to a cell's text, a row's order or a list's rows shows here.
#include "ListsFixture.h"
#include "copy/Export.h"
#include "device/PlayCounts.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

namespace lists_test {
namespace {

using ITunesDBBuilder::TrackSpec;

struct BuiltDevice {
    QByteArray db;
    QByteArray playCounts;
};

const BuiltDevice& device() {
    static const BuiltDevice d = [] {
        std::vector<TrackSpec> tracks = ITunesDBBuilder::largeLibrary(60000);
        for (size_t i = 0; i < tracks.size(); ++i) {
            TrackSpec& t = tracks[i];
            if (i % 97 == 3) t.comment = QStringLiteral("a \"quoted\" note\tand a tab");
            if (i % 101 == 5) t.title = QStringLiteral("  Caf\u00e9 \u00fcber \u4e2d\u6587 ") + t.title;
            if (i % 103 == 7) t.artist.clear();
            if (i % 107 == 9) t.album.clear();
            if (i % 109 == 11) t.composer.clear();
            if (i % 113 == 13) t.genre.clear();
            if (i % 127 == 17) t.track = 1234;
            if (i % 131 == 19) t.year = 0;
            if (i % 137 == 23) t.size = 3000000000u;
            if (i % 139 == 29) t.timeMs = 5 * 3600 * 1000 + 1234;
            if (i % 149 == 31) t.rating = 70;
        }
        auto every = [&](int n, int step, int from) {
            std::vector<int32_t> ids;
            for (int i = from; i < int(tracks.size()) && int(ids.size()) < n; i += step)
                ids.push_back(i + 1);
            return ids;
        };
        const std::vector<ITunesDBBuilder::PlaylistSpec> playlists = {
            {QStringLiteral("Across The Library"), every(600, 97, 2)},
            {QStringLiteral("Jazz Evenings"), every(3000, 5, 0)},
            {QStringLiteral("Gone Songs"), {70001, 4, 70002, 9}}};
        ITunesDBBuilder::DatabaseOptions o;
        o.deviceName = QStringLiteral("Golden iPod");
        o.podcastSection = true;
        std::vector<ITunesDBBuilder::PlayCountEntry> pc(tracks.size());
        for (size_t i = 0; i < tracks.size(); ++i) {
            if (i % 4 == 0) {
                pc[i].plays = 1 + int(i % 5);
                pc[i].lastPlayed = tracks[i].dateAdded + 86400 * 250;
            }
            pc[i].rating = tracks[i].rating;
        }
        return BuiltDevice{ITunesDBBuilder::buildITunesDB(tracks, playlists, o),
                           ITunesDBBuilder::buildPlayCounts(pc, 28)};
    }();
    return d;
}

struct GoldenCase {
    const char* name;
    QLocale locale;
    const char* all;
    const char* allByDate;
    const char* playlist;
    const char* playlistByDate;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

class ExportGoldenTest : public ListsTest, public ::testing::WithParamInterface<GoldenCase> {
protected:
    void TearDown() override {
        QLocale::setDefault(saved);
        ListsTest::TearDown();
    }

    // The database read as the song table load reads it: tracks, playlists, play counts.
    void readDevice() {
        const BuiltDevice& d = device();
        ASSERT_EQ(TestSupport::readDatabase(d.db, true), 60000);
        PlayCounts::mergePlayCounts(d.playCounts);
        TestSupport::showArtistList(*w);
    }

    // The SHA-256 of the file the export writes for the visible list, every column shown.
    QString exportHash(ListBox& list) {
        EXPECT_TRUE(list.visible());
        for (int c = 0; c < list.columnCount(); ++c)
            list.setColumnUserResizable(c, true);
        const QString path = dir.path() + QStringLiteral("/Korvessa Export.tab");
        QFile::remove(path);
        dialogs.queueItem(FolderItem(path));
        SongModule::ExportCurrentList();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<no file>");
        return QString::fromLatin1(
            QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
    }

    struct Hashes {
        QString all, allByDate, playlist, playlistByDate;
    };
    Hashes exportAll() {
        Hashes h;
        readDevice();
        pass();
        EXPECT_EQ(w->ListBox1->listCount(), 60000);
        h.all = exportHash(*w->ListBox1);
        w->ListBox1->setSortedColumn(-1);
        w->ListBox1->pressHeader(SongModule::addedCol);
        h.allByDate = exportHash(*w->ListBox1);

        w->BuildPlaylists();
        PlaylistWindow& drawer = PlaylistWindow::instance();
        ListBox& box = *drawer.PlaylistBox;
        box.setListIndex(-1);
        for (int r = 1; r < box.listCount(); ++r)
            if (box.cell(r, 0) != QStringLiteral("Jazz Evenings")) box.setSelected(r, true);
        Module1::playListChanged = true;
        pass();
        EXPECT_TRUE(w->ListBox1d->visible());
        EXPECT_EQ(w->ListBox1d->listCount(), 600 + 2);
        h.playlist = exportHash(*w->ListBox1d);
        w->ListBox1d->setSortedColumn(-1);
        w->ListBox1d->pressHeader(SongModule::addedCol);
        h.playlistByDate = exportHash(*w->ListBox1d);
        return h;
    }

    QLocale saved;
    QTemporaryDir dir;
    ScopedFakeDialogs dialogs;
};

TEST_P(ExportGoldenTest, ExportsOfAFullDeviceAreByteForByteAsBefore) {
    const GoldenCase& c = GetParam();
    QLocale::setDefault(c.locale);
    const Hashes h = exportAll();
    EXPECT_EQ(h.all, QLatin1String(c.all));
    EXPECT_EQ(h.allByDate, QLatin1String(c.allByDate));
    EXPECT_EQ(h.playlist, QLatin1String(c.playlist));
    EXPECT_EQ(h.playlistByDate, QLatin1String(c.playlistByDate));
}

// en_US: a short time without seconds; C: with seconds.
INSTANTIATE_TEST_SUITE_P(
    Locales, ExportGoldenTest,
    ::testing::Values(GoldenCase{"en_US", QLocale(QLocale::English, QLocale::UnitedStates),
                                 "62eee359e2d82cf5ab30d8110ad415a635f2710816a22a1a8ae13ebc78295ce2",
                                 "0faec84510146238ffe1e12eebb5218a3899856993f4c14cd4d36629d25a1300",
                                 "703b2db0f2a73acdfc93b392b55db7fb28869b4eb54c6a9dd3708c6eadc8da2e",
                                 "4caec99c7ed40f6c55956cb8dcf2125596d6d7f6bb2b2cc46807feb5b8094ce2"},
                      GoldenCase{"C", QLocale::c(),
                                 "f086ba7e799faaf90951b7749c16e890dc066e8515f06a115105db840271bbd1",
                                 "f84f4729d3d912c43ccb4f2d0fd635d966aa0ea5ab664e82a9ffe5114d29877c",
                                 "9b2f5079e53f4c2715fa3f9c46e691201bef26625571ee734e756a67271844a3",
                                 "e29c41d9de2d381c9c6f8da4048b1f509338a6598fd3b0fe82a398da765568ce"}),
    [](const ::testing::TestParamInfo<GoldenCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace lists_test

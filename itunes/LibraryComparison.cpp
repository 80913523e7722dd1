#include "itunes/LibraryComparison.h"

#include "app/Module1.h"
#include "app/ProgressWindow.h"
#include "copy/SongModuleState.h"
#include "framework/Text.h"
#include "itunes/ParseiTunesXMLThread.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>

namespace LibraryComparison {
namespace {

template <typename T> void reorder(Array<T>& a, const std::vector<int>& order) {
    if (a.count() != int(order.size())) throw OutOfBoundsException();
    std::vector<T> sorted;
    sorted.reserve(order.size());
    for (int i : order)
        sorted.push_back(std::move(a.raw()[size_t(i)]));
    a.raw() = std::move(sorted);
}

// Equal once trimmed, or the device's placeholder for a field the library leaves empty.
bool sameField(const QString& device, const QString& library, const QString& placeholder) {
    const QString d = device.trimmed();
    const QString l = library.trimmed();
    return textEquals(d, l) || (textEquals(d, placeholder) && l.isEmpty());
}

} // namespace

std::vector<int> nameOrder(const Array<QString>& names) {
    std::vector<int> order(size_t(names.count()));
    for (int i = 0; i < names.count(); ++i)
        order[size_t(i)] = i;
    const std::vector<QString>& n = names.raw();
    std::sort(order.begin(), order.end(),
              [&n](int a, int b) { return textCompare(n[size_t(a)], n[size_t(b)]) < 0; });
    return order;
}

void sortLibraryByName() {
    using namespace SongModule;
    const std::vector<int> order = nameOrder(aSongNamesiTunes);
    reorder(aSongNamesiTunes, order);
    reorder(aSongArtistiTunes, order);
    reorder(aSongTimesiTunes, order);
    reorder(aSongAlbumiTunes, order);
    reorder(aSongTrackNumiTunes, order);
    reorder(aSongBitRateiTunes, order);
    reorder(aSongKindiTunes, order);
}

bool sameSong(int row, int timeMs, int j) {
    using Module1::aSongs;
    using namespace SongModule;
    if (!sameField(aSongs(row, Module1::artCol), aSongArtistiTunes(j),
                   QStringLiteral("Unnamed Artist")))
        return false;
    if (!sameField(aSongs(row, Module1::albCol), aSongAlbumiTunes(j),
                   QStringLiteral("Unnamed Album")))
        return false;
    if (Val(aSongs(row, Module1::trackNumCol)) != aSongTrackNumiTunes(j)) return false;
    // Strictly less than a second apart, in either direction.
    const qint64 library = aSongTimesiTunes(j);
    if (!(library - 1000 < timeMs && timeMs < library + 1000)) return false;
    if (Val(aSongs(row, Module1::brateCol)) != aSongBitRateiTunes(j)) return false;
    return textEquals(aSongs(row, Module1::typeCol), aSongKindiTunes(j));
}

} // namespace LibraryComparison

namespace {

// One device song as the comparison meets it: its place in the per-row arrays, its row in
// the song table, its name and length.
struct DeviceSong {
    int index;
    int row;
    QString name;
    int timeMs;
};

// The per-row arrays in name order, as a list of their own: the arrays stay in row order
// for every other reader while the comparison yields.
std::vector<DeviceSong> devicesInNameOrder() {
    using namespace SongModule;
    std::vector<DeviceSong> songs;
    songs.reserve(size_t(aSongsName.count()));
    for (int p = 0; p <= aSongsName.ubound(); ++p)
        songs.push_back({p, aSongsNum(p), aSongsName(p), aSongsTime(p)});
    std::sort(songs.begin(), songs.end(), [](const DeviceSong& a, const DeviceSong& b) {
        return textCompare(a.name, b.name) < 0;
    });
    return songs;
}

} // namespace

void ParseiTunesXMLThread::compareWithLibrary() {
    using namespace SongModule;
    ProgressWindow::instance().CopyStatic->setText(QStringLiteral("Sorting lists..."));
    LibraryComparison::sortLibraryByName();
    const std::vector<DeviceSong> songs = devicesInNameOrder();
    ProgressWindow::instance().ProgressBar1->setMaximum(aSongsTime.ubound());

    ProgressWindow::instance().CopyStatic->setText(QStringLiteral("Comparing Songs..."));
    const int last = aSongNamesiTunes.ubound();
    // Every library name before `start` is smaller than the current device name, and so
    // smaller than every later one: the scan never goes back past it.
    int start = 0;
    for (int i = 0; i < int(songs.size()); ++i) {
        if (Module1::CancelList) break;
        showProgress(i);
        const DeviceSong& song = songs[size_t(i)];
        bool inLibrary = false;
        for (int j = start; j <= last; ++j) {
            const int order = textCompare(aSongNamesiTunes(j), song.name);
            if (order > 0) break;
            if (order < 0) {
                start = j + 1;
            } else if (LibraryComparison::sameSong(song.row, song.timeMs, j)) {
                // The first track that passes settles it.
                inLibrary = true;
                break;
            }
            yieldPoint();
        }
        isAlreadyIniTunes(song.index) = inLibrary;
        yieldPoint();
    }
    ProgressWindow::instance().CopyStatic->setText(QStringLiteral("Selecting Songs..."));
}

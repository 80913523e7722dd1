#include "itunes/LibraryComparison.h"

#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "device/ProgressWindow.h"
#include "framework/Text.h"
#include "itunes/ParseiTunesXMLThread.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>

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

// The fields sameSong wants equal, as keys: equal keys are equal fields (textSortKey is
// one unit per unit, folded as textEquals folds).
struct FieldKey {
    std::u16string artist, album, kind;
    int trackNumber = 0;
    int bitRate = 0;
    bool operator==(const FieldKey&) const = default;
};

struct FieldKeyHash {
    size_t operator()(const FieldKey& k) const {
        const std::hash<std::u16string> h;
        size_t v = h(k.artist);
        for (size_t x : {h(k.album), h(k.kind), size_t(unsigned(k.trackNumber)),
                         size_t(unsigned(k.bitRate))})
            v = v * 1000003u ^ x;
        return v;
    }
};

// A device number as the library's whole number it can equal; none when it can equal none.
std::optional<int> wholeNumber(double v) {
    if (!(v >= double(std::numeric_limits<int>::min()) &&
          v <= double(std::numeric_limits<int>::max())) ||
        v != std::floor(v))
        return std::nullopt;
    return int(v);
}

// The library tracks of one name, grouped once by the fields that must be equal, each
// group's lengths sorted: a device song of that name is then looked up, not compared with
// every track of the name. The answer is sameSong's for some track of the name.
class NameGroup {
public:
    void build(int first, int end) {
        using namespace SongModule;
        byFields_.clear();
        for (int j = first; j < end; ++j) {
            FieldKey k{textSortKey(aSongArtistiTunes(j).trimmed()),
                       textSortKey(aSongAlbumiTunes(j).trimmed()), textSortKey(aSongKindiTunes(j)),
                       aSongTrackNumiTunes(j), aSongBitRateiTunes(j)};
            byFields_[std::move(k)].push_back(aSongTimesiTunes(j));
            yieldPoint();
        }
        for (auto& [key, times] : byFields_) {
            std::sort(times.begin(), times.end());
            yieldPoint();
        }
    }

    bool holds(int row, int timeMs) const {
        using Module1::aSongs;
        const std::optional<int> track = wholeNumber(Val(aSongs(row, Module1::trackNumCol)));
        const std::optional<int> rate = wholeNumber(Val(aSongs(row, Module1::brateCol)));
        if (!track || !rate) return false;
        const std::u16string kind = textSortKey(QString(aSongs(row, Module1::typeCol)));
        for (const std::u16string& artist :
             candidates(aSongs(row, Module1::artCol), QStringLiteral("Unnamed Artist")))
            for (const std::u16string& album :
                 candidates(aSongs(row, Module1::albCol), QStringLiteral("Unnamed Album"))) {
                const auto it = byFields_.find(FieldKey{artist, album, kind, *track, *rate});
                if (it == byFields_.end()) continue;
                // Strictly less than a second apart, in either direction.
                const std::vector<int>& times = it->second;
                const qint64 t = timeMs;
                const auto near = std::upper_bound(times.begin(), times.end(), t - 1000,
                                                   [](qint64 v, int e) { return v < e; });
                if (near != times.end() && *near < t + 1000) return true;
            }
        return false;
    }

private:
    // The library values a device field is equal to: itself trimmed, and none for the
    // device's placeholder.
    static std::vector<std::u16string> candidates(const QString& device,
                                                  const QString& placeholder) {
        const QString d = device.trimmed();
        std::vector<std::u16string> keys{textSortKey(d)};
        if (textEquals(d, placeholder)) keys.push_back(std::u16string());
        return keys;
    }

    std::unordered_map<FieldKey, std::vector<int>, FieldKeyHash> byFields_;
};

// Names with no more tracks than this are compared track by track: grouping them would cost
// more than it saves.
constexpr int kGroupedFrom = 16;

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
    // smaller than every later one: the scan never goes back past it. The tracks of the
    // current name are [start, end); a name many tracks share is grouped once for all the
    // device songs of that name.
    int start = 0;
    int end = -1; // the current name's range not found yet
    NameGroup group;
    bool grouped = false;
    for (int i = 0; i < int(songs.size()); ++i) {
        if (Module1::CancelList) break;
        showProgress(i);
        const DeviceSong& song = songs[size_t(i)];
        if (end < 0 || start >= end || textCompare(aSongNamesiTunes(start), song.name) != 0) {
            while (start <= last && textCompare(aSongNamesiTunes(start), song.name) < 0) {
                ++start;
                yieldPoint();
            }
            end = start;
            while (end <= last && textCompare(aSongNamesiTunes(end), song.name) == 0) {
                ++end;
                yieldPoint();
            }
            grouped = false;
        }
        bool inLibrary = false;
        if (end - start > kGroupedFrom) {
            if (!grouped) group.build(start, end);
            grouped = true;
            inLibrary = group.holds(song.row, song.timeMs);
        } else {
            // The first track that passes settles it.
            for (int j = start; j < end && !inLibrary; ++j) {
                inLibrary = LibraryComparison::sameSong(song.row, song.timeMs, j);
                yieldPoint();
            }
        }
        isAlreadyIniTunes(song.index) = inLibrary;
        yieldPoint();
    }
    ProgressWindow::instance().CopyStatic->setText(QStringLiteral("Selecting Songs..."));
}

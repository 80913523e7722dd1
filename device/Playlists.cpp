#include "device/Playlists.h"

#include "device/DatabaseReader.h"
#include "device/DevicePath.h"
#include "device/Module1.h"
#include "framework/DeviceBytes.h"
#include "framework/Encodings.h"
#include "framework/FileRead.h"
#include "framework/HandlerGuard.h"
#include "framework/Text.h"
#include "platform/SpecialFolders.h"

#include <algorithm>
#include <cstring>

namespace {

// A list keeps at most this many entries (rows 2 .. 60000).
constexpr int kMaxEntries = 59999;
// The name of a playlist is read from the first 512 bytes of its first data object.
constexpr qsizetype kNameWindow = 512;

int g_generation = 0;

// Thrown at a yield point of a reader that a newer read has replaced; caught in Event_Run.
struct Superseded {};

// The text of the first data object in d[from, end): its length field at offset 28 read
// whole (signed), the text from offset 40, both within the 512 bytes from the tag and
// within [from, end). A negative length, or none of it inside the window, is empty text.
// It does not yield: the reader yields through its own checked step() before it stores the
// name, so that a reader replaced meanwhile never writes it into the new table.
QString firstObjectName(const QByteArray& d, qsizetype from, qsizetype end) {
    const qsizetype tag = DatabaseReader::findTag(d, "mhod", from, end);
    if (tag < 0) return QString();
    const qsizetype windowEnd = std::min(end, tag + kNameWindow);
    const int32_t len = DeviceBytes::int32LE(d.constData(), windowEnd, tag + 28);
    const qsizetype avail = std::max<qsizetype>(0, windowEnd - (tag + 40));
    const qsizetype n = std::clamp<qsizetype>(len, 0, avail) & ~qsizetype(1);
    return Encodings::fromUtf16LE(d.constData() + tag + 40, n);
}

} // namespace

namespace Module1 {

QString ReadiPodName(const QByteArray& block) {
    yieldPoint();
    const qsizetype first = DatabaseReader::findTag(block, "mhyp");
    if (first < 0) return QString();
    qsizetype end = DatabaseReader::findTag(block, "mhyp", first + 4);
    if (end < 0) end = block.size();
    return firstObjectName(block, first + 4, end);
}

std::shared_ptr<ReadPlaylistsThread> ReadPlayLists(const QByteArray& text, qsizetype from,
                                                   qsizetype partBytes) {
    std::shared_ptr<ReadPlaylistsThread> reader;
    guarded(QStringLiteral("NilObject in Read Playlists"),
            QStringLiteral("OutOfBounds in Read PlayLists"), [&] {
                ReadPlaylistsThread::stopAll();
                reader = std::make_shared<ReadPlaylistsThread>(text, from, partBytes);
                reader->Run();
            });
    return reader;
}

} // namespace Module1

ReadPlaylistsThread::ReadPlaylistsThread(QByteArray data, qsizetype from, qsizetype partBytes)
    : text_(std::move(data)), from_(std::clamp<qsizetype>(from, 0, text_.size())),
      generation_(g_generation),
      cellBound_(cellBoundFor(std::max(partBytes, text_.size()))) {
    setName(QStringLiteral("ReadPlaylistsThread"));
}

void ReadPlaylistsThread::stopAll() {
    ++g_generation;
}

void ReadPlaylistsThread::step() {
    yieldPoint();
    if (generation_ != g_generation) throw Superseded{};
}

void ReadPlaylistsThread::ensureRows(int rowUbound) {
    auto& table = Module1::aPlaylists;
    if (rowUbound <= table.ubound(1)) return;
    if (static_cast<long long>(rowUbound + 1) * table.columnCount() > cellBound_)
        throw OutOfBoundsException();
    table.redim(rowUbound, table.ubound(2));
}

void ReadPlaylistsThread::Event_Run() {
    try {
        guarded(QStringLiteral("NilObject in Read Playlist Thread"),
                QStringLiteral("OutOfBounds in Read Playlist Thread"), [this] { body(); });
    } catch (const Superseded&) {
        // A newer read owns the tables now.
    }
}

void ReadPlaylistsThread::body() {
    using DatabaseReader::findTag;
    if (generation_ != g_generation) return;
    const QByteArray& text = text_;
    const qsizetype size = text.size();

    // The items of the mounted iPod's iTunes folder give room for its On-The-Go files.
    // The listing is read once for the whole read: reading it for every item made thousands
    // of saved On-The-Go files take minutes.
    QStringList items;
    if (Module1::iPodFound) {
        const FolderItem folder = DatabaseReader::selectediPodITunesFolder();
        if (folder.exists()) items = folder.entryNames();
    }
    const int itemCount = int(items.size());
    step();

    // The playlists are the "mhyp" records before the first "mhlp" tag.
    qsizetype listEnd = findTag(text, "mhlp", from_);
    if (listEnd < 0) listEnd = size;
    std::vector<qsizetype> starts; // each playlist's tag
    for (qsizetype p = findTag(text, "mhyp", from_, listEnd); p >= 0;
         p = findTag(text, "mhyp", p + 4, listEnd)) {
        starts.push_back(p);
        step();
    }
    const int playlists = int(starts.size());

    // Each playlist's chunk runs to the next "mhyp" tag anywhere in the text (the last one
    // of the list runs on past the "mhlp" tag). Its entries are the "mhip" tags from its
    // first data object on.
    struct Chunk {
        qsizetype begin, end, items;
        int count;
    };
    std::vector<Chunk> chunks;
    chunks.reserve(starts.size());
    int mostEntries = 0;
    for (int i = 0; i < playlists; ++i) {
        const qsizetype begin = starts[size_t(i)] + 4;
        qsizetype end = i + 1 < playlists ? starts[size_t(i) + 1] : findTag(text, "mhyp", begin);
        if (end < 0) end = size;
        qsizetype items = findTag(text, "mhod", begin, end);
        if (items < 0) items = begin;
        int count = 0;
        for (qsizetype q = findTag(text, "mhip", items, end); q >= 0 && count < kMaxEntries;
             q = findTag(text, "mhip", q + 4, end))
            ++count;
        mostEntries = std::max(mostEntries, count);
        chunks.push_back({begin, end, items, count});
        step();
    }

    // An empty table with a column for every playlist and every possible On-The-Go file.
    // Rows are added as lists need them, so a crafted file cannot make it huge. The count
    // of lists changes together with the table, without a yield between them: the playlist
    // drawer, which may fill itself meanwhile, reads the one by the other.
    const int columnUbound = 1 + playlists + itemCount;
    if (static_cast<long long>(mostEntries + 2) * (columnUbound + 1) > cellBound_)
        throw OutOfBoundsException();
    Module1::numOfLists = 1 + playlists;
    auto& table = Module1::aPlaylists;
    table.clear();
    table.redim(mostEntries + 1, columnUbound);

    // The playlists.
    int k = 2;
    for (; k <= Module1::numOfLists; ++k) {
        const int c = k - 2;
        const Chunk& ch = chunks[size_t(c)];
        const QString name = firstObjectName(text, ch.begin, ch.end);
        step();
        table(0, c) = name;
        const int count = ch.count;
        maxNumEntries = std::max(maxNumEntries, count);
        table(1, c) = QString::number(count);
        qsizetype q = findTag(text, "mhip", ch.items, ch.end);
        for (int i = 1; i <= count && q >= 0; ++i) {
            const qsizetype next = findTag(text, "mhip", q + 4, ch.end);
            // An item runs to the next item; the last one is the 128 bytes after its tag.
            const qsizetype itemEnd = i < count && next >= 0 ? next : std::min(ch.end, q + 4 + 128);
            table(i + 1, c) =
                Str(DeviceBytes::int32LE(text.constData(), itemEnd, q + 24));
            q = next;
            step();
        }
        step();
    }
    // k is now numOfLists + 1: the first On-The-Go list goes after the last playlist.

    // The On-The-Go lists.
    if (Module1::iPodFound) {
        const FolderItem folder = DatabaseReader::selectediPodITunesFolder();
        if (folder.exists()) {
            if (ReadOTG(folder.child(QStringLiteral("OTGPlaylistInfo")), k, QString())) {
                int s = 1;
                for (int i = 1; i <= itemCount; ++i) {
                    step();
                    const FolderItem item = folder.child(items[i - 1]);
                    if (item.isNil()) continue;
                    if (!textEquals(item.name().left(16), QStringLiteral("OTGPlaylistInfo_")))
                        continue;
                    if (ReadOTG(item, k, QStringLiteral("-Saved-") + QString::number(s))) ++s;
                }
            }
        }
    } else if (DevicePath::phone()) {
        const FolderItem temp = Platform::temporaryFolder();
        if (!temp.isNil() && temp.exists())
            ReadOTG(temp.child(QStringLiteral("OTGPlaylistInfo")), k, QString());
    }

    // The table trimmed to the longest list.
    table.redim(maxNumEntries + 1, Module1::numOfLists);
}

bool ReadPlaylistsThread::ReadOTG(const FolderItem& item, int& k, const QString& suffix) {
    if (item.isNil() || !item.exists()) return false;
    // A mounted iPod's file linked off the device is read as missing.
    if (Module1::iPodFound && !DatabaseReader::onSelectediPod(item)) return false;
    // A FIFO, a device node or an oversized file in an On-The-Go file's place holds no list.
    const FileRead::Result read = FileRead::readWhole(item.path(), DatabaseReader::kMaxOTGBytes);
    if (!read) {
        if (read.failure == FileRead::Failure::Missing) throw NilObjectException();
        return true;
    }
    const QByteArray& data = *read.bytes;
    step();
    const qsizetype size = data.size();
    // The file's entries have their own bytes: the table may grow by what they can hold.
    cellBound_ = std::min(kMaxCells, cellBound_ + kCellsPerFileByte * (long long)size);
    if (size <= 20) return true;
    const int32_t headerLength = DeviceBytes::int32LE(data, 4);
    const int32_t count = DeviceBytes::int32LE(data, 12);
    if (count <= 0) return true;

    auto& table = Module1::aPlaylists;
    Module1::numOfLists = Module1::numOfLists + 1;
    const int c = k - 2;
    table(0, c) = QStringLiteral("On-The-Go") + suffix;

    // Only entries whose four bytes lie inside the file are looked at, so a count larger
    // than the file can hold costs nothing.
    const long long firstIndex =
        headerLength >= 0 ? 0 : (-static_cast<long long>(headerLength) + 3) / 4;
    const long long inFile = (static_cast<long long>(size) - 4 - headerLength) / 4 + 1;
    const long long lastIndex = std::min<long long>(count, inFile) - 1;
    int stored = 0;
    for (long long j = firstIndex; j <= lastIndex && stored < kMaxEntries; ++j) {
        step();
        const long long off = headerLength + 4 * j;
        if (off < 0 || off + 4 > size) continue;
        const long long row = static_cast<long long>(DeviceBytes::int32LE(data, off)) + 1;
        if (row < 1 || row > Module1::aSongs.ubound(1)) continue;
        ++stored;
        ensureRows(stored + 1);
        table(stored + 1, c) = Module1::aSongs(int(row), Module1::songIDcol);
    }
    table(1, c) = QString::number(stored);
    maxNumEntries = std::max(maxNumEntries, stored);
    k = k + 1;
    return true;
}

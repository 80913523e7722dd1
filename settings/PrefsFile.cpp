#include "settings/PrefsFile.h"

#include "copy/SongModuleState.h"
#include "device/Module1.h"
#include "framework/BinaryStream.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"
#include "platform/SpecialFolders.h"
#include "settings/AliasRecords.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <limits>

namespace PrefsFile {
namespace {

// Unset means the real screens are asked. A list that is set but empty still counts as an override
// and stands for no screens at all.
std::optional<QList<QRect>> screenAreasOverride;

// A reference field: a signed 32-bit byte count, then that many bytes.
void writeReference(BinaryStream& s, const QByteArray& ref) {
    // The count goes first because the bytes have no end mark; readReference depends on it to find
    // the next field.
    s.writeInt32(static_cast<int32_t>(ref.size()));
    s.write(ref);
}

// False when the count is negative or runs past the end (nothing is read then).
bool readReference(BinaryStream& s, QByteArray& ref) {
    const int32_t n = s.readInt32();
    // The count itself may be cut short, hence the first test. With 12 bytes left, a count of 12
    // passes and 13 is refused; a count of 0 gives an empty reference.
    if (s.readPastEnd() || n < 0 || n > s.length() - s.position()) return false;
    ref = s.read(n);
    return true;
}

// The reference field of a file-item option.
QByteArray referenceFor(const FolderItem& item) {
    // An item that is set but does not exist is stored as "nil" by CreateAliasRecord, so its path
    // does not survive a save.
    if (item.isNil()) return kNoItem;
    return Module1::CreateAliasRecord(item);
}

bool isNoItem(const QByteArray& ref) {
    return textEquals(QString::fromUtf8(ref), "nil");
}

// Every letter but "F" makes its column resizable.
bool letterIsResizable(QChar letter) {
    return !textEquals(QString(letter), "F");
}

} // namespace

FolderItem fileItem() {
    const FolderItem prefs = Platform::preferencesFolder();
    if (prefs.isNil()) return {};
    return prefs.child(kFileName);
}

// Out-of-range values stop at the limit instead of wrapping: 40000 is stored as 32767, where a
// bare cast would give -25536.
int16_t toInt16(int value) {
    return static_cast<int16_t>(std::clamp<int>(value, std::numeric_limits<int16_t>::min(),
                                                std::numeric_limits<int16_t>::max()));
}

// The order and width of these writes are the file format, and decode must mirror them field by
// field. Both trailing groups are written whatever hasDialogGroup and hasPhoneGroup say.
QByteArray encode(const PrefsRecord& r) {
    BinaryStream s = BinaryStream::fromBytes({});
    s.writePString(r.version);
    s.writeInt16(r.left);
    s.writeInt16(r.top);
    s.writeInt16(r.width);
    s.writeInt16(r.height);
    s.writeBoolean(r.copyOverOrig);
    s.writeBoolean(r.autoCheckVersion);
    s.writeInt16(r.columnCount);
    s.writePString(r.columnWidths);
    s.writePString(r.resizability);
    s.writeBoolean(r.isComposerFiltered);
    s.writeInt16(r.playListSide);
    s.writeBoolean(r.disableRowShading);
    s.writeBoolean(r.changeCharsForPC);
    s.writeInt16(r.renameSongsWhenCopied);
    s.writeBoolean(r.onlyIfNewerModDate);
    s.writeBoolean(r.disableFreeSpaceCheck);
    s.writeBoolean(r.preserveRatings);
    writeReference(s, r.quicktimeLocation);
    s.writeBoolean(r.overwriteTags);
    s.writeInt16(r.copyDestFolderType);
    writeReference(s, r.iTunesXMLLocation);
    s.writeBoolean(r.dontShowAddDialog);
    s.writeBoolean(r.dontShowCloneDialog);
    s.writeInt16(r.reserved25);
    s.writeInt16(r.reserved26);
    s.writeBoolean(r.enableiPhoneSupport);
    s.writeBoolean(r.dontShowiPhoneWarning);
    return s.bytes();
}

std::optional<PrefsRecord> decode(const QByteArray& bytes) {
    BinaryStream s = BinaryStream::fromBytes(bytes);
    PrefsRecord r;
    r.version = s.readPString();
    r.left = s.readInt16();
    r.top = s.readInt16();
    r.width = s.readInt16();
    r.height = s.readInt16();
    r.copyOverOrig = s.readBoolean();
    r.autoCheckVersion = s.readBoolean();
    r.columnCount = s.readInt16();
    r.columnWidths = s.readPString();
    r.resizability = s.readPString();
    r.isComposerFiltered = s.readBoolean();
    r.playListSide = s.readInt16();
    r.disableRowShading = s.readBoolean();
    r.changeCharsForPC = s.readBoolean();
    r.renameSongsWhenCopied = s.readInt16();
    r.onlyIfNewerModDate = s.readBoolean();
    r.disableFreeSpaceCheck = s.readBoolean();
    r.preserveRatings = s.readBoolean();
    // A bad count leaves no way to tell where the next field starts, so the whole record is given
    // up here.
    if (!readReference(s, r.quicktimeLocation)) return std::nullopt;
    r.overwriteTags = s.readBoolean();
    r.copyDestFolderType = s.readInt16();
    if (!readReference(s, r.iTunesXMLLocation)) return std::nullopt;
    // The reads above do not stop at the end of the data, so this test is what rejects a record
    // cut short among its fixed fields.
    if (s.readPastEnd()) return std::nullopt;

    // A file may end exactly here or after the dialog group. The flag tells apply to leave the
    // options of a missing group alone instead of setting them to the record's defaults.
    r.hasDialogGroup = !s.eof();
    if (r.hasDialogGroup) {
        r.dontShowAddDialog = s.readBoolean();
        r.dontShowCloneDialog = s.readBoolean();
        r.reserved25 = s.readInt16();
        r.reserved26 = s.readInt16();
        // A partly present group refuses the whole record, unlike LegacyPrefs::decode, which keeps
        // the groups before the cut.
        if (s.readPastEnd()) return std::nullopt;
    }
    r.hasPhoneGroup = !s.eof();
    if (r.hasPhoneGroup) {
        r.enableiPhoneSupport = s.readBoolean();
        r.dontShowiPhoneWarning = s.readBoolean();
        if (s.readPastEnd()) return std::nullopt;
    }
    return r;
}

PrefsRecord capture(const PrefsWindowState& window) {
    PrefsRecord r;
    r.version = window.shortVersion;
    r.left = toInt16(window.bounds.left());
    r.top = toInt16(window.bounds.top());
    r.width = toInt16(window.bounds.width());
    r.height = toInt16(window.bounds.height());
    r.copyOverOrig = Module1::copyOverOrig;
    r.autoCheckVersion = Module1::AutoCheckVersion;
    r.columnCount = toInt16(window.columnCount);
    // Only the first list's widths are saved; apply gives that one text to all the lists.
    r.columnWidths = window.columnWidths[0];
    // The letters come from the global, not from the lists' columns.
    const std::vector<bool>& sizeable = Module1::columnIsSizeable.raw();
    // Writes one letter per column, with F for columns the global does not reach: four columns and
    // a global of true, false give "TFFF". The text is thus never longer than the column count,
    // which apply requires when it reads the file back.
    for (int i = 0; i < window.columnCount; ++i) {
        const bool on = i < static_cast<int>(sizeable.size()) && sizeable[static_cast<size_t>(i)];
        r.resizability += on ? QChar('T') : QChar('F');
    }
    r.isComposerFiltered = Module1::IsComposerFiltered;
    r.playListSide = toInt16(Module1::PlayListSide);
    r.disableRowShading = Module1::DisableRowShading;
    r.changeCharsForPC = Module1::changeCharsForPC;
    r.renameSongsWhenCopied = toInt16(Module1::RenameSongsWhenCopied);
    r.onlyIfNewerModDate = Module1::OnlyIfNewerModDate;
    r.disableFreeSpaceCheck = Module1::DisableFreeSpaceCheck;
    r.preserveRatings = Module1::preserveRatings;
    r.quicktimeLocation = referenceFor(Module1::QuicktimeLocation);
    r.overwriteTags = Module1::OverwriteTags;
    r.copyDestFolderType = toInt16(Module1::CopyDestFolderType);
    r.iTunesXMLLocation = referenceFor(SongModule::iTunesXMLLocation);
    r.dontShowAddDialog = SongModule::DontShowAddDialog;
    r.dontShowCloneDialog = SongModule::DontShowCloneDialog;
    r.reserved25 = 0;
    r.reserved26 = 0;
    r.enableiPhoneSupport = Module1::EnableiPhoneSupport;
    r.dontShowiPhoneWarning = SongModule::DontShowiPhoneWarning;
    return r;
}

// Judges only the far edges and the minimum size. Two screens of 1920 by 1080 give limits of 3840
// and 1080, so a left of 3840 passes and 3841 does not. Negative positions pass, as a screen left
// of or above the main one needs. With no screens both limits are 0.
bool boundsAccepted(const QRect& stored, const QSize& minimum, const QList<QRect>& screenAreas) {
    // The widths are added up whatever the screens' arrangement.
    long long totalWidth = 0;
    int tallest = 0;
    for (const QRect& a : screenAreas) {
        totalWidth += a.width();
        tallest = std::max(tallest, a.height());
    }
    if (stored.left() > totalWidth) return false;
    if (stored.top() > tallest) return false;
    if (stored.width() < minimum.width()) return false;
    if (stored.height() < minimum.height()) return false;
    return true;
}

// Malformed is returned before anything has changed. With either other result the options and
// columns have been set, and the result only tells whether the bounds were taken too.
ApplyResult apply(const PrefsRecord& r, PrefsWindowState& window, const QList<QRect>& screenAreas) {
    // A resizability text with more letters than the lists have columns belongs to no layout
    // we know: the file is taken as damaged and nothing of it is used.
    if (r.resizability.size() > window.columnCount) return ApplyResult::Malformed;

    // A refused place or size (a screen since detached, a too-small window) keeps the window
    // where it is, but the options in the file still count: otherwise the next save would
    // replace every saved option with the start-up values.
    const QRect stored(r.left, r.top, r.width, r.height);
    const bool boundsOk = boundsAccepted(stored, window.minimumSize, screenAreas);
    if (boundsOk) window.bounds = stored;

    Module1::copyOverOrig = r.copyOverOrig;
    Module1::AutoCheckVersion = r.autoCheckVersion;

    // Lists that have gained columns since the file was written: the new ones get width 50.
    QString widths = r.columnWidths;
    // A record of 10 columns read into lists of 12 gets ",50,50" appended. When the record has as
    // many columns or more, its text is used as it stands.
    for (int i = r.columnCount; i < window.columnCount; ++i)
        widths += QStringLiteral(",50");
    for (QString& w : window.columnWidths)
        w = widths;

    // Columns beyond the text keep the resizability they have.
    std::vector<bool>& sizeable = Module1::columnIsSizeable.raw();
    const size_t letters = static_cast<size_t>(r.resizability.size());
    // The loop below indexes without a range check, so the global and every list must first hold
    // at least as many entries as there are letters. They are only ever lengthened, which
    // preserves the entries beyond the text.
    if (sizeable.size() < letters) sizeable.resize(letters, false);
    for (std::vector<bool>& list : window.columnResizable)
        if (list.size() < letters) list.resize(letters, false);
    for (size_t i = 0; i < letters; ++i) {
        const bool on = letterIsResizable(r.resizability[static_cast<qsizetype>(i)]);
        // The global is set along with the lists because capture takes its letters from the
        // global; setting the lists alone would lose the change at the next save.
        sizeable[i] = on;
        for (std::vector<bool>& list : window.columnResizable)
            list[i] = on;
    }

    Module1::IsComposerFiltered = r.isComposerFiltered;
    Module1::PlayListSide = r.playListSide;
    Module1::DisableRowShading = r.disableRowShading;
    Module1::changeCharsForPC = r.changeCharsForPC;
    Module1::RenameSongsWhenCopied = r.renameSongsWhenCopied;
    Module1::OnlyIfNewerModDate = r.onlyIfNewerModDate;
    Module1::DisableFreeSpaceCheck = r.disableFreeSpaceCheck;
    Module1::preserveRatings = r.preserveRatings;
    // "nil" keeps the present location, but a reference whose item no longer exists sets it to
    // nil, since ReadAliasRecord returns an item only when it exists. The iTunesXMLLocation
    // reference below follows the same rule.
    if (!isNoItem(r.quicktimeLocation))
        Module1::QuicktimeLocation = Module1::ReadAliasRecord(r.quicktimeLocation);
    Module1::OverwriteTags = r.overwriteTags;
    Module1::CopyDestFolderType = r.copyDestFolderType;
    if (!isNoItem(r.iTunesXMLLocation))
        SongModule::iTunesXMLLocation = Module1::ReadAliasRecord(r.iTunesXMLLocation);
    if (r.hasDialogGroup) {
        SongModule::DontShowAddDialog = r.dontShowAddDialog;
        SongModule::DontShowCloneDialog = r.dontShowCloneDialog;
    }
    if (r.hasPhoneGroup) {
        Module1::EnableiPhoneSupport = r.enableiPhoneSupport;
        SongModule::DontShowiPhoneWarning = r.dontShowiPhoneWarning;
    }
    return boundsOk ? ApplyResult::Applied : ApplyResult::BoundsRefused;
}

QList<QRect> screenAreas() {
    if (screenAreasOverride) return *screenAreasOverride;
    // availableGeometry leaves out space the desktop reserves, such as task bars, so the limits in
    // boundsAccepted can be smaller than the full screens.
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

// Passing nullopt goes back to the real screens.
void setScreenAreasForTesting(std::optional<QList<QRect>> areas) {
    screenAreasOverride = std::move(areas);
}

// The result tells whether the file exists, not whether its values were used: an unreadable or
// refused file also gives true. MainWindow::ReadPrefs passes this on as its own result.
bool readPrefsFile(const FolderItem& file, PrefsWindowState& window) {
    if (file.isNil() || !file.exists()) return false;
    // A file that cannot be read or does not hold a whole record leaves every value as it is;
    // the start-up goes on, and the next save writes a sound file.
    const std::optional<BinaryStream> stream = BinaryStream::open(file);
    if (!stream) return true;
    const std::optional<PrefsRecord> record = decode(stream->bytes());
    if (!record) return true;
    // The ApplyResult is dropped on purpose of the rule above: malformed content and refused
    // bounds still count as a file found.
    apply(*record, window, screenAreas());
    return true;
}

bool writePrefsFile(const FolderItem& file, const PrefsWindowState& window) {
    if (file.isNil()) return false;
    BinaryStream s = BinaryStream::create(file);
    // The record is built whole in memory and handed over in one write. Success is judged by
    // commit alone.
    s.write(encode(capture(window)));
    return s.commit();
}

} // namespace PrefsFile

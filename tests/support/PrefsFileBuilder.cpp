/*
 * Encodes prefs fields one after another into a byte buffer, with no padding or field tags, so a
 * field's place in the file depends on those before it. The PrefsBytes methods append one value
 * and return the object, which lets calls be chained. buildV4Prefs() can stop after a given field
 * and buildV2Prefs() after a given group, which yields the shorter files. writeBytes() puts the
 * result on disk.
 */
#include "support/PrefsFileBuilder.h"

#include <QFile>
#include <stdexcept>

PrefsBytes& PrefsBytes::str8(const QByteArray& text) {
    // The length has to fit in one byte. The check comes before the first append, so a refused
    // text leaves the buffer unchanged. "4.0.0" is stored as the byte 5 and then its five
    // characters.
    if (text.size() > 255) throw std::invalid_argument("str8 longer than 255 bytes");
    bytes.append(static_cast<char>(text.size()));
    bytes.append(text);
    return *this;
}

PrefsBytes& PrefsBytes::int16(int value) {
    // Made unsigned so that the shift below brings in no sign bits. 664 (0x0298) is written as 02
    // 98, and -1 as FF FF.
    const auto v = static_cast<uint16_t>(static_cast<int16_t>(value));
    bytes.append(static_cast<char>(v >> 8));
    bytes.append(static_cast<char>(v & 0xff));
    return *this;
}

PrefsBytes& PrefsBytes::bool8(bool value) {
    bytes.append(value ? '\1' : '\0');
    return *this;
}

PrefsBytes& PrefsBytes::ref32(const QByteArray& ref) {
    const auto n = static_cast<uint32_t>(ref.size());
    // Shifts of 24, 16, 8 and 0 put the high byte first: "nil" is written as 00 00 00 03 and then
    // its three characters.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(static_cast<char>((n >> shift) & 0xff));
    bytes.append(ref);
    return *this;
}

PrefsBytes& PrefsBytes::raw(const QByteArray& b) {
    bytes.append(b);
    return *this;
}

QByteArray buildV4Prefs(const V4PrefsFields& f, int lastField) {
    PrefsBytes b;
    int field = 0;
    // Counts a field on each call, written or not, so the lines below must stay one per field and
    // in file order. With lastField 2 the result is the version (6 bytes for "4.0.0") and left (2
    // bytes); with 0 it is empty.
    const auto more = [&] { return ++field <= lastField; };
    if (more()) b.str8(f.version);
    if (more()) b.int16(f.left);
    if (more()) b.int16(f.top);
    if (more()) b.int16(f.width);
    if (more()) b.int16(f.height);
    if (more()) b.bool8(f.copyOverOrig);
    if (more()) b.bool8(f.autoCheckVersion);
    if (more()) b.int16(f.columnCount);
    if (more()) b.str8(f.columnWidths);
    if (more()) b.str8(f.resizability);
    if (more()) b.bool8(f.isComposerFiltered);
    if (more()) b.int16(f.playListSide);
    if (more()) b.bool8(f.disableRowShading);
    if (more()) b.bool8(f.changeCharsForPC);
    if (more()) b.int16(f.renameSongsWhenCopied);
    if (more()) b.bool8(f.onlyIfNewerModDate);
    if (more()) b.bool8(f.disableFreeSpaceCheck);
    if (more()) b.bool8(f.preserveRatings);
    if (more()) b.ref32(f.quicktimeLocation);
    if (more()) b.bool8(f.overwriteTags);
    if (more()) b.int16(f.copyDestFolderType);
    if (more()) b.ref32(f.iTunesXMLLocation);
    if (more()) b.bool8(f.dontShowAddDialog);
    if (more()) b.bool8(f.dontShowCloneDialog);
    if (more()) b.int16(f.reserved25);
    if (more()) b.int16(f.reserved26);
    if (more()) b.bool8(f.enableiPhoneSupport);
    if (more()) b.bool8(f.dontShowiPhoneWarning);
    return b.bytes;
}

QByteArray buildV2Prefs(const V2PrefsFields& f, char lastGroup) {
    PrefsBytes b;
    b.str8("2.1").int16(f.left).int16(f.top).int16(f.width).int16(f.height);
    b.bool8(f.artistAlbumFolders).bool8(f.copyOverOrig).bool8(f.autoCheckVersion);
    b.int16(7).str8("ignored");
    // Nine fixed flags that fill fields 11 to 19 and complete the first group, so that group A
    // starts at field 20.
    for (int k = 0; k < 9; ++k)
        b.bool8(true);
    // Groups add up: 'C' writes A, B and C. With '-' none of them is written.
    const auto upTo = [&](char group) { return lastGroup != '-' && group <= lastGroup; };
    if (upTo('A')) b.bool8(f.isComposerFiltered).bool8(f.composerAlbumFolders);
    // The three fixed flags hold the places of fields 22 to 24, ahead of playListSide at 25.
    if (upTo('B'))
        b.bool8(true).bool8(true).bool8(true).int16(f.playListSide).bool8(f.disableRowShading);
    if (upTo('C')) b.bool8(f.changeCharsForPC);
    if (upTo('D')) b.int16(f.renameSongsWhenCopied);
    if (upTo('E')) b.bool8(f.artistFolders);
    if (upTo('F')) b.bool8(f.onlyIfNewerModDate).bool8(f.disableFreeSpaceCheck);
    if (upTo('G')) b.bool8(true).bool8(true).bool8(true);
    if (upTo('H')) b.bool8(f.preserveRatings);
    if (upTo('I')) b.str8(f.quicktimePath).bool8(f.overwriteTags);
    return b.bytes;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A short write counts as a failure too. The file has been emptied by then, so its old content
    // is gone when this throws.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

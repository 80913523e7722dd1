/*
 * Loads the older prefs file in two stages: decode turns its bytes into a record, then apply
 * copies that record into the window state and the option globals. Nothing is applied until
 * decoding has succeeded, so a rejected file changes nothing. Groups the file lacks stay unset in
 * the record, and apply leaves their options as they were.
 */
#include "settings/LegacyPrefs.h"

#include "device/Module1.h"
#include "framework/BinaryStream.h"
#include "framework/Text.h"
#include "platform/SpecialFolders.h"

namespace LegacyPrefs {

FolderItem fileItem() {
    const FolderItem prefs = Platform::preferencesFolder();
    if (prefs.isNil()) return {};
    // The item is returned whether or not it exists; readLegacyPrefsFile makes that check.
    return prefs.child(kFileName);
}

std::optional<LegacyPrefsRecord> decode(const QByteArray& bytes) {
    BinaryStream s = BinaryStream::fromBytes(bytes);
    LegacyPrefsRecord r;
    // Fields are found only by reading in sequence, so unused values must still be read to keep
    // the later ones in place.
    s.readPString(); // version text
    r.left = s.readInt16();
    r.top = s.readInt16();
    r.width = s.readInt16();
    r.height = s.readInt16();
    r.artistAlbumFolders = s.readBoolean();
    r.copyOverOrig = s.readBoolean();
    r.autoCheckVersion = s.readBoolean();
    s.readInt16();
    s.readPString();
    for (int k = 0; k < 9; ++k)
        s.readBoolean();
    // One test after the last read covers the whole group, as the stream remembers an overrun.
    if (s.readPastEnd()) return std::nullopt;

    // Each later group is read only when the file goes on after the one before. A group cut
    // short is left out, and the file ends there.
    const auto cut = [&] { return s.readPastEnd(); };
    // Ending exactly between groups is normal for an older file, so what has been read so far is
    // the result.
    if (s.eof()) return r;
    LegacyPrefsRecord::GroupA a;
    a.isComposerFiltered = s.readBoolean();
    a.composerAlbumFolders = s.readBoolean();
    if (cut()) return r;
    // The group is stored only after the cut test, so a file ending after its first boolean leaves
    // `a` unset, not half filled.
    r.a = a;

    if (s.eof()) return r;
    LegacyPrefsRecord::GroupB b;
    for (int k = 0; k < 3; ++k)
        s.readBoolean();
    b.playListSide = s.readInt16();
    b.disableRowShading = s.readBoolean();
    if (cut()) return r;
    r.b = b;

    if (s.eof()) return r;
    // There is no cut test for a lone boolean: it relies on one taking a single byte, which is
    // there when the stream is not at its end.
    r.changeCharsForPC = s.readBoolean();

    if (s.eof()) return r;
    const int16_t naming = s.readInt16();
    // An int16 can be cut after its first byte, which the eof test above does not catch.
    if (cut()) return r;
    r.renameSongsWhenCopied = naming;

    if (s.eof()) return r;
    r.artistFolders = s.readBoolean();

    if (s.eof()) return r;
    LegacyPrefsRecord::GroupF f;
    f.onlyIfNewerModDate = s.readBoolean();
    f.disableFreeSpaceCheck = s.readBoolean();
    if (cut()) return r;
    r.f = f;

    if (s.eof()) return r;
    for (int k = 0; k < 3; ++k)
        s.readBoolean();
    if (cut()) return r;
    r.hasGroupG = true;

    if (s.eof()) return r;
    r.preserveRatings = s.readBoolean();

    if (s.eof()) return r;
    LegacyPrefsRecord::GroupI i;
    i.quicktimePath = s.readPString();
    i.overwriteTags = s.readBoolean();
    if (cut()) return r;
    r.i = i;
    return r;
}

void apply(const LegacyPrefsRecord& r, PrefsWindowState& window) {
    window.bounds = QRect(r.left, r.top, r.width, r.height);
    // Fields 6, 21 and 29 each choose a folder structure; the last one that is set wins.
    if (r.artistAlbumFolders) Module1::CopyDestFolderType = 2;
    Module1::copyOverOrig = r.copyOverOrig;
    Module1::AutoCheckVersion = r.autoCheckVersion;
    if (r.a) {
        Module1::IsComposerFiltered = r.a->isComposerFiltered;
        if (r.a->composerAlbumFolders) Module1::CopyDestFolderType = 3;
    }
    if (r.b) {
        Module1::PlayListSide = r.b->playListSide;
        Module1::DisableRowShading = r.b->disableRowShading;
    }
    // The first test asks whether the group was in the file, so a stored false is applied too.
    if (r.changeCharsForPC) Module1::changeCharsForPC = *r.changeCharsForPC;
    if (r.renameSongsWhenCopied) Module1::RenameSongsWhenCopied = *r.renameSongsWhenCopied;
    if (r.artistFolders && *r.artistFolders) Module1::CopyDestFolderType = 1;
    if (r.f) {
        Module1::OnlyIfNewerModDate = r.f->onlyIfNewerModDate;
        Module1::DisableFreeSpaceCheck = r.f->disableFreeSpaceCheck;
    }
    if (r.preserveRatings) Module1::preserveRatings = *r.preserveRatings;
    if (r.i) {
        const QString& path = r.i->quicktimePath;
        // The text "nil" keeps the current location, while an empty or relative path replaces it
        // with a nil item.
        if (!textEquals(path, "nil")) {
            // Only an absolute path names an item; the item need not exist.
            Module1::QuicktimeLocation =
                path.startsWith('/') && !path.contains(QChar(0)) ? FolderItem(path) : FolderItem();
        }
        Module1::OverwriteTags = r.i->overwriteTags;
    }
}

bool readLegacyPrefsFile(const FolderItem& file, PrefsWindowState& window) {
    if (file.isNil() || !file.exists()) return false;
    const std::optional<BinaryStream> stream = BinaryStream::open(file);
    if (!stream) return false;
    const std::optional<LegacyPrefsRecord> record = decode(stream->bytes());
    // Only a cut first group fails here; a file cut in a later group is applied as far as it goes
    // and counts as read.
    if (!record) return false;
    apply(*record, window);
    return true;
}

} // namespace LegacyPrefs

// One iTunes library file of arbitrary bytes through the reader of the songs-not-in-iTunes
// view: every cut stays inside the file, every piece is one track's text, and the values
// come out whatever the markers around them hold.
#include "FuzzCommon.h"

#include "itunes/LibraryXML.h"
#include "itunes/ParseiTunesXMLThread.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::initOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file = fuzz::bytes(data, size);
    const int version = LibraryXML::applicationVersion(file);
    (void)version;
    const std::optional<QByteArrayView> text = LibraryXML::trackText(file);
    if (!text) return 0;
    if (text->data() < file.constData() || text->data() + text->size() > file.constData() + size)
        std::abort();
    const std::optional<std::vector<QByteArrayView>> pieces =
        LibraryXML::pieces(*text, qsizetype(ParseiTunesXMLThread::kMaxLibraryTracks) + 2);
    if (!pieces || pieces->empty()) std::abort();
    if (qsizetype(pieces->size()) != text->count("</dict>") + 1) std::abort();
    for (QByteArrayView piece : *pieces) {
        if (piece.contains("</dict>")) std::abort();
        if (const std::optional<LibraryXML::TrackValues> t = LibraryXML::readPiece(piece)) {
            // Decoded texts come out trimmed.
            for (const QString* s : {&t->name, &t->artist, &t->album, &t->kind})
                if (*s != s->trimmed()) std::abort();
        }
    }
    return 0;
}

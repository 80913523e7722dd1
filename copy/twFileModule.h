#pragma once
#include "framework/FolderItem.h"
#include "framework/Seam.h"

#include <QIODevice>
#include <memory>

// The file copier the copy job and the iTunes jobs use for files on a mounted volume.
namespace twFileModule {

inline constexpr qint64 kChunkSize = 1048576; // bytes moved in one step of a large copy
inline constexpr int kChunksPerGroup = 10;    // chunks between two cancel checks
inline constexpr qint64 kMegabyte = 1048576;  // unit of the threshold

// Copies `source` to `destination` (a file to make, or a folder to make the copy in under
// the source's name). A file of up to `threshold` megabytes takes the platform's file copy
// in one call, with the per-file bar of the progress window hidden when `showProgress`. A
// larger one is copied in 1 MiB chunks, yielding after each; every 10 chunks it tests
// Module1::CancelList and, when `showProgress`, moves ProgressWindow's ProgressBar2 (whose
// maximum becomes its width in pixels), which ends full.
//
// True only when the target holds a complete copy. False, with nothing left under the
// target's name, when there is nothing to copy (a nil or missing source, a folder as
// source, a nil destination or no target name), when a read or a write fails (the copy
// stops there) or when the cancel flag was raised during a chunked copy. A large source
// that cannot be opened, or a target that cannot be created, throws NilObjectException
// before anything is made. A target that is the source itself (the source's own folder as
// destination, or a link to the source) gives False and both are left as they are. The
// cancel flag is left as it is.
bool CopyFile(const FolderItem& source, const FolderItem& destination, bool showProgress,
              int threshold);

// How the chunked copy opens its two streams: CopyStreams::instance() is the files themselves
// unless a test put in streams that make a read or a write fail at a chosen point
// (tests/support/FakeCopyStreams.h). Between the program's own files the kernel moves the
// chunks; other streams go through read and write.
class CopyStreams : public Seam<CopyStreams> {
public:
    virtual ~CopyStreams() = default;
    static CopyStreams& own();
    // An open device, or nullptr when the file cannot be opened.
    virtual std::unique_ptr<QIODevice> openSource(const FolderItem& file);
    // The file made (or emptied) and open for writing, or nullptr.
    virtual std::unique_ptr<QIODevice> openTarget(const FolderItem& file);
};

} // namespace twFileModule

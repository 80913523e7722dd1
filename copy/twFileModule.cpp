#include "copy/twFileModule.h"

#include "device/Module1.h"
#include "device/ProgressWindow.h"
#include "framework/Exceptions.h"
#include "framework/FileCopy.h"
#include "framework/FileRead.h"
#include "framework/NativePath.h"
#include "framework/Thread.h"

#include <QByteArray>
#include <QFile>
#include <QProgressBar>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace twFileModule {

namespace {

// Both ends are opened by descriptor, their paths encoded the one way every other call
// encodes them (NativePath): the file tested and the file opened are the same.
std::unique_ptr<QIODevice> adopt(int fd, QIODevice::OpenMode mode) {
    if (fd < 0) return nullptr;
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, mode | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

int fileHandle(QIODevice& d) {
    auto* file = qobject_cast<QFileDevice*>(&d);
    return file ? file->handle() : -1;
}

std::filesystem::path fsPath(const FolderItem& f) {
    return std::filesystem::path(NativePath::encode(f.path()).toStdString());
}

// The sheet may be closed and made anew by another job at any yield, so it is reached
// afresh at every use.
QProgressBar& fileBar() {
    return *ProgressWindow::instance().ProgressBar2;
}

bool chunkedCopy(const FolderItem& source, const FolderItem& target, bool showProgress) {
    CopyStreams& streams = CopyStreams::instance();
    std::unique_ptr<QIODevice> in = streams.openSource(source);
    if (!in) throw NilObjectException("NilObjectException: source stream");
    std::unique_ptr<QIODevice> out = streams.openTarget(target);
    if (!out) throw NilObjectException("NilObjectException: target stream");

    if (showProgress) {
        QProgressBar& bar = fileBar();
        bar.setMaximum(bar.width());
        bar.setValue(0);
        bar.show();
    }

    const qint64 total = in->size();
    // Between the program's own files the kernel moves the chunks (no copy through our
    // memory); streams given by a test go through read and write.
    const int inFd = fileHandle(*in), outFd = fileHandle(*out);
    const bool kernel = &streams == &CopyStreams::own() && inFd >= 0 && outFd >= 0;
    QByteArray chunk;
    if (!kernel) chunk = QByteArray(static_cast<qsizetype>(kChunkSize), Qt::Uninitialized);
    // One chunk: the bytes copied, 0 at the source's end, -1 when reading or writing failed.
    const auto copyChunk = [&]() -> qint64 {
        if (kernel) return FileCopy::copySome(inFd, outFd, kChunkSize);
        if (in->atEnd()) return 0;
        const qint64 got = in->read(chunk.data(), kChunkSize);
        // 0: the file got shorter while we read it; what is there is copied.
        if (got <= 0) return got;
        return out->write(chunk.constData(), got) == got ? got : -1;
    };
    qint64 written = 0;
    bool failed = false;
    bool sourceDone = in->atEnd();
    while (!sourceDone && !failed && !Module1::CancelList) {
        for (int i = 0; i < kChunksPerGroup; ++i) {
            const qint64 got = copyChunk();
            if (got < 0) {
                failed = true;
                break;
            }
            if (got == 0) {
                sourceDone = true;
                break;
            }
            written += got;
            yieldPoint();
        }
        // The kernel's copy moved the descriptor, not the stream's position.
        if (kernel ? written >= in->size() : in->atEnd()) sourceDone = true;
        if (showProgress) {
            QProgressBar& bar = fileBar();
            const double fraction = total > 0 ? double(written) / double(total) : 1.0;
            bar.setValue(static_cast<int>(fraction * bar.maximum()));
            bar.repaint();
        }
        yieldPoint();
    }

    if (showProgress) {
        QProgressBar& bar = fileBar();
        bar.setValue(bar.maximum());
    }

    in->close();
    if (auto* file = qobject_cast<QFileDevice*>(out.get()); file && !file->flush()) failed = true;
    out->close();
    if (auto* file = qobject_cast<QFileDevice*>(out.get());
        file && file->error() != QFileDevice::NoError)
        failed = true;

    // Nothing but a complete copy stays under the target's name.
    const bool cancelled = Module1::CancelList;
    if ((failed || cancelled) && target.exists()) target.remove();
    return !failed && !cancelled;
}

bool platformCopy(const FolderItem& source, const FolderItem& target, bool showProgress) {
    if (showProgress) {
        QProgressBar& bar = fileBar();
        bar.hide();
        bar.repaint();
    }
    if (target.isNil()) return false;
    // An existing target is refused; a copy that failed half way (a full disk) does not stay
    // behind as if it were whole.
    return FileCopy::copyFile(source.path(), target.path());
}

} // namespace

bool CopyFile(const FolderItem& source, const FolderItem& destination, bool showProgress,
              int threshold) {
    if (source.isNil() || destination.isNil()) return false;
    // Only a plain file is a song: a FIFO or a device node would never end.
    if (!source.exists() || !source.isRegularFile()) return false;

    const FolderItem target =
        destination.isDirectory() ? destination.child(source.name()) : destination;

    if (source.length() > qint64(threshold) * kMegabyte) {
        if (target.isNil()) return false;
        // Opening the target empties it: were it the source itself (or a link to it), the
        // song would be lost and the copy reported whole. The platform copy refuses this
        // on its own.
        std::error_code ec;
        if (target.exists() &&
            std::filesystem::equivalent(fsPath(source), fsPath(target), ec))
            return false;
        return chunkedCopy(source, target, showProgress);
    }
    return platformCopy(source, target, showProgress);
}

CopyStreams& CopyStreams::own() {
    static CopyStreams streams;
    return streams;
}

std::unique_ptr<QIODevice> CopyStreams::openSource(const FolderItem& f) {
    // A FIFO or a device in a song's place is not a song: it would never end.
    return adopt(FileRead::openRegular(f.path()), QIODevice::ReadOnly);
}

std::unique_ptr<QIODevice> CopyStreams::openTarget(const FolderItem& f) {
    const int fd = ::open(NativePath::encode(f.path()).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return adopt(fd, QIODevice::WriteOnly);
}

} // namespace twFileModule

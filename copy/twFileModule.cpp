#include "copy/twFileModule.h"

#include "app/Module1.h"
#include "app/ProgressWindow.h"
#include "framework/Exceptions.h"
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

Testing::StreamOpener& sourceOpener() {
    static Testing::StreamOpener f;
    return f;
}
Testing::StreamOpener& targetOpener() {
    static Testing::StreamOpener f;
    return f;
}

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

std::unique_ptr<QIODevice> openSource(const FolderItem& f) {
    if (sourceOpener()) return sourceOpener()(f);
    // A FIFO or a device in a song's place is not a song: it would never end.
    return adopt(FileRead::openRegular(f.path()), QIODevice::ReadOnly);
}

std::unique_ptr<QIODevice> openTarget(const FolderItem& f) {
    if (targetOpener()) return targetOpener()(f);
    const int fd = ::open(NativePath::encode(f.path()).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return adopt(fd, QIODevice::WriteOnly);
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
    std::unique_ptr<QIODevice> in = openSource(source);
    if (!in) throw NilObjectException("NilObjectException: source stream");
    std::unique_ptr<QIODevice> out = openTarget(target);
    if (!out) throw NilObjectException("NilObjectException: target stream");

    if (showProgress) {
        QProgressBar& bar = fileBar();
        bar.setMaximum(bar.width());
        bar.setValue(0);
        bar.show();
    }

    const qint64 total = in->size();
    qint64 written = 0;
    bool failed = false;
    bool sourceDone = in->atEnd();
    QByteArray chunk(static_cast<qsizetype>(kChunkSize), Qt::Uninitialized);
    while (!sourceDone && !failed && !Module1::CancelList) {
        for (int i = 0; i < kChunksPerGroup; ++i) {
            if (in->atEnd()) {
                sourceDone = true;
                break;
            }
            const qint64 got = in->read(chunk.data(), kChunkSize);
            if (got < 0) {
                failed = true;
                break;
            }
            if (got == 0) { // the file got shorter while we read it: what is there is copied
                sourceDone = true;
                break;
            }
            if (out->write(chunk.constData(), got) != got) {
                failed = true;
                break;
            }
            written += got;
            yieldPoint();
        }
        if (in->atEnd()) sourceDone = true;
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
    const bool existed = target.exists();
    std::error_code ec;
    std::filesystem::copy_file(fsPath(source), fsPath(target),
                               std::filesystem::copy_options::none, ec);
    if (!ec) return true;
    // A copy that failed half way (a full disk) must not stay behind as if it were whole.
    if (!existed && target.exists()) target.remove();
    return false;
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

namespace Testing {
void setSourceOpener(StreamOpener opener) {
    sourceOpener() = std::move(opener);
}
void setTargetOpener(StreamOpener opener) {
    targetOpener() = std::move(opener);
}
} // namespace Testing

} // namespace twFileModule

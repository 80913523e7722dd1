// Copy throughput of the file copier against a plain std::filesystem::copy_file, on the
// song-sized files a copy job moves: 200 files of 4 MiB per pass. Goal: CopyFile reaches at
// least 0.9 of the plain copy's bytes per second.
#include "copy/twFileModule.h"
#include "device/Module1.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

namespace {

constexpr int kFiles = 200;
constexpr qint64 kFileSize = 4 * 1048576;

// The source files, made once for both benchmarks.
class Sources {
public:
    // The files are written on the first call, which runCopies makes before its timed loop; the
    // temporary folder goes at exit.
    static Sources& get() {
        static Sources s;
        return s;
    }
    QString path(int i) const { return dir_.path() + QStringLiteral("/src/%1.mp3").arg(i); }
    QString root() const { return dir_.path(); }

private:
    Sources() {
        QDir().mkpath(dir_.path() + "/src");
        QByteArray data(kFileSize, Qt::Uninitialized);
        auto* words = reinterpret_cast<quint32*>(data.data());
        for (int i = 0; i < kFiles; ++i) {
            // Seeding with i gives each file its own content, the same on every run; kFileSize / 4
            // = 1,048,576 words fill the 4 MiB.
            QRandomGenerator(quint32(i)).fillRange(words, kFileSize / 4);
            QFile f(path(i));
            if (!f.open(QIODevice::WriteOnly) || f.write(data) != kFileSize) std::abort();
        }
    }
    QTemporaryDir dir_;
};

// copy(from, to) returns true on success, so both benchmarks share the same loop, files and
// untimed clean-up.
template <class Copy> void runCopies(benchmark::State& state, Copy copy) {
    Sources& src = Sources::get();
    const QString dest = src.root() + "/dest";
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied outside the timing, so each pass creates new files; std::filesystem::copy_file
        // without options also fails on an existing target.
        QDir(dest).removeRecursively();
        QDir().mkpath(dest);
        state.ResumeTiming();
        for (int i = 0; i < kFiles; ++i)
            if (!copy(src.path(i), dest + QStringLiteral("/%1.mp3").arg(i)))
                state.SkipWithError("copy failed");
    }
    // One pass counts 200 * 4 MiB = 800 MiB.
    state.SetBytesProcessed(state.iterations() * kFiles * kFileSize);
    QDir(dest).removeRecursively();
}

void BM_CopyFile(benchmark::State& state) {
    Module1::CancelList = false;
    runCopies(state, [](const QString& from, const QString& to) {
        return twFileModule::CopyFile(FolderItem(from), FolderItem(to), true, 10);
    });
}
// Wall-clock time sets the rate, so time spent waiting for the disk counts, not just processor
// time.
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StdCopyFile(benchmark::State& state) {
    runCopies(state, [](const QString& from, const QString& to) {
        std::error_code ec;
        // With ec passed, a file system error is reported there instead of thrown, and becomes the
        // false that runCopies checks.
        std::filesystem::copy_file(from.toStdString(), to.toStdString(), ec);
        return !ec;
    });
}
BENCHMARK(BM_StdCopyFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

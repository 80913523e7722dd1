// Writes the sample iPod folder: make_sample_ipod <folder>
// Point KORVESSA_VOLUMES at the folder and Korvessa finds it like an attached iPod.
#include "support/SampleIpod.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_sample_ipod <folder>\n");
        return 2;
    }
    const QString root = QDir(args[1]).absolutePath();
    SampleIpod::Summary summary;
    if (!SampleIpod::write(root, {}, &summary)) {
        std::fprintf(stderr,
                     "make_sample_ipod: could not write %s (a folder holding iPod_Control that "
                     "this tool did not make is left alone)\n",
                     qPrintable(root));
        return 1;
    }
    std::printf("Sample iPod in %s: %d songs, %d artists, %d albums, %zu playlists\n",
                qPrintable(root), summary.songs, summary.artists, summary.albums,
                summary.playlists.size());
    return 0;
}

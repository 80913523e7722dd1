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
    const char* const usage =
        "usage: make_sample_ipod <folder>\n"
        "Writes a sample iPod (database, playlists, play counts, WAV tones) into <folder>;\n"
        "point KORVESSA_VOLUMES at it and Korvessa finds it like an attached iPod.\n";
    if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
        std::fputs(usage, stdout);
        return 0;
    }
    // Any other option is a mistake, not the name of a folder to make.
    if (args.size() != 2 || args[1].startsWith('-')) {
        std::fputs(usage, stderr);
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

#pragma once
#include "framework/Thread.h"

#include <QByteArrayView>
#include <QtGlobal>

// The "Show songs not in iTunes" job (Edit menu): reads the iTunes library file named by
// SongModule::iTunesXMLLocation into the iTunes track arrays, marks every device song that
// the library holds (SongModule::isAlreadyIniTunes) and shows the others in the main
// window's result list ListBox1c, the search field reading "Songs not in iTunes". One
// object per request; the progress sheet covers the main window while it runs and the
// Cancel button stops it.
//
// However the job ends (done, cancelled, a library without songs, a failure message) the
// progress sheet is closed and the cancel flag lowered; only the refusal of a library of an
// iTunes older than 7 leaves the flag as it was. The song table's per-row arrays are only
// read (other jobs read them by row meanwhile); of them only isAlreadyIniTunes is written.
class ParseiTunesXMLThread : public Thread {
public:
    ParseiTunesXMLThread();

    // The job; the thread's body.
    void Event_Run() override;

    // The largest library file read: far above a library of 60,000 tracks (about 60 MB).
    static constexpr qint64 kMaxLibraryBytes = 512LL * 1024 * 1024;
    // The most tracks a library file may hold (real files need several hundred bytes each).
    static constexpr int kMaxLibraryTracks = 2000000;

private:
    // itunes/ParseiTunesXMLThread.cpp: the library file into the iTunes track arrays; false
    // when the file was refused (an iTunes older than 7), which ends the job at once.
    bool job();
    bool readLibrary(const QString& path);
    void readTracks(QByteArrayView file);
    void endSteps();
    // The item bar at `value`: a change too small to be seen is left out (the bar formats
    // its text at every change to find out whether it must redraw).
    static void showProgress(int value);
    // itunes/LibraryComparison.cpp: the marks.
    void compareWithLibrary();
    // itunes/SongsNotIniTunesView.cpp: the result list.
    void showSongsNotIniTunes();
};

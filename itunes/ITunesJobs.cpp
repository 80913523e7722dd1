/*
 * Words the closing message of a job and packs one song's texts, with two options read from
 * Module1 at that moment, into the values the track add script takes; nothing is kept between
 * calls.
 */
#include "itunes/ITunesJobs.h"

#include "device/Module1.h"

namespace ITunesJobs {

QString notAddedMessage(int count) {
    return count == 1 ? QStringLiteral("1 song could not be added to iTunes.")
                      : QString::number(count) +
                            QStringLiteral(" songs could not be added to iTunes.");
}

ITunesScripts::TrackAdd trackAddValues(const QString& playlist, const FolderItem& staged,
                                       const QString& rating, const QString& playedDate,
                                       const QString& playCount, const QString& title,
                                       const QString& artist, const QString& album) {
    ITunesScripts::TrackAdd v;
    v.playlist = playlist;
    v.filePath = staged.path();
    v.preserveRatings = Module1::preserveRatings;
    v.overwriteTags = Module1::OverwriteTags;
    v.rating = ITunesScripts::ratingNumber(rating);
    v.playedDate = playedDate;
    // An empty count stays empty and skips playCountNumber, so a song without one is not handed on
    // as a number.
    v.playCount = playCount.isEmpty() ? QString() : ITunesScripts::playCountNumber(playCount);
    v.title = title;
    v.artist = artist;
    v.album = album;
    return v;
}

} // namespace ITunesJobs

#pragma once

// The media side of the system: which Qt Multimedia back end plays the preview, and whether
// there is a sound output to play to.
namespace Platform {

// Asks Qt for its FFmpeg media back end unless the user named one in QT_MEDIA_BACKEND. The
// GStreamer back end crashes while making a player when GStreamer's base plugins are missing,
// which they are on a machine set up without recommended packages; the FFmpeg one comes with
// Qt's own multimedia library. Call before the QApplication is made.
void chooseMediaBackend();

// Whether the system offers at least one sound output. Playing without one crashes the FFmpeg
// back end's audio thread, so nothing is played then.
bool hasAudioOutput();

// For tests: while alive, hasAudioOutput() answers `present` instead of asking the system.
class ScopedAudioOutputs {
public:
    explicit ScopedAudioOutputs(bool present);
    ~ScopedAudioOutputs();
    ScopedAudioOutputs(const ScopedAudioOutputs&) = delete;
    ScopedAudioOutputs& operator=(const ScopedAudioOutputs&) = delete;

private:
    int previous_;
};

} // namespace Platform

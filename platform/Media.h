#pragma once
#include "framework/Seam.h"

// The media side of the system: which Qt Multimedia back end plays the preview, and whether
// there is a sound output to play to.
namespace Platform {

// Asks Qt for its FFmpeg media back end unless the user named one in QT_MEDIA_BACKEND. The
// GStreamer back end crashes while making a player when GStreamer's base plugins are missing,
// which they are on a machine set up without recommended packages; the FFmpeg one comes with
// Qt's own multimedia library. Call before the QApplication is made.
void chooseMediaBackend();

// The system's sound outputs. Playing without one crashes the FFmpeg back end's audio
// thread, so nothing is played then. Tests answer for the system with
// ScopedFakeAudioOutputs (tests/support/FakeAudioOutputs.h).
class AudioOutputs : public Seam<AudioOutputs> {
public:
    virtual ~AudioOutputs() = default;
    static AudioOutputs& own(); // asks Qt Multimedia
    // Whether the system offers at least one sound output.
    virtual bool present() const;
};

inline bool hasAudioOutput() { return AudioOutputs::instance().present(); }

} // namespace Platform

#include "platform/Media.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QtGlobal>

namespace Platform {
namespace {
// -1: ask the system; 0 or 1: the answer a test set.
int audioOutputsOverride = -1;
} // namespace

void chooseMediaBackend() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

bool hasAudioOutput() {
    if (audioOutputsOverride >= 0) return audioOutputsOverride == 1;
    return !QMediaDevices::audioOutputs().isEmpty();
}

ScopedAudioOutputs::ScopedAudioOutputs(bool present) : previous_(audioOutputsOverride) {
    audioOutputsOverride = present ? 1 : 0;
}

ScopedAudioOutputs::~ScopedAudioOutputs() {
    audioOutputsOverride = previous_;
}

} // namespace Platform

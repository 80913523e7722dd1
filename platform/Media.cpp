/*
 * Passes the back-end choice to Qt through the process environment, and asks Qt anew for sound
 * outputs at each call.
 */
#include "platform/Media.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QtGlobal>

namespace Platform {
void chooseMediaBackend() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

AudioOutputs& AudioOutputs::own() {
    static AudioOutputs system;
    return system;
}

bool AudioOutputs::present() const {
    return !QMediaDevices::audioOutputs().isEmpty();
}

} // namespace Platform

#pragma once
#include "platform/Media.h"

// The system's sound outputs as a test sets them: `ScopedFakeAudioOutputs none(false);`
// makes the program see a computer without a sound output while it lives.
class FakeAudioOutputs : public Platform::AudioOutputs {
public:
    explicit FakeAudioOutputs(bool present) : present_(present) {}
    bool present() const override { return present_; }

private:
    bool present_;
};

using ScopedFakeAudioOutputs = ScopedOverride<FakeAudioOutputs>;

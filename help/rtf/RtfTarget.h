#pragma once
#include "help/rtf/RtfState.h"

#include <QString>

// Where a parsed RTF document goes: formatting states and text, framed by a start and an end
// call. The parser calls Preprocess once (it reads the document only when that says true),
// then any number of Write and SetState (a state after every control word), then
// Postprocess once.
class RtfTarget {
public:
    virtual ~RtfTarget() = default;
    // The formatting for the text that follows.
    virtual void SetState(const RtfState& state) = 0;
    // Text in the current formatting.
    virtual void Write(const QString& text) = 0;
    virtual bool Preprocess() = 0;
    virtual bool Postprocess() = 0;
    // Hands this target's own content to another target, in the same calls.
    virtual void Export(RtfTarget& target) = 0;
};

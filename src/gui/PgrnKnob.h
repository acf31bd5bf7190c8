#pragma once

#include "gui/MIDITarget.h"
#include "pgrn/gui/KnobControl.h"

namespace torvanel
{
// A knob that can learn a MIDI controller: Alt-click opens the learn menu once the knob
// knows its parameter.
class PgrnKnob : public pgrn::gui::KnobControl, public MIDITarget
{
public:
    ~PgrnKnob() override;
    void mouseDown (const juce::MouseEvent&) override;
};
} // namespace torvanel

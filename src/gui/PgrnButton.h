#pragma once

#include "gui/MIDITarget.h"
#include "pgrn/gui/IconButtonControl.h"

namespace torvanel
{
// An icon button that can learn a MIDI controller: Alt-click opens the learn menu.
class PgrnButton : public pgrn::gui::IconButtonControl, public MIDITarget
{
public:
    using pgrn::gui::IconButtonControl::IconButtonControl;
    ~PgrnButton() override;
    void mouseDown (const juce::MouseEvent&) override;
};
} // namespace torvanel

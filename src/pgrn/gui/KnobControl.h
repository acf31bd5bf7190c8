#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pgrn::gui
{
// A rotary knob turned by vertical drags, without a text box; its value shows in a
// floating bubble while it is dragged.
class KnobControl : public juce::Slider
{
public:
    KnobControl();
    ~KnobControl() override;

    void resized() override;
};
} // namespace pgrn::gui

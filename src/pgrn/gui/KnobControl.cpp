#include "pgrn/gui/KnobControl.h"

#include "pgrn/gui/PGLookAndFeel.h"

namespace pgrn::gui
{
KnobControl::KnobControl()
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // No parent yet, so the bubble floats on the desktop above everything.
    setPopupDisplayEnabled (true, false, getParentComponent());
    PGLookAndFeel::setBipolarProperty (*this, false);
}

KnobControl::~KnobControl() = default;

void KnobControl::resized() { juce::Slider::resized(); }
} // namespace pgrn::gui

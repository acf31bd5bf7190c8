/*
 * Restyles an existing knob in place. Only its style, a bipolar property and its thumb colour
 * change, and its attachment is left as it is.
 */
#include "gui/ProbLinearSlider.h"

#include "pgrn/gui/PGLookAndFeel.h"

namespace torvanel
{
void initializeProbLinearSlider (PgrnKnob& knob, juce::Colour colour)
{
    knob.setSliderStyle (juce::Slider::LinearHorizontal);
    pgrn::gui::PGLookAndFeel::setBipolarProperty (knob, true);
    knob.setColour (juce::Slider::thumbColourId, colour);
}
} // namespace torvanel

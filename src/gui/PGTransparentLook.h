#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvanel
{
// A look that draws no button body, no button text and no rotary knob: a control given it
// is an invisible but active hit area laid over another control.
class PGTransparentLook : public juce::LookAndFeel_V2
{
public:
    ~PGTransparentLook() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
    void drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                     juce::Slider::SliderStyle, juce::Slider&) override {}
    void drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override {}
};
} // namespace torvanel

#pragma once

#include "gui/PgrnButton.h"
#include "gui/PgrnKnob.h"

#include <memory>

namespace torvanel
{
// Creates the labels, knobs and toggle buttons of every panel with the same settings.
struct UIControlFactory
{
    static std::unique_ptr<juce::Label> createRegularLabel (const juce::String& text);
    // Gives a label of a class of its own the regular label's settings.
    static void styleRegularLabel (juce::Label& label, const juce::String& text);
    static std::unique_ptr<PgrnKnob> createRegularKnob (juce::Colour colour);
    // Off image: the SVG as drawn (white); on image: the same with white turned to `colour`.
    static std::unique_ptr<PgrnButton> createParameterToggleButton (const char* svgData, int svgSize,
                                                                    juce::Colour colour);
    // A momentary icon button; the pressed image has white turned to `pressedColour`, and
    // what stays white takes the look's TextButton textColourOnId.
    static std::unique_ptr<pgrn::gui::IconButtonControl> createIconButton (const char* svgData, int svgSize,
                                                                           juce::Colour pressedColour = juce::Colours::white);
};
} // namespace torvanel

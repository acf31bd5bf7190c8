#pragma once

#include "gui/PgrnKnob.h"

namespace torvanel
{
// Turns a regular knob into a probability slider: horizontal, bipolar, thumb in `colour`.
void initializeProbLinearSlider (PgrnKnob& knob, juce::Colour colour);
} // namespace torvanel

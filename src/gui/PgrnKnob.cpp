/*
 * Sends Alt-clicks on a knob to its learn menu, but only once the knob has a parameter id.
 */
#include "gui/PgrnKnob.h"

namespace torvanel
{
PgrnKnob::~PgrnKnob() = default;

void PgrnKnob::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isAltDown() && parameterID.isNotEmpty())
        menu();
    else
        pgrn::gui::KnobControl::mouseDown (event);
}
} // namespace torvanel

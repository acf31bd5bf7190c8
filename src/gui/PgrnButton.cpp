/*
 * Sends Alt-clicks on an icon button to its learn menu and every other click to the button itself.
 */
#include "gui/PgrnButton.h"

namespace torvanel
{
PgrnButton::~PgrnButton() = default;

void PgrnButton::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isAltDown())
        menu();
    else
        pgrn::gui::IconButtonControl::mouseDown (event);
}
} // namespace torvanel

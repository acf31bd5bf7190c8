/*
 * Builds a control's learn menu. Picking an item sets one request flag on the control and sends a
 * change message, leaving the mapping work to the listener.
 */
#include "gui/MIDITarget.h"

namespace torvanel
{
MIDITarget::MIDITarget() = default;
MIDITarget::~MIDITarget() = default;

// The menu can outlive its control, so each item holds the target weakly.
juce::PopupMenu MIDITarget::createMenu()
{
    const juce::WeakReference<MIDITarget> self (this);
    // requestOf turns a pointer to a flag member into an item action, so both items share one body
    // and differ only in the flag they set.
    const auto requestOf = [self] (bool MIDITarget::*flag)
    {
        return [self, flag]
        {
            if (auto* target = self.get())
            {
                target->*flag = true;
                target->sendChangeMessage();
            }
        };
    };

    juce::PopupMenu learnMenu;
    learnMenu.addItem ("ASSIGN TO LAST CC", requestOf (&MIDITarget::assignRequested));
    learnMenu.addItem ("CLEAR CC MAPPING", requestOf (&MIDITarget::clearRequested));
    return learnMenu;
}

void MIDITarget::menu()
{
    createMenu().showMenuAsync (juce::PopupMenu::Options().withMinimumWidth (60));
}
} // namespace torvanel

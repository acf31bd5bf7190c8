#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvanel
{
// Mix-in of the controls that can learn a MIDI controller. The learn menu records the
// user's choice in a request flag and broadcasts a change; the listening manager acts on
// it on the message thread once the menu has closed.
class MIDITarget : public juce::ChangeBroadcaster
{
public:
    MIDITarget();
    virtual ~MIDITarget();

    // Shows "ASSIGN TO LAST CC" and "CLEAR CC MAPPING" at the mouse, asynchronously.
    void menu();

    // The learn menu's items, with their actions; what `menu` shows.
    juce::PopupMenu createMenu();

    juce::String parameterID;
    bool assignRequested = false;
    bool clearRequested = false;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (MIDITarget)
};
} // namespace torvanel

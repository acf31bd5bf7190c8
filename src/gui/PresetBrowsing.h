#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvanel::PresetBrowsing
{
// Which preset a browsing step lands on: one of the factory list or of the user list.
struct Target
{
    bool factory;
    int index;
};

// The factory presets and the user presets are two separate rings. From a factory name the
// step stays among the factory presets; from a user name among the user presets; from a
// name in neither list it enters the user ring (previous: the last, next: the second, or
// the first when there is only one), or lands on factory preset 0 when there are no user
// presets. `factory` must not be empty.
Target previous (const juce::StringArray& factory, const juce::StringArray& users, const juce::String& current);
Target next (const juce::StringArray& factory, const juce::StringArray& users, const juce::String& current);

// "FACTORY" and "USER" sub-menus: factory preset k has item id k + 1, user preset j has id
// factory.size() + 1 + j; the current name is ticked in both.
juce::PopupMenu createMenu (const juce::StringArray& factory, const juce::StringArray& users,
                            const juce::String& current, juce::LookAndFeel& look);
} // namespace torvanel::PresetBrowsing

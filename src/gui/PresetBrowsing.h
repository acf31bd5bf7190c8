#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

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

// How the menu opens: at `target`, at least 60 wide, in at most four columns.
juce::PopupMenu::Options menuOptions (juce::Component& target);

// The preset a result of `createMenu` stands for (`firstUserId` = factory.size() + 1); none
// when the menu was dismissed.
std::optional<Target> targetOfMenuResult (int result, int firstUserId);

// `chosen` with `extension` appended unless its name already ends in it (in any case): a dot
// inside the name is part of the name, so "Deep.Bass" is saved as "Deep.Bass.<extension>".
juce::File withPresetExtension (const juce::File& chosen, const juce::String& extension);

// Opens a save dialog titled `title` on `suggested`, warning before an overwrite. `save`
// writes the chosen file; its failure is shown in an alert with the same title. Nothing is
// saved once `owner` is gone. `holder` keeps the chooser alive while its dialog is open.
void launchSaveChooser (std::unique_ptr<juce::FileChooser>& holder, juce::Component& owner, const juce::String& title,
                        const juce::File& suggested, const juce::String& pattern,
                        std::function<juce::Result (const juce::File&)> save);
} // namespace torvanel::PresetBrowsing

/*
 * Browsing rules for a factory list and a user list of presets, kept apart from any component.
 * `previous` and `next` pick a Target. `createMenu` numbers its items so that `targetOfMenuResult`
 * can turn a chosen id back into a Target. `launchSaveChooser` and `withPresetExtension` handle
 * saving. Nothing here keeps state, so callers pass the current lists on every call.
 */
#include "gui/PresetBrowsing.h"

namespace torvanel::PresetBrowsing
{
Target previous (const juce::StringArray& factory, const juce::StringArray& users, const juce::String& current)
{
    // Example: with four factory presets, a current name at index 0 steps back to index 3. A name
    // found here never reaches the user list.
    if (const int k = factory.indexOf (current); k >= 0)
        return { true, k > 0 ? k - 1 : factory.size() - 1 };
    if (users.isEmpty())
        return { true, 0 };
    // indexOf gives -1 for a name not in `users`. Both -1 and 0 fail `j > 0`, so both land on the
    // last user preset, for example index 2 of three.
    const int j = users.indexOf (current);
    return { false, j > 0 ? j - 1 : users.size() - 1 };
}

Target next (const juce::StringArray& factory, const juce::StringArray& users, const juce::String& current)
{
    if (const int k = factory.indexOf (current); k >= 0)
        return { true, k < factory.size() - 1 ? k + 1 : 0 };
    if (users.isEmpty())
        return { true, 0 };
    // jmax turns a missing name (-1) into 0, so a name outside both lists steps exactly as user
    // preset 0 would.
    const int j = juce::jmax (users.indexOf (current), 0);
    return { false, j + 1 < users.size() ? j + 1 : 0 };
}

juce::PopupMenu createMenu (const juce::StringArray& factory, const juce::StringArray& users,
                            const juce::String& current, juce::LookAndFeel& look)
{
    juce::PopupMenu factoryMenu, userMenu, menu;
    for (int k = 0; k < factory.size(); ++k)
        factoryMenu.addItem (k + 1, factory[k], true, factory[k] == current);
    for (int j = 0; j < users.size(); ++j)
        userMenu.addItem (factory.size() + 1 + j, users[j], true, users[j] == current);
    menu.setLookAndFeel (&look);
    menu.addSubMenu ("FACTORY", factoryMenu);
    menu.addSubMenu ("USER", userMenu);
    return menu;
}

juce::PopupMenu::Options menuOptions (juce::Component& target)
{
    return juce::PopupMenu::Options().withTargetComponent (&target).withMinimumWidth (60).withMaximumNumColumns (4);
}

std::optional<Target> targetOfMenuResult (int result, int firstUserId)
{
    if (result <= 0)
        return std::nullopt;
    // Example with firstUserId 6: result 3 is factory index 2, and result 6 is user index 0.
    return result < firstUserId ? Target { true, result - 1 } : Target { false, result - firstUserId };
}

juce::File withPresetExtension (const juce::File& chosen, const juce::String& extension)
{
    // The dot is added here, so `extension` is passed without a leading one.
    return chosen.hasFileExtension (extension) ? chosen : juce::File (chosen.getFullPathName() + "." + extension);
}

void launchSaveChooser (std::unique_ptr<juce::FileChooser>& holder, juce::Component& owner, const juce::String& title,
                        const juce::File& suggested, const juce::String& pattern,
                        std::function<juce::Result (const juce::File&)> save)
{
    // Assigning replaces, and so destroys, any chooser `holder` still kept. The chooser must
    // outlive its asynchronous dialog.
    holder = std::make_unique<juce::FileChooser> (title, suggested, pattern);
    const int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                      | juce::FileBrowserComponent::warnAboutOverwriting;
    // The SafePointer lets the callback tell whether `owner` was deleted while the dialog was
    // open. `save` is moved into the callback.
    holder->launchAsync (flags, [alive = juce::Component::SafePointer<juce::Component> (&owner), title,
                                 save = std::move (save)] (const juce::FileChooser& chooser)
    {
        const auto file = chooser.getResult();
        // A default juce::File is what a cancelled dialog leaves as the result.
        if (alive == nullptr || file == juce::File())
            return;
        if (const auto result = save (file); result.failed())
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title,
                                                    result.getErrorMessage());
    });
}
} // namespace torvanel::PresetBrowsing

#include "gui/PresetBrowsing.h"

namespace torvanel::PresetBrowsing
{
Target previous (const juce::StringArray& factory, const juce::StringArray& users, const juce::String& current)
{
    if (const int k = factory.indexOf (current); k >= 0)
        return { true, k > 0 ? k - 1 : factory.size() - 1 };
    if (users.isEmpty())
        return { true, 0 };
    const int j = users.indexOf (current);
    return { false, j > 0 ? j - 1 : users.size() - 1 };
}

Target next (const juce::StringArray& factory, const juce::StringArray& users, const juce::String& current)
{
    if (const int k = factory.indexOf (current); k >= 0)
        return { true, k < factory.size() - 1 ? k + 1 : 0 };
    if (users.isEmpty())
        return { true, 0 };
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
} // namespace torvanel::PresetBrowsing

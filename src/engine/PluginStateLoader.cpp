/*
 * Holds a parsed state so callers can take their own elements out of it first. Whatever is left
 * goes to the parameter store when the loader is destroyed, so every takeChild and
 * retrieveStringElement call must come before the loader leaves scope.
 */
#include "engine/PluginStateLoader.h"

#include "presets/StateReplacement.h"

namespace torvanel
{
PluginStateLoader::PluginStateLoader (juce::AudioProcessorValueTreeState& s, std::unique_ptr<juce::XmlElement> r)
    : store (s), root (std::move (r))
{
}

PluginStateLoader::~PluginStateLoader()
{
    if (root != nullptr)
        replaceStateKeepingUnlistedParameters (store, juce::ValueTree::fromXml (*root));
    root.reset();
}

juce::XmlElement* PluginStateLoader::findChild (const juce::String& name) const
{
    if (root == nullptr)
        return nullptr;
    // The tag comparison ignores case, and only the first match is returned, so a duplicate
    // element stays in the tree.
    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (name))
            return child;
    return nullptr;
}

std::unique_ptr<juce::XmlElement> PluginStateLoader::takeChild (const juce::String& name)
{
    auto* child = findChild (name);
    if (child == nullptr)
        return nullptr;
    // Passing false keeps the element alive, and ownership moves to the returned pointer.
    root->removeChildElement (child, false);
    return std::unique_ptr<juce::XmlElement> (child);
}

juce::String PluginStateLoader::retrieveStringElement (const juce::String& name, const juce::String& defaultValue)
{
    auto child = takeChild (name);
    if (child == nullptr)
        return defaultValue;
    // The value sits in an attribute named like the element itself, the same form the saver's
    // addElement writes.
    return child->getStringAttribute (name);
}
} // namespace torvanel

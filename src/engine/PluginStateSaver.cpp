#include "engine/PluginStateSaver.h"

#include "engine/CCMapper.h"
#include "pgrn/presets/SafeXml.h"
#include "presets/StateReplacement.h"
#include "voice/PartNames.h"

#include <set>
#include <utility>

namespace torvanel
{
namespace
{
// Longest name a state too large to restore keeps: far beyond any kit or sound name in use.
constexpr int longestBoundedName = 1024;

juce::ValueTree currentState (juce::AudioProcessorValueTreeState& store)
{
    auto state = store.copyState();
    writeCurrentValues (store, state);
    return state;
}

bool isNameProperty (const juce::Identifier& name)
{
    if (name.toString() == kitNameKey)
        return true;
    for (int part = 0; part < numParts; ++part)
        if (name.toString() == partSoundNameKey (part))
            return true;
    return false;
}

void copyCutNames (const juce::ValueTree& from, juce::ValueTree& to, bool namesOnly)
{
    for (int i = 0; i < from.getNumProperties(); ++i)
    {
        const auto name = from.getPropertyName (i);
        if (! namesOnly || isNameProperty (name))
            to.setProperty (name, from.getProperty (name).toString().substring (0, longestBoundedName), nullptr);
    }
}

// The map entries that can act: a parameter and a controller number the block can match
// (or -1, learnt before any controller arrived), each pair once.
juce::ValueTree boundedMap (const juce::ValueTree& map, const juce::AudioProcessorValueTreeState& store)
{
    juce::ValueTree bounded (map.getType());
    std::set<std::pair<juce::String, int>> seen;
    for (const auto& entry : map)
    {
        const auto id = entry.getType().toString();
        const int controller = pgrn::SafeXml::parseInteger (entry.getProperty (CCMapper::ccValueProperty).toString());
        if (store.getParameter (id) == nullptr || controller < -1 || controller > 127 || ! seen.insert ({ id, controller }).second)
            continue;
        juce::ValueTree kept (entry.getType());
        kept.setProperty (CCMapper::ccValueProperty, controller, nullptr);
        bounded.appendChild (kept, nullptr);
    }
    return bounded;
}

// What the instrument reads back from a state, and nothing else: each parameter's value
// once, the routing switch, the controller map and the names (cut to a length no real name
// reaches). Its size has a fixed bound far below what a restore reads.
juce::ValueTree boundedState (const juce::ValueTree& full, const juce::AudioProcessorValueTreeState& store)
{
    juce::ValueTree bounded (full.getType());
    copyCutNames (full, bounded, true);

    std::set<juce::String> parameters;
    for (const auto& child : full)
    {
        const auto type = child.getType().toString();
        if (child.hasType (paramElementType))
        {
            const auto id = child.getProperty (paramIdProperty).toString();
            if (store.getParameter (id) == nullptr || ! parameters.insert (id).second)
                continue;
            juce::ValueTree kept (paramElementType);
            kept.setProperty (paramIdProperty, id, nullptr);
            kept.setProperty (paramValueProperty, child.getProperty (paramValueProperty), nullptr);
            bounded.appendChild (kept, nullptr);
        }
        else if (type.equalsIgnoreCase (midiMapElementType.toString()))
        {
            bounded.appendChild (boundedMap (child, store), nullptr);
        }
        else if (isStateBlobElement (type))
        {
            juce::ValueTree kept (child.getType());
            copyCutNames (child, kept, false);
            bounded.appendChild (kept, nullptr);
        }
    }
    return bounded;
}
} // namespace

PluginStateSaver::PluginStateSaver (juce::AudioProcessorValueTreeState& s, juce::AudioProcessor& p,
                                    juce::MemoryBlock& d)
    : store (s), processor (p), destination (d), root (currentState (store).createXml())
{
}

PluginStateSaver::~PluginStateSaver()
{
    if (root == nullptr)
        return;

    // The blob wraps the text in a 9-byte frame. A state too large for a restore to read
    // (names or foreign content from files far beyond real use) is written in its bounded
    // form, so that every blob written here restores.
    constexpr size_t frameBytes = 9;
    juce::AudioProcessor::copyXmlToBinary (*root, destination);
    if (destination.getSize() > pgrn::SafeXml::maxBytes + frameBytes)
        juce::AudioProcessor::copyXmlToBinary (*boundedState (juce::ValueTree::fromXml (*root), store).createXml(),
                                               destination);
    root.reset();
}

void PluginStateSaver::addElement (const juce::String& name, const juce::String& value)
{
    if (root == nullptr)
        return;
    auto* element = root->createNewChildElement (name);
    element->setAttribute (name, value);
}

void PluginStateSaver::addChild (std::unique_ptr<juce::XmlElement> element)
{
    if (root != nullptr && element != nullptr)
        root->addChildElement (element.release());
}

void PluginStateSaver::setRootAttribute (const juce::String& name, const juce::String& value)
{
    if (root != nullptr)
        root->setAttribute (name, value);
}
} // namespace torvanel

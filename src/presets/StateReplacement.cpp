#include "presets/StateReplacement.h"

#include "pgrn/presets/SafeXml.h"
#include "voice/PartNames.h"

#include <set>

namespace torvanel
{
const juce::Identifier paramElementType ("PARAM"), paramIdProperty ("id"), paramValueProperty ("value");

const juce::String routingElementName ("multiOutState");
const juce::String kitNameElementName ("Preset_Name");
const juce::Identifier midiMapElementType (juce::String ("Torvanel") + "_MIDI_MAP");

bool isStateBlobElement (const juce::String& tagName)
{
    if (tagName.equalsIgnoreCase (routingElementName) || tagName.equalsIgnoreCase (kitNameElementName)
        || tagName.equalsIgnoreCase (midiMapElementType.toString()))
        return true;
    for (int part = 0; part < numParts; ++part)
        if (tagName.equalsIgnoreCase (partSoundNameKey (part)))
            return true;
    return false;
}

juce::ValueTree asStoreState (const juce::AudioProcessorValueTreeState& store, const juce::ValueTree& tree)
{
    juce::ValueTree state (store.state.getType());
    state.copyPropertiesFrom (tree, nullptr);
    for (const auto& child : tree)
    {
        if (isStateBlobElement (child.getType().toString()))
            continue;
        auto copy = child.createCopy();
        // Values arrive as text; read them here so that the framework never converts
        // untrusted digits itself.
        const auto& value = copy.getProperty (paramValueProperty);
        if (copy.hasType (paramElementType) && value.isString())
            copy.setProperty (paramValueProperty, pgrn::SafeXml::parseNumber (value.toString()), nullptr);
        state.appendChild (copy, nullptr);
    }
    return state;
}

void writeCurrentValues (const juce::AudioProcessorValueTreeState& store, juce::ValueTree& state)
{
    for (auto child : state)
        if (child.hasType (paramElementType))
            if (const auto* value = store.getRawParameterValue (child.getProperty (paramIdProperty).toString()))
                child.setProperty (paramValueProperty, (double) value->load(), nullptr);
}

void replaceStateKeepingUnlistedParameters (juce::AudioProcessorValueTreeState& store, const juce::ValueTree& newState)
{
    auto state = asStoreState (store, newState);

    std::set<juce::String> listed;
    for (const auto& child : state)
        if (child.hasType (paramElementType))
            listed.insert (child.getProperty (paramIdProperty).toString());

    for (auto* parameter : store.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || listed.count (ranged->getParameterID()) > 0)
            continue;
        juce::ValueTree entry (paramElementType);
        entry.setProperty (paramIdProperty, ranged->getParameterID(), nullptr);
        entry.setProperty (paramValueProperty, ranged->convertFrom0to1 (ranged->getValue()), nullptr);
        state.appendChild (entry, nullptr);
    }

    // The store's own timer writes into its live tree, on the message thread, and a host
    // may restore a state from another thread: so the live tree is only ever changed through
    // replaceState, which holds the store's lock. The values the parameters settled on are
    // written into a copy that then replaces the tree again.
    auto settled = state.createCopy();
    store.replaceState (state);
    writeCurrentValues (store, settled);
    store.replaceState (settled);
}
} // namespace torvanel

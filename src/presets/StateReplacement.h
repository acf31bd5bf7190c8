#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace torvanel
{
// A parameter's entry in a kit or state tree: <PARAM id="..." value="..."/>.
extern const juce::Identifier paramElementType, paramIdProperty, paramValueProperty;

// The elements a state blob adds beside the store's state: the routing switch, the twelve
// part sound names, the controller map and the kit name. Matched ignoring case, as the
// blob reader matches them.
extern const juce::String routingElementName;
extern const juce::String kitNameElementName;
extern const juce::Identifier midiMapElementType;
bool isStateBlobElement (const juce::String& tagName);

// A kit or state tree as the store's state: of the store's own type whatever the tree's
// root was called, without the blob's own elements (they never belong to the live state),
// and with its PARAM values read as numbers.
juce::ValueTree asStoreState (const juce::AudioProcessorValueTreeState& store, const juce::ValueTree& tree);

// Writes every parameter's current value into the PARAM elements of a state tree, so that
// a saved state says exactly what the instrument plays.
void writeCurrentValues (const juce::AudioProcessorValueTreeState& store, juce::ValueTree& state);

// Makes a tree the parameter store's state. A PARAM without a value resets its parameter to
// the default, while a parameter the tree does not mention keeps its current value (the
// framework alone would reset those too, which would make kits wipe settings they never
// carried, such as the polyphony). Afterwards the state holds every current value.
void replaceStateKeepingUnlistedParameters (juce::AudioProcessorValueTreeState& store, const juce::ValueTree& newState);
} // namespace torvanel

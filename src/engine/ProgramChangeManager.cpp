/*
 * Reads the MIDI folder's kits before any program change needs them. scanMidiPresetsFolder lists
 * the file names, and a program number indexes that list. prepareKits builds one PreparedKit for
 * each reachable program, holding the converted state tree and the normalised value of each
 * parameter it lists. applyParameters later writes those values using only memory prepared here.
 */
#include "engine/ProgramChangeManager.h"

#include "pgrn/presets/SafeXml.h"
#include "presets/PresetsManager.h"
#include "presets/StateReplacement.h"

#include <map>

namespace torvanel
{
PreparedKit::PreparedKit (const juce::File& file, juce::AudioProcessorValueTreeState& store)
{
    auto xml = pgrn::SafeXml::parse (file);
    // An unreadable file leaves state invalid and settings empty, so isValid is false and
    // applyParameters does nothing.
    if (xml == nullptr)
        return;
    state = asStoreState (store, juce::ValueTree::fromXml (*xml));

    // As the store reads a state: each PARAM in order (a later one for the same parameter
    // wins); without a value, the parameter's default.
    std::map<juce::RangedAudioParameter*, float> normalised;
    for (const auto& child : state)
    {
        if (! child.hasType (paramElementType))
            continue;
        const auto id = child.getProperty (paramIdProperty).toString();
        if (auto* parameter = store.getParameter (id))
        {
            const auto& value = child.getProperty (paramValueProperty);
            // getDefaultValue is normalised, so it is first taken into the parameter's own range
            // and then back through convertTo0to1 below. For a linear 0 to 10 range, a default of
            // 0.5 becomes 5 and then 0.5 again.
            const float denormalised = value.isVoid() ? parameter->convertFrom0to1 (parameter->getDefaultValue()) : (float) value;
            normalised[parameter] = parameter->convertTo0to1 (denormalised);
        }
    }
    for (const auto& [parameter, value] : normalised)
        settings.push_back ({ parameter, store.getRawParameterValue (parameter->getParameterID()), value });
}

void PreparedKit::applyParameters() const noexcept
{
    for (const auto& setting : settings)
    {
        setting.parameter->setValue (setting.normalisedValue);
        // The handle receives the value read back from the parameter after setValue, so it holds
        // what the parameter now reports.
        setting.storeValue->store (setting.parameter->convertFrom0to1 (setting.parameter->getValue()));
    }
}

juce::StringArray ProgramChangeManager::scanMidiPresetsFolder()
{
    juce::StringArray names;
    const auto folder = PresetsManager::midiFolder();
    if (! folder.isDirectory())
        return names;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*." + PresetsManager::kitExtension,
                                                            juce::File::findFiles))
        if (entry.getFile().existsAsFile()) // follows links: a link to nothing is not a kit
            names.add (entry.getFile().getFileName());

    // Natural order puts "Kit 2" before "Kit 10", and program numbers follow this order.
    names.sortNatural();
    return names;
}

juce::File ProgramChangeManager::getPresetFileForMIDIProgramChange (const juce::StringArray& fileNames, int programNumber)
{
    if (programNumber < 0 || programNumber >= fileNames.size())
        return {};
    return PresetsManager::midiFolder().getChildFile (fileNames[programNumber]);
}

std::vector<PreparedKit> ProgramChangeManager::prepareKits (const juce::StringArray& fileNames,
                                                            juce::AudioProcessorValueTreeState& store)
{
    std::vector<PreparedKit> kits;
    // Only the first 128 names get kits, so a kit's index in the vector is its program number. An
    // unreadable file still takes its slot as an invalid kit.
    for (int program = 0; program < juce::jmin (numProgramNumbers, fileNames.size()); ++program)
        kits.emplace_back (getPresetFileForMIDIProgramChange (fileNames, program), store);
    return kits;
}
} // namespace torvanel

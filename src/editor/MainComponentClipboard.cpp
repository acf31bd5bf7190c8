/*
 * Implements the PART group's copy and paste and the configuration menu's clone. Clone uses the
 * per-part ID lists built by `initPartParamUIDs` and pairs the same position in the source and
 * target lists. Copy and paste use the processor's `partClipboard`, whose slots follow the
 * clipboard order.
 */
#include "editor/MainComponent.h"

#include "pgrn/parameters/ParameterWriter.h"
#include "engine/PluginProcessor.h"

// The PART buttons (COPY, PASTE) and the configuration menu's clone. Both walk a part's 44
// sound parameters, in the two orders the part parameter table gives.
namespace torvanel
{
namespace
{
// Builds the full parameter ID of one table entry for one part.
juce::String parameterIdOf (int part, const partTable::Entry& entry)
{
    return partParameterId (part, partTable::baseNameOf (entry));
}
} // namespace

void MainComponent::initPartParamUIDs()
{
    for (int part = 0; part < numParts; ++part)
    {
        auto& ids = partParamUIDs[(size_t) part];
        // Cleared first, so calling this again rebuilds the lists instead of appending duplicates.
        ids.clearQuick();
        for (const auto& entry : partTable::cloneOrder)
            ids.add (parameterIdOf (part, entry));
    }
}

void MainComponent::cloneSelectedSoundToAll()
{
    const auto& source = partParamUIDs[(size_t) currentPart];
    for (int part = 0; part < numParts; ++part)
    {
        if (part == currentPart)
            continue;
        for (int j = 0; j < source.size(); ++j)
        {
            auto* from = processor.parameters.getParameter (source[j]);
            // The same `j` names the same entry in both lists, because every list is built from
            // the same `cloneOrder`.
            auto* to = processor.parameters.getParameter (partParamUIDs[(size_t) part][j]);
            if (from != nullptr && to != nullptr)
                pgrn::writeNormalisedValue (*to, from->getValue(), ! processor.randomizer.hostIsAbletonLive);
        }
    }
}

const juce::StringArray& MainComponent::clipboardBaseNames()
{
    // Built once, on first call; an entry's companion gets a "+P" suffix after its base name.
    static const auto names = []
    {
        juce::StringArray list;
        for (const auto& entry : partTable::clipboardOrder)
            list.add (juce::String (partTable::rows[entry.row].baseName) + (entry.companion ? "+P" : ""));
        return list;
    }();
    return names;
}

void MainComponent::copyDataFromPart (int partIndex)
{
    auto& clipboard = processor.partClipboard;
    for (size_t slot = 0; slot < std::size (partTable::clipboardOrder); ++slot)
        if (auto* parameter = processor.parameters.getParameter (parameterIdOf (partIndex, partTable::clipboardOrder[slot])))
            clipboard.values[slot] = parameter->getValue();
    // Set even if some slots were not written.
    clipboard.hasContent = true;
}

void MainComponent::pasteDataToPart (int partIndex)
{
    const auto& clipboard = processor.partClipboard;
    // Pasting before any copy changes nothing.
    if (! clipboard.hasContent)
        return;
    for (size_t slot = 0; slot < std::size (partTable::clipboardOrder); ++slot)
        setParameterWithHostNotification (parameterIdOf (partIndex, partTable::clipboardOrder[slot]),
                                          clipboard.values[slot], processor.randomizer.hostIsAbletonLive,
                                          processor.parameters);
}
} // namespace torvanel

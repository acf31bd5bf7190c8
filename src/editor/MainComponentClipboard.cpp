#include "editor/MainComponent.h"

#include "engine/PluginProcessor.h"

// The PART buttons (COPY, PASTE) and the configuration menu's clone. The two walk a part's 44
// sound parameters in slightly different orders, so each keeps its own list.
namespace torvanel
{
namespace
{
// The identifiers of a part's 44 sound parameters in the order of the per-part id lists that
// the clone walks; "+P" marks a companion. Not the clipboard order (clipboardBaseNames): here
// the feedback mode comes before the feedback companion, and velocity random before trigger
// probability.
const char* const partParameterOrder[] = {
    "Carrier_Freq", "Carrier_Freq+P", "Modulator_Freq", "Modulator_Freq+P", "FM_Depth", "FM_Depth+P",
    "Oscillator_Feedback", "oscillator_feedback_mode", "Oscillator_Feedback+P", "Tuned_Mode", "Carrier_Note",
    "Carrier_Note+P", "Carrier_Cents", "Modulator_Note", "Modulator_Note+P", "Modulator_Cents", "Cutoff", "Cutoff+P",
    "Resonance", "Resonance+P", "Filter_Mode", "Filter_Mod_Depth", "Filter_Mod_Depth+P", "Amp_Env_Attack",
    "Amp_Env_Attack+P", "Amp_Env_Release", "Amp_Env_Release+P", "Amp_Env_Attack_Curve", "Amp_Env_Attack_Curve+P",
    "Amp_Env_Release_Curve", "Amp_Env_Release_Curve+P", "Pitch_Env_Release", "Pitch_Env_Release+P",
    "Pitch_Env_Release_Curve", "Pitch_Env_Release_Curve+P", "Pitch_Env_Loop", "Pitch_Env_Depth", "Pitch_Env_Depth+P",
    "Level", "Pan", "Velocity_Tracking", "Velocity_Random_Amount", "Trigger_Probability", "Drive",
};
static_assert (std::size (partParameterOrder) == TorvanelAudioProcessor::partClipboardSize);

// The identifier of a part parameter named like the clipboard and clone tables: a base name,
// with "+P" for its probability companion.
juce::String parameterIdOf (int part, const juce::String& entry)
{
    const bool companion = entry.endsWith ("+P");
    const auto id = TorvanelAudioProcessor::createParamUID (companion ? entry.dropLastCharacters (2) : entry, part, 1)
                        .getParamID();
    return companion ? id + "_Prob" : id;
}
} // namespace

void MainComponent::initPartParamUIDs()
{
    for (int part = 0; part < numParts; ++part)
    {
        auto& ids = partParamUIDs[(size_t) part];
        ids.clearQuick();
        for (const char* entry : partParameterOrder)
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
            auto* to = processor.parameters.getParameter (partParamUIDs[(size_t) part][j]);
            if (from != nullptr && to != nullptr)
                writeForUser (*to, from->getValue());
        }
    }
}

const juce::StringArray& MainComponent::clipboardBaseNames()
{
    static const juce::StringArray names {
        "Carrier_Freq", "Carrier_Freq+P", "Modulator_Freq", "Modulator_Freq+P", "FM_Depth", "FM_Depth+P",
        "Oscillator_Feedback", "Oscillator_Feedback+P", "oscillator_feedback_mode", "Tuned_Mode", "Carrier_Note",
        "Carrier_Note+P", "Carrier_Cents", "Modulator_Note", "Modulator_Note+P", "Modulator_Cents", "Cutoff",
        "Cutoff+P", "Resonance", "Resonance+P", "Filter_Mode", "Filter_Mod_Depth", "Filter_Mod_Depth+P",
        "Amp_Env_Attack", "Amp_Env_Attack+P", "Amp_Env_Release", "Amp_Env_Release+P", "Amp_Env_Attack_Curve",
        "Amp_Env_Attack_Curve+P", "Amp_Env_Release_Curve", "Amp_Env_Release_Curve+P", "Pitch_Env_Release",
        "Pitch_Env_Release+P", "Pitch_Env_Release_Curve", "Pitch_Env_Release_Curve+P", "Pitch_Env_Loop",
        "Pitch_Env_Depth", "Pitch_Env_Depth+P", "Level", "Pan", "Velocity_Tracking", "Trigger_Probability",
        "Velocity_Random_Amount", "Drive",
    };
    return names;
}

void MainComponent::copyDataFromPart (int partIndex)
{
    auto& clipboard = processor.partClipboard;
    const auto& names = clipboardBaseNames();
    for (int slot = 0; slot < names.size(); ++slot)
        if (auto* parameter = processor.parameters.getParameter (parameterIdOf (partIndex, names[slot])))
            clipboard.values[(size_t) slot] = parameter->getValue();
    clipboard.hasContent = true;
}

void MainComponent::pasteDataToPart (int partIndex)
{
    const auto& clipboard = processor.partClipboard;
    if (! clipboard.hasContent)
        return;
    const auto& names = clipboardBaseNames();
    for (int slot = 0; slot < names.size(); ++slot)
        setParameterWithHostNotification (parameterIdOf (partIndex, names[slot]), clipboard.values[(size_t) slot],
                                          processor.randomizer.hostIsAbletonLive, processor.parameters);
}
} // namespace torvanel

// The parameter set, in the order the host sees it: every part's rows of the part parameter
// table, each followed by its probability companion, then the two global parameters.
#include "engine/ParameterText.h"
#include "engine/PluginProcessor.h"

#include <cmath>

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using FloatAttributes = juce::AudioParameterFloatAttributes;
namespace partTable = torvanel::partTable;

// Counts the layout's parameters: the part table's parameters for every part plus Output_Amplitude
// and polyphony; any change to the part count or the table that alters the total stops the build
// here.
static_assert (TorvanelAudioProcessor::numParts * partTable::parametersPerPart + 2 == 554);

// Float attributes for a row: always its label, plus a value-to-text function picked by the row's
// text kind; number rows keep the framework's default text, and modeChoice rows never reach here
// because createPartParameter makes them choices.
FloatAttributes attributesFor (const partTable::Row& row)
{
    auto attributes = FloatAttributes().withLabel (row.label);
    switch (row.text)
    {
        case partTable::Text::noteName: return attributes.withStringFromValueFunction (torvanel::parameterText::noteName);
        case partTable::Text::filterMode:
            return attributes.withStringFromValueFunction (torvanel::parameterText::filterMode)
                .withCategory (juce::AudioProcessorParameter::genericParameter);
        case partTable::Text::magnitude: return attributes.withStringFromValueFunction (torvanel::parameterText::magnitude);
        case partTable::Text::number:
        case partTable::Text::modeChoice: break;
    }
    return attributes;
}

std::unique_ptr<juce::RangedAudioParameter> createPartParameter (const partTable::Row& row, const juce::ParameterID& id,
                                                                 const juce::String& name)
{
    // Mode rows become a two-entry choice whose default index is defaultValue truncated, so 0
    // selects MODE 1 and 1 selects MODE 2; every other row is a float over the row's range.
    if (row.text == partTable::Text::modeChoice)
        return std::make_unique<juce::AudioParameterChoice> (id, name, juce::StringArray { "MODE 1", "MODE 2" },
                                                             (int) row.defaultValue);
    return std::make_unique<juce::AudioParameterFloat> (id, name, ParameterRanges::of (row.range), row.defaultValue,
                                                        attributesFor (row));
}
} // namespace

namespace torvanel::parameterText
{
juce::String noteName (float value, int maximumStringLength)
{
    if (maximumStringLength < 2)
        return {};
    // The value is truncated to a note number and named with sharps and octave, middle C as octave
    // 4, then cut to one less than the limit: 61 gives C#4, which a limit of 4 keeps whole and a
    // limit of 3 cuts to C#.
    const auto text = juce::MidiMessage::getMidiNoteName (static_cast<int> (value), true, true, 4);
    return text.substring (0, maximumStringLength - 1);
}

juce::String filterMode (float value, int)
{
    // Rounds to the nearest mode, so 1.4 shows HPF; values outside 0 to 3 show nothing.
    switch (juce::roundToInt (value))
    {
        case 0: return "LPF";
        case 1: return "HPF";
        case 2: return "BPF";
        case 3: return "NOTCH";
        default: return {};
    }
}

juce::String magnitude (float value, int)
{
    // Shows the size only: -25 and 25 both read 25, while the sign stays in the value, where the
    // processor's readProb reads it as a flag.
    return juce::String (std::abs (value));
}
} // namespace torvanel::parameterText

juce::ParameterID TorvanelAudioProcessor::createParamUID (const juce::String& baseName, int partIndex, int versionHint)
{
    return { torvanel::partParameterId (partIndex, baseName), versionHint };
}

// The third argument is ignored; a companion's ID is the row's base name with _Prob appended, in
// the same part, always with version hint 1.
juce::ParameterID TorvanelAudioProcessor::getProbParamUID (const juce::String& baseName, int partIndex, int)
{
    return createParamUID (baseName + "_Prob", partIndex, 1);
}

void TorvanelAudioProcessor::addProbParameter (const juce::String& baseName, const juce::String& displayName,
                                               int partIndex, Layout& layout)
{
    layout.add (std::make_unique<juce::AudioParameterFloat> (getProbParamUID (baseName, partIndex, 1), displayName,
                                                             parameterRanges.probabilityRange, 0.0f,
                                                             FloatAttributes()));
}

Layout TorvanelAudioProcessor::createParameterLayout()
{
    Layout layout;

    for (int part = 0; part < numParts; ++part)
    {
        const auto prefix = torvanel::partDisplayName (part) + " ";

        for (const auto& row : partTable::rows)
        {
            // Each name is the part's display name, a space, then the row's text; a row with a
            // companion adds that companion straight after itself.
            layout.add (createPartParameter (row, createParamUID (row.baseName, part, row.versionHint),
                                             prefix + row.nameText));
            if (row.hasCompanion())
                addProbParameter (row.baseName, prefix + row.companionNameText, part, layout);
        }
    }

    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "Output_Amplitude", 1 },
                                                             "Output Amplitude", parameterRanges.levelRange, 0.0f,
                                                             FloatAttributes().withLabel ("dB")));
    // Defaults to index 1, NORMAL, which voiceCountForPolyphony turns into 8 voices.
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "polyphony", 2 }, "Polyphony",
                                                              juce::StringArray { "MONO", "NORMAL", "HIGH" }, 1));
    return layout;
}

#include "presets/SoundPreset.h"

#include "pgrn/parameters/ParameterWriter.h"
#include "pgrn/presets/SafeXml.h"
#include "voice/PartNames.h"
#include "voice/PartParameterTable.h"

namespace torvanel
{
namespace
{
// Calls `visit (attribute name)` for a sound's attributes of one group (every sound, the
// tuned-mode group, the feedback-mode group), in the order the file holds them.
template <typename Visit>
void forEachAttribute (unsigned group, Visit&& visit)
{
    partTable::forEachInClipboardOrder (group, [&visit] (const partTable::Entry& entry)
                                        { visit (partTable::baseNameOf (entry)); });
}

struct PartWriter
{
    const juce::XmlElement& element;
    int part;
    juce::AudioProcessorValueTreeState& store;
    bool withGestures;

    void writeValue (const juce::String& attribute) const
    {
        auto* parameter = store.getParameter (partParameterId (part, attribute));
        if (parameter == nullptr)
            return;
        const float current = parameter->getValue();
        const auto value = element.hasAttribute (attribute)
                               ? (float) pgrn::SafeXml::parseNumber (element.getStringAttribute (attribute))
                               : current;
        pgrn::writeNormalisedValue (*parameter, juce::jlimit (0.0f, 1.0f, value), withGestures);
    }
};

bool flagIsOne (const juce::XmlElement& element, const char* name)
{
    return element.hasAttribute (name) && pgrn::SafeXml::parseInteger (element.getStringAttribute (name)) == 1;
}

juce::String normalisedText (float value)
{
    // The stream's default form: six significant digits, whole numbers without a point ("1").
    // Enough to reload exactly, as every part parameter snaps to its range's steps and
    // neighbouring steps differ within six digits.
    return juce::String ((double) value, 0);
}
} // namespace

namespace SoundPreset
{
const char* const tagName = "TORVANEL_SOUND";

bool isSoundElement (const juce::XmlElement* element)
{
    return element != nullptr && element->getTagName().equalsIgnoreCase (tagName);
}

bool applyToPart (const juce::XmlElement* element, int part, juce::AudioProcessorValueTreeState& store,
                  juce::StringArray& partSoundNames, bool hostIsAbletonLive)
{
    if (! isSoundElement (element) || part < 0 || part >= numParts)
        return false;

    const PartWriter writer { *element, part, store, ! hostIsAbletonLive };
    const auto write = [&writer] (const juce::String& attribute) { writer.writeValue (attribute); };
    forEachAttribute (partTable::role::sound, write);
    if (flagIsOne (*element, "use_tuned_mode"))
        forEachAttribute (partTable::role::tunedSound, write);

    if (flagIsOne (*element, "use_feed_mode"))
        forEachAttribute (partTable::role::feedbackModeSound, write);
    else if (auto* mode = store.getParameter (partParameterId (part, "oscillator_feedback_mode")))
        pgrn::writeNormalisedValue (*mode, 0.0f, true);

    const auto name = element->getStringAttribute (soundNameKey);
    if (part < partSoundNames.size())
        partSoundNames.set (part, name);
    else
        partSoundNames.add (name);
    return true;
}

std::unique_ptr<juce::XmlElement> createFromPart (int part, juce::AudioProcessorValueTreeState& store,
                                                  const juce::String& soundName)
{
    auto element = std::make_unique<juce::XmlElement> (tagName);
    auto add = [&] (const juce::String& baseName)
    {
        if (auto* parameter = store.getParameter (partParameterId (part, baseName)))
            element->setAttribute (baseName, normalisedText (parameter->getValue()));
    };

    forEachAttribute (partTable::role::sound, add);
    element->setAttribute ("use_tuned_mode", "1");
    forEachAttribute (partTable::role::tunedSound, add);
    element->setAttribute ("use_feed_mode", "1");
    forEachAttribute (partTable::role::feedbackModeSound, add);
    element->setAttribute (soundNameKey, soundName);
    return element;
}
} // namespace SoundPreset
} // namespace torvanel

/*
 * Draws new values for the parameters named in its lists, either anywhere in the normalised range
 * or as a bounded step from each current value. Parameters are looked up in the store by ID, and
 * each new value goes through the shared gesture helper.
 */
#include "presets/ParametersRandomizer.h"

#include "pgrn/parameters/ParameterWriter.h"

namespace torvanel
{
ParametersRandomizer::ParametersRandomizer (juce::AudioProcessorValueTreeState& s, bool isAbletonLive)
    : hostIsAbletonLive (isAbletonLive), store (s)
{
    for (int i = 0; i < listCount; ++i)
        lists.add (new juce::StringArray());
    random.setSeedRandomly();
}

void ParametersRandomizer::write (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    // Gestures are left out when hostIsAbletonLive is set.
    pgrn::writeNormalisedValue (parameter, normalisedValue, ! hostIsAbletonLive);
}

void ParametersRandomizer::randomizeParameters (int listIndex)
{
    if (! juce::isPositiveAndBelow (listIndex, listCount))
        return;
    for (const auto& id : getList (listIndex))
        if (auto* parameter = store.getParameter (id))
            write (*parameter, random.nextFloat());
}

void ParametersRandomizer::randomizePartWithinAmount (int part, float amount)
{
    // The bound excludes the trigger-probability list, so only part lists take bounded steps.
    if (! juce::isPositiveAndBelow (part, triggerProbabilityList))
        return;

    for (const auto& id : getList (part))
    {
        auto* parameter = store.getParameter (id);
        if (parameter == nullptr)
            continue;

        const auto& range = parameter->getNormalisableRange();
        const float v = range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue()));
        const bool up = random.nextBool();
        const float r = random.nextFloat();
        // With range 0 to 100, value 40, amount 0.5 and r 0.5, a step up gives 40 + 0.5 * (60 *
        // 0.5) = 55, and a step down gives 40 - 40 * 0.5 * 0.5 = 30.
        const float moved = up ? v + r * ((range.end - v) * amount)
                               : v - (v - range.start) * amount * r;
        write (*parameter, juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (moved)));
    }
}
} // namespace torvanel

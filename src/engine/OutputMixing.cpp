// Mixing of the twelve rendered part channels into the host's outputs: level and pan ramps,
// mute and solo, meters, routing to the main pair or the per-part buses, then soft clipping
// and DC blocking of every output channel.
#include "engine/PluginProcessor.h"

#include <cstring>

namespace
{
using FVO = juce::FloatVectorOperations;

float rootMeanSquare (const float* samples, int numSamples) noexcept
{
    if (numSamples <= 0)
        return 0.0f;
    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += static_cast<double> (samples[i]) * samples[i];
    return static_cast<float> (std::sqrt (sum / numSamples));
}

// True when every sample is +0, the value a cleared buffer holds: mixing, saturating and
// filtering such a channel (at rest) would write the same zeros back, so it is skipped.
bool isSilent (const float* samples, int numSamples) noexcept
{
    uint32_t bits = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        uint32_t word;
        std::memcpy (&word, samples + i, sizeof (word));
        bits |= word;
    }
    return bits == 0;
}

// Moves a ramp on by a block without using its values, sample by sample as reading it
// would, so that its timing and its values stay exactly what they would have been.
void advance (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& ramp, int numSamples) noexcept
{
    for (int i = 0; i < numSamples && ramp.isSmoothing(); ++i)
        ramp.getNextValue();
}

// Fills `values` with the ramp's next values; a ramp at rest gives its target throughout.
void readRamp (juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& ramp, float* values, int numSamples) noexcept
{
    if (! ramp.isSmoothing())
    {
        FVO::fill (values, ramp.getTargetValue(), numSamples);
        return;
    }
    for (int i = 0; i < numSamples; ++i)
        values[i] = ramp.getNextValue();
}

float leftGainOfPan (float q) noexcept { return q < 0.5f ? 1.0f : 2.0f - 2.0f * q; }
float rightGainOfPan (float q) noexcept { return q > 0.5f ? 1.0f : 2.0f * q; }
} // namespace

void TorvanelAudioProcessor::mixParts (juce::AudioBuffer<float>& output, int numSamples)
{
    readRamp (outputGainSmoother, outputGainBuffer.getWritePointer (0), numSamples);
    // Read before any write pointer is taken, which would mark the buffer as written.
    const bool noPartSounded = partBuffer.hasBeenCleared();

    for (int part = 0; part < numParts; ++part)
    {
        const auto p = (size_t) part;
        const bool audible = ! partMute[p] && (! anySolo || partSolo[p]);
        if (! audible)
        {
            partLevels[p] = 0.0f;
            continue;
        }

        if (noPartSounded || isSilent (partBuffer.getReadPointer (part), numSamples))
        {
            // Nothing to add, a level of 0; the ramps move on as if they had been read.
            partLevels[p] = 0.0f;
            advance (partGainSmoothers[p], numSamples);
            advance (partPanSmoothers[p], numSamples);
            continue;
        }

        readPartRamps (part, numSamples);
        auto* samples = partBuffer.getWritePointer (part);
        FVO::multiply (samples, partGainBuffer.getReadPointer (part), numSamples);
        FVO::multiply (samples, outputGainBuffer.getReadPointer (0), numSamples);
        partLevels[p] = rootMeanSquare (samples, numSamples);

        mixPartIntoOutput (output, part, numSamples);
    }

    saturateAndFilterOutputs (output, numSamples);
}

void TorvanelAudioProcessor::readPartRamps (int part, int numSamples)
{
    const auto p = (size_t) part;
    auto* pan = partPanBuffer.getWritePointer (part);
    auto* left = leftGainBuffer.getWritePointer (part);
    auto* right = rightGainBuffer.getWritePointer (part);

    readRamp (partGainSmoothers[p], partGainBuffer.getWritePointer (part), numSamples);
    if (! partPanSmoothers[p].isSmoothing())
    {
        const float q = partPanSmoothers[p].getTargetValue();
        FVO::fill (pan, q, numSamples);
        FVO::fill (left, leftGainOfPan (q), numSamples);
        FVO::fill (right, rightGainOfPan (q), numSamples);
        return;
    }
    for (int i = 0; i < numSamples; ++i)
    {
        const float q = partPanSmoothers[p].getNextValue();
        pan[i] = q;
        left[i] = leftGainOfPan (q);
        right[i] = rightGainOfPan (q);
    }
}

void TorvanelAudioProcessor::saturateAndFilterOutputs (juce::AudioBuffer<float>& output, int numSamples) noexcept
{
    const int filtered = juce::jmin (output.getNumChannels(), dcFilter.getNumChannels());
    const bool nothingMixed = output.hasBeenCleared();
    for (int c = 0; c < output.getNumChannels(); ++c)
    {
        // The saturation maps 0 to 0, and a filter at rest keeps silence silent.
        const bool silent = nothingMixed || isSilent (output.getReadPointer (c), numSamples);
        if (silent && (c >= filtered || dcFilter.isAtRest (c)))
            continue;
        auto* samples = output.getWritePointer (c);
        if (! silent)
            for (int i = 0; i < numSamples; ++i)
                samples[i] = saturate (samples[i]);
        if (c < filtered)
            dcFilter.processChannel (c, samples, numSamples);
    }
}

void TorvanelAudioProcessor::mixPartIntoOutput (juce::AudioBuffer<float>& output, int part, int numSamples)
{
    const auto* samples = partBuffer.getReadPointer (part);
    const auto* left = leftGainBuffer.getReadPointer (part);
    const auto* right = rightGainBuffer.getReadPointer (part);
    const int outputChannels = output.getNumChannels();

    const bool mainMode = ! multiOutEnabled || getTotalNumOutputChannels() == 2;
    if (mainMode)
    {
        if (outputChannels > 0)
            FVO::addWithMultiply (output.getWritePointer (0), samples, left, numSamples);
        if (outputChannels > 1)
            FVO::addWithMultiply (output.getWritePointer (1), samples, right, numSamples);
        return;
    }

    const auto* bus = getBus (false, part);
    if (bus == nullptr)
        return;

    const int busChannels = bus->getNumberOfChannels();
    const int firstChannel = getChannelIndexInProcessBlockBuffer (false, part, 0);
    for (int c = 0; c < busChannels; ++c)
    {
        const int channel = firstChannel + c;
        if (channel < 0 || channel >= outputChannels)
            break;
        FVO::addWithMultiply (output.getWritePointer (channel), samples, c == 0 ? left : right, numSamples);
    }
}

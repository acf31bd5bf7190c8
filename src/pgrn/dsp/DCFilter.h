#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <vector>

namespace pgrn::dsp
{
// Second-order Butterworth high-pass on every channel of a buffer, one coefficient set
// shared by all channels, to keep DC and sub-sonic drift off the outputs.
// The arithmetic is the framework's biquad (transposed direct form II, its order of
// operations, its snap to zero after every block) with the state kept in registers while
// a channel runs; a channel whose state has come to rest passes silence untouched.
template <typename SampleType>
class DCFilter
{
public:
    using Coefficients = juce::dsp::IIR::Coefficients<SampleType>;

    void prepare (double newSampleRate, int numChannels)
    {
        sampleRate = newSampleRate;
        rebuildCoefficients();
        states.assign ((size_t) juce::jmax (0, numChannels), {});
    }

    void setCutoffFrequency (SampleType frequency)
    {
        cutoffFrequency = frequency;
        rebuildCoefficients();
        reset();
    }

    void process (juce::AudioBuffer<SampleType>& buffer) noexcept
    {
        const int channels = juce::jmin (buffer.getNumChannels(), getNumChannels());
        for (int c = 0; c < channels; ++c)
            processChannel (c, buffer.getWritePointer (c), buffer.getNumSamples());
    }

    // Filters one channel's block in place.
    void processChannel (int channel, SampleType* samples, int numSamples) noexcept
    {
        auto& state = states[(size_t) channel];
        const auto [b0, b1, b2, a1, a2] = raw;
        auto s1 = state.s1;
        auto s2 = state.s2;
        for (int i = 0; i < numSamples; ++i)
        {
            const auto input = samples[i];
            const auto output = (input * b0) + s1;
            samples[i] = output;
            s1 = (input * b1) - (output * a1) + s2;
            s2 = (input * b2) - (output * a2);
        }
        juce::dsp::util::snapToZero (s1);
        juce::dsp::util::snapToZero (s2);
        state = { s1, s2 };
    }

    // True when the channel's state is exactly zero: silence in then gives silence out.
    bool isAtRest (int channel) const noexcept
    {
        const auto& state = states[(size_t) channel];
        return state.s1 == SampleType (0) && state.s2 == SampleType (0);
    }

    void reset() noexcept { std::fill (states.begin(), states.end(), State {}); }

    SampleType getCutoffFrequency() const noexcept { return cutoffFrequency; }
    double getSampleRate() const noexcept { return sampleRate; }
    int getNumChannels() const noexcept { return (int) states.size(); }

private:
    struct State
    {
        SampleType s1 = 0, s2 = 0;
    };

    void rebuildCoefficients()
    {
        // Keep the corner below Nyquist even for absurd rates, so the design stays stable.
        const auto corner = juce::jlimit (SampleType (1), SampleType (sampleRate * 0.45), cutoffFrequency);
        const auto coefficients = Coefficients::makeHighPass (sampleRate, corner);
        const auto* c = coefficients->getRawCoefficients();
        raw = { c[0], c[1], c[2], c[3], c[4] };
    }

    std::array<SampleType, 5> raw {};
    std::vector<State> states;
    SampleType cutoffFrequency = SampleType (5);
    double sampleRate = 44100.0;
};
} // namespace pgrn::dsp

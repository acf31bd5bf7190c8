/*
 * Checks the processor's mix stage: pan law, part and output gains, solo and mute, part meters,
 * multi-out bus routing, the output saturation curve and the DC high-pass. Most tests build a
 * fresh MixFixture, set parameters through setParameter, play notes with playAndSettle, and then
 * read the gain buffers and partLevels the processor exposes. Routing tests instead set the bus
 * layout before prepareToPlay, since the layout must be in place when the processor is prepared.
 * The DCFilter tests drive the filter directly, with no processor.
 */
#include "TestHelpers.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace testing_helpers;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// Processor prepared at 48 kHz with plain sines on every part.
struct MixFixture
{
    MixFixture()
    {
        makeAllPartsPlainSines (processor);
        // Preparing happens after the parts are set up, so every test starts from a prepared
        // processor at 48 kHz with 512-sample blocks.
        processor.prepareToPlay (rate, blockSize);
    }

    // Plays the given notes, lets the 60 ms ramps settle, then returns one more block.
    juce::AudioBuffer<float> playAndSettle (std::initializer_list<int> notes, int channels = 2)
    {
        juce::MidiBuffer midi;
        for (int note : notes)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 1.0f), 0);
        Renderer renderer (processor, channels);
        // The notes are sent at sample 0 of the first block only. Eight blocks of 512 at 48 kHz
        // are 4096 samples, about 85 ms, which is past the 60 ms ramps. The one returned block is
        // therefore read at steady gain.
        renderer.render (blockSize, 8, midi);
        return renderer.render (blockSize, 1);
    }

    TorvanelAudioProcessor processor;
};

// Builds 16 stereo output buses, 32 channels, optionally with one bus disabled, which leaves 30.
// Returns whether the processor accepted that layout.
bool setAllBuses (TorvanelAudioProcessor& processor, int disabledBus = -1)
{
    auto layout = processor.getBusesLayout();
    layout.outputBuses.clear();
    for (int bus = 0; bus < 16; ++bus)
        layout.outputBuses.add (bus == disabledBus ? juce::AudioChannelSet::disabled()
                                                   : juce::AudioChannelSet::stereo());
    return processor.setBusesLayout (layout);
}
} // namespace

TEST (Mixing, LinearBalancePanLaw)
{
    struct Case
    {
        float pan, left, right;
    };
    // The pan law is linear balance. The side away from the pan stays at 1, and the near side
    // falls linearly: pan 50 gives left 1 - 50/100 = 0.5 and right 1. Pan ±100 silences one side
    // fully.
    for (const auto& c : { Case { 0, 1, 1 }, Case { -100, 1, 0 }, Case { 50, 0.5f, 1 }, Case { 100, 0, 1 }, Case { -50, 1, 0.5f } })
    {
        MixFixture f;
        setParameter (f.processor, partParam (0, "Pan"), c.pan);
        f.playAndSettle ({ 60 });
        // Reading the last sample of the block shows the gain after its ramp has settled.
        EXPECT_NEAR (f.processor.leftGainBuffer.getSample (0, blockSize - 1), c.left, 1e-5f) << c.pan;
        EXPECT_NEAR (f.processor.rightGainBuffer.getSample (0, blockSize - 1), c.right, 1e-5f) << c.pan;
    }
}

TEST (Mixing, LevelAndOutputGains)
{
    struct Case
    {
        float level, output, partGain, outputGain;
    };
    // Decibels convert as 10^(dB/20): -70 dB gives 3.1623e-4, -6 dB gives 0.50119 and +12 dB gives
    // 3.98107. The tolerance is relative, 0.1% of each expected gain.
    for (const auto& c : { Case { -70, 0, 3.1623e-4f, 1 }, Case { -6, 12, 0.50119f, 3.98107f }, Case { 0, -70, 1, 3.1623e-4f } })
    {
        MixFixture f;
        setParameter (f.processor, partParam (0, "Level"), c.level);
        setParameter (f.processor, "Output_Amplitude", c.output);
        f.playAndSettle ({ 60 });
        EXPECT_NEAR (f.processor.partGainBuffer.getSample (0, blockSize - 1), c.partGain, c.partGain * 1e-3f);
        EXPECT_NEAR (f.processor.outputGainBuffer.getSample (0, blockSize - 1), c.outputGain, c.outputGain * 1e-3f);
    }
}

TEST (Mixing, SoloAndMute)
{
    struct Case
    {
        bool soloC, muteC, muteD;
        bool hearC, hearD;
    };
    // Here notes 60 and 62 sound parts 0 and 2. A solo on part 0 silences part 2. Muting a soloed
    // part silences it too, so in the third case nothing sounds at all.
    const Case cases[] = {
        { false, false, false, true, true },
        { true, false, true, true, false },
        { true, true, false, false, false },
        { false, true, false, false, true },
    };
    for (const auto& c : cases)
    {
        MixFixture f;
        setParameter (f.processor, partParam (0, "Solo"), c.soloC ? 1.0f : 0.0f);
        setParameter (f.processor, partParam (0, "Mute"), c.muteC ? 1.0f : 0.0f);
        setParameter (f.processor, partParam (2, "Mute"), c.muteD ? 1.0f : 0.0f);
        const auto out = f.playAndSettle ({ 60, 62 });
        EXPECT_EQ (f.processor.partLevels[0] > 0.0f, c.hearC);
        EXPECT_EQ (f.processor.partLevels[2] > 0.0f, c.hearD);
        // The mixed output counts as heard when its RMS is above 1e-4, and that must happen only
        // if at least one of the two parts is heard.
        EXPECT_EQ (out.getRMSLevel (0, 0, blockSize) > 1e-4f, c.hearC || c.hearD);
    }
}

TEST (Mixing, MeterFollowsTheGainedPartAndIsZeroWhenMuted)
{
    auto meterAt = [] (float levelDb, bool muted)
    {
        MixFixture f;
        setParameter (f.processor, partParam (0, "Level"), levelDb);
        setParameter (f.processor, partParam (0, "Mute"), muted ? 1.0f : 0.0f);
        f.playAndSettle ({ 60 });
        return f.processor.partLevels[0].load();
    };
    const float loud = meterAt (-6.0f, false);
    EXPECT_GT (loud, 0.1f);
    // The meter follows the part gain linearly: 6 dB more level gives a ratio of 10^(6/20), about
    // 1.995.
    EXPECT_NEAR (loud / meterAt (-12.0f, false), std::pow (10.0f, 6.0f / 20.0f), 0.01f);
    EXPECT_EQ (meterAt (-6.0f, true), 0.0f);
}

TEST (Mixing, RoutingMainAndMultiOut)
{
    const int channels = 32;
    {
        // Multi-out asked for, but the host offers only the main pair: everything on main.
        MixFixture f;
        // With only the main bus, asking for multi-out must not lose a part. The note-64 part
        // still meters and sounds on channel 0.
        f.processor.multiOutEnabled = true;
        const auto out = f.playAndSettle ({ 60, 64 });
        EXPECT_GT (out.getRMSLevel (0, 0, blockSize), 1e-3f);
        EXPECT_GT (f.processor.partLevels[4], 0.0f);
    }
    {
        // All buses on: part C on MAIN, part E on bus 4 (channels 8 and 9).
        TorvanelAudioProcessor processor;
        makeAllPartsPlainSines (processor);
        ASSERT_TRUE (setAllBuses (processor));
        processor.multiOutEnabled = true;
        processor.prepareToPlay (rate, blockSize);
        Renderer renderer (processor, channels);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 64, 1.0f), 0);
        // With 16 stereo buses, bus 4 is channels 8 and 9. The note-64 part must appear there and
        // nowhere else, main included.
        const auto out = renderer.render (blockSize, 8, midi);
        for (int c = 0; c < channels; ++c)
            EXPECT_EQ (out.getRMSLevel (c, 0, out.getNumSamples()) > 1e-4f, c == 8 || c == 9) << c;
    }
    {
        // Bus E disabled: part E is silent, part F still plays on its bus.
        TorvanelAudioProcessor processor;
        makeAllPartsPlainSines (processor);
        ASSERT_TRUE (setAllBuses (processor, 4));
        processor.multiOutEnabled = true;
        processor.prepareToPlay (rate, blockSize);
        const int total = processor.getTotalNumOutputChannels();
        // One of the 16 stereo buses is disabled, so 15 remain, which is 30 channels.
        ASSERT_EQ (total, 30);
        Renderer renderer (processor, total);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 64, 1.0f), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 65, 1.0f), 0);
        const auto out = renderer.render (blockSize, 8, midi);
        // Bus F (index 5) now starts at channel 8, because bus E has no channels.
        for (int c = 0; c < total; ++c)
            EXPECT_EQ (out.getRMSLevel (c, 0, out.getNumSamples()) > 1e-4f, c == 8 || c == 9) << c;
    }
}

TEST (Mixing, SaturationBoundsTheOutput)
{
    MixFixture f;
    for (int part = 0; part < 12; ++part)
        setParameter (f.processor, partParam (part, "Level"), 12.0f);
    setParameter (f.processor, "Output_Amplitude", 12.0f);
    const auto out = f.playAndSettle ({ 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71 });
    // Non-finite samples would make the magnitude check meaningless, so the test stops here if any
    // appear.
    ASSERT_TRUE (allFinite (out));
    // Twelve parts at +24 dB in total reach about 190 before the saturation, whose rational
    // curve then gives about 7; the high-pass can overshoot that only slightly.
    EXPECT_LT (out.getMagnitude (0, blockSize), 10.0f);
}

TEST (Mixing, SaturationCurve)
{
    // The listed points follow tanh to within 1.5e-3 up to input 5. At 10 the curve reaches
    // 1.0092, above tanh's limit of 1, so the dense sweep below stops short of 5.
    const std::pair<float, float> cases[] = { { 0.0f, 0.0f }, { 0.5f, 0.4621f }, { 1.0f, 0.7616f }, { 2.0f, 0.9640f },
                                              { -2.0f, -0.9640f }, { 5.0f, 0.9999f }, { 10.0f, 1.0092f } };
    for (auto [input, output] : cases)
        EXPECT_NEAR (TorvanelAudioProcessor::saturate (input), output, 1.5e-3f) << input;
    for (float x = 0.0f; x < 5.0f; x += 0.01f)
        EXPECT_NEAR (TorvanelAudioProcessor::saturate (x), std::tanh (x), 2e-3f) << x;
}

TEST (DCFilter, FifteenHertzHighPassRemovesAnOffset)
{
    pgrn::dsp::DCFilter<float> filter;
    filter.prepare (48000.0, 2);
    filter.setCutoffFrequency (15.0f);
    juce::AudioBuffer<float> buffer (2, 48000);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0f, 48000);
    // A constant 1.0 for one second is a DC offset. The first output sample still passes nearly
    // whole, and by the last sample the offset must be gone on both channels.
    filter.process (buffer);
    EXPECT_GT (buffer.getSample (0, 0), 0.9f);
    EXPECT_LT (std::abs (buffer.getSample (0, 47999)), 1e-4f);
    EXPECT_LT (std::abs (buffer.getSample (1, 47999)), 1e-4f);

    // The corner: a 15 Hz sine comes out 3 dB down.
    filter.reset();
    juce::AudioBuffer<float> sine (1, 96000);
    for (int i = 0; i < 96000; ++i)
        sine.setSample (0, i, (float) std::sin (2.0 * juce::MathConstants<double>::pi * 15.0 * i / 48000.0));
    filter.process (sine);
    // A unit sine has RMS 0.7071, and 3 dB down scales that by a further 0.7071, giving about 0.5.
    // Only the second second is measured, after the start-up transient.
    EXPECT_NEAR (sine.getRMSLevel (0, 48000, 48000), 0.7071f / std::sqrt (2.0f), 0.01f);
}

TEST (DCFilter, SameNumbersAsTheFrameworkBiquadAndRestsAfterSilence)
{
    const double sampleRate = 44100.0;
    pgrn::dsp::DCFilter<float> filter;
    filter.prepare (sampleRate, 1);
    filter.setCutoffFrequency (15.0f);
    juce::dsp::IIR::Filter<float> framework (juce::dsp::IIR::Coefficients<float>::makeHighPass (sampleRate, 15.0f));

    juce::Random random (42);
    // One filter and one framework biquad run on through every block size without a reset. Sizes 1
    // and 7 exercise odd block boundaries. Each block is compared bit for bit with memcmp, so even
    // a sign-of-zero difference fails.
    for (int size : { 1, 7, 64, 512, 4096 })
    {
        std::vector<float> ours ((size_t) size), theirs ((size_t) size);
        for (int block = 0; block < 20; ++block)
        {
            // Loud noise with an offset, then silence that lets the state decay.
            for (auto& x : ours)
                x = block < 10 ? 2.0f * random.nextFloat() - 0.7f : 0.0f;
            theirs = ours;
            filter.processChannel (0, ours.data(), size);
            for (auto& x : theirs)
                x = framework.processSample (x);
            // The framework state is flushed after every block, and the filter must match the
            // outputs that follow.
            framework.snapToZero();
            ASSERT_EQ (0, std::memcmp (ours.data(), theirs.data(), sizeof (float) * (size_t) size))
                << "blocks of " << size << ", block " << block;
        }
    }

    // Long silence brings the state to exactly zero; then silence passes as +0.
    std::vector<float> silence (4096, 0.0f);
    // This allows up to 200 silent blocks for the state to reach exactly zero.
    for (int block = 0; block < 200 && ! filter.isAtRest (0); ++block)
        filter.processChannel (0, silence.data(), 4096);
    EXPECT_TRUE (filter.isAtRest (0));
    filter.processChannel (0, silence.data(), 4096);
    // Once at rest, silence must come out as positive zero, so no sample may carry a negative sign
    // bit.
    EXPECT_TRUE (std::all_of (silence.begin(), silence.end(), [] (float x) { return x == 0.0f && ! std::signbit (x); }));
}

// The engine's voices against the plain reference voice: the same hits, settings and
// seeds must give the very same floats, bit for bit, for every block size, sample rate and
// voice count, on the sounds where a tiny difference would grow fastest.
#include "reference/ReferenceVoice.h"
#include "voice/TorvanelSynthSound.h"
#include "voice/TorvanelSynthVoice.h"
#include "voice/TorvanelSynthesiser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

namespace
{
using AllParts = TorvanelSynthVoice::AllPartSettings;

// One hard sound per part. Fast feedback loops and saturating stages turn any change in
// the last place of one float into an audible difference within a few hundred samples.
AllParts hardSounds()
{
    AllParts parts {};
    for (auto& s : parts)
    {
        s.ampEnv.attack = 2.0f;
        s.ampEnv.release = 120.0f;
        s.fm.carrierFrequency = 100.0f;
        s.fm.modulatorFrequency = 730.0f;
        s.filter.cutoff = 6000.0f;
    }
    // 0: full FM depth around a 100 Hz carrier, whose frequency swings far below zero.
    parts[0].fm.fmDepth = 1.0f;
    // 1, 2: 99 % feedback in both modes.
    parts[1].fm.feedbackAmount = 0.99f;
    parts[1].fm.fmDepth = 0.5f;
    parts[2].fm.feedbackAmount = 0.99f;
    parts[2].fm.feedbackMode = 1;
    parts[2].fm.fmDepth = 0.5f;
    // 3: full resonance at the lowest cutoff, band-pass.
    parts[3].filter.cutoff = 40.0f;
    parts[3].filter.resonance = 1.0f;
    parts[3].filter.filterMode = 2;
    // 4, 5: filter modulation from the pitch envelope and from the amplitude.
    parts[4].filter.modDepth = 1.0f;
    parts[4].filter.cutoff = 200.0f;
    parts[4].filter.resonance = 0.8f;
    parts[4].pitchEnv.depth = 1.0f;
    parts[5].filter.modDepth = -0.7f;
    parts[5].filter.cutoff = 300.0f;
    parts[5].filter.filterMode = 1;
    // 6: a looping 1 ms pitch envelope at full depth with a steep curve.
    parts[6].pitchEnv.loop = true;
    parts[6].pitchEnv.release = 1.0f;
    parts[6].pitchEnv.curve = 7.0f;
    parts[6].pitchEnv.depth = 1.0f;
    // 7: full drive into the notch.
    parts[7].driveGain = 100.0f;
    parts[7].filter.filterMode = 3;
    parts[7].filter.resonance = 0.9f;
    // 8: tuned mode, velocity tracking, random velocity and curved envelopes.
    parts[8].fm.tunedMode = true;
    parts[8].fm.carrierNote = 45.0f;
    parts[8].fm.carrierFineTune = 0.37f;
    parts[8].fm.modulatorNote = 81.0f;
    parts[8].fm.fmDepth = 0.3f;
    parts[8].velocityTracking = true;
    parts[8].randomVelocityAmount = 0.6f;
    parts[8].ampEnv.attackCurve = 3.5f;
    parts[8].ampEnv.releaseCurve = 12.0f;
    // 9: every probability at work, both directions, and an uncertain trigger.
    auto& p9 = parts[9];
    p9.triggerProbability = 0.7f;
    for (auto* prob : { &p9.fm.carrierFrequencyProb, &p9.fm.fmDepthProb, &p9.ampEnv.releaseProb,
                        &p9.filter.cutoffProb, &p9.filter.modDepthProb, &p9.pitchEnv.depthProb })
        *prob = { 0.8f, 1.0f };
    for (auto* prob : { &p9.fm.modulatorFrequencyProb, &p9.fm.feedbackProb, &p9.ampEnv.attackProb,
                        &p9.ampEnv.attackCurveProb, &p9.filter.resonanceProb, &p9.pitchEnv.releaseProb })
        *prob = { 0.6f, 0.0f };
    // 10: the top of the cutoff range, which low sample rates must hold under Nyquist.
    parts[10].filter.cutoff = 18000.0f;
    parts[10].filter.resonance = 0.5f;
    parts[10].filter.modDepth = 0.5f;
    parts[10].pitchEnv.depth = 0.4f;
    // 11: a filter mode out of range outputs silence.
    parts[11].filter.filterMode = 7;
    return parts;
}

// Settings that move while hits sound: ramps of the smoothers, per-sample switches.
void changeWhileSounding (AllParts& parts)
{
    parts[0].fm.fmDepth = 0.8f;
    parts[1].fm.feedbackMode = 1;
    parts[3].filter.cutoff = 5000.0f;
    parts[3].filter.resonance = 0.2f;
    parts[7].driveGain = 20.0f;
    parts[8].velocityTracking = false;
    parts[9].filter.filterMode = 1;
    parts[10].filter.modDepth = -0.5f;
}

struct IdentityCase
{
    double sampleRate;
    int blockSize;
    int voices;
    bool clearFilterAtStart; // the processor clears it when prepared; new voices keep s2 = 1
};

// Two rounds of hits on all twelve parts, then hits that restart sounding parts.
juce::MidiBuffer hitsWithin (int start, int length, double sampleRate)
{
    juce::MidiBuffer midi;
    const auto add = [&] (double seconds, int note, float velocity)
    {
        const int at = (int) (seconds * sampleRate);
        if (at >= start && at < start + length)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, velocity), at - start);
    };
    for (int part = 0; part < 12; ++part)
    {
        add (0.004 * part, 36 + part, 1.0f);
        add (0.09 + 0.011 * part, 48 + part, 0.3f + 0.05f * part);
        add (0.2 + 0.003 * part, 60 + (part * 5) % 12, 0.8f);
    }
    return midi;
}

using PartChannels = std::array<std::vector<float>, 12>;

template <typename Voice, typename Synth>
PartChannels render (const IdentityCase& c)
{
    Synth synth;
    std::vector<Voice*> voices;
    for (int i = 0; i < c.voices; ++i)
    {
        voices.push_back (new Voice());
        voices.back()->setRandomSeed (9000 + i);
        synth.addVoice (voices.back());
    }
    synth.addSound (new TorvanelSynthSound());
    synth.setCurrentPlaybackSampleRate (c.sampleRate);
    if (c.clearFilterAtStart)
        for (auto* voice : voices)
            voice->clearFilterAndFeedback();

    auto parts = hardSounds();
    const int total = (int) (0.3 * c.sampleRate);
    const int changeAt = (int) (0.14 * c.sampleRate);
    juce::AudioBuffer<float> block (12, c.blockSize);
    PartChannels rendered;

    for (int start = 0; start < total; start += c.blockSize)
    {
        const int length = std::min (c.blockSize, total - start);
        if (start <= changeAt && changeAt < start + length)
            changeWhileSounding (parts);
        for (auto* voice : voices)
            voice->setPartSettings (parts);

        block.clear();
        synth.renderNextBlock (block, hitsWithin (start, length, c.sampleRate), 0, length);
        for (int channel = 0; channel < 12; ++channel)
            rendered[(size_t) channel].insert (rendered[(size_t) channel].end(), block.getReadPointer (channel),
                                               block.getReadPointer (channel) + length);
    }
    return rendered;
}

// The first sample whose bits differ, or the length when all are equal.
size_t firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp (&a[i], &b[i], sizeof (float)) != 0)
            return i;
    return a.size();
}
} // namespace

TEST (VoiceIdentity, EngineMatchesTheReferenceVoiceBitForBit)
{
    const IdentityCase cases[] = {
        { 22050.0, 64, 16, true },   { 44100.0, 1, 4, true },     { 48000.0, 4096, 16, true },
        { 48000.0, 64, 1, true },    { 48000.0, 37, 2, false },   { 88200.0, 1, 16, true },
        { 96000.0, 4096, 8, true },  { 192000.0, 64, 12, false }, { 192000.0, 4096, 16, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sampleRate) + " Hz, blocks of " + juce::String (c.blockSize) + ", "
                      + juce::String (c.voices) + " voices" + (c.clearFilterAtStart ? "" : ", filter not cleared"));
        const auto engine = render<TorvanelSynthVoice, TorvanelSynthesiser> (c);
        const auto expected = render<reference::Voice, juce::Synthesiser> (c);

        for (size_t part = 0; part < 12; ++part)
        {
            const auto& got = engine[part];
            const auto& want = expected[part];
            ASSERT_EQ (got.size(), want.size());
            const auto at = firstDifference (got, want);
            EXPECT_EQ (at, got.size()) << "part " << part << " differs first at sample " << at << ": " << got[at]
                                       << " instead of " << want[at];

            // The cases must really sound: every part but the out-of-range filter mode is heard.
            const double energy = std::inner_product (got.begin(), got.end(), got.begin(), 0.0);
            if (part != 11)
                EXPECT_GT (energy, 0.0) << "part " << part;
        }
    }
}

#pragma once

#include "voice/AREnvelope.h"
#include "voice/LinearRamp.h"
#include "voice/ModEnvelope.h"
#include "voice/PartNames.h"
#include "voice/PartSettings.h"
#include "voice/StateVariableFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cmath>

// Renders one hit of one part: a two-operator FM pair with feedback, a pitch envelope, a
// saturating state-variable filter, drive and an attack-release amplitude envelope, with
// per-hit random offsets. Every voice holds the settings of all twelve parts.
class TorvanelSynthVoice final : public juce::SynthesiserVoice
{
public:
    static constexpr int numParts = torvanel::numParts;
    using AllPartSettings = std::array<PartVoiceSettings, numParts>;

    // The random offsets of one hit, in the voice's units.
    struct HitOffsets
    {
        float carrierFrequency = 0, modulatorFrequency = 0, fmDepth = 0, feedback = 0,
              carrierNote = 0, modulatorNote = 0;
        float attack = 0, release = 0, attackCurve = 0, releaseCurve = 0;
        float cutoff = 0, resonance = 0, modDepth = 0;
        float pitchRelease = 0, pitchCurve = 0, pitchDepth = 0;
    };

    // One voice's block: the values that stay fixed for the block and the running state,
    // handed to the lane renderer (VoiceLanes), which renders several voices side by side and
    // hands the running state back.
    struct BlockRun
    {
        float fc, fm, pitchSweep, deviation, feedbackGain, modDepthSquared, cutoffLimit;
        double sampleTime;
        float sampleTimeF;
        bool feedbackFromCarrier, tracksVelocity, cutoffFollowsPitch;
        int filterMode;
        float velocity, velocityFactor;
        float* out;

        double carrier, modulator, feedback, carrierStep, modulatorStep;
        float s1, s2;
        AREnvelope::State amp;
        ModEnvelope::State pitch;
        LinearRamp cutoff, resonance, drive;
    };

    // Starts a block; false when the voice has nothing to render (it may have freed itself).
    bool beginBlock (BlockRun& run, juce::AudioBuffer<float>& output, int startSample, int numSamples) noexcept;
    // Keeps the running state; a hit that ended within the block frees the voice.
    void endBlock (const BlockRun& run, bool envelopeEnded) noexcept;

    static constexpr double twoPi = juce::MathConstants<double>::twoPi;
    static constexpr float maxCutoff = 18000.0f;
    static constexpr float minCutoff = 40.0f;

    TorvanelSynthVoice();
    ~TorvanelSynthVoice() override = default;

    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int pitchWheel) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    void setCurrentPlaybackSampleRate (double newRate) override;

    // Gives the voice its own copy of every part's settings.
    void setPartSettings (const AllPartSettings& newSettings) noexcept
    {
        ownParts = newSettings;
        parts = &ownParts;
    }
    // Makes the voice read every part's settings from `shared` (the processor's per-block
    // snapshot), so that nothing is copied per block; `shared` must outlive the voice.
    void readPartSettingsFrom (const AllPartSettings& shared) noexcept { parts = &shared; }
    const PartVoiceSettings& getPartSettings (int part) const noexcept { return (*parts)[(size_t) part]; }

    // Forgets the filter state and the feedback memory (done when the processor prepares).
    void clearFilterAndFeedback() noexcept;

    // Replaces the generator's seed so that a sequence of hits can be reproduced.
    void setRandomSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

    int getCurrentPart() const noexcept { return currentPart; }
    bool isSounding() const noexcept { return ! ampEnvelope.isFinished(); }
    const HitOffsets& getHitOffsets (int part) const noexcept { return offsets[(size_t) part]; }
    float getRandomVelocityFactor (int part) const noexcept { return randomVelocityFactor[(size_t) part]; }

private:
    static constexpr float pitchSweepTarget = 3000.0f;

    void drawHitOffsets (int part) noexcept;
    float drawOffset (float value, float low, float high, const ProbSetting& prob) noexcept;
    void setBlockValues (BlockRun& run, const PartVoiceSettings& s, const HitOffsets& o) const noexcept;
    void resumeRunningState (BlockRun& run) const noexcept;
    void computeBaseFrequencies (const PartVoiceSettings& s, const HitOffsets& o, float& fc, float& fm) const noexcept;

    int32_t currentPart = 0;
    std::array<int, 128> noteToPart {};

    double carrierPhase = 0.0, carrierIncrement = 0.0;
    double modulatorPhase = 0.0, modulatorIncrement = 0.0;
    double feedbackMemory = 0.0;

    AllPartSettings ownParts {};
    const AllPartSettings* parts = &ownParts;
    std::array<HitOffsets, numParts> offsets {};

    AREnvelope ampEnvelope;
    ModEnvelope pitchEnvelope;

    float filterS1 = 0.0f;
    float filterS2 = 1.0f;

    float noteVelocity = 1.0f;
    std::array<float, numParts> randomVelocityFactor;

    LinearRamp cutoffSmoother, resonanceSmoother, driveSmoother;

    juce::Random random;
};

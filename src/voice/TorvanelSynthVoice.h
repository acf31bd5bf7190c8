#pragma once

#include "voice/AREnvelope.h"
#include "voice/ModEnvelope.h"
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
    static constexpr int numParts = 12;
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

    // One voice's rendering of one block: what stays fixed for the block and the running
    // state, held apart from the voice so that a loop can keep it in registers and so that
    // several voices can run side by side, sample by sample (TorvanelSynthesiser).
    struct BlockRun
    {
        float fc, fm, pitchSweep, deviation, feedbackGain, modDepthSquared, cutoffLimit;
        double sampleTime;
        float sampleTimeF;
        bool feedbackFromCarrier, tracksVelocity, cutoffFollowsPitch;
        int filterMode;
        float velocity, velocityFactor;

        double carrier, modulator, feedback, carrierStep, modulatorStep;
        float s1, s2;
        // The coefficients depend on the cutoff and the resonance only: while neither moves
        // they are the same numbers, computed again only when one of them has changed.
        StateVariableFilter::Coefficients coefficients;
        float coefficientsCutoff, coefficientsResonance;
        float* out;
    };

    // Starts a block; false when the voice has nothing to render (it may have freed itself).
    bool beginBlock (BlockRun& run, juce::AudioBuffer<float>& output, int startSample, int numSamples) noexcept;
    // Adds sample i of the block; false, writing nothing, once the hit has ended.
    inline bool renderSample (BlockRun& run, int i) noexcept;
    // Keeps the running state; a hit that ended within the block frees the voice.
    void endBlock (const BlockRun& run, bool envelopeEnded) noexcept;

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
    static constexpr double twoPi = juce::MathConstants<double>::twoPi;
    static constexpr float maxCutoff = 18000.0f;
    static constexpr float minCutoff = 40.0f;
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

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> cutoffSmoother, resonanceSmoother, driveSmoother;

    juce::Random random;
};

// Inline: the per-sample step of every sounding voice. Every operation and library call is
// the plain loop's, in its order; only fixed values and the state were moved out.
inline bool TorvanelSynthVoice::renderSample (BlockRun& run, int i) noexcept
{
    if (ampEnvelope.isFinished())
        return false;

    const float pitchValue = pitchEnvelope.getNextValue();
    const float m = pitchEnvelope.isFinished() ? 0.0f : std::clamp (pitchValue, 0.0f, 1.0f);
    const double fi = static_cast<double> (run.fc) + static_cast<double> (run.pitchSweep) * m;

    const double sM = std::sin (run.modulator);
    const double sC = std::sin (run.carrier);

    run.carrierStep = twoPi * (fi + run.deviation * sM) * run.sampleTime;
    run.modulatorStep = twoPi * (run.fm + run.feedbackGain * run.feedback) * run.sampleTime;
    run.feedback = run.feedbackFromCarrier ? sC : sM;

    float a = std::clamp (ampEnvelope.getNextValue(), 0.0f, 1.0f);
    if (run.tracksVelocity)
        a *= run.velocity;
    a *= run.velocityFactor;

    const float c = cutoffSmoother.getNextValue();
    const float r = resonanceSmoother.getNextValue();

    const float source = run.cutoffFollowsPitch ? m : a;
    const float f = std::clamp (c + (maxCutoff - c) * run.modDepthSquared * source, minCutoff, run.cutoffLimit);
    if (! (f == run.coefficientsCutoff && r == run.coefficientsResonance))
    {
        run.coefficients = StateVariableFilter::coefficientsFor (f, r, run.sampleTimeF);
        run.coefficientsCutoff = f;
        run.coefficientsResonance = r;
    }

    const auto filtered = StateVariableFilter::step (static_cast<float> (sC), run.coefficients, run.s1, run.s2);
    const float y = StateVariableFilter::select (filtered, run.filterMode);

    const float d = driveSmoother.getNextValue();
    float sample = std::tanh (a * y * d);
    if (! std::isfinite (sample))
    {
        // A filter driven past its limits must not poison the mix: start it afresh.
        run.s1 = run.s2 = 0.0f;
        run.feedback = 0.0;
        sample = 0.0f;
    }
    run.out[i] += sample;

    run.carrier += run.carrierStep;
    run.modulator += run.modulatorStep;
    if (run.carrier > twoPi) run.carrier -= twoPi;
    if (run.modulator > twoPi) run.modulator -= twoPi;
    return true;
}

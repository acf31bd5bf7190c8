/*
 * Renders one FM drum hit per voice for twelve parts, chosen by note number modulo 12, into the
 * output channel of that part. startNote rolls the part's trigger probability, draws per-hit
 * random offsets and a velocity factor, and restarts the amplitude envelope (AREnvelope) and the
 * pitch envelope (ModEnvelope). For each sample, renderNextBlock then steps the pitch envelope,
 * two sine phases with feedback, the amplitude envelope, three linear smoothers, a saturating
 * state-variable filter and a tanh drive. Settings arrive whole through setPartSettings, and the
 * voice's own juce::Random is read in a fixed order on each hit, so a seed fixes every hit's
 * offsets.
 */
#pragma once

// A deliberately plain voice kept only for the tests: the straightforward per-sample loop
// the engine's voice started from, with its own envelopes, one sample at a time, every
// call in the order written. The engine's optimised rendering must give exactly the same
// floats; the identity test compares the two bit for bit.
#include "voice/PartSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace reference
{
// The attack rises as (counter/attackLength)^attackCurve from 0, then the release falls as (1 −
// counter/releaseLength)^releaseCurve. Lengths are in samples and are copied at start(), so a time
// change takes effect only on the next hit. For example, 2 ms at 48 kHz is 96 samples, and the
// attack gives 97 values (counter 0 to 96), because it ends only once the counter exceeds the
// length.
class AREnvelope
{
public:
    void setSampleRate (double newSampleRate) { sampleRate = newSampleRate; }
    void setAttackTime (float ms) { attackLengthSetting = static_cast<float> (ms * sampleRate * 0.001); }
    void setReleaseTime (float ms) { releaseLengthSetting = static_cast<float> (ms * sampleRate * 0.001); }
    // Zero or negative exponents are ignored, keeping the last accepted curve (0.9 and 1.2 at
    // first).
    void setAttackCurve (float exponent) { if (exponent > 0.0f) attackCurve = exponent; }
    void setReleaseCurve (float exponent) { if (exponent > 0.0f) releaseCurve = exponent; }

    void start()
    {
        finished = false;
        attackRunning = true;
        releaseRunning = false;
        counter = 0;
        attackLength = attackLengthSetting;
        releaseLength = releaseLengthSetting;
    }

    float getNextValue()
    {
        float value = 0.0f;
        if (attackRunning)
        {
            // A zero length skips the stage at once. On the sample where the attack ends, the
            // release starts within the same call at counter 0, so that sample gives 1.
            if (static_cast<float> (counter) > attackLength || attackLength == 0.0f)
            {
                attackRunning = false;
                releaseRunning = true;
                counter = 0;
            }
            else
            {
                value = static_cast<float> (std::pow (static_cast<double> (counter) / attackLength, attackCurve));
                ++counter;
            }
        }
        if (releaseRunning)
        {
            // The zero returned here is the last value of the hit; the voice sees isFinished
            // before its next sample and frees itself.
            if (static_cast<float> (counter) > releaseLength || releaseLength == 0.0f)
            {
                attackRunning = false;
                releaseRunning = false;
                finished = true;
                counter = 0;
                return 0.0f;
            }
            const float x = std::clamp (1.0f - static_cast<float> (counter) / releaseLength, 0.0f, 1.0f);
            value = static_cast<float> (std::pow (static_cast<double> (x), releaseCurve));
            ++counter;
        }
        return value;
    }

    bool isFinished() const { return finished; }

private:
    double sampleRate = 44100.0;
    // An envelope that was never started reports finished, so an idle voice's loop stops at its
    // first sample.
    bool attackRunning = false, releaseRunning = false, finished = true;
    float attackLengthSetting = 0.0f, releaseLengthSetting = 0.0f, attackLength = 0.0f, releaseLength = 0.0f;
    int32_t counter = 0;
    double attackCurve = 0.9, releaseCurve = 1.2;
};

// A single falling stage, (1 − counter/length)^curve, from 1 toward 0. Past its end it emits one
// zero, then either restarts at counter 0 (looping) or stops and reports finished, returning 0
// from then on. At 1 ms and 48 kHz (48 samples) a loop repeats every 50 samples: 49 falling values
// and one zero.
class ModEnvelope
{
public:
    void setSampleRate (double newSampleRate) { sampleRate = newSampleRate; }
    void setReleaseTime (float ms) { lengthSetting = static_cast<float> (ms * sampleRate * 0.001); }
    void setCurve (float exponent) { if (exponent > 0.0f) curve = exponent; }
    void setLoop (bool shouldLoop) { loop = shouldLoop; }

    void start()
    {
        running = true;
        finished = false;
        counter = 0;
        length = lengthSetting;
    }

    float getNextValue()
    {
        if (! running)
            return 0.0f;
        if (static_cast<float> (counter) > length || length == 0.0f)
        {
            running = loop;
            finished = ! loop;
            counter = 0;
            return 0.0f;
        }
        const float x = std::clamp (1.0f - static_cast<float> (counter) / length, 0.0f, 1.0f);
        ++counter;
        return static_cast<float> (std::pow (static_cast<double> (x), curve));
    }

    bool isFinished() const { return finished; }

private:
    double sampleRate = 44100.0;
    bool running = false, finished = true;
    float lengthSetting = 0.0f, length = 0.0f;
    int32_t counter = 0;
    double curve = 1.2;
    bool loop = false;
};

class Voice : public juce::SynthesiserVoice
{
public:
    static constexpr int numParts = 12;
    using AllPartSettings = std::array<PartVoiceSettings, numParts>;

    // Parts that were never hit keep a factor of 1.
    Voice() { randomVelocityFactor.fill (1.0f); }

    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}

    void setPartSettings (const AllPartSettings& newSettings) { parts = newSettings; }
    void setRandomSeed (juce::int64 seed) { random.setSeed (seed); }

    void clearFilterAndFeedback()
    {
        filterS1 = 0.0f;
        filterS2 = 0.0f;
        feedbackMemory = 0.0;
    }

    void setCurrentPlaybackSampleRate (double newRate) override
    {
        juce::SynthesiserVoice::setCurrentPlaybackSampleRate (newRate);
        // A non-positive rate leaves the envelopes' rates unchanged. The smoothers still ramp over
        // floor(rate·0.06) samples, for example 2880 at 48 kHz.
        if (newRate > 0.0)
        {
            ampEnvelope.setSampleRate (newRate);
            pitchEnvelope.setSampleRate (newRate);
        }
        const int rampLength = static_cast<int> (std::floor (newRate * 0.06));
        cutoffSmoother.reset (rampLength);
        resonanceSmoother.reset (rampLength);
        driveSmoother.reset (rampLength);
    }

    void stopNote (float, bool allowTailOff) override
    {
        // Only a hard stop ends the note; a note-off with tail-off changes nothing, and the hit
        // lasts until its amplitude envelope finishes.
        if (! allowTailOff)
            clearCurrentNote();
    }

    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int) override
    {
        // Note 36 maps to part 0 and note 49 to part 1; notes outside 0 to 127 map to part 0.
        const int part = (midiNoteNumber >= 0 && midiNoteNumber < 128) ? midiNoteNumber % 12 : 0;
        currentPart = part;
        const auto& s = parts[(size_t) part];
        // nextFloat lies in [0, 1), so probability 1 always passes, while 0 or NaN never does. The
        // draw happens on every hit, and a failed roll returns after currentPart has already
        // moved, leaving phases, envelopes and offsets as they were.
        if (! (s.triggerProbability > random.nextFloat()))
            return;

        // Only the phases restart; filter states and feedback memory carry over from the previous
        // hit.
        carrierPhase = 0.0;
        modulatorPhase = 0.0;
        noteVelocity = velocity;
        drawHitOffsets (part);
        const auto& o = offsets[(size_t) part];

        // The smoothers jump straight to this hit's values, so a hit never ramps from the previous
        // part's cutoff.
        cutoffSmoother.setCurrentAndTargetValue (s.filter.cutoff + o.cutoff);
        resonanceSmoother.setCurrentAndTargetValue (s.filter.resonance + o.resonance);
        driveSmoother.setCurrentAndTargetValue (s.driveGain);

        ampEnvelope.setAttackTime (s.ampEnv.attack + o.attack);
        ampEnvelope.setReleaseTime (s.ampEnv.release + o.release);
        ampEnvelope.setAttackCurve (s.ampEnv.attackCurve + o.attackCurve);
        ampEnvelope.setReleaseCurve (s.ampEnv.releaseCurve + o.releaseCurve);
        ampEnvelope.start();

        pitchEnvelope.setReleaseTime (s.pitchEnv.release + o.pitchRelease);
        pitchEnvelope.setCurve (s.pitchEnv.curve + o.pitchCurve);
        pitchEnvelope.setLoop (s.pitchEnv.loop);
        pitchEnvelope.start();
    }

    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override
    {
        const int p = currentPart;
        const auto& s = parts[(size_t) p];
        const auto& o = offsets[(size_t) p];

        // Targets are refreshed every block, so a settings change during a hit ramps linearly;
        // repeating the same target leaves a running ramp untouched.
        cutoffSmoother.setTargetValue (s.filter.cutoff + o.cutoff);
        resonanceSmoother.setTargetValue (s.filter.resonance + o.resonance);
        driveSmoother.setTargetValue (s.driveGain);

        float fc = 0.0f, fm = 0.0f;
        // In tuned mode, note plus fine tune is converted to Hz; for example, 45 + 0.37 gives
        // about 112 Hz.
        if (s.fm.tunedMode)
        {
            fc = noteToFrequency (s.fm.carrierNote + o.carrierNote + s.fm.carrierFineTune);
            fm = noteToFrequency (s.fm.modulatorNote + o.modulatorNote + s.fm.modulatorFineTune);
        }
        else
        {
            fc = s.fm.carrierFrequency + o.carrierFrequency;
            fm = s.fm.modulatorFrequency + o.modulatorFrequency;
        }

        // A part without a matching output channel writes nothing and leaves the envelopes
        // unstepped.
        if (numSamples <= 0 || p >= output.getNumChannels())
            return;

        // At full depth the pitch envelope starts the carrier at 3000 Hz and falls to fc; with fc
        // = 100 the sweep is 2900 Hz.
        const float pitchSweep = (3000.0f - fc) * (s.pitchEnv.depth + o.pitchDepth);
        const float modDepth = s.filter.modDepth + o.modDepth;
        // An fmDepth of 1 swings the carrier by ±3000 Hz, so a 100 Hz carrier reaches an
        // instantaneous −2900 Hz.
        const float deviation = 3000.0f * (s.fm.fmDepth + o.fmDepth);
        // Feedback scales with the modulator frequency: 730 Hz × 0.99 gives a swing of about 723
        // Hz.
        const float feedbackGain = fm * (s.fm.feedbackAmount + o.feedback);
        const double sampleTime = 1.0 / getSampleRate();
        const auto sampleTimeF = static_cast<float> (sampleTime);
        const float modDepthSquared = modDepth * modDepth;
        // The ceiling is 18 kHz or 0.49 of the rate (10804.5 Hz at 22050), which keeps the
        // filter's tan argument below π/2.
        const float cutoffLimit = juce::jmin (18000.0f, static_cast<float> (0.49 * getSampleRate()));
        float* out = output.getWritePointer (p);

        for (int i = 0; i < numSamples; ++i)
        {
            if (ampEnvelope.isFinished())
            {
                clearCurrentNote();
                return;
            }

            const float pitchValue = pitchEnvelope.getNextValue();
            // Once a non-looping pitch envelope has ended, m stays 0.
            const float m = pitchEnvelope.isFinished() ? 0.0f : std::clamp (pitchValue, 0.0f, 1.0f);
            const double fi = static_cast<double> (fc) + static_cast<double> (pitchSweep) * m;

            const double sM = std::sin (modulatorPhase);
            const double sC = std::sin (carrierPhase);
            // Both increments use this sample's sines before the phases advance, so feedback
            // always reads the previous sample's sine (the carrier in mode 0, otherwise the
            // modulator).
            carrierIncrement = twoPi * (fi + deviation * sM) * sampleTime;
            modulatorIncrement = twoPi * (fm + feedbackGain * feedbackMemory) * sampleTime;
            feedbackMemory = s.fm.feedbackMode == 0 ? sC : sM;

            float a = std::clamp (ampEnvelope.getNextValue(), 0.0f, 1.0f);
            if (s.velocityTracking)
                a *= noteVelocity;
            a *= randomVelocityFactor[(size_t) p];

            const float c = cutoffSmoother.getNextValue();
            const float r = resonanceSmoother.getNextValue();
            // A positive modDepth lets the pitch envelope drive the cutoff; otherwise the
            // amplitude does, and squaring removes the sign. With modDepth −0.7, c = 300 and a =
            // 1, the cutoff is 300 + 17700·0.49 = 8973 Hz.
            const float source = modDepth > 0.0f ? m : a;
            const float f = std::clamp (c + (18000.0f - c) * modDepthSquared * source, 40.0f, cutoffLimit);

            const float y = filter (static_cast<float> (sC), f, r, s.filter.filterMode, sampleTimeF);
            const float d = driveSmoother.getNextValue();

            float sample = std::tanh (a * y * d);
            // A non-finite sample resets the filter and feedback state and writes zero.
            if (! std::isfinite (sample))
            {
                filterS1 = filterS2 = 0.0f;
                feedbackMemory = 0.0;
                sample = 0.0f;
            }
            // Adds into the channel, so voices that share a part sum.
            out[startSample + i] += sample;

            carrierPhase += carrierIncrement;
            modulatorPhase += modulatorIncrement;
            if (carrierPhase > twoPi) carrierPhase -= twoPi;
            if (modulatorPhase > twoPi) modulatorPhase -= twoPi;
        }
    }

private:
    static constexpr double twoPi = juce::MathConstants<double>::twoPi;

    static float noteToFrequency (float note)
    {
        return static_cast<float> (440.0 * std::pow (2.0, (static_cast<double> (note) - 69.0) / 12.0));
    }

    // Returns an offset toward high (non-zero direction) or toward low, scaled by q and a uniform
    // r. For example, value 100 in [20, 3000] with q 0.8 upward gives up to 2320. A q of 0.01 or
    // less draws nothing and uses no random number.
    float drawOffset (float value, float low, float high, const ProbSetting& prob)
    {
        const float q = prob.probability;
        if (! (q > 0.01f))
            return 0.0f;
        const float r = random.nextFloat();
        return static_cast<int> (prob.direction) != 0 ? r * ((high - value) * q) : q * (-(value - low)) * r;
    }

    struct Offsets
    {
        float carrierFrequency = 0, modulatorFrequency = 0, fmDepth = 0, feedback = 0, carrierNote = 0,
              modulatorNote = 0, attack = 0, release = 0, attackCurve = 0, releaseCurve = 0, cutoff = 0,
              resonance = 0, modDepth = 0, pitchRelease = 0, pitchCurve = 0, pitchDepth = 0;
    };

    // The velocity factor always uses one draw, so an amount of 0.6 gives a factor in (0.4, 1];
    // the offsets follow in this fixed order.
    void drawHitOffsets (int part)
    {
        const auto& s = parts[(size_t) part];
        auto& o = offsets[(size_t) part];
        randomVelocityFactor[(size_t) part] = std::clamp (1.0f - random.nextFloat() * s.randomVelocityAmount, 0.0f, 1.0f);
        o.carrierFrequency = drawOffset (s.fm.carrierFrequency, 20.0f, 3000.0f, s.fm.carrierFrequencyProb);
        o.modulatorFrequency = drawOffset (s.fm.modulatorFrequency, 20.0f, 3000.0f, s.fm.modulatorFrequencyProb);
        o.carrierNote = drawOffset (s.fm.carrierNote, 0.0f, 127.0f, s.fm.carrierNoteProb);
        o.modulatorNote = drawOffset (s.fm.modulatorNote, 0.0f, 127.0f, s.fm.modulatorNoteProb);
        o.fmDepth = drawOffset (s.fm.fmDepth, 0.0f, 1.0f, s.fm.fmDepthProb);
        o.feedback = drawOffset (s.fm.feedbackAmount, 0.0f, 0.99f, s.fm.feedbackProb);
        o.attack = drawOffset (s.ampEnv.attack, 1.0f, 500.0f, s.ampEnv.attackProb);
        o.release = drawOffset (s.ampEnv.release, 1.0f, 2000.0f, s.ampEnv.releaseProb);
        o.attackCurve = drawOffset (s.ampEnv.attackCurve, 1.0f, 40.0f, s.ampEnv.attackCurveProb);
        o.releaseCurve = drawOffset (s.ampEnv.releaseCurve, 1.0f, 40.0f, s.ampEnv.releaseCurveProb);
        o.cutoff = drawOffset (s.filter.cutoff, 40.0f, 18000.0f, s.filter.cutoffProb);
        o.resonance = drawOffset (s.filter.resonance, 0.0f, 1.0f, s.filter.resonanceProb);
        o.modDepth = drawOffset (s.filter.modDepth, -1.0f, 1.0f, s.filter.modDepthProb);
        o.pitchDepth = drawOffset (s.pitchEnv.depth, 0.0f, 1.0f, s.pitchEnv.depthProb);
        o.pitchRelease = drawOffset (s.pitchEnv.release, 1.0f, 2000.0f, s.pitchEnv.releaseProb);
        o.pitchCurve = drawOffset (s.pitchEnv.curve, 1.0f, 40.0f, s.pitchEnv.curveProb);
    }

    // Q runs from 0.5 to 10 with the square of the resonance, and tanh saturates the band-pass.
    // Mode 3 averages high-pass and low-pass, and any other mode returns 0 while the states still
    // update.
    float filter (float input, float cutoffHz, float resonance, int mode, float sampleTime)
    {
        const float clampedResonance = std::clamp (resonance, 0.0f, 1.0f);
        const float q = 0.5f + 9.5f * clampedResonance * clampedResonance;
        const double t = sampleTime;
        const double rD = 1.0 / (2.0 * q);
        // The (2/t)·(t/2) factors cancel in exact arithmetic, leaving tan(π·cutoff/rate).
        const double gD = std::tan (twoPi * cutoffHz * t / 2.0) * (2.0 / t) * (t / 2.0);
        const auto g = static_cast<float> (gD);
        const auto h = static_cast<float> (1.0 / (1.0 + 2.0 * rD * gD + gD * gD));
        const auto damping = static_cast<float> (2.0 * rD + gD);

        const float hp = (input - damping * filterS1 - filterS2) * h;
        const float bp = std::tanh (1.05f * (filterS1 + g * hp));
        const float lp = filterS2 + g * bp;
        filterS1 = g * hp + bp;
        filterS2 = g * bp + lp;

        switch (mode)
        {
            case 0: return lp;
            case 1: return hp;
            case 2: return bp;
            case 3: return 0.5f * hp + 0.5f * lp;
            default: return 0.0f;
        }
    }

    int currentPart = 0;
    double carrierPhase = 0.0, carrierIncrement = 0.0, modulatorPhase = 0.0, modulatorIncrement = 0.0;
    double feedbackMemory = 0.0;
    AllPartSettings parts {};
    std::array<Offsets, numParts> offsets {};
    AREnvelope ampEnvelope;
    ModEnvelope pitchEnvelope;
    // filterS2 starts at 1 unless clearFilterAndFeedback runs, so the first hit filters from a
    // non-zero state.
    float filterS1 = 0.0f, filterS2 = 1.0f;
    float noteVelocity = 1.0f;
    std::array<float, numParts> randomVelocityFactor;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> cutoffSmoother, resonanceSmoother, driveSmoother;
    juce::Random random;
};
} // namespace reference

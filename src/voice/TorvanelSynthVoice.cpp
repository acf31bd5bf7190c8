#include "voice/TorvanelSynthVoice.h"

#include "voice/VoiceLanes.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float maxFmDeviation = 3000.0f;

float noteToFrequency (float note)
{
    return static_cast<float> (440.0 * std::pow (2.0, (static_cast<double> (note) - 69.0) / 12.0));
}
} // namespace

TorvanelSynthVoice::TorvanelSynthVoice()
{
    for (size_t n = 0; n < noteToPart.size(); ++n)
        noteToPart[n] = static_cast<int> (n % 12);

    randomVelocityFactor.fill (1.0f);
    random.setSeedRandomly();
}

void TorvanelSynthVoice::setCurrentPlaybackSampleRate (double newRate)
{
    juce::SynthesiserVoice::setCurrentPlaybackSampleRate (newRate);

    if (newRate > 0.0)
    {
        ampEnvelope.setSampleRate (newRate);
        pitchEnvelope.setSampleRate (newRate);
    }

    // reset() also snaps each smoother to its target.
    const int rampLength = static_cast<int> (std::floor (newRate * 0.06));
    cutoffSmoother.reset (rampLength);
    resonanceSmoother.reset (rampLength);
    driveSmoother.reset (rampLength);
}

void TorvanelSynthVoice::clearFilterAndFeedback() noexcept
{
    filterS1 = 0.0f;
    filterS2 = 0.0f;
    feedbackMemory = 0.0;
}

void TorvanelSynthVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int)
{
    const int part = (midiNoteNumber >= 0 && midiNoteNumber < 128) ? noteToPart[(size_t) midiNoteNumber] : 0;
    currentPart = part;

    const auto& s = (*parts)[(size_t) part];
    if (! (s.triggerProbability > random.nextFloat()))
        return;

    carrierPhase = 0.0;
    modulatorPhase = 0.0;
    noteVelocity = velocity;

    drawHitOffsets (part);
    const auto& o = offsets[(size_t) part];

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

float TorvanelSynthVoice::drawOffset (float value, float low, float high, const ProbSetting& prob) noexcept
{
    const float q = prob.probability;
    if (! (q > 0.01f))
        return 0.0f;

    const float r = random.nextFloat();
    return prob.isUpward() ? r * ((high - value) * q)
                           : q * (-(value - low)) * r;
}

void TorvanelSynthVoice::drawHitOffsets (int part) noexcept
{
    const auto& s = (*parts)[(size_t) part];
    auto& o = offsets[(size_t) part];

    randomVelocityFactor[(size_t) part] = std::clamp (1.0f - random.nextFloat() * s.randomVelocityAmount, 0.0f, 1.0f);

    // The draw order is fixed: each row's draw depends on every earlier row's probability.
    // The bounds are the hit's, not the parameters': a hit may stray past where the knob
    // stops (curves up to 40 where the knob ends at 30, pitch decays up to 2000 ms, the
    // amplitude release's bound, where the knob ends at 250 ms). Kits whose probabilities
    // point upward play hits out there: narrowing the bounds would change their sound.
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
    o.cutoff = drawOffset (s.filter.cutoff, minCutoff, maxCutoff, s.filter.cutoffProb);
    o.resonance = drawOffset (s.filter.resonance, 0.0f, 1.0f, s.filter.resonanceProb);
    o.modDepth = drawOffset (s.filter.modDepth, -1.0f, 1.0f, s.filter.modDepthProb);
    o.pitchDepth = drawOffset (s.pitchEnv.depth, 0.0f, 1.0f, s.pitchEnv.depthProb);
    o.pitchRelease = drawOffset (s.pitchEnv.release, 1.0f, 2000.0f, s.pitchEnv.releaseProb);
    o.pitchCurve = drawOffset (s.pitchEnv.curve, 1.0f, 40.0f, s.pitchEnv.curveProb);
}

void TorvanelSynthVoice::stopNote (float, bool allowTailOff)
{
    // Hits always play out their envelopes; a hard stop only hands the voice back.
    if (! allowTailOff)
        clearCurrentNote();
}

void TorvanelSynthVoice::computeBaseFrequencies (const PartVoiceSettings& s, const HitOffsets& o,
                                                 float& fc, float& fm) const noexcept
{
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
}

bool TorvanelSynthVoice::beginBlock (BlockRun& run, juce::AudioBuffer<float>& output, int startSample,
                                     int numSamples) noexcept
{
    if (numSamples <= 0)
        return false;
    // An idle voice frees itself and leaves the buffer untouched, so silence costs nothing.
    if (ampEnvelope.isFinished())
    {
        clearCurrentNote();
        return false;
    }

    const int p = currentPart;
    const auto& s = (*parts)[(size_t) p];
    const auto& o = offsets[(size_t) p];

    cutoffSmoother.setTargetValue (s.filter.cutoff + o.cutoff);
    resonanceSmoother.setTargetValue (s.filter.resonance + o.resonance);
    driveSmoother.setTargetValue (s.driveGain);

    if (p >= output.getNumChannels())
        return false;

    setBlockValues (run, s, o);
    resumeRunningState (run);
    run.out = output.getWritePointer (p, startSample);
    return true;
}

void TorvanelSynthVoice::setBlockValues (BlockRun& run, const PartVoiceSettings& s, const HitOffsets& o) const noexcept
{
    float fc = 0.0f, fm = 0.0f;
    computeBaseFrequencies (s, o, fc, fm);

    run.fc = fc;
    run.fm = fm;
    run.pitchSweep = (pitchSweepTarget - fc) * (s.pitchEnv.depth + o.pitchDepth);
    const float modDepth = s.filter.modDepth + o.modDepth;
    run.deviation = maxFmDeviation * (s.fm.fmDepth + o.fmDepth);
    run.feedbackGain = fm * (s.fm.feedbackAmount + o.feedback);
    run.sampleTime = 1.0 / getSampleRate();
    run.sampleTimeF = static_cast<float> (run.sampleTime);
    run.modDepthSquared = modDepth * modDepth;
    // g = tan(pi f / fs) grows without bound as f nears half the sample rate and turns
    // negative past it, where the filter runs away (seen at 22050 Hz, where 18 kHz lies above
    // Nyquist). So the cutoff also stays under 0.49 of the rate, where g is still about 32;
    // from about 36.7 kHz up the 18 kHz limit is the lower one and nothing changes.
    run.cutoffLimit = juce::jmin (maxCutoff, static_cast<float> (0.49 * getSampleRate()));
    run.feedbackFromCarrier = s.fm.feedbackMode == 0;
    run.filterMode = s.filter.filterMode;
    run.tracksVelocity = s.velocityTracking;
    run.velocity = noteVelocity;
    run.velocityFactor = randomVelocityFactor[(size_t) currentPart];
    run.cutoffFollowsPitch = modDepth > 0.0f;
}

void TorvanelSynthVoice::resumeRunningState (BlockRun& run) const noexcept
{
    run.carrier = carrierPhase;
    run.modulator = modulatorPhase;
    run.feedback = feedbackMemory;
    run.carrierStep = carrierIncrement;
    run.modulatorStep = modulatorIncrement;
    run.s1 = filterS1;
    run.s2 = filterS2;
    run.amp = ampEnvelope.getState();
    run.pitch = pitchEnvelope.getState();
    run.cutoff = cutoffSmoother;
    run.resonance = resonanceSmoother;
    run.drive = driveSmoother;
}

void TorvanelSynthVoice::endBlock (const BlockRun& run, bool envelopeEnded) noexcept
{
    carrierPhase = run.carrier;
    modulatorPhase = run.modulator;
    feedbackMemory = run.feedback;
    carrierIncrement = run.carrierStep;
    modulatorIncrement = run.modulatorStep;
    filterS1 = run.s1;
    filterS2 = run.s2;
    ampEnvelope.setState (run.amp);
    pitchEnvelope.setState (run.pitch);
    cutoffSmoother = run.cutoff;
    resonanceSmoother = run.resonance;
    driveSmoother = run.drive;

    // The envelope ended within the block: the voice is free from the next sample on.
    if (envelopeEnded)
        clearCurrentNote();
}

void TorvanelSynthVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    VoiceLanes::StartedVoice self { this, {} };
    if (beginBlock (self.run, output, startSample, numSamples))
        VoiceLanes::render (&self, 1, numSamples);
}

#include "voice/VoiceLanes.h"

#include "pgrn/dsp/VectorTanh.h"
#include "voice/Lanes.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace VoiceLanes
{
namespace
{
using namespace lanes;
using Voice = TorvanelSynthVoice;
namespace svf = StateVariableFilter;

constexpr double twoPi = Voice::twoPi;

// The voices of one register (lane kind L): their block's values, their running state and
// what passes between the stages of a sample.
template <class L>
struct Group
{
    using Float = typename L::Float;
    using Double = typename L::Double;
    using Int = typename L::Int;
    using Mask = typename L::Mask;

    Float fc, fm, pitchSweep, deviation, feedbackGain, modDepthSquared, cutoffLimit, sampleTimeF;
    Float velocity, velocityFactor;
    Double sampleTime;
    Mask feedbackFromCarrier, tracksVelocity, cutoffFollowsPitch;
    Int filterMode;

    Double carrier, modulator, feedback, carrierStep, modulatorStep;
    Float s1, s2;
    // The coefficients depend on the cutoff and the resonance only: while neither moves they
    // are the same numbers, computed again only when one of them has changed.
    svf::CoefficientsOf<Float> k;
    Float kCutoff, kResonance;
    AREnvelope::Lanes<L> amp;
    ModEnvelope::Lanes<L> pitch;
    LinearRamp::Lanes<L> cutoff, resonance, drive;

    Double sinModulator, sinCarrier;
    EnvelopeCurveLanes<L> ampCurve, pitchCurve;
    Float a, f, r, d, hp;
    Mask newCoefficients;
};

template <class T>
T load (const float* p) noexcept
{
    T v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

template <class T>
void store (float* p, T v) noexcept
{
    std::memcpy (p, &v, sizeof v);
}

// Both tanh of a sample (the filter's band-pass, the drive) go through here, once for all
// lanes. The vector tanh returns the library's very floats, several lanes at a time; it pays
// off from about eight lanes (measured), below that the library's function lane by lane.
void tanhOfEach (const float* in, float* out, int count) noexcept
{
    if (count >= 8)
        pgrn::dsp::tanhExact (in, out, count);
    else
        for (int l = 0; l < count; ++l)
            out[l] = std::tanh (in[l]);
}

// fixedCount > 0: the number of voices known when compiling, so that the per-stage loops
// over one voice disappear.
template <class L, int fixedCount = 0>
class Renderer
{
public:
    using Float = typename L::Float;
    using Double = typename L::Double;
    using Int = typename L::Int;
    static constexpr int width = L::width;
    static constexpr int maxGroups = maxVoices / width;

    Renderer (StartedVoice* startedVoices, int numVoices) noexcept
        : voices (startedVoices), runtimeCount (numVoices)
    {
        std::memset (static_cast<void*> (groups), 0, sizeof (Group<L>) * (size_t) groupCount());
        std::memset (tanhOut, 0, sizeof tanhOut);
        for (int l = 0; l < count(); ++l)
        {
            setLane (l, voices[l].run);
            sounding[l / width] |= 1u << (l % width);
        }
    }

    void render (int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            renderSample();
            addToOutputs (i);
            // A voice whose envelope ended stops here and frees itself from the next sample
            // on; one that ends on the block's last sample stays held until its next block.
            if (i + 1 < numSamples)
                stopEndedVoices();
        }
        for (int l = 0; l < count(); ++l)
            if (isSounding (l))
                endBlock (l, false);
    }

private:
    int count() const noexcept
    {
        if constexpr (fixedCount > 0)
            return fixedCount;
        else
            return runtimeCount;
    }
    int groupCount() const noexcept { return (count() + width - 1) / width; }
    Group<L>& groupOf (int lane) noexcept { return groups[lane / width]; }
    bool isSounding (int lane) const noexcept { return (sounding[lane / width] >> (lane % width) & 1u) != 0; }

    void renderSample() noexcept
    {
        for (int g = 0; g < groupCount(); ++g)
        {
            groups[g].pitchCurve = groups[g].pitch.advance();
            groups[g].ampCurve = groups[g].amp.advance();
        }
        for (int g = 0; g < groupCount(); ++g)
            callLibrary (groups[g], sounding[g]);
        for (int g = 0; g < groupCount(); ++g)
            modulate (groups[g]);
        for (int g = 0; g < groupCount(); ++g)
            updateCoefficients (groups[g], sounding[g]);
        for (int g = 0; g < groupCount(); ++g)
            filterFirstHalf (groups[g], tanhIn + g * width);
        tanhOfEach (tanhIn, tanhOut, groupCount() * width);
        for (int g = 0; g < groupCount(); ++g)
            filterSecondHalf (groups[g], tanhOut + g * width, tanhIn + g * width);
        tanhOfEach (tanhIn, tanhOut, groupCount() * width);
        for (int g = 0; g < groupCount(); ++g)
            finishSample (groups[g], tanhOut + g * width, samples + g * width);
    }

    // The sounding lanes' library calls of the sample, independent of each other, so that
    // the processor can overlap them.
    static void callLibrary (Group<L>& g, unsigned lanes) noexcept
    {
        const auto sine = [lanes] (const Double& phase) {
            return gather<Double> ([&] (int k) { return (lanes >> k & 1u) != 0 ? std::sin (get (phase, k)) : 0.0; });
        };
        g.pitchCurve.evaluate (lanes);
        g.sinModulator = sine (g.modulator);
        g.sinCarrier = sine (g.carrier);
        g.ampCurve.evaluate (lanes);
    }

    // The pitch envelope moves the carrier, the amplitude envelope the level, and either of
    // them the cutoff.
    static void modulate (Group<L>& g) noexcept
    {
        const Float m = select (g.pitch.finished, Float {}, clamp (g.pitchCurve.values(), 0.0f, 1.0f));
        const Double fi = toDouble (g.fc) + toDouble (g.pitchSweep) * toDouble (m);
        g.carrierStep = twoPi * (fi + toDouble (g.deviation) * g.sinModulator) * g.sampleTime;
        g.modulatorStep = twoPi * (toDouble (g.fm) + toDouble (g.feedbackGain) * g.feedback) * g.sampleTime;
        g.feedback = select (widen (g.feedbackFromCarrier), g.sinCarrier, g.sinModulator);

        const Float a = clamp (g.ampCurve.values(), 0.0f, 1.0f);
        g.a = select (g.tracksVelocity, a * g.velocity, a) * g.velocityFactor;

        const Float c = g.cutoff.next();
        g.r = g.resonance.next();
        g.d = g.drive.next();
        const Float source = select (g.cutoffFollowsPitch, m, g.a);
        g.f = clampEach (c + (Voice::maxCutoff - c) * g.modDepthSquared * source, splat<Float> (Voice::minCutoff),
                         g.cutoffLimit);
        g.newCoefficients = negate (equal (g.f, g.kCutoff) & equal (g.r, g.kResonance));
        g.kCutoff = select (g.newCoefficients, g.f, g.kCutoff);
        g.kResonance = select (g.newCoefficients, g.r, g.kResonance);
    }

    static void updateCoefficients (Group<L>& g, unsigned lanes) noexcept
    {
        const unsigned due = lanes & bits (g.newCoefficients);
        if (due == 0)
            return;
        svf::Coefficients c[width];
        for (int k = 0; k < width; ++k)
            c[k] = (due >> k & 1u) != 0 ? svf::coefficientsFor (get (g.f, k), get (g.r, k), get (g.sampleTimeF, k))
                                        : svf::Coefficients { get (g.k.g, k), get (g.k.h, k), get (g.k.damping, k) };
        g.k.g = gather<Float> ([&] (int k) { return c[k].g; });
        g.k.h = gather<Float> ([&] (int k) { return c[k].h; });
        g.k.damping = gather<Float> ([&] (int k) { return c[k].damping; });
    }

    static void filterFirstHalf (Group<L>& g, float* bandPassArguments) noexcept
    {
        g.hp = svf::highPassOf (toFloat (g.sinCarrier), g.k, g.s1, g.s2);
        store (bandPassArguments, svf::bandPassArgument (g.hp, g.k, g.s1));
    }

    static void filterSecondHalf (Group<L>& g, const float* bandPass, float* driveArguments) noexcept
    {
        const auto outputs = svf::finishStep (g.hp, load<Float> (bandPass), g.k, g.s1, g.s2);
        store (driveArguments, g.a * svf::outputOfMode (outputs, g.filterMode) * g.d);
    }

    static void finishSample (Group<L>& g, const float* driven, float* out) noexcept
    {
        // A filter driven past its limits must not poison the mix: start it afresh. This is
        // rare, so a branch: the next sample's state need not wait for this sample's drive.
        const Float sample = load<Float> (driven);
        store (out, sample);
        const auto bad = negate (isFinite (sample));
        if (bits (bad) != 0)
        {
            g.s1 = select (bad, Float {}, g.s1);
            g.s2 = select (bad, Float {}, g.s2);
            g.feedback = select (widen (bad), Double {}, g.feedback);
            store (out, select (bad, Float {}, sample));
        }

        g.carrier += g.carrierStep;
        g.modulator += g.modulatorStep;
        g.carrier = select (greater (g.carrier, twoPi), g.carrier - twoPi, g.carrier);
        g.modulator = select (greater (g.modulator, twoPi), g.modulator - twoPi, g.modulator);
    }

    // In the voices' order: several voices of one part add into the same channel.
    void addToOutputs (int i) noexcept
    {
        for (int l = 0; l < count(); ++l)
            if (isSounding (l))
                voices[l].run.out[i] += samples[l];
    }

    void stopEndedVoices() noexcept
    {
        for (int g = 0; g < groupCount(); ++g)
        {
            const unsigned ended = sounding[g] & bits (groups[g].amp.finished);
            for (int k = 0; k < width; ++k)
                if ((ended >> k & 1u) != 0)
                    stop (g * width + k);
        }
    }

    // The voice gets its state back and frees itself; its lane computes silence from now on
    // and is left out of the library calls and the output.
    void stop (int lane) noexcept
    {
        endBlock (lane, true);
        setLane (lane, Voice::BlockRun {});
        sounding[lane / width] &= ~(1u << (lane % width));
    }

    void endBlock (int lane, bool ended) noexcept
    {
        auto& run = voices[lane].run;
        getLane (lane, run);
        voices[lane].voice->endBlock (run, ended);
    }

    void setLane (int lane, const Voice::BlockRun& run) noexcept
    {
        Group<L>& g = groupOf (lane);
        const int k = lane % width;
        put (g.fc, k, run.fc);
        put (g.fm, k, run.fm);
        put (g.pitchSweep, k, run.pitchSweep);
        put (g.deviation, k, run.deviation);
        put (g.feedbackGain, k, run.feedbackGain);
        put (g.modDepthSquared, k, run.modDepthSquared);
        put (g.cutoffLimit, k, run.cutoffLimit);
        put (g.sampleTimeF, k, run.sampleTimeF);
        put (g.velocity, k, run.velocity);
        put (g.velocityFactor, k, run.velocityFactor);
        put (g.sampleTime, k, run.sampleTime);
        put (g.feedbackFromCarrier, k, laneMask<L> (run.feedbackFromCarrier));
        put (g.tracksVelocity, k, laneMask<L> (run.tracksVelocity));
        put (g.cutoffFollowsPitch, k, laneMask<L> (run.cutoffFollowsPitch));
        put (g.filterMode, k, run.filterMode);

        put (g.carrier, k, run.carrier);
        put (g.modulator, k, run.modulator);
        put (g.feedback, k, run.feedback);
        put (g.carrierStep, k, run.carrierStep);
        put (g.modulatorStep, k, run.modulatorStep);
        put (g.s1, k, run.s1);
        put (g.s2, k, run.s2);
        // No coefficients yet: the first sample computes them.
        put (g.k.g, k, 0.0f);
        put (g.k.h, k, 0.0f);
        put (g.k.damping, k, 0.0f);
        put (g.kCutoff, k, std::numeric_limits<float>::quiet_NaN());
        put (g.kResonance, k, 0.0f);
        g.amp.set (k, run.amp);
        g.pitch.set (k, run.pitch);
        g.cutoff.set (k, run.cutoff);
        g.resonance.set (k, run.resonance);
        g.drive.set (k, run.drive);
    }

    // The running state only: the block's values do not change.
    void getLane (int lane, Voice::BlockRun& run) noexcept
    {
        const Group<L>& g = groupOf (lane);
        const int k = lane % width;
        run.carrier = get (g.carrier, k);
        run.modulator = get (g.modulator, k);
        run.feedback = get (g.feedback, k);
        run.carrierStep = get (g.carrierStep, k);
        run.modulatorStep = get (g.modulatorStep, k);
        run.s1 = get (g.s1, k);
        run.s2 = get (g.s2, k);
        g.amp.get (k, run.amp);
        g.pitch.get (k, run.pitch);
        g.cutoff.get (k, run.cutoff);
        g.resonance.get (k, run.resonance);
        g.drive.get (k, run.drive);
    }

    StartedVoice* voices;
    const int runtimeCount;
    Group<L> groups[maxGroups];
    unsigned sounding[maxGroups] {}; // bit k of group g: lane g * width + k still sounds
    alignas (16) float tanhIn[maxVoices];
    alignas (16) float tanhOut[maxVoices];
    alignas (16) float samples[maxVoices];
};
} // namespace

void render (StartedVoice* voices, int count, int numSamples) noexcept
{
    if (count <= 0)
        return;
    // Measured: most of the gain comes from overlapping the voices' library calls, which both
    // kinds do; four to a register pays off from about eight voices on, below that the lanes
    // left empty cost more than the vector arithmetic saves.
    if (count == 1)
        Renderer<One, 1> (voices, count).render (numSamples);
    else if (count < 8)
        Renderer<One> (voices, count).render (numSamples);
    else
        Renderer<Four> (voices, count).render (numSamples);
}
} // namespace VoiceLanes

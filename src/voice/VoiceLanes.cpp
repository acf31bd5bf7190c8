#include "voice/VoiceLanes.h"

#include "voice/Lanes.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace VoiceLanes
{
namespace
{
using namespace lanes;
using Voice = TorvanelSynthVoice;
namespace svf = StateVariableFilter;

constexpr int maxGroups = maxVoices / width;
constexpr double twoPi = Voice::twoPi;

// Four voices: their block's values, their running state and what passes between the
// stages of a sample.
struct Group
{
    Float fc, fm, pitchSweep, deviation, feedbackGain, modDepthSquared, cutoffLimit, sampleTimeF;
    Float velocity, velocityFactor;
    Double sampleTime;
    Int feedbackFromCarrier, tracksVelocity, cutoffFollowsPitch, filterMode;

    Double carrier, modulator, feedback, carrierStep, modulatorStep;
    Float s1, s2;
    // The coefficients depend on the cutoff and the resonance only: while neither moves they
    // are the same numbers, computed again only when one of them has changed.
    svf::CoefficientsOf<Float> k;
    Float kCutoff, kResonance;
    AREnvelope::Lanes amp;
    ModEnvelope::Lanes pitch;
    LinearRamp::Lanes cutoff, resonance, drive;

    Double sinModulator, sinCarrier;
    EnvelopeCurveLanes ampCurve, pitchCurve;
    Float a, f, r, d, hp;
    Int newCoefficients;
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
// lanes, so that a tanh computing many lanes at once can take over in one place. Four
// results are gathered in a register and stored together: the next stage loads them as one
// vector, which a processor can only take straight from a store of the same width.
void tanhOfEach (const float* in, float* out, int count) noexcept
{
    for (int l = 0; l < count; l += width)
    {
        const auto at = [&] (int k) { return l + k < count ? std::tanh (in[l + k]) : 0.0f; };
        const Float results { at (0), at (1), at (2), at (3) };
        std::memcpy (out + l, &results, sizeof results);
    }
}

// The output of each lane's filter mode; a mode outside 0 to 3 is silent.
Float outputOfMode (const svf::OutputsOf<Float>& o, Int mode) noexcept
{
    const Float notchOrSilence = select (mode == (int) svf::notch, svf::notchOf (o), Float {});
    return select (mode == (int) svf::lowPass, o.lowPass,
                   select (mode == (int) svf::highPass, o.highPass,
                           select (mode == (int) svf::bandPass, o.bandPass, notchOrSilence)));
}

class Renderer
{
public:
    Renderer (StartedVoice* startedVoices, int numVoices) noexcept
        : voices (startedVoices), count (numVoices), groupCount ((numVoices + width - 1) / width)
    {
        std::memset (static_cast<void*> (groups), 0, sizeof (Group) * (size_t) groupCount);
        std::memset (tanhOut, 0, sizeof tanhOut);
        for (int l = 0; l < count; ++l)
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
        for (int l = 0; l < count; ++l)
            if (isSounding (l))
                endBlock (l, false);
    }

private:
    Group& groupOf (int lane) noexcept { return groups[lane / width]; }
    bool isSounding (int lane) const noexcept { return (sounding[lane / width] >> (lane % width) & 1u) != 0; }

    void renderSample() noexcept
    {
        for (int g = 0; g < groupCount; ++g)
        {
            groups[g].pitchCurve = groups[g].pitch.advance();
            groups[g].ampCurve = groups[g].amp.advance();
        }
        for (int g = 0; g < groupCount; ++g)
            callLibrary (groups[g], sounding[g]);
        for (int g = 0; g < groupCount; ++g)
            modulate (groups[g]);
        for (int g = 0; g < groupCount; ++g)
            updateCoefficients (groups[g], sounding[g]);
        for (int g = 0; g < groupCount; ++g)
            filterFirstHalf (groups[g], tanhIn + g * width);
        tanhOfEach (tanhIn, tanhOut, count);
        for (int g = 0; g < groupCount; ++g)
            filterSecondHalf (groups[g], tanhOut + g * width, tanhIn + g * width);
        tanhOfEach (tanhIn, tanhOut, count);
        for (int g = 0; g < groupCount; ++g)
            finishSample (groups[g], tanhOut + g * width, samples + g * width);
    }

    // The sounding lanes' library calls of the sample, independent of each other, so that
    // the processor can overlap them. Each result vector is gathered in registers and
    // stored at once (see tanhOfEach).
    static void callLibrary (Group& g, unsigned lanes) noexcept
    {
        const auto sine = [lanes] (const Double& phase, int k) { return (lanes >> k & 1u) != 0 ? std::sin (phase[k]) : 0.0; };
        g.sinModulator = Double { sine (g.modulator, 0), sine (g.modulator, 1), sine (g.modulator, 2), sine (g.modulator, 3) };
        g.sinCarrier = Double { sine (g.carrier, 0), sine (g.carrier, 1), sine (g.carrier, 2), sine (g.carrier, 3) };
        g.pitchCurve.evaluate (lanes);
        g.ampCurve.evaluate (lanes);
    }

    // The pitch envelope moves the carrier, the amplitude envelope the level, and either of
    // them the cutoff.
    static void modulate (Group& g) noexcept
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
        g.f = clamp (c + (Voice::maxCutoff - c) * g.modDepthSquared * source, Float {} + Voice::minCutoff,
                     g.cutoffLimit);
        g.newCoefficients = ~((g.f == g.kCutoff) & (g.r == g.kResonance));
        g.kCutoff = select (g.newCoefficients, g.f, g.kCutoff);
        g.kResonance = select (g.newCoefficients, g.r, g.kResonance);
    }

    // Gathered in registers and stored at once, like the library's other results.
    static void updateCoefficients (Group& g, unsigned lanes) noexcept
    {
        const unsigned due = lanes & bits (g.newCoefficients);
        if (due == 0)
            return;
        const auto at = [&] (int k) -> svf::Coefficients
        {
            if ((due >> k & 1u) != 0)
                return svf::coefficientsFor (g.f[k], g.r[k], g.sampleTimeF[k]);
            return { g.k.g[k], g.k.h[k], g.k.damping[k] };
        };
        const svf::Coefficients c[width] { at (0), at (1), at (2), at (3) };
        g.k.g = Float { c[0].g, c[1].g, c[2].g, c[3].g };
        g.k.h = Float { c[0].h, c[1].h, c[2].h, c[3].h };
        g.k.damping = Float { c[0].damping, c[1].damping, c[2].damping, c[3].damping };
    }

    static void filterFirstHalf (Group& g, float* bandPassArguments) noexcept
    {
        g.hp = svf::highPassOf (toFloat (g.sinCarrier), g.k, g.s1, g.s2);
        store (bandPassArguments, svf::bandPassArgument (g.hp, g.k, g.s1));
    }

    static void filterSecondHalf (Group& g, const float* bandPass, float* driveArguments) noexcept
    {
        const auto outputs = svf::finishStep (g.hp, load<Float> (bandPass), g.k, g.s1, g.s2);
        store (driveArguments, g.a * outputOfMode (outputs, g.filterMode) * g.d);
    }

    static void finishSample (Group& g, const float* driven, float* out) noexcept
    {
        // A filter driven past its limits must not poison the mix: start it afresh.
        const Int bad = ~isFinite (load<Float> (driven));
        g.s1 = select (bad, Float {}, g.s1);
        g.s2 = select (bad, Float {}, g.s2);
        g.feedback = select (widen (bad), Double {}, g.feedback);
        store (out, select (bad, Float {}, load<Float> (driven)));

        g.carrier += g.carrierStep;
        g.modulator += g.modulatorStep;
        g.carrier = select (greaterThan (g.carrier, twoPi), g.carrier - twoPi, g.carrier);
        g.modulator = select (greaterThan (g.modulator, twoPi), g.modulator - twoPi, g.modulator);
    }

    // In the voices' order: several voices of one part add into the same channel.
    void addToOutputs (int i) noexcept
    {
        for (int l = 0; l < count; ++l)
            if (isSounding (l))
                voices[l].run.out[i] += samples[l];
    }

    void stopEndedVoices() noexcept
    {
        for (int g = 0; g < groupCount; ++g)
            if (sounding[g] != 0 && lanes::any (groups[g].amp.finished))
                for (int k = 0; k < width; ++k)
                    if ((sounding[g] >> k & 1u) != 0 && groups[g].amp.finished[k] != 0)
                        stop (g * width + k);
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
        Group& g = groupOf (lane);
        const int k = lane % width;
        g.fc[k] = run.fc;
        g.fm[k] = run.fm;
        g.pitchSweep[k] = run.pitchSweep;
        g.deviation[k] = run.deviation;
        g.feedbackGain[k] = run.feedbackGain;
        g.modDepthSquared[k] = run.modDepthSquared;
        g.cutoffLimit[k] = run.cutoffLimit;
        g.sampleTimeF[k] = run.sampleTimeF;
        g.velocity[k] = run.velocity;
        g.velocityFactor[k] = run.velocityFactor;
        g.sampleTime[k] = run.sampleTime;
        g.feedbackFromCarrier[k] = run.feedbackFromCarrier ? -1 : 0;
        g.tracksVelocity[k] = run.tracksVelocity ? -1 : 0;
        g.cutoffFollowsPitch[k] = run.cutoffFollowsPitch ? -1 : 0;
        g.filterMode[k] = run.filterMode;

        g.carrier[k] = run.carrier;
        g.modulator[k] = run.modulator;
        g.feedback[k] = run.feedback;
        g.carrierStep[k] = run.carrierStep;
        g.modulatorStep[k] = run.modulatorStep;
        g.s1[k] = run.s1;
        g.s2[k] = run.s2;
        // No coefficients yet: the first sample computes them.
        g.k.g[k] = g.k.h[k] = g.k.damping[k] = 0.0f;
        g.kCutoff[k] = std::numeric_limits<float>::quiet_NaN();
        g.kResonance[k] = 0.0f;
        g.amp.set (k, run.amp);
        g.pitch.set (k, run.pitch);
        g.cutoff.set (k, run.cutoff);
        g.resonance.set (k, run.resonance);
        g.drive.set (k, run.drive);
    }

    // The running state only: the block's values do not change.
    void getLane (int lane, Voice::BlockRun& run) noexcept
    {
        const Group& g = groupOf (lane);
        const int k = lane % width;
        run.carrier = g.carrier[k];
        run.modulator = g.modulator[k];
        run.feedback = g.feedback[k];
        run.carrierStep = g.carrierStep[k];
        run.modulatorStep = g.modulatorStep[k];
        run.s1 = g.s1[k];
        run.s2 = g.s2[k];
        g.amp.get (k, run.amp);
        g.pitch.get (k, run.pitch);
        g.cutoff.get (k, run.cutoff);
        g.resonance.get (k, run.resonance);
        g.drive.get (k, run.drive);
    }

    StartedVoice* voices;
    const int count;
    const int groupCount;
    Group groups[maxGroups];
    unsigned sounding[maxGroups] {}; // bit k of group g: lane 4g + k still sounds
    alignas (16) float tanhIn[maxVoices];
    alignas (16) float tanhOut[maxVoices];
    alignas (16) float samples[maxVoices];
};
} // namespace

void render (StartedVoice* voices, int count, int numSamples) noexcept
{
    if (count <= 0)
        return;
    Renderer renderer (voices, count);
    renderer.render (numSamples);
}
} // namespace VoiceLanes

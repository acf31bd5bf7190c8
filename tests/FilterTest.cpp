#include "voice/StateVariableFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace
{
namespace svf = StateVariableFilter;
using Complex = std::complex<double>;

constexpr double sampleRate = 48000.0;
constexpr double pi = 3.141592653589793238462643383279502884;
const float sampleTime = static_cast<float> (1.0 / sampleRate);

// Small enough that tanh(u) is u to within a few parts in a million.
constexpr float amplitude = 1.0e-3f;

double quality (float resonance) { return 0.5 + 9.5 * resonance * resonance; }

// The filter with tanh(u) taken as u, solved for the steady state under the input e^(jwn):
// the states follow as S e^(jwn), and the next state is z S with z = e^(jw). Each signal is
// written as a + b S1 + c S2 and the two state equations are solved for S1 and S2.
struct Linear
{
    Complex constant, ofS1, ofS2;
};

Linear operator+ (Linear a, Linear b) { return { a.constant + b.constant, a.ofS1 + b.ofS1, a.ofS2 + b.ofS2 }; }
Linear operator* (double k, Linear a) { return { k * a.constant, k * a.ofS1, k * a.ofS2 }; }

double analyticGain (const svf::Coefficients& k, int mode, double frequency)
{
    const double g = k.g, h = k.h, d = k.damping, bandPassGain = 1.05;
    const Linear s1 { 0.0, 1.0, 0.0 }, s2 { 0.0, 0.0, 1.0 }, x { 1.0, 0.0, 0.0 };
    const Linear hp = h * (x + (-d) * s1 + (-1.0) * s2);
    const Linear bp = bandPassGain * (s1 + g * hp);
    const Linear lp = s2 + g * bp;
    const Linear next1 = g * hp + bp, next2 = g * bp + lp;

    const Complex z = std::polar (1.0, 2.0 * pi * frequency / sampleRate);
    // (next1.ofS1 - z) S1 + next1.ofS2 S2 = -next1.constant, and likewise for S2.
    const Complex a11 = next1.ofS1 - z, a12 = next1.ofS2, a21 = next2.ofS1, a22 = next2.ofS2 - z;
    const Complex det = a11 * a22 - a12 * a21;
    const Complex S1 = (-next1.constant * a22 + a12 * next2.constant) / det;
    const Complex S2 = (-a11 * next2.constant + a21 * next1.constant) / det;
    const auto value = [&] (const Linear& v) { return v.constant + v.ofS1 * S1 + v.ofS2 * S2; };

    const Complex response = mode == svf::notch ? 0.5 * value (hp) + 0.5 * value (lp)
                                                : value (mode == svf::lowPass ? lp : mode == svf::highPass ? hp : bp);
    return std::abs (response);
}

// The gain of the real filter for a sine (or, at 0 Hz, a constant) of small amplitude, read
// from the last half second of one second, where the start has died away. Half a second
// holds a whole number of periods of every even frequency, so a single frequency's
// correlation measures the amplitude exactly.
double measuredGain (const svf::Coefficients& k, int mode, double frequency)
{
    const int length = (int) sampleRate, window = length / 2;
    float s1 = 0.0f, s2 = 0.0f;
    Complex correlation = 0.0;
    for (int n = 0; n < length; ++n)
    {
        const double phase = 2.0 * pi * frequency * n / sampleRate;
        const float x = frequency == 0.0 ? amplitude : amplitude * (float) std::sin (phase);
        const float y = svf::select (svf::step (x, k, s1, s2), mode);
        if (n >= length - window)
            correlation += (double) y * std::polar (1.0, -phase);
    }
    const double scale = frequency == 0.0 ? 1.0 : 2.0;
    return scale * std::abs (correlation) / window / amplitude;
}

struct ResponseCase
{
    const char* what;
    int mode;
    float cutoff, resonance;
    double frequency; // of the input, 0 for a constant
    // The gain as a multiple of Q (0 for an absolute gain), bounded by this range.
    bool relativeToQ;
    double low, high;
};

// Cutoffs and resonances where the small-signal filter settles (see the test below for where
// it does not).
const ResponseCase responseCases[] = {
    { "low-pass passes DC unchanged", svf::lowPass, 2000, 0.0f, 0, false, 0.9999, 1.0001 },
    { "low-pass at the cutoff, Q 0.5", svf::lowPass, 2000, 0.0f, 2000, true, 1.0, 1.25 },
    { "low-pass at the cutoff, Q 1.355", svf::lowPass, 4000, 0.3f, 4000, true, 1.0, 1.25 },
    { "low-pass three octaves above (-36 dB or less)", svf::lowPass, 2000, 0.0f, 16000, false, 0.0, 0.016 },
    { "high-pass blocks DC", svf::highPass, 2000, 0.0f, 0, false, 0.0, 1.0e-4 },
    { "high-pass at the cutoff, Q 0.5", svf::highPass, 2000, 0.0f, 2000, true, 1.0, 1.25 },
    { "high-pass at the cutoff, Q 1.355", svf::highPass, 4000, 0.3f, 4000, true, 1.0, 1.25 },
    { "high-pass three octaves below (-30 dB or less)", svf::highPass, 2000, 0.0f, 250, false, 0.0, 0.032 },
    { "high-pass passes far above the cutoff", svf::highPass, 1000, 0.0f, 16000, false, 0.97, 1.03 },
    { "band-pass blocks DC", svf::bandPass, 2000, 0.0f, 0, false, 0.0, 1.0e-4 },
    { "band-pass peaks at the cutoff", svf::bandPass, 4000, 0.3f, 4000, true, 1.0, 1.25 },
    { "band-pass an octave below the peak", svf::bandPass, 4000, 0.3f, 2000, false, 0.0, 0.65 },
    { "band-pass an octave above the peak", svf::bandPass, 4000, 0.3f, 8000, false, 0.0, 0.65 },
    { "notch at the cutoff: a fifth of its passband or less", svf::notch, 4000, 0.3f, 4000, false, 0.0, 0.1 },
    { "notch at the cutoff, no resonance", svf::notch, 2000, 0.0f, 2000, false, 0.0, 0.1 },
    { "notch passes half of DC", svf::notch, 2000, 0.0f, 0, false, 0.4999, 0.5001 },
    { "notch passes half far above", svf::notch, 1000, 0.0f, 16000, false, 0.47, 0.53 },
};
} // namespace

// Small sines through each mode give the gains of the linear filter the equations describe
// (the band-pass output's tanh taken as its argument), and those gains have each mode's shape.
// The saturating band-pass's small-signal gain of 1.05 lifts the peak a little above Q and
// keeps the notch from cancelling completely.
TEST (StateVariableFilter, SmallSignalsFollowTheLinearResponseOfEachMode)
{
    for (const auto& c : responseCases)
    {
        SCOPED_TRACE (c.what);
        const auto k = svf::coefficientsFor (c.cutoff, c.resonance, sampleTime);
        const double measured = measuredGain (k, c.mode, c.frequency);
        const double analytic = analyticGain (k, c.mode, c.frequency);
        EXPECT_NEAR (measured, analytic, 1.0e-3 * analytic + 1.0e-5);

        const double scale = c.relativeToQ ? quality (c.resonance) : 1.0;
        EXPECT_GE (measured, c.low * scale);
        EXPECT_LE (measured, c.high * scale);
    }
}

// The band-pass peak sits at the cutoff: scanning around it finds no higher gain.
TEST (StateVariableFilter, BandPassPeaksAtTheCutoff)
{
    const auto k = svf::coefficientsFor (3000.0f, 0.4f, sampleTime);
    const double atCutoff = measuredGain (k, svf::bandPass, 3000.0);
    for (double f = 2500.0; f <= 3500.0; f += 100.0)
        if (f != 3000.0)
            EXPECT_LT (measuredGain (k, svf::bandPass, f), atCutoff) << f << " Hz";
}

// The coefficient g is the pre-warped cutoff, tan(pi f / fs): the digital filter's response
// at the cutoff is the analog prototype's, whatever the sample rate.
TEST (StateVariableFilter, CoefficientIsThePrewarpedCutoff)
{
    for (const double rate : { 22050.0, 48000.0, 192000.0 })
        for (const float cutoff : { 40.0f, 1000.0f, 10000.0f })
        {
            const float t = static_cast<float> (1.0 / rate);
            const auto k = svf::coefficientsFor (cutoff, 0.0f, t);
            EXPECT_NEAR (k.g, std::tan (pi * cutoff * (double) t), 1.0e-6 * k.g) << rate << " Hz, " << cutoff;
        }
}

// The band-pass output's peak over the second half of a second after one click of the given
// size; every output must stay finite and within ±1 all along.
float ringLevelAfterClick (const svf::Coefficients& k, float click)
{
    float s1 = 0.0f, s2 = 0.0f, peak = 0.0f;
    for (int n = 0; n < (int) sampleRate; ++n)
    {
        const float bp = svf::step (n == 0 ? click : 0.0f, k, s1, s2).bandPass;
        EXPECT_TRUE (std::isfinite (bp) && std::abs (bp) <= 1.0f) << "sample " << n << ": " << bp;
        if (n >= (int) sampleRate / 2)
            peak = std::max (peak, std::abs (bp));
    }
    return peak;
}

// Where the band-pass's small-signal gain of 1.05 outweighs the damping (low cutoffs at any
// resonance, or high resonance), the linear filter has no steady state: a tiny click grows
// until the tanh holds it, and the filter rings on at a level the saturation sets, whatever
// the size of the click. Above that limit the same click dies away.
TEST (StateVariableFilter, BelowItsStabilityLimitTheFilterRingsAtTheSaturationsLevel)
{
    struct Case
    {
        float cutoff, resonance;
    };
    for (const auto& c : { Case { 40.0f, 0.0f }, Case { 150.0f, 0.0f }, Case { 1000.0f, 0.6f }, Case { 40.0f, 1.0f } })
    {
        SCOPED_TRACE (testing::Message() << c.cutoff << " Hz, resonance " << c.resonance);
        const auto k = svf::coefficientsFor (c.cutoff, c.resonance, sampleTime);
        const float level = ringLevelAfterClick (k, amplitude);
        EXPECT_GT (level, 100.0f * amplitude);
        EXPECT_NEAR (ringLevelAfterClick (k, amplitude * 1.0e-3f), level, 0.02f * level);
    }

    const auto settled = svf::coefficientsFor (4000.0f, 0.3f, sampleTime);
    EXPECT_LT (ringLevelAfterClick (settled, amplitude), 1.0e-12f);
}

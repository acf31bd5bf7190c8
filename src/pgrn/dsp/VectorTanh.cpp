#include "pgrn/dsp/VectorTanh.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// The C library's tanhf (this file is built without floating-point contraction) is the
// classic single-precision one: tiny, large and non-finite arguments answered directly,
// otherwise t = expm1f(±2|x|) and 1 - 2/(t + 2) or -t/(t + 2). Its expm1f reduces the argument
// by k·ln2 (ln2 in two parts), applies a rational correction and rebuilds the result in one
// of five ways chosen by k. The lanes below perform exactly those float operations in the
// same order; each lane computes every branch and keeps the one the library would take.
// IEEE single-precision operations round the same whether scalar or packed, so the results
// are the library's, which the tests check on all 2^32 inputs.
namespace
{
using pgrn::dsp::vector_tanh::Batch;
using pgrn::dsp::vector_tanh::Implementation;

#define PGRN_LANES inline __attribute__ ((always_inline))

// The wide lane functions are always inlined into a function built for their instruction set,
// so the calling convention GCC warns about never applies.
#pragma GCC diagnostic ignored "-Wpsabi"

constexpr float fromBits (uint32_t bits) { return __builtin_bit_cast (float, bits); }

// tanhf's constants and the magnitudes (bit patterns of |x|, compared as signed integers,
// which SSE2 and AVX2 compare directly) where it changes branch.
constexpr float tiny = fromBits (0x0da24260); // 1e-30
constexpr int32_t tanhTinyBelow = 0x24000000; // 2^-55: x·(1 + x)
constexpr int32_t tanhUsesExpOfPlusFrom = 0x3f800000; // 1
constexpr int32_t tanhSaturatesFrom = 0x41b00000; // 22
constexpr int32_t infinityBits = 0x7f800000;

// expm1f's constants and branch magnitudes.
constexpr float ln2Hi = fromBits (0x3f317180);
constexpr float ln2Lo = fromBits (0x3717f7d1);
constexpr float invLn2 = fromBits (0x3fb8aa3b);
constexpr float q1 = fromBits (0xbd088889);
constexpr float q2 = fromBits (0x3ad00d01);
constexpr float q3 = fromBits (0xb8a670cd);
constexpr float q4 = fromBits (0x36867e54);
constexpr float q5 = fromBits (0xb457edbb);
constexpr int32_t expm1IdentityBelow = 0x33000000; // 2^-25: the argument itself
constexpr int32_t expm1ReducesAbove = 0x3eb17218; // ln2 / 2
constexpr int32_t expm1ByOneLn2Below = 0x3f851592; // 3 ln2 / 2

// N floats side by side, and the same bits as signed and unsigned integers.
template <int Bytes>
struct Lanes
{
    typedef float F __attribute__ ((vector_size (Bytes)));
    typedef int32_t I __attribute__ ((vector_size (Bytes)));
    typedef uint32_t U __attribute__ ((vector_size (Bytes)));
};

template <typename Vector, typename Scalar>
PGRN_LANES Vector splat (Scalar value)
{
    return Vector {} + value;
}

// a where mask is all ones, b where it is zero.
template <typename Mask, typename Vector>
PGRN_LANES Vector blend (const Mask& mask, const Vector& a, const Vector& b)
{
    return mask ? a : b; // lane by lane: the compilers pick their blend instructions
}

// y·2^k by adding k to the exponent field, as the library does.
template <typename L>
PGRN_LANES typename L::F withExponentAdded (const typename L::F& y, const typename L::I& k)
{
    using U = typename L::U;
    return (typename L::F) ((U) y + ((U) k << 23));
}

// expm1f for the arguments tanhf passes it, -2 <= u < 44 (k is never 1 there, so that
// reconstruction is left out).
template <typename L>
PGRN_LANES typename L::F expm1ForTanh (const typename L::F& u)
{
    using F = typename L::F;
    using I = typename L::I;
    using U = typename L::U;
    const I magnitude = (I) u & 0x7fffffff;
    const I negative = (I) u < 0;

    // k = round(u / ln2), and k = ±1 or 0 near zero; hi - lo = u - k·ln2.
    const F half = blend (negative, splat<F> (-0.5f), splat<F> (0.5f));
    I k = __builtin_convertvector (invLn2 * u + half, I);
    k = blend (magnitude < expm1ByOneLn2Below, blend (negative, splat<I> (-1), splat<I> (1)), k);
    k = blend (magnitude > expm1ReducesAbove, k, I {});
    const F kf = __builtin_convertvector (k, F);
    const F hi = u - kf * ln2Hi;
    const F lo = kf * ln2Lo;
    const F x = hi - lo;
    const F c = (hi - x) - lo;

    const F hfx = 0.5f * x;
    const F hxs = x * hfx;
    const F r1 = 1.0f + hxs * (q1 + hxs * (q2 + hxs * (q3 + hxs * (q4 + hxs * q5))));
    const F t = 3.0f - r1 * hfx;
    const F e0 = hxs * ((r1 - t) / (6.0f - x * t));
    const F whenKIsZero = x - (x * e0 - hxs);

    const F e = (x * (e0 - c) - c) - hxs;
    const F whenKIsMinusOne = 0.5f * (x - e) - 0.5f;
    const F twoToMinusK = (F) ((U) (127 - k) << 23);
    const F whenKIsFar = withExponentAdded<L> (1.0f - (e - x), k) - 1.0f; // k <= -2 or k > 56
    const F whenKIsBelow23 = withExponentAdded<L> ((1.0f - twoToMinusK) - (e - x), k);
    const F whenKIsUpTo56 = withExponentAdded<L> ((x - (e + twoToMinusK)) + 1.0f, k);

    F result = blend (k < 23, whenKIsBelow23, whenKIsUpTo56);
    result = blend ((k <= -2) | (k > 56), whenKIsFar, result);
    result = blend (k == -1, whenKIsMinusOne, result);
    result = blend (k == 0, whenKIsZero, result);
    return blend (magnitude < expm1IdentityBelow, u, result);
}

template <typename L>
PGRN_LANES typename L::F tanhLanes (const typename L::F& x)
{
    using F = typename L::F;
    using I = typename L::I;
    using U = typename L::U;
    const U sign = (U) x & 0x80000000u;
    const I magnitude = (I) x & 0x7fffffff;
    const I atLeastOne = magnitude >= tanhUsesExpOfPlusFrom;
    const I belowSaturation = magnitude < tanhSaturatesFrom;
    const I usesExpm1 = belowSaturation & (magnitude >= tanhTinyBelow);

    // Lanes the library answers without expm1f take a harmless argument instead (one that
    // cannot overflow the conversion to integer, nor slow the lane down with subnormals).
    const F a = blend (usesExpm1, (F) magnitude, splat<F> (1.0f));
    const F u = blend (atLeastOne, a + a, -2.0f * a);
    const F t = expm1ForTanh<L> (u);
    const F quotient = blend (atLeastOne, splat<F> (2.0f), -t) / (t + 2.0f);
    F z = blend (atLeastOne, 1.0f - quotient, quotient);
    z = blend (belowSaturation, z, splat<F> (1.0f - tiny));
    z = (F) ((U) z ^ sign);

    F result = blend (magnitude < tanhTinyBelow, x * (1.0f + x), z);
    result = blend (magnitude == 0, x, result);
    // ±1 for ±infinity (the library's 1/x ± 1), NaN for NaN.
    const F nonFinite = blend (magnitude == infinityBits, (F) (sign | 0x3f800000u), x + x);
    return blend (magnitude >= infinityBits, nonFinite, result);
}

// Runs the lanes over as many whole vectors as fit and returns how many values that was.
template <typename L>
PGRN_LANES int tanhWholeVectors (const float* in, float* out, int count)
{
    typename L::F x;
    constexpr int width = (int) (sizeof x / sizeof (float));
    int done = 0;
    for (; done + width <= count; done += width)
    {
        std::memcpy (&x, in + done, sizeof x);
        x = tanhLanes<L> (x);
        std::memcpy (out + done, &x, sizeof x);
    }
    return done;
}

// The last values (fewer than four), padded with zeros to one vector.
PGRN_LANES void tanhRemainder (const float* in, float* out, int count)
{
    if (count <= 0)
        return;
    Lanes<16>::F x {};
    std::memcpy (&x, in, (size_t) count * sizeof (float));
    x = tanhLanes<Lanes<16>> (x);
    std::memcpy (out, &x, (size_t) count * sizeof (float));
}

// Four lanes: SSE2 on every x86-64, the compiler's choice elsewhere.
void tanhFourLanes (const float* in, float* out, int count) noexcept
{
    const int done = tanhWholeVectors<Lanes<16>> (in, out, count);
    tanhRemainder (in + done, out + done, count - done);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__ ((target ("avx2"))) void tanhAvx2 (const float* in, float* out, int count) noexcept
{
    int done = tanhWholeVectors<Lanes<32>> (in, out, count);
    done += tanhWholeVectors<Lanes<16>> (in + done, out + done, count - done);
    tanhRemainder (in + done, out + done, count - done);
}
#endif

uint32_t bitsOf (float value)
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

// Every 16411th bit pattern (an odd stride, so that low mantissa bits vary as well), and the 64
// patterns on either side of each magnitude where tanhf or its expm1f changes branch, both signs.
std::vector<float> checkInputs()
{
    std::vector<uint32_t> patterns;
    for (uint64_t bits = 0; bits <= 0xffffffffu; bits += 16411)
        patterns.push_back ((uint32_t) bits);

    // tanhf's own boundaries on |x|; expm1f's on |u| = 2|x|, including each step of k.
    std::vector<float> boundaries { 0.0f, fromBits (tanhTinyBelow), fromBits (tanhUsesExpOfPlusFrom),
                                    fromBits (tanhSaturatesFrom), fromBits (infinityBits) };
    for (int32_t expm1Boundary : { expm1IdentityBelow, expm1ReducesAbove, expm1ByOneLn2Below })
        boundaries.push_back (0.5f * fromBits ((uint32_t) expm1Boundary));
    for (int k = 1; k <= 64; ++k)
        boundaries.push_back (0.5f * (((float) k - 0.5f) / invLn2));

    for (float boundary : boundaries)
        for (int32_t step = -64; step <= 64; ++step)
            for (uint32_t sign : { 0u, 0x80000000u })
                patterns.push_back ((bitsOf (boundary) + (uint32_t) step) ^ sign);

    std::vector<float> inputs (patterns.size());
    std::memcpy (inputs.data(), patterns.data(), patterns.size() * sizeof (float));
    return inputs;
}

bool sameResult (float a, float b)
{
    return bitsOf (a) == bitsOf (b) || (std::isnan (a) && std::isnan (b));
}

// Another C library or processor may compute tanhf differently (other algorithms, FMA
// contraction inside the library): the lanes are only used where they were seen to agree.
Batch selected = pgrn::dsp::vector_tanh::libraryTanh;
const bool simdMatchesLibrary = []
{
    const Batch widest = pgrn::dsp::vector_tanh::implementations().back().run;
    if (! pgrn::dsp::vector_tanh::matchesLibrary (widest))
        return false;
    selected = widest;
    return true;
}();
} // namespace

namespace pgrn::dsp
{
void tanhExact (const float* in, float* out, int count) noexcept
{
    selected (in, out, count);
}

bool tanhExactMatchesLibrary() noexcept
{
    return simdMatchesLibrary;
}

std::vector<vector_tanh::Implementation> vector_tanh::implementations()
{
    std::vector<Implementation> list { { "4 lanes", tanhFourLanes } };
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports ("avx2"))
        list.push_back ({ "AVX2", tanhAvx2 });
#endif
    return list;
}

bool vector_tanh::matchesLibrary (Batch batch)
{
    const std::vector<float> inputs = checkInputs();
    std::vector<float> expected (inputs.size()), actual (inputs.size());
    libraryTanh (inputs.data(), expected.data(), (int) inputs.size());
    batch (inputs.data(), actual.data(), (int) inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i)
        if (! sameResult (actual[i], expected[i]))
            return false;
    return true;
}

void vector_tanh::libraryTanh (const float* in, float* out, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        out[i] = std::tanh (in[i]);
}
} // namespace pgrn::dsp

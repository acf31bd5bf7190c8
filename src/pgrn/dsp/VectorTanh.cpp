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
} // namespace

// The lane code for the baseline instruction set; inlined into a function built for AVX2, its
// 256-bit vectors use AVX2 instructions too.
namespace
{
namespace lanes
{
#include "pgrn/dsp/VectorTanhLanes.h"
} // namespace lanes
} // namespace

// The lane code again, compiled for AVX-512 itself: GCC 12 splits some 512-bit operations of
// code built for the baseline into single lanes, even once inlined into an AVX-512 function.
#if defined(__x86_64__) || defined(__i386__)
 #if defined(__clang__)
  #pragma clang attribute push (__attribute__ ((target ("avx512f"))), apply_to = function)
 #else
  #pragma GCC push_options
  #pragma GCC target("avx512f")
 #endif
namespace
{
namespace lanes512
{
#include "pgrn/dsp/VectorTanhLanes.h"
} // namespace lanes512
} // namespace
 #if defined(__clang__)
  #pragma clang attribute pop
 #else
  #pragma GCC pop_options
 #endif
#endif

namespace
{
// Four lanes: SSE2 on every x86-64, the compiler's choice elsewhere.
void tanhFourLanes (const float* in, float* out, int count) noexcept
{
    using namespace lanes;
    const int done = tanhWholeVectors<Lanes<16>> (in, out, count);
    tanhRemainder (in + done, out + done, count - done);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__ ((target ("avx2"))) void tanhAvx2 (const float* in, float* out, int count) noexcept
{
    using namespace lanes;
    int done = tanhWholeVectors<Lanes<32>> (in, out, count);
    done += tanhWholeVectors<Lanes<16>> (in + done, out + done, count - done);
    tanhRemainder (in + done, out + done, count - done);
}

__attribute__ ((target ("avx512f"))) void tanhAvx512 (const float* in, float* out, int count) noexcept
{
    using namespace lanes512;
    int done = tanhWholeVectors<Lanes<64>> (in, out, count);
    done += tanhWholeVectors<Lanes<32>> (in + done, out + done, count - done);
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
    if (__builtin_cpu_supports ("avx512f"))
        list.push_back ({ "AVX-512", tanhAvx512 });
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

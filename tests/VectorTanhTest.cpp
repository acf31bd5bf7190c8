// tanhExact must return std::tanh's very float for every input, so every SIMD implementation
// is compared with the C library on all 2^32 bit patterns (on two threads; the sanitizer
// builds check every TORVANEL_TANH_STRIDE-th pattern), on a spread of them with subnormals
// flushed, then on every batch length and in place; and the load-time check is shown to
// catch a single wrong band of inputs.
#include "pgrn/dsp/VectorTanh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__SSE__)
 #include <xmmintrin.h>
#endif

#ifndef TORVANEL_TANH_STRIDE
 #define TORVANEL_TANH_STRIDE 1
#endif

namespace
{
using pgrn::dsp::vector_tanh::Batch;
using pgrn::dsp::vector_tanh::Implementation;

uint32_t bitsOf (float value)
{
    uint32_t bits;
    std::memcpy (&bits, &value, sizeof bits);
    return bits;
}

float fromBits (uint32_t bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof value);
    return value;
}

bool sameResult (float a, float b)
{
    return bitsOf (a) == bitsOf (b) || (std::isnan (a) && std::isnan (b));
}

struct Mismatches
{
    uint64_t count = 0;
    uint32_t firstInput = 0;
};

// The engine renders with subnormals flushed to zero (and read as zero), where the library's
// tanhf gives other results for some small inputs: the lanes must follow it there too.
class FloatingPointMode
{
public:
    explicit FloatingPointMode (bool flushSubnormals)
    {
#if defined(__SSE__)
        if (flushSubnormals)
            _mm_setcsr (saved | 0x8040);
#else
        (void) flushSubnormals;
#endif
    }
    ~FloatingPointMode()
    {
#if defined(__SSE__)
        _mm_setcsr (saved);
#endif
    }

private:
#if defined(__SSE__)
    const unsigned saved = _mm_getcsr();
#endif
};

// Compares every implementation with std::tanh on every stride-th bit pattern, in blocks,
// this thread taking blocks number part, part + parts, ...
std::vector<Mismatches> compareBlocks (const std::vector<Implementation>& implementations, int part, int parts,
                                       uint64_t stride, bool flushSubnormals)
{
    const FloatingPointMode mode (flushSubnormals);
    constexpr uint64_t blockSize = 1 << 16;
    std::vector<Mismatches> found (implementations.size());
    std::vector<float> inputs, expected (blockSize), actual (blockSize);
    for (uint64_t block = (uint64_t) part * blockSize * stride; block < (1ull << 32); block += (uint64_t) parts * blockSize * stride)
    {
        inputs.clear();
        for (uint64_t bits = block; bits < block + blockSize * stride && bits < (1ull << 32); bits += stride)
            inputs.push_back (fromBits ((uint32_t) bits));
        const int count = (int) inputs.size();
        pgrn::dsp::vector_tanh::libraryTanh (inputs.data(), expected.data(), count);
        for (size_t which = 0; which < implementations.size(); ++which)
        {
            implementations[which].run (inputs.data(), actual.data(), count);
            for (int i = 0; i < count; ++i)
                if (! sameResult (actual[(size_t) i], expected[(size_t) i]) && found[which].count++ == 0)
                    found[which].firstInput = bitsOf (inputs[(size_t) i]);
        }
    }
    return found;
}

std::string describe (const Implementation& implementation, const Mismatches& mismatches, bool flushSubnormals)
{
    const FloatingPointMode mode (flushSubnormals);
    std::ostringstream text;
    text << implementation.name << ": " << mismatches.count << " results differ from std::tanh";
    if (mismatches.count > 0)
    {
        const float x = fromBits (mismatches.firstInput);
        float result;
        implementation.run (&x, &result, 1);
        text << ", first at bits 0x" << std::hex << mismatches.firstInput << std::hexfloat << " (" << x
             << "): " << result << " instead of " << std::tanh (x);
    }
    return text.str();
}

// Every implementation on every stride-th bit pattern, on two threads.
void expectLibraryResults (uint64_t stride, bool flushSubnormals)
{
    const auto implementations = pgrn::dsp::vector_tanh::implementations();
    constexpr int threads = 2;
    std::vector<std::vector<Mismatches>> found (threads);
    std::vector<std::thread> workers;
    for (int part = 0; part < threads; ++part)
        workers.emplace_back ([&, part] { found[(size_t) part] = compareBlocks (implementations, part, threads, stride, flushSubnormals); });
    for (auto& worker : workers)
        worker.join();

    for (size_t which = 0; which < implementations.size(); ++which)
    {
        Mismatches total = found[0][which];
        if (total.count == 0)
            total.firstInput = found[1][which].firstInput;
        total.count += found[1][which].count;
        EXPECT_EQ (total.count, 0u) << describe (implementations[which], total, flushSubnormals)
                                    << (flushSubnormals ? " with subnormals flushed" : "");
    }
}
} // namespace

TEST (VectorTanh, EveryImplementationReturnsTheLibrarysFloatForEveryInput)
{
    expectLibraryResults (TORVANEL_TANH_STRIDE, false);
}

TEST (VectorTanh, EveryImplementationReturnsTheLibrarysFloatWithSubnormalsFlushed)
{
    expectLibraryResults (61 * TORVANEL_TANH_STRIDE, true);
}

TEST (VectorTanh, EveryBatchLengthOffsetAndInPlaceCallMatches)
{
    // Values around every branch of the library's tanh, both signs, at odd offsets so that
    // no vector is aligned, and lengths that leave every possible remainder.
    std::vector<float> inputs;
    for (float magnitude : { 0.0f, 1.0e-20f, 0.01f, 0.17f, 0.3f, 0.52f, 0.9f, 1.0f, 1.7f, 3.0f, 9.4f, 19.6f, 21.9f, 22.0f,
                             1.0e30f, INFINITY, NAN })
        for (float sign : { 1.0f, -1.0f })
            inputs.push_back (sign * magnitude);
    auto implementations = pgrn::dsp::vector_tanh::implementations();
    implementations.push_back ({ "tanhExact", pgrn::dsp::tanhExact });

    for (const auto& implementation : implementations)
        for (int offset = 0; offset < 3; ++offset)
            for (int count = 0; count + offset <= (int) inputs.size(); ++count)
            {
                const float* in = inputs.data() + offset;
                std::vector<float> outOfPlace (inputs.size() + 2, 7.0f);
                implementation.run (in, outOfPlace.data() + 1, count);
                std::vector<float> inPlace (inputs);
                implementation.run (inPlace.data() + offset, inPlace.data() + offset, count);
                for (int i = 0; i < count; ++i)
                {
                    const float expected = std::tanh (in[i]);
                    ASSERT_TRUE (sameResult (outOfPlace[(size_t) i + 1], expected) && sameResult (inPlace[(size_t) (offset + i)], expected))
                        << implementation.name << ", " << count << " values from offset " << offset << ", value " << i;
                }
                EXPECT_TRUE (outOfPlace.front() == 7.0f && outOfPlace[(size_t) count + 1] == 7.0f)
                    << implementation.name << " wrote outside " << count << " values";
            }
}

// The library itself, except one ulp off on a band of 16 inputs next to a branch boundary.
template <uint32_t firstMagnitude>
void offByOneUlpOnABand (const float* in, float* out, int count) noexcept
{
    pgrn::dsp::vector_tanh::libraryTanh (in, out, count);
    for (int i = 0; i < count; ++i)
        if (uint32_t magnitude = bitsOf (in[i]) & 0x7fffffffu; magnitude >= firstMagnitude && magnitude < firstMagnitude + 16)
            out[i] = fromBits (bitsOf (out[i]) + 1);
}

TEST (VectorTanh, TheLoadTimeCheckAcceptsTheLibraryAndCatchesOneWrongBandNearABranch)
{
    EXPECT_TRUE (pgrn::dsp::vector_tanh::matchesLibrary (pgrn::dsp::vector_tanh::libraryTanh));
    EXPECT_EQ (pgrn::dsp::tanhExactMatchesLibrary(),
               pgrn::dsp::vector_tanh::matchesLibrary (pgrn::dsp::vector_tanh::implementations().back().run));
    EXPECT_TRUE (pgrn::dsp::tanhExactMatchesLibrary()) << "the SIMD path is not used on this machine";

    struct Case
    {
        const char* band;
        Batch batch;
    };
    const Case cases[] = {
        { "just below 1", offByOneUlpOnABand<0x3f7ffff0> },
        { "just below 22", offByOneUlpOnABand<0x41affff0> },
        { "from 2^-55", offByOneUlpOnABand<0x24000000> },
        { "where expm1's k goes from 56 to 57", offByOneUlpOnABand<0x419ca6b9 - 8> },
        { "where expm1's argument reaches 3 ln2 / 2", offByOneUlpOnABand<0x3f051592 - 8> },
    };
    for (const auto& c : cases)
        EXPECT_FALSE (pgrn::dsp::vector_tanh::matchesLibrary (c.batch)) << c.band;
}

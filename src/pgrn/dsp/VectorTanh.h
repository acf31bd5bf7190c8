#pragma once

#include <vector>

namespace pgrn::dsp
{
// Writes tanh of count floats to out (which may be in itself). Every result is the very float
// std::tanh(float) returns with this program's C library, bit for bit (NaN stays NaN), so a
// recursion that feeds on it stays sample-identical; it is several times faster when the
// SIMD path passed the load-time check below, and is the library's own function otherwise.
// No allocation, no locks: safe on the audio thread.
void tanhExact (const float* in, float* out, int count) noexcept;

// Whether the SIMD path reproduced the C library on the load-time check inputs (and is used).
bool tanhExactMatchesLibrary() noexcept;

// The parts behind tanhExact, for its tests and benchmarks.
namespace vector_tanh
{
    using Batch = void (*) (const float* in, float* out, int count) noexcept;

    struct Implementation
    {
        const char* name;
        Batch run;
    };

    // The SIMD implementations this processor can run, narrowest first, whether or not they
    // match the library; tanhExact uses the widest when the check passed.
    std::vector<Implementation> implementations();

    // Compares batch with std::tanh on a few hundred thousand inputs spread over all float bit
    // patterns, plus the neighbourhoods of every branch boundary of the library's tanh.
    bool matchesLibrary (Batch batch);

    // The C library's function, one element at a time.
    void libraryTanh (const float* in, float* out, int count) noexcept;
} // namespace vector_tanh
} // namespace pgrn::dsp

// Prints what one tanh costs, in nanoseconds of thread CPU time per value (median and worst of
// many rounds), for the C library's std::tanh called per value and for each SIMD
// implementation of pgrn::dsp::tanhExact, in batches of 4, 8 and 16 values as a voice loop
// running that many voices side by side would call it.
#include "BenchmarkFigures.h"
#include "pgrn/dsp/VectorTanh.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
constexpr int valuesPerRound = 16384;
constexpr int rounds = 301;

// What a filter or a drive stage feeds its saturation: mostly within ±3, now and then beyond.
std::vector<float> typicalInputs()
{
    std::mt19937 random (18);
    std::normal_distribution<float> distribution (0.0f, 1.5f);
    std::vector<float> values (valuesPerRound);
    for (auto& v : values)
        v = distribution (random);
    return values;
}

template <typename BatchCall>
void measure (const char* name, int batch, BatchCall&& call)
{
    static const std::vector<float> inputs = typicalInputs();
    std::vector<float> outputs (inputs.size());
    std::vector<double> perValue;
    for (int round = 0; round < rounds; ++round)
    {
        const double start = benchmark::threadNanoseconds();
        for (int i = 0; i < valuesPerRound; i += batch)
            call (inputs.data() + i, outputs.data() + i, batch);
        perValue.push_back ((benchmark::threadNanoseconds() - start) / valuesPerRound);
    }
    const auto figures = benchmark::summarise (perValue);
    std::printf ("  %-28s %2d   %8.2f %8.2f\n", name, batch, figures.median, figures.worst);
}
} // namespace

int main()
{
    std::printf ("tanh, ns per value (thread CPU time, %d rounds of %d values)\n", rounds, valuesPerRound);
    std::printf ("  %-28s %s %8s %8s\n", "implementation", "batch", "median", "worst");
    std::printf ("  tanhExact uses %s\n", pgrn::dsp::tanhExactMatchesLibrary() ? "the widest SIMD implementation"
                                                                              : "std::tanh (the check failed)");
    for (int batch : { 4, 8, 16 })
    {
        measure ("std::tanh per value", batch, [] (const float* in, float* out, int count)
                 {
                     for (int i = 0; i < count; ++i)
                         out[i] = std::tanh (in[i]);
                 });
        for (const auto& implementation : pgrn::dsp::vector_tanh::implementations())
            measure (implementation.name, batch, implementation.run);
        measure ("tanhExact", batch, pgrn::dsp::tanhExact);
    }
    return 0;
}

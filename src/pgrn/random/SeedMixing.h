#pragma once

#include <cstdint>

namespace pgrn
{
// The output function of the splitmix64 generator: a bijection on 64-bit words in which
// every output bit depends on every input bit, so neighbouring inputs give unrelated words.
constexpr std::uint64_t mix64 (std::uint64_t x) noexcept
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The seed of generator `stream` in a family started from one seed: word `stream` of the
// splitmix64 sequence that starts at `seed`. Generators seeded with neighbouring numbers
// (as linear congruential ones are) draw nearly the same first values; these seeds do not.
constexpr std::uint64_t streamSeed (std::uint64_t seed, std::uint64_t stream) noexcept
{
    constexpr std::uint64_t goldenGamma = 0x9e3779b97f4a7c15ULL;
    return mix64 (seed + (stream + 1) * goldenGamma);
}
} // namespace pgrn

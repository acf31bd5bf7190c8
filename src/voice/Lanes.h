#pragma once

#include <cstdint>
#include <cstring>

// Four voices side by side in one vector register each (the compiler's vector extensions):
// the same IEEE operations as on one value, so each lane holds exactly the numbers a voice
// computed alone would. SSE2, which every 64-bit x86 has, runs them as they are written
// (the four doubles as two register pairs); another processor gets the compiler's
// equivalent instructions.
// Every function here is inline: a vector never crosses a call between code built for
// different instruction sets, so the compiler's note on their calling convention is moot.
#if defined(__GNUC__) && ! defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace lanes
{
constexpr int width = 4;

typedef float Float __attribute__ ((vector_size (16)));
typedef double Double __attribute__ ((vector_size (32)));
// Integers, and masks for Float lanes: all bits set is true, zero is false.
typedef int32_t Int __attribute__ ((vector_size (16)));
// Masks for Double lanes.
typedef int64_t Wide __attribute__ ((vector_size (32)));

inline Double toDouble (Float x) noexcept { return __builtin_convertvector (x, Double); }
inline Double toDouble (Int x) noexcept { return __builtin_convertvector (x, Double); }
inline Float toFloat (Double x) noexcept { return __builtin_convertvector (x, Float); }
inline Float toFloat (Int x) noexcept { return __builtin_convertvector (x, Float); }
// A Float lanes' mask for the Double lanes of the same voices.
inline Wide widen (Int mask) noexcept { return __builtin_convertvector (mask, Wide); }
inline Int mask (bool b) noexcept { return Int {} + (b ? -1 : 0); }

// Where mask is set a, elsewhere b: one or the other bit pattern, never a mix.
inline Float select (Int mask, Float a, Float b) noexcept
{
    return (Float) (((Int) a & mask) | ((Int) b & ~mask));
}
inline Double select (Wide mask, Double a, Double b) noexcept
{
    return (Double) (((Wide) a & mask) | ((Wide) b & ~mask));
}
inline Int select (Int mask, Int a, Int b) noexcept { return (a & mask) | (b & ~mask); }

// a > b lane by lane. Compared half by half: SSE2 has no four-double comparison, and the
// compiler would otherwise compare one double at a time through memory.
inline Wide greaterThan (Double a, double b) noexcept
{
    typedef double Double2 __attribute__ ((vector_size (16)));
    typedef int64_t Wide2 __attribute__ ((vector_size (16)));
    Double2 halves[2];
    std::memcpy (halves, &a, sizeof halves);
    const Wide2 masks[2] = { (Wide2) (halves[0] > b), (Wide2) (halves[1] > b) };
    Wide result;
    std::memcpy (&result, masks, sizeof result);
    return result;
}

// std::clamp lane by lane, NaN included: v < lo ? lo : (hi < v ? hi : v).
inline Float clamp (Float v, Float lo, Float hi) noexcept
{
    return select ((Int) (v < lo), lo, select ((Int) (hi < v), hi, v));
}
inline Float clamp (Float v, float lo, float hi) noexcept { return clamp (v, Float {} + lo, Float {} + hi); }

// std::isfinite lane by lane: the exponent is not all ones.
inline Int isFinite (Float x) noexcept { return ((Int) x & 0x7fffffff) < 0x7f800000; }

// Bit k set where lane k of the mask is.
inline unsigned bits (Int mask) noexcept
{
    return (mask[0] != 0 ? 1u : 0u) | (mask[1] != 0 ? 2u : 0u) | (mask[2] != 0 ? 4u : 0u) | (mask[3] != 0 ? 8u : 0u);
}

inline bool any (Int mask) noexcept
{
    int64_t halves[2];
    std::memcpy (halves, &mask, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}
} // namespace lanes

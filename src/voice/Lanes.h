#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Voices side by side: the voice's per-sample steps are written once, for a lane kind L,
// and run either on one voice in plain registers (One) or on four voices in one vector
// register each (Four, the compiler's vector extensions). A vector operation is the same
// IEEE operation on each lane, so each lane holds exactly the numbers the voice computed
// alone would. SSE2, which every 64-bit x86 has, runs them as written (four doubles as two
// register pairs).
//
// A condition is a Mask: a bool for One (so that a plain branch or conditional move does
// the work), and for Four a vector of lane masks, all bits set for true, zero for false.
// Both combine conditions with & and |, and with the helpers below.
//
// Every function here is inline: a vector never crosses a call between code built for
// different instruction sets, so the compiler's note on their calling convention is moot.
#if defined(__GNUC__) && ! defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace lanes
{
struct One
{
    static constexpr int width = 1;
    using Float = float;
    using Double = double;
    using Int = int32_t;
    using Mask = bool;
};

struct Four
{
    static constexpr int width = 4;
    typedef float Float __attribute__ ((vector_size (16)));
    typedef double Double __attribute__ ((vector_size (32)));
    typedef int32_t Int __attribute__ ((vector_size (16)));
    using Mask = Int; // the lanes' conditions, for Float and Int lanes
    typedef int64_t Wide __attribute__ ((vector_size (32))); // for Double lanes
};

// ---- One: plain values
inline double toDouble (float x) noexcept { return static_cast<double> (x); }
inline double toDouble (int32_t x) noexcept { return static_cast<double> (x); }
inline float toFloat (double x) noexcept { return static_cast<float> (x); }
inline float toFloat (int32_t x) noexcept { return static_cast<float> (x); }
inline bool widen (bool mask) noexcept { return mask; }
inline bool negate (bool mask) noexcept { return ! mask; }
inline int32_t plusOneWhere (bool mask, int32_t x) noexcept { return mask ? x + 1 : x; }
inline int32_t minusOneWhere (bool mask, int32_t x) noexcept { return mask ? x - 1 : x; }
inline float select (bool mask, float a, float b) noexcept { return mask ? a : b; }
inline double select (bool mask, double a, double b) noexcept { return mask ? a : b; }
inline int32_t select (bool mask, int32_t a, int32_t b) noexcept { return mask ? a : b; }
inline bool select (bool mask, bool a, bool b) noexcept { return mask ? a : b; }
inline bool less (float a, float b) noexcept { return a < b; }
inline bool greater (float a, float b) noexcept { return a > b; }
inline bool equal (float a, float b) noexcept { return a == b; }
inline bool greater (int32_t a, int32_t b) noexcept { return a > b; }
inline bool equal (int32_t a, int32_t b) noexcept { return a == b; }
inline bool greater (double a, double b) noexcept { return a > b; }
inline bool isFinite (float x) noexcept { return std::isfinite (x); }
inline unsigned bits (bool mask) noexcept { return mask ? 1u : 0u; }
inline float get (float v, int) noexcept { return v; }
inline double get (double v, int) noexcept { return v; }
inline int32_t get (int32_t v, int) noexcept { return v; }
inline bool get (bool v, int) noexcept { return v; }
inline void put (float& v, int, float x) noexcept { v = x; }
inline void put (double& v, int, double x) noexcept { v = x; }
inline void put (int32_t& v, int, int32_t x) noexcept { v = x; }
inline void put (bool& v, int, bool x) noexcept { v = x; }

// ---- Four: vectors
inline Four::Double toDouble (Four::Float x) noexcept { return __builtin_convertvector (x, Four::Double); }
inline Four::Double toDouble (Four::Int x) noexcept { return __builtin_convertvector (x, Four::Double); }
inline Four::Float toFloat (Four::Double x) noexcept { return __builtin_convertvector (x, Four::Float); }
inline Four::Float toFloat (Four::Int x) noexcept { return __builtin_convertvector (x, Four::Float); }
inline Four::Wide widen (Four::Int mask) noexcept { return __builtin_convertvector (mask, Four::Wide); }
inline Four::Int negate (Four::Int mask) noexcept { return ~mask; }
inline Four::Int plusOneWhere (Four::Int mask, Four::Int x) noexcept { return x - mask; }
inline Four::Int minusOneWhere (Four::Int mask, Four::Int x) noexcept { return x + mask; }
// Where mask is set a, elsewhere b: one or the other bit pattern, never a mix.
inline Four::Float select (Four::Int mask, Four::Float a, Four::Float b) noexcept
{
    return (Four::Float) (((Four::Int) a & mask) | ((Four::Int) b & ~mask));
}
inline Four::Double select (Four::Wide mask, Four::Double a, Four::Double b) noexcept
{
    return (Four::Double) (((Four::Wide) a & mask) | ((Four::Wide) b & ~mask));
}
inline Four::Int select (Four::Int mask, Four::Int a, Four::Int b) noexcept { return (a & mask) | (b & ~mask); }
inline Four::Int less (Four::Float a, Four::Float b) noexcept { return (Four::Int) (a < b); }
inline Four::Int greater (Four::Float a, Four::Float b) noexcept { return (Four::Int) (a > b); }
inline Four::Int greater (Four::Float a, float b) noexcept { return (Four::Int) (a > b); }
inline Four::Int equal (Four::Float a, Four::Float b) noexcept { return (Four::Int) (a == b); }
inline Four::Int equal (Four::Float a, float b) noexcept { return (Four::Int) (a == b); }
inline Four::Int greater (Four::Int a, int32_t b) noexcept { return a > b; }
inline Four::Int equal (Four::Int a, int32_t b) noexcept { return a == b; }
// Compared half by half: SSE2 has no four-double comparison, and the compiler would
// otherwise compare one double at a time through memory.
inline Four::Wide greater (Four::Double a, double b) noexcept
{
    typedef double Double2 __attribute__ ((vector_size (16)));
    typedef int64_t Wide2 __attribute__ ((vector_size (16)));
    Double2 halves[2];
    std::memcpy (halves, &a, sizeof halves);
    const Wide2 masks[2] = { (Wide2) (halves[0] > b), (Wide2) (halves[1] > b) };
    Four::Wide result;
    std::memcpy (&result, masks, sizeof result);
    return result;
}
// The exponent is not all ones.
inline Four::Int isFinite (Four::Float x) noexcept { return ((Four::Int) x & 0x7fffffff) < 0x7f800000; }
// Bit k set where lane k of the mask is.
inline unsigned bits (Four::Int mask) noexcept
{
    return (mask[0] != 0 ? 1u : 0u) | (mask[1] != 0 ? 2u : 0u) | (mask[2] != 0 ? 4u : 0u) | (mask[3] != 0 ? 8u : 0u);
}
inline float get (Four::Float v, int k) noexcept { return v[k]; }
inline double get (Four::Double v, int k) noexcept { return v[k]; }
inline int32_t get (Four::Int v, int k) noexcept { return v[k]; }
inline void put (Four::Float& v, int k, float x) noexcept { v[k] = x; }
inline void put (Four::Double& v, int k, double x) noexcept { v[k] = x; }
inline void put (Four::Int& v, int k, int32_t x) noexcept { v[k] = x; }

// ---- Both
// One lane's condition, as put into a Mask of lane kind L.
template <class L>
inline auto laneMask (bool b) noexcept
{
    if constexpr (L::width == 1)
        return b;
    else
        return static_cast<int32_t> (b ? -1 : 0);
}

// The lanes' values at(0) to at(width - 1), gathered in registers: a result stored as a
// whole can be loaded as a whole at once, where lanes stored one by one would hold up the
// next vector load until every store is done.
template <class V, class At>
inline V gather (At at) noexcept
{
    if constexpr (std::is_arithmetic_v<V>)
        return at (0);
    else
        return V { at (0), at (1), at (2), at (3) };
}

// x in every lane.
template <class F>
inline F splat (float x) noexcept
{
    if constexpr (std::is_arithmetic_v<F>)
        return x;
    else
        return F { x, x, x, x };
}

// std::clamp lane by lane, NaN included: v < lo ? lo : (hi < v ? hi : v).
template <class F>
inline F clampEach (F v, F lo, F hi) noexcept
{
    return select (less (v, lo), lo, select (less (hi, v), hi, v));
}
template <class F>
inline F clamp (F v, float lo, float hi) noexcept
{
    return clampEach (v, splat<F> (lo), splat<F> (hi));
}
} // namespace lanes

// The lanes of pgrn::dsp::tanhExact: the C library's tanhf and expm1f, float operation for
// float operation, on N values side by side. Only VectorTanh.cpp includes this, once per
// instruction set and inside a namespace of its own, after defining the constants and the
// PGRN_LANES specifier used here (so no include guard and no includes of its own).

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
    result = blend (k > 56, whenKIsFar, result);
    result = blend (k <= -2, whenKIsFar, result);
    result = blend (k == -1, whenKIsMinusOne, result);
    result = blend (k == 0, whenKIsZero, result);
    return blend (magnitude < expm1IdentityBelow, u, result);
}

// Whether any lane of the mask is set.
template <typename Mask>
PGRN_LANES bool anyLane (const Mask& mask)
{
    uint64_t words[sizeof mask / sizeof (uint64_t)];
    std::memcpy (words, &mask, sizeof mask);
    uint64_t any = 0;
    for (uint64_t word : words)
        any |= word;
    return any != 0;
}

// tanhf where it calls expm1f (2^-55 <= |x| < 22, the lanes set in usesExpm1), of |x|. The
// other lanes take a harmless argument instead, one that cannot overflow the conversion to
// integer nor slow the lane down with subnormals.
template <typename L>
PGRN_LANES typename L::F tanhThroughExpm1 (const typename L::I& magnitude, const typename L::I& usesExpm1)
{
    using F = typename L::F;
    using I = typename L::I;
    const I atLeastOne = magnitude >= tanhUsesExpOfPlusFrom;
    const F a = blend (usesExpm1, (F) magnitude, splat<F> (1.0f));
    const F u = blend (atLeastOne, a + a, -2.0f * a);
    const F t = expm1ForTanh<L> (u);
    const F quotient = blend (atLeastOne, splat<F> (2.0f), -t) / (t + 2.0f);
    return blend (atLeastOne, 1.0f - quotient, quotient);
}

template <typename L>
PGRN_LANES typename L::F tanhLanes (const typename L::F& x)
{
    using F = typename L::F;
    using I = typename L::I;
    using U = typename L::U;
    const U sign = (U) x & 0x80000000u;
    const I magnitude = (I) x & 0x7fffffff;
    const I belowSaturation = magnitude < tanhSaturatesFrom;
    const I usesExpm1 = blend (magnitude < tanhTinyBelow, I {}, belowSaturation);

    // Saturated lanes are 1 - tiny; expm1f is skipped when no lane needs it (silence, saturation).
    F z = splat<F> (1.0f - tiny);
    if (anyLane (usesExpm1))
        z = blend (usesExpm1, tanhThroughExpm1<L> (magnitude, usesExpm1), z);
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

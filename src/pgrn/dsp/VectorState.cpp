#include "pgrn/dsp/VectorState.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace
{
// Asked once at load time, so that the audio thread never waits on a first-use guard.
const bool hasAvx = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx") != 0;
}();

__attribute__ ((target ("avx"))) void zeroUpperHalves() noexcept
{
    _mm256_zeroupper();
}
} // namespace

void pgrn::dsp::clearUpperVectorState() noexcept
{
    if (hasAvx)
        zeroUpperHalves();
}
#else
void pgrn::dsp::clearUpperVectorState() noexcept {}
#endif

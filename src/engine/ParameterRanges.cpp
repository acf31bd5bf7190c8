/*
 * Builds every shared framework range once, each from its part table range through of(), which
 * copies start, end, interval and skew unchanged.
 */
#include "engine/ParameterRanges.h"

namespace ranges = torvanel::partTable::ranges;

// No member reads another, so the order of these initialisers carries no rule.
ParameterRanges::ParameterRanges()
    : frequencyRange (of (ranges::frequency)),
      percentRange (of (ranges::percent)),
      linearPercentRange (of (ranges::linearPercent)),
      attackRange (of (ranges::attack)),
      releaseRange (of (ranges::release)),
      curveRange (of (ranges::curve)),
      cutoffRange (of (ranges::cutoff)),
      resonanceRange (of (ranges::resonance)),
      filterModeRange (of (ranges::filterMode)),
      pitchReleaseRange (of (ranges::pitchRelease)),
      probabilityRange (of (ranges::probability)),
      levelRange (of (ranges::level)),
      bipolarPercentRange (of (ranges::bipolarPercent)),
      switchRange (of (ranges::onOff)),
      driveRange (of (ranges::drive))
{
}

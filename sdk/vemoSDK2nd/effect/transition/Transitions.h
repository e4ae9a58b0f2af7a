#pragma once

#include "effect/transition/TransitionBlt.h"

// The numbered patterns the game draws by name, outside TransitionBlt's
// partner rule, each of the shape TransitionRoutine.
inline int TransitionLineJitter(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                int ratio, const RECT* clip)
{
    return TransitionPatternBlt(5, dst, src, x, y, phase, mode, ratio, clip);
}

inline int TransitionCrossFade(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                               const RECT* clip)
{
    return TransitionPatternBlt(54, dst, src, x, y, phase, mode, ratio, clip);
}

inline int TransitionRadialBlocks(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                  int ratio, const RECT* clip)
{
    return TransitionPatternBlt(56, dst, src, x, y, phase, mode, ratio, clip);
}

/*
 * Drives the additive family's ratio-weighted, saturating add over the quad walk: a compile-time
 * table gives each served layout pair its RunQuad loop, and QuadAddBlt locks the screen plane and
 * the source before the worker runs that loop.
 */
#include "draw/blit/BltOutcome.h"
#include "effect//quad/QuadAddBlt.h"

#include "effect/add/AddSubSteps.h"
#include "effect/quad/ScreenPlane.h"

namespace {

using namespace pixel;

// The ratio-weighted addition of the additive family, pixel by pixel.
template <class Src, class Dst>
using QuadAddStep = AddSubFamily<AddSubKind::Add, false, true>::Step<Src, Dst>;

// A pair missing from AddSubPairs has no entry, so the worker returns false for it.
constexpr auto kQuadAddTable = quad::QuadTable<AddSubParams, QuadAddStep, AddSubPairs>::Make();

} // namespace

bool QuadAddBltWorker(const SBlt& blt, const SQuadArgs& corners, int ratio)
{
    AddSubParams params;
    params.ratio = ratio;
    return quad::RunQuadWorker(kQuadAddTable, blt, corners, params);
}

int QuadAddBlt(CFastPlane* src, const POINT* srcPoints, const POINT* dstPoints, int ratio, const RECT* clip,
               BYTE extraStep, int count)
{
    const SQuadArgs corners{srcPoints, dstPoints, clip, extraStep != 0, count};
    return quad::LockAndRun(g_screenPlane, src,
                            [&](const SBlt& blt) { return QuadAddBltWorker(blt, corners, ratio); });
}

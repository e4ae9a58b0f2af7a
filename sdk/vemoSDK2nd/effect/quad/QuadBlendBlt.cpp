/*
 * Runs the blend family's keyed one-ratio blend over the quad walk for sixteen layout pairs: each
 * plain and each alpha layout onto itself, and each alpha layout onto its plain counterparts.
 * QuadBlendBlt locks the screen plane and the source, reads the source's colour key inside the
 * lock, and passes the key and the ratio to the worker. The worker then finds the pair's loop in a
 * compile-time table.
 */
#include "draw/blit/BltOutcome.h"
#include "effect//quad/QuadBlendBlt.h"

#include "effect/blend/BlendSteps.h"
#include "effect/quad/ScreenPlane.h"

namespace {

using namespace pixel;

// The keyed one-ratio blend of the blend family is exactly the quad blend's
// pixel rule; here it runs on the quad walk.
template <class Src, class Dst> using QuadBlendStep = blend::KeyRatioBlendStep<Src, Dst>;
using QuadBlendParams = blend::Keyed<blend::RatioParams>;

using QuadBlendPairs =
    PairList<Pair<LayoutA565, Layout565>, Pair<LayoutA555, Layout555>, Pair<LayoutARGB, LayoutBGR24>,
             Pair<LayoutABGR, LayoutRGB24>, Pair<LayoutARGB, LayoutBGRX32>, Pair<LayoutABGR, LayoutRGBX32>,
             Pair<Layout565, Layout565>, Pair<Layout555, Layout555>, Pair<LayoutBGR24, LayoutBGR24>,
             Pair<LayoutRGB24, LayoutRGB24>, Pair<LayoutBGRX32, LayoutBGRX32>,
             Pair<LayoutRGBX32, LayoutRGBX32>, Pair<LayoutA565, LayoutA565>, Pair<LayoutA555, LayoutA555>,
             Pair<LayoutARGB, LayoutARGB>, Pair<LayoutABGR, LayoutABGR>>;

// A pair outside QuadBlendPairs, such as a plain source onto an alpha screen, has no entry, so the
// worker returns false and LockAndRun turns that into its result.
constexpr auto kQuadBlendTable = quad::QuadTable<QuadBlendParams, QuadBlendStep, QuadBlendPairs>::Make();

} // namespace

bool QuadBlendBltWorker(const SBlt& blt, const SQuadArgs& corners, DWORD key, int ratio)
{
    return quad::RunQuadWorker(kQuadBlendTable, blt, corners,
                               QuadBlendParams{key, blend::RatioParams{ratio}});
}

int QuadBlendBlt(CFastPlane* src, const POINT* srcPoints, const POINT* dstPoints, int ratio, const RECT* clip,
                 BYTE extraStep, int count)
{
    const SQuadArgs corners{srcPoints, dstPoints, clip, extraStep != 0, count};
    return quad::LockAndRun(g_screenPlane, src, [&](const SBlt& blt) {
        return QuadBlendBltWorker(blt, corners, src->GetColorKey(), ratio);
    });
}

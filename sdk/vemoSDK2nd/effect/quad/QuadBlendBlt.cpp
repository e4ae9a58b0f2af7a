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

constexpr auto kQuadBlendTable = quad::QuadTable<QuadBlendParams, QuadBlendStep, QuadBlendPairs>::Make();

} // namespace

bool QuadBlendBltWorker(const SQuadBlt& blt, DWORD key, int ratio)
{
    const auto worker = pixel::FindWorker(kQuadBlendTable, blt.srcType, blt.dstType);
    if (!worker) return false;
    worker(blt, QuadBlendParams{key, blend::RatioParams{ratio}});
    return true;
}

int QuadBlendBlt(CFastPlane* src, const POINT* srcPoints, const POINT* dstPoints, int ratio, const RECT* clip,
                 BYTE extraStep, int count)
{
    const SQuadArgs args{srcPoints, dstPoints, clip, extraStep != 0, count};
    CFastPlane* screen = g_screenPlane;
    return WithPlanesLocked(screen, src, [&] {
        const SQuadBlt blt = quad::MakeQuadBlt(screen, src, args);
        return PlaneResult(OutcomeOf(QuadBlendBltWorker(blt, src->GetColorKey(), ratio)), blt.srcType,
                           blt.dstType);
    });
}

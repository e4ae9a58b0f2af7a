#include "draw/blit/BltOutcome.h"
#include "effect//quad/QuadAddBlt.h"

#include "effect/add/AddSubSteps.h"
#include "effect/quad/ScreenPlane.h"

namespace {

using namespace pixel;

// The ratio-weighted addition of the additive family, pixel by pixel.
template <class Src, class Dst>
using QuadAddStep = AddSubFamily<AddSubKind::Add, false, true>::Step<Src, Dst>;

constexpr auto kQuadAddTable = quad::QuadTable<AddSubParams, QuadAddStep, AddSubPairs>::Make();

} // namespace

bool QuadAddBltWorker(const SQuadBlt& blt, int ratio)
{
    const auto worker = pixel::FindWorker(kQuadAddTable, blt.srcType, blt.dstType);
    if (!worker) return false;
    AddSubParams params;
    params.ratio = ratio;
    worker(blt, params);
    return true;
}

int QuadAddBlt(CFastPlane* src, const POINT* srcPoints, const POINT* dstPoints, int ratio, const RECT* clip,
               BYTE extraStep, int count)
{
    const SQuadArgs args{srcPoints, dstPoints, clip, extraStep != 0, count};
    CFastPlane* screen = g_screenPlane;
    return WithPlanesLocked(screen, src, [&] {
        const SQuadBlt blt = quad::MakeQuadBlt(screen, src, args);
        return PlaneResult(OutcomeOf(QuadAddBltWorker(blt, ratio)), blt.srcType, blt.dstType);
    });
}

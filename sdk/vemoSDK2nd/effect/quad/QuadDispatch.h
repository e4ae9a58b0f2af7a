#pragma once

// What the three quad blits (blend, additive, keyed copy) share around the
// walk: the table of the loops of a family, chosen by the layout pair, and the
// locking of the two planes.
//
// A family is a step template Step<Src, Dst> (built once per call from the
// family's parameter record, called once per visited pixel, as in
// draw/pixel/BltWalk.h) and the list of the pairs it serves
// (draw/pixel/BltDispatch.h); every loop is QuadWalk with the pair's step.
#include "draw/CFastPlane.h"
#include "draw/PlaneLocks.h"
#include "draw/blit/BltOutcome.h"
#include "draw/blit/SBlt.h"
#include "draw/SurfaceType.h"
#include "draw/pixel/BltDispatch.h"
#include "effect/quad/QuadWalk.h"

#include <array>

namespace quad {

// A loop of a family: the blit record (its planes; the geometry is unused),
// the corners and clip of the quad beside it, and the family's parameters.
template <class Params>
using QuadWorker = void (*)(const SBlt& blt, const SQuadArgs& corners, const Params& params);

template <class Params, template <class, class> class Step, class Src, class Dst>
void RunQuad(const SBlt& blt, const SQuadArgs& corners, const Params& params)
{
    const Step<Src, Dst> step(params);
    QuadWalk<Src::kBytes, Dst::kBytes>(*blt.dst, *blt.src, corners, step);
}

// Every quad worker is RunQuad with the family's step.
template <class Params, template <class, class> class Step> struct QuadEntries
{
    template <class Src, class Dst> struct For
    {
        static constexpr QuadWorker<Params> kWorker = &RunQuad<Params, Step, Src, Dst>;
    };
};

template <class Params, template <class, class> class Step, class List>
using QuadTable = pixel::PairTable<QuadWorker<Params>, QuadEntries<Params, Step>::template For, List>;

// Runs the loop of the record's pair: false when the table has none.
template <class Params>
bool RunQuadWorker(const pixel::PairTableOf<QuadWorker<Params>>& table, const SBlt& blt,
                   const SQuadArgs& corners, const Params& params)
{
    const auto worker = pixel::FindWorker(table, blt.srcType, blt.dstType);
    if (!worker) return false;
    worker(blt, corners, params);
    return true;
}

// Locks dst and then src (as WithPlanesLocked) and answers the plane's result
// for whether run(blit record) found a loop for the pair.
template <class Run> int LockAndRun(CFastPlane* dst, CFastPlane* src, Run run)
{
    return WithBltLocked(dst, src, {},
                         [&](const SBlt& blt) { return PlaneResult(OutcomeOf(run(blt)), blt); });
}

} // namespace quad

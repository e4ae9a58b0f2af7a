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
#include "draw/SSurfaceInfo.h"
#include "draw/SurfaceType.h"
#include "draw/pixel/BltDispatch.h"
#include "effect/quad/QuadWalk.h"

#include <array>

// One quad blit as its loop sees it.
struct SQuadBlt
{
    const SSurfaceInfo* dst;
    int dstType;
    const SSurfaceInfo* src;
    int srcType;
    SQuadArgs args;
};

namespace quad {

template <class Params> using QuadWorker = void (*)(const SQuadBlt& blt, const Params& params);

template <class Params, template <class, class> class Step, class Src, class Dst>
void RunQuad(const SQuadBlt& blt, const Params& params)
{
    const Step<Src, Dst> step(params);
    QuadWalk<Src::kBytes, Dst::kBytes>(*blt.dst, *blt.src, blt.args, step);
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

// The record of a quad blit between two locked planes.
inline SQuadBlt MakeQuadBlt(CFastPlane* dst, CFastPlane* src, const SQuadArgs& args)
{
    return SQuadBlt{dst->GetSurfaceInfo(), dst->GetSurfaceType(), src->GetSurfaceInfo(),
                    src->GetSurfaceType(), args};
}

} // namespace quad

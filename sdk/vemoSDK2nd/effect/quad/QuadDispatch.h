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

template <class Params>
using QuadWorkerTable = std::array<std::array<QuadWorker<Params>, SurfaceType::Count>, SurfaceType::Count>;

template <class Params, template <class, class> class Step, class Src, class Dst>
void RunQuad(const SQuadBlt& blt, const Params& params)
{
    const Step<Src, Dst> step(params);
    QuadWalk<Src::kBytes, Dst::kBytes>(*blt.dst, *blt.src, blt.args, step);
}

template <class Params, template <class, class> class Step, class List> struct QuadTable;

template <class Params, template <class, class> class Step, class... Pairs>
struct QuadTable<Params, Step, pixel::PairList<Pairs...>>
{
    static constexpr QuadWorkerTable<Params> Make()
    {
        QuadWorkerTable<Params> table{};
        ((table[Pairs::Source::kType][Pairs::Dest::kType] =
              &RunQuad<Params, Step, typename Pairs::Source, typename Pairs::Dest>),
         ...);
        return table;
    }
};

// The loop of a pair, or null when the family does not serve it.
template <class Params>
QuadWorker<Params> FindQuadWorker(const QuadWorkerTable<Params>& table, int srcType, int dstType)
{
    if (srcType < 0 || srcType >= SurfaceType::Count || dstType < 0 || dstType >= SurfaceType::Count)
        return nullptr;
    return table[srcType][dstType];
}

// The record of a quad blit between two locked planes.
inline SQuadBlt MakeQuadBlt(CFastPlane* dst, CFastPlane* src, const SQuadArgs& args)
{
    return SQuadBlt{dst->GetSurfaceInfo(), dst->GetSurfaceType(), src->GetSurfaceInfo(),
                    src->GetSurfaceType(), args};
}

// The result of a quad blit whose family has no loop for the pair: 2 for two
// different layouts, 0 (nothing drawn) for two planes of one layout.
inline int UnservedResult(const SQuadBlt& blt)
{
    return blt.srcType == blt.dstType ? 0 : 2;
}

} // namespace quad

#pragma once

// Choosing the worker of a layout pair. An operation names its step functor
// template Step<Src, Dst>, its parameter record and the list of the layout
// pairs it serves; WorkerTable builds from them, at compile time, a table
// indexed by [source type][destination type] whose cells are the workers
// (null where the pair has no worker). A blit family is then these lines:
//
//   template <class Src, class Dst> struct MyStep { ... };      // see BltWalk.h
//   using MyPairs = PairList<Pair<Layout565, Layout565>, Pair<LayoutA565, Layout565>>;
//   constexpr auto kMyTable = WorkerTable<MyParams, MyStep, MyPairs>::Make();
//   int MyBltWorker(const SBlt& blt, int ratio) { return RunWorker(kMyTable, blt, MyParams{ratio}); }
//
// Every worker takes the blit record (draw/blit/SBlt.h) and the family's
// parameters, runs BltClipSetup and then WalkBlt with its step; it returns 1
// when nothing is visible and 0 after drawing.
#include "draw/SurfaceType.h"
#include "draw/blit/BltClipSetup.h"
#include "draw/blit/SBlt.h"
#include "draw/pixel/BltWalk.h"

#include <array>

namespace pixel {

template <class Params> using BltWorker = int (*)(const SBlt& blt, const Params& params);

template <class Src, class Dst> struct Pair
{
    using Source = Src;
    using Dest = Dst;
};

template <class... Pairs> struct PairList
{
};

// The pairs of several lists in one list.
template <class... Lists> struct JoinPairLists;
template <class... A> struct JoinPairLists<PairList<A...>>
{
    using type = PairList<A...>;
};
template <class... A, class... B, class... Rest> struct JoinPairLists<PairList<A...>, PairList<B...>, Rest...>
{
    using type = typename JoinPairLists<PairList<A..., B...>, Rest...>::type;
};

template <class Params, template <class, class> class Step, class Src, class Dst>
int RunBlt(const SBlt& blt, const Params& params)
{
    // BltClipSetup sets every field the walk reads before it returns 0.
    SBltClipInfo info{SBltClipInfo::Unset{}};
    if (BltClipSetup(blt, &info) != 0) return 1;
    const Step<Src, Dst> step(params);
    WalkBlt<Src, Dst>(info, *blt.dst, *blt.src, step);
    return 0;
}

// The table of a family: for every pair of the list, the worker that
// Entry<Src, Dst>::kWorker names, at [source type][destination type]; null
// elsewhere. Built at compile time; every blit family (plain, quad) makes its
// table with it.
template <class Worker>
using PairTableOf = std::array<std::array<Worker, SurfaceType::Count>, SurfaceType::Count>;

template <class Worker, template <class, class> class Entry, class List> struct PairTable;

template <class Worker, template <class, class> class Entry, class... Pairs>
struct PairTable<Worker, Entry, PairList<Pairs...>>
{
    static constexpr PairTableOf<Worker> Make()
    {
        PairTableOf<Worker> table{};
        ((table[Pairs::Source::kType][Pairs::Dest::kType] =
              Entry<typename Pairs::Source, typename Pairs::Dest>::kWorker),
         ...);
        return table;
    }
};

// The worker of a pair, or null when the pair has none (or a type is out of
// range).
template <class Worker> Worker FindWorker(const PairTableOf<Worker>& table, int srcType, int dstType)
{
    if (srcType < 0 || srcType >= SurfaceType::Count || dstType < 0 || dstType >= SurfaceType::Count)
        return nullptr;
    return table[srcType][dstType];
}

// The plain blits: every worker is RunBlt with the family's step.
template <class Params> using BltWorkerTable = PairTableOf<BltWorker<Params>>;

template <class Params, template <class, class> class Step> struct BltEntries
{
    template <class Src, class Dst> struct For
    {
        static constexpr BltWorker<Params> kWorker = &RunBlt<Params, Step, Src, Dst>;
    };
};

template <class Params, template <class, class> class Step, class List>
using WorkerTable = PairTable<BltWorker<Params>, BltEntries<Params, Step>::template For, List>;

// Runs the worker of the record's pair: 0 drawn, 1 nothing visible, -1 the
// pair has no worker in the table (nothing drawn).
template <class Params>
int RunWorker(const BltWorkerTable<Params>& table, const SBlt& blt, const Params& params)
{
    const auto worker = FindWorker(table, blt.srcType, blt.dstType);
    return worker ? worker(blt, params) : -1;
}

} // namespace pixel

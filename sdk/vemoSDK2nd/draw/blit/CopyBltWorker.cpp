/*
 * Builds two compile-time worker tables from the same CopyStep: the general one over every listed
 * source/destination layout pair, and a small one holding only BGRX32 sources for 32-bit DIBs.
 * Each public function looks up the record's pair in one table and runs that worker, which clips
 * and then walks the rows.
 */
#include "draw/blit/CopyBltWorker.h"

#include "draw/pixel/BasicSteps.h"
#include "draw/pixel/BltDispatch.h"

namespace {
using namespace pixel;

// From<S, D1, D2> expands to PairList<Pair<S, D1>, Pair<S, D2>>, which pairs one source with each
// listed destination.
template <class Src, class... Dsts> using From = PairList<Pair<Src, Dsts>...>;

#define VMO_PLAIN_DESTS Layout565, Layout555, LayoutBGR24, LayoutRGB24, LayoutBGRX32, LayoutRGBX32
#define VMO_ALL_DESTS VMO_PLAIN_DESTS, LayoutA565, LayoutA555, LayoutARGB, LayoutABGR

using CopyPairs = JoinPairLists<From<Layout565, VMO_PLAIN_DESTS, LayoutA565>,
                                From<Layout555, LayoutPalette8, VMO_PLAIN_DESTS, LayoutA555>,
                                From<LayoutBGR24, VMO_PLAIN_DESTS, LayoutARGB>,
                                From<LayoutRGB24, VMO_PLAIN_DESTS, LayoutARGB, LayoutABGR>,
                                From<LayoutBGRX32, VMO_PLAIN_DESTS, LayoutARGB>,
                                From<LayoutRGBX32, VMO_PLAIN_DESTS, LayoutARGB, LayoutABGR>,
                                From<LayoutA565, VMO_ALL_DESTS>, From<LayoutA555, VMO_ALL_DESTS>,
                                From<LayoutARGB, VMO_ALL_DESTS>, From<LayoutABGR, VMO_ALL_DESTS>>::type;

#undef VMO_PLAIN_DESTS
#undef VMO_ALL_DESTS

constexpr BltWorkerTable<CopyParams> kCopyWorkers = WorkerTable<CopyParams, CopyStep, CopyPairs>::Make();

using DIBPairs = From<LayoutBGRX32, LayoutA565, LayoutA555, LayoutABGR>;
constexpr BltWorkerTable<CopyParams> kDIBWorkers = WorkerTable<CopyParams, CopyStep, DIBPairs>::Make();
} // namespace

bool HasCopyBltWorker(int srcType, int dstType)
{
    return FindWorker(kCopyWorkers, srcType, dstType) != nullptr;
}

int CopyBltWorker(const SBlt& blt)
{
    return RunWorker(kCopyWorkers, blt, CopyParams{});
}

int OpaqueDIBBltWorker(const SBlt& blt)
{
    SBlt fromDIB = blt;
    // Forcing the source type to BGRX32 means the caller's source type is never consulted; only
    // the destination type picks the worker, and only the local copy of the record is changed.
    fromDIB.srcType = SurfaceType::BGRX32;
    return RunWorker(kDIBWorkers, fromDIB, CopyParams{});
}

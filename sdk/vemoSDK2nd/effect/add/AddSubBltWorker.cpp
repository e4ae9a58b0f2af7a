/*
 * Each exported worker picks the compile-time table of one family, chosen by kind (add or
 * subtract), keyed or not, and ratio or not, then runs the blit through it with parameters given
 * as ratio, then key. Families without a ratio pass 255, the full source.
 */
#include "effect/add/AddSubBltWorker.h"

#include "effect/add/AddSubSteps.h"

namespace {
using namespace pixel;

// One table per family, built at compile time from the family's step for each pair in AddSubPairs.
template <AddSubKind Kind, bool Keyed, bool Ratio>
constexpr BltWorkerTable<AddSubParams> kWorkers =
    WorkerTable<AddSubParams, AddSubFamily<Kind, Keyed, Ratio>::template Step, AddSubPairs>::Make();

template <AddSubKind Kind, bool Keyed, bool Ratio> int Run(const SBlt& blt, const AddSubParams& params)
{
    return RunWorker(kWorkers<Kind, Keyed, Ratio>, blt, params);
}

constexpr AddSubKind kAdd = AddSubKind::Add;
constexpr AddSubKind kSub = AddSubKind::Sub;
} // namespace

bool HasAddSubBltWorker(int srcType, int dstType)
{
    // Only the plain additive table is searched, since every family serves the same pairs.
    return FindWorker(kWorkers<kAdd, false, false>, srcType, dstType) != nullptr;
}

int AddBltWorker(const SBlt& blt)
{
    return Run<kAdd, false, false>(blt, {});
}

int SubBltWorker(const SBlt& blt)
{
    return Run<kSub, false, false>(blt, {});
}

int AddRatioBltWorker(const SBlt& blt, int ratio)
{
    // The key field is 0 because this family is not keyed.
    return Run<kAdd, false, true>(blt, {ratio, 0});
}

int SubRatioBltWorker(const SBlt& blt, int ratio)
{
    return Run<kSub, false, true>(blt, {ratio, 0});
}

int AddKeyBltWorker(const SBlt& blt, DWORD key)
{
    return Run<kAdd, true, false>(blt, {255, key});
}

int SubKeyBltWorker(const SBlt& blt, DWORD key)
{
    return Run<kSub, true, false>(blt, {255, key});
}

int AddKeyRatioBltWorker(const SBlt& blt, int ratio, DWORD key)
{
    return Run<kAdd, true, true>(blt, {ratio, key});
}

int SubKeyRatioBltWorker(const SBlt& blt, int ratio, DWORD key)
{
    return Run<kSub, true, true>(blt, {ratio, key});
}

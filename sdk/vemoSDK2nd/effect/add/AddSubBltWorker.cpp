#include "effect/add/AddSubBltWorker.h"

#include "effect/add/AddSubSteps.h"

namespace {
using namespace pixel;

template <AddSubKind Kind, bool Keyed, bool Ratio>
constexpr BltWorkerTable<AddSubParams> kWorkers =
    WorkerTable<AddSubParams, AddSubFamily<Kind, Keyed, Ratio>::template Step, AddSubPairs>::Make();

template <AddSubKind Kind, bool Keyed, bool Ratio>
int Run(const SSurfaceInfo& dst, int dstType, const SSurfaceInfo& src, int srcType,
        const AddSubParams& params, int x, int y, const RECT* srcRect, const SIZE* dstSize, const RECT* clip)
{
    const auto worker = FindWorker(kWorkers<Kind, Keyed, Ratio>, srcType, dstType);
    if (!worker) return -1;
    return worker(dst, src, params, x, y, srcRect, dstSize, clip);
}

constexpr AddSubKind kAdd = AddSubKind::Add;
constexpr AddSubKind kSub = AddSubKind::Sub;
} // namespace

bool HasAddSubBltWorker(int srcType, int dstType)
{
    return FindWorker(kWorkers<kAdd, false, false>, srcType, dstType) != nullptr;
}

int AddBltWorker(const SSurfaceInfo& dst, int dstType, const SSurfaceInfo& src, int srcType, int x, int y,
                 const RECT* srcRect, const SIZE* dstSize, const RECT* clip)
{
    return Run<kAdd, false, false>(dst, dstType, src, srcType, {}, x, y, srcRect, dstSize, clip);
}

int SubBltWorker(const SSurfaceInfo& dst, int dstType, const SSurfaceInfo& src, int srcType, int x, int y,
                 const RECT* srcRect, const SIZE* dstSize, const RECT* clip)
{
    return Run<kSub, false, false>(dst, dstType, src, srcType, {}, x, y, srcRect, dstSize, clip);
}

int AddRatioBltWorker(const SSurfaceInfo& dst, int dstType, const SSurfaceInfo& src, int srcType, int ratio,
                      int x, int y, const RECT* srcRect, const SIZE* dstSize, const RECT* clip)
{
    return Run<kAdd, false, true>(dst, dstType, src, srcType, {ratio, 0}, x, y, srcRect, dstSize, clip);
}

int SubRatioBltWorker(const SSurfaceInfo& dst, int dstType, const SSurfaceInfo& src, int srcType, int ratio,
                      int x, int y, const RECT* srcRect, const SIZE* dstSize, const RECT* clip)
{
    return Run<kSub, false, true>(dst, dstType, src, srcType, {ratio, 0}, x, y, srcRect, dstSize, clip);
}

int AddKeyBltWorker(const SSurfaceInfo& dst, int dstType, const SSurfaceInfo& src, int srcType, DWORD key,
                    int x, int y, const RECT* srcRect, const SIZE* dstSize, const RECT* clip)
{
    return Run<kAdd, true, false>(dst, dstType, src, srcType, {255, key}, x, y, srcRect, dstSize, clip);
}

int SubKeyBltWorker(const SSurfaceInfo& dst, int dstType, const SSurfaceInfo& src, int srcType, DWORD key,
                    int x, int y, const RECT* srcRect, const SIZE* dstSize, const RECT* clip)
{
    return Run<kSub, true, false>(dst, dstType, src, srcType, {255, key}, x, y, srcRect, dstSize, clip);
}

int AddKeyRatioBltWorker(const SSurfaceInfo& dst, int dstType, const SSurfaceInfo& src, int srcType,
                         int ratio, DWORD key, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                         const RECT* clip)
{
    return Run<kAdd, true, true>(dst, dstType, src, srcType, {ratio, key}, x, y, srcRect, dstSize, clip);
}

int SubKeyRatioBltWorker(const SSurfaceInfo& dst, int dstType, const SSurfaceInfo& src, int srcType,
                         int ratio, DWORD key, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                         const RECT* clip)
{
    return Run<kSub, true, true>(dst, dstType, src, srcType, {ratio, key}, x, y, srcRect, dstSize, clip);
}

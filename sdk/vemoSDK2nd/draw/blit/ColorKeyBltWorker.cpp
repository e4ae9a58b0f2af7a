/*
 * Builds at compile time a [source type][destination type] table of keyed-copy workers, one per
 * ColorKeyPairs entry; both functions only index it, so unlisted pairs report absent.
 */
#include "draw/blit/ColorKeyBltWorker.h"

#include "draw/blit/ColorKeyPairs.h"
#include "draw/pixel/BasicSteps.h"
#include "draw/pixel/BltDispatch.h"

namespace {
using namespace pixel;

constexpr BltWorkerTable<ColorKeyParams> kKeyWorkers =
    WorkerTable<ColorKeyParams, ColorKeyStep, ColorKeyPairs>::Make();
} // namespace

bool HasColorKeyBltWorker(int srcType, int dstType)
{
    return FindWorker(kKeyWorkers, srcType, dstType) != nullptr;
}

int ColorKeyBltWorker(const SBlt& blt, DWORD key)
{
    return RunWorker(kKeyWorkers, blt, ColorKeyParams{key});
}

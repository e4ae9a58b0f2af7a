#include "draw/blit/ColorKeyBltWorker.h"

#include "draw/pixel/BasicSteps.h"
#include "draw/pixel/BltDispatch.h"

namespace {
using namespace pixel;

using KeyPairs = PairList<
    // the same layout on both sides
    Pair<Layout565, Layout565>, Pair<Layout555, Layout555>, Pair<LayoutBGR24, LayoutBGR24>,
    Pair<LayoutRGB24, LayoutRGB24>, Pair<LayoutBGRX32, LayoutBGRX32>, Pair<LayoutRGBX32, LayoutRGBX32>,
    Pair<LayoutA565, LayoutA565>, Pair<LayoutA555, LayoutA555>, Pair<LayoutARGB, LayoutARGB>,
    Pair<LayoutABGR, LayoutABGR>,
    // alpha planes onto their plain layouts
    Pair<LayoutA565, Layout565>, Pair<LayoutA555, Layout555>, Pair<LayoutARGB, LayoutBGR24>,
    Pair<LayoutABGR, LayoutRGB24>, Pair<LayoutARGB, LayoutBGRX32>, Pair<LayoutABGR, LayoutRGBX32>,
    // plain planes into alpha planes
    Pair<Layout565, LayoutA565>, Pair<Layout555, LayoutA555>, Pair<LayoutBGR24, LayoutARGB>,
    Pair<LayoutRGB24, LayoutARGB>, Pair<LayoutBGRX32, LayoutARGB>, Pair<LayoutRGBX32, LayoutARGB>,
    Pair<LayoutBGR24, LayoutABGR>, Pair<LayoutRGB24, LayoutABGR>, Pair<LayoutBGRX32, LayoutABGR>,
    Pair<LayoutRGBX32, LayoutABGR>>;

constexpr BltWorkerTable<ColorKeyParams> kKeyWorkers =
    WorkerTable<ColorKeyParams, ColorKeyStep, KeyPairs>::Make();
} // namespace

bool HasColorKeyBltWorker(int srcType, int dstType)
{
    return FindWorker(kKeyWorkers, srcType, dstType) != nullptr;
}

int ColorKeyBltWorker(const SBlt& blt, DWORD key)
{
    return RunWorker(kKeyWorkers, blt, ColorKeyParams{key});
}

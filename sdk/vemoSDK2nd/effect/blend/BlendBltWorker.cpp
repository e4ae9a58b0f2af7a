#include "effect/blend/BlendBltWorker.h"

#include "draw/pixel/BltDispatch.h"
#include "effect/blend/BlendSteps.h"

namespace {
using namespace pixel;
using namespace blend;

// Each layout onto itself.
template <class... L> using SameLayouts = PairList<Pair<L, L>...>;

using PlainSame = SameLayouts<Layout565, Layout555, LayoutBGR24, LayoutRGB24, LayoutBGRX32, LayoutRGBX32>;
using AlphaSame = SameLayouts<LayoutA565, LayoutA555, LayoutARGB, LayoutABGR>;
// Alpha planes onto the plain layouts of their colour.
using AlphaOntoPlain =
    PairList<Pair<LayoutA565, Layout565>, Pair<LayoutA555, Layout555>, Pair<LayoutARGB, LayoutBGR24>,
             Pair<LayoutARGB, LayoutBGRX32>, Pair<LayoutABGR, LayoutRGB24>, Pair<LayoutABGR, LayoutRGBX32>>;

using BlendPairs = JoinPairLists<PlainSame, AlphaSame, AlphaOntoPlain>::type;
using AlphaPairs = JoinPairLists<AlphaSame, AlphaOntoPlain>::type;
using PatternPairs = JoinPairLists<PlainSame, AlphaOntoPlain>::type;
using GreyPairs =
    PairList<Pair<Layout565, LayoutA565>, Pair<LayoutA565, LayoutA565>, Pair<Layout555, LayoutA555>,
             Pair<LayoutA555, LayoutA555>, Pair<LayoutBGR24, LayoutARGB>, Pair<LayoutBGRX32, LayoutARGB>,
             Pair<LayoutARGB, LayoutARGB>, Pair<LayoutRGB24, LayoutABGR>, Pair<LayoutRGBX32, LayoutABGR>,
             Pair<LayoutABGR, LayoutABGR>>;

constexpr auto kRatioBlend = WorkerTable<RatioParams, RatioBlendStep, BlendPairs>::Make();
constexpr auto kKeyBlend = WorkerTable<Keyed<RatioParams>, KeyRatioBlendStep, BlendPairs>::Make();
constexpr auto kRatioBlend2 = WorkerTable<TwoRatioParams, TwoRatioBlendStep, BlendPairs>::Make();
constexpr auto kKeyBlend2 = WorkerTable<Keyed<TwoRatioParams>, KeyTwoRatioBlendStep, BlendPairs>::Make();
constexpr auto kAlpha = WorkerTable<AlphaParams, AlphaStep, AlphaPairs>::Make();
constexpr auto kAlphaRatio = WorkerTable<RatioParams, RatioBlendStep, AlphaOntoPlain>::Make();
constexpr auto kPattern = WorkerTable<PatternParams, PatternStep, PatternPairs>::Make();
constexpr auto kGrey = WorkerTable<RampParams, GreyAlphaStep, GreyPairs>::Make();
constexpr auto kCopyColor = WorkerTable<AlphaParams, CopyColorStep,
                                        SameLayouts<LayoutA565, LayoutA555, LayoutARGB, LayoutABGR>>::Make();

template <class Params> int Run(const BltWorkerTable<Params>& table, const SBlendBlt& b, const Params& params)
{
    const auto worker = FindWorker(table, b.srcType, b.dstType);
    if (!worker) return -1;
    return worker(*b.dst, *b.src, params, b.x, b.y, b.srcRect, b.dstSize, b.clip);
}
} // namespace

int RatioBlendBltWorker(const SBlendBlt& blt, int ratio)
{
    return Run(kRatioBlend, blt, RatioParams{ratio});
}

int KeyBlendBltWorker(const SBlendBlt& blt, DWORD key, int ratio)
{
    return Run(kKeyBlend, blt, Keyed<RatioParams>{key, RatioParams{ratio}});
}

int RatioBlendBlt2Worker(const SBlendBlt& blt, int srcRatio, int dstRatio)
{
    return Run(kRatioBlend2, blt, TwoRatioParams{srcRatio, dstRatio});
}

int KeyBlendBlt2Worker(const SBlendBlt& blt, DWORD key, int srcRatio, int dstRatio)
{
    return Run(kKeyBlend2, blt, Keyed<TwoRatioParams>{key, TwoRatioParams{srcRatio, dstRatio}});
}

int InnerAlphaBltWorker(const SBlendBlt& blt)
{
    return Run(kAlpha, blt, AlphaParams{});
}

int InnerAlphaBlendBltWorker(const SBlendBlt& blt, int ratio)
{
    return Run(kAlphaRatio, blt, RatioParams{ratio});
}

int PatternAlphaBltWorker(const SBlendBlt& blt, const BYTE* pattern)
{
    return Run(kPattern, blt, PatternParams{pattern});
}

int MakeAlphaFromGreyWorker(const SBlendBlt& blt, const BYTE* ramp)
{
    return Run(kGrey, blt, RampParams{ramp});
}

int CopyColorKeepAlphaWorker(const SBlendBlt& blt)
{
    return Run(kCopyColor, blt, AlphaParams{});
}

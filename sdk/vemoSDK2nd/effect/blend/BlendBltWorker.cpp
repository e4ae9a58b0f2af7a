/*
 * Builds one dispatch table per blit family at compile time, from a params type, a per-pixel step
 * rule and a list of layout pairs. Each exported function packs its arguments into that family's
 * params and hands the table and blit to RunWorker. The pair lists are composed once and shared,
 * so the families differ only in which combination of plain-onto-itself, alpha-onto-itself and
 * alpha-onto-plain pairs they cover. In each Pair the source layout comes first and the
 * destination second, as the grey pairs show.
 */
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
// Uses the same pairs as kRatioBlend; only the params differ, with the key wrapped around the
// ratio.
constexpr auto kKeyBlend = WorkerTable<Keyed<RatioParams>, KeyRatioBlendStep, BlendPairs>::Make();
constexpr auto kRatioBlend2 = WorkerTable<TwoRatioParams, TwoRatioBlendStep, BlendPairs>::Make();
constexpr auto kKeyBlend2 = WorkerTable<Keyed<TwoRatioParams>, KeyTwoRatioBlendStep, BlendPairs>::Make();
constexpr auto kAlpha = WorkerTable<AlphaParams, AlphaStep, AlphaPairs>::Make();
// Reuses the ratio params and step but only on alpha-onto-plain pairs, so an alpha layout onto
// itself finds no worker here.
constexpr auto kAlphaRatio = WorkerTable<RatioParams, RatioBlendStep, AlphaOntoPlain>::Make();
constexpr auto kPattern = WorkerTable<PatternParams, PatternStep, PatternPairs>::Make();
// Each source, plain or alpha, writes an alpha destination of its colour.
constexpr auto kGrey = WorkerTable<RampParams, GreyAlphaStep, GreyPairs>::Make();
// Only alpha layouts onto themselves are served.
constexpr auto kCopyColor = WorkerTable<AlphaParams, CopyColorStep,
                                        SameLayouts<LayoutA565, LayoutA555, LayoutARGB, LayoutABGR>>::Make();

} // namespace

int RatioBlendBltWorker(const SBlt& blt, int ratio)
{
    return RunWorker(kRatioBlend, blt, RatioParams{ratio});
}

int KeyBlendBltWorker(const SBlt& blt, DWORD key, int ratio)
{
    // The key comes first, then the ratio it wraps.
    return RunWorker(kKeyBlend, blt, Keyed<RatioParams>{key, RatioParams{ratio}});
}

int RatioBlendBlt2Worker(const SBlt& blt, int srcRatio, int dstRatio)
{
    return RunWorker(kRatioBlend2, blt, TwoRatioParams{srcRatio, dstRatio});
}

int KeyBlendBlt2Worker(const SBlt& blt, DWORD key, int srcRatio, int dstRatio)
{
    return RunWorker(kKeyBlend2, blt, Keyed<TwoRatioParams>{key, TwoRatioParams{srcRatio, dstRatio}});
}

int InnerAlphaBltWorker(const SBlt& blt)
{
    // The params are empty because the weights come from each source pixel's alpha.
    return RunWorker(kAlpha, blt, AlphaParams{});
}

int InnerAlphaBlendBltWorker(const SBlt& blt, int ratio)
{
    return RunWorker(kAlphaRatio, blt, RatioParams{ratio});
}

int PatternAlphaBltWorker(const SBlt& blt, const BYTE* pattern)
{
    return RunWorker(kPattern, blt, PatternParams{pattern});
}

int MakeAlphaFromGreyWorker(const SBlt& blt, const BYTE* ramp)
{
    return RunWorker(kGrey, blt, RampParams{ramp});
}

int CopyColorKeepAlphaWorker(const SBlt& blt)
{
    return RunWorker(kCopyColor, blt, AlphaParams{});
}

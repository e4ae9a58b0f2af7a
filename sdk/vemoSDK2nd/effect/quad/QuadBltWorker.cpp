#include "effect/quad/QuadBltWorker.h"

#include "draw/pixel/BasicSteps.h"
#include "effect/blend/BlendSteps.h"

namespace {

using namespace pixel;

template <class Src, class Dst> constexpr bool kBlendsByAlpha = Src::kAlpha && !Dst::kAlpha;

// A keyed converting copy, or for an alpha source onto a plain layout the
// blend by the source's own alpha (at full weight).
template <class Src, class Dst> struct QuadCopyStep
{
    explicit QuadCopyStep(const ColorKeyParams& p) : key(p.key), rule(255) {}
    void operator()(BYTE* d, const BYTE* s) const
    {
        if constexpr (kBlendsByAlpha<Src, Dst>)
            rule(d, s);
        else if (!Src::IsKey(s, key))
            ConvertPixel<Src, Dst>(d, s);
    }
    DWORD key;
    blend::WeightBlend<Src, Dst, true> rule;
};

using QuadBltPairs =
    PairList<Pair<Layout565, Layout565>, Pair<Layout555, Layout555>, Pair<LayoutBGR24, LayoutBGR24>,
             Pair<LayoutRGB24, LayoutRGB24>, Pair<LayoutBGRX32, LayoutBGRX32>,
             Pair<LayoutRGBX32, LayoutRGBX32>, Pair<LayoutA565, LayoutA565>, Pair<LayoutA555, LayoutA555>,
             Pair<LayoutARGB, LayoutARGB>, Pair<LayoutABGR, LayoutABGR>,
             // alpha sources onto the plain layouts of their channel order
             Pair<LayoutA565, Layout565>, Pair<LayoutA555, Layout555>, Pair<LayoutARGB, LayoutBGR24>,
             Pair<LayoutABGR, LayoutRGB24>, Pair<LayoutARGB, LayoutBGRX32>, Pair<LayoutABGR, LayoutRGBX32>,
             // plain sources onto alpha destinations
             Pair<Layout565, LayoutA565>, Pair<Layout555, LayoutA555>, Pair<LayoutBGR24, LayoutARGB>,
             Pair<LayoutRGB24, LayoutARGB>, Pair<LayoutBGRX32, LayoutARGB>, Pair<LayoutRGBX32, LayoutARGB>,
             Pair<LayoutBGR24, LayoutABGR>, Pair<LayoutRGB24, LayoutABGR>, Pair<LayoutBGRX32, LayoutABGR>,
             Pair<LayoutRGBX32, LayoutABGR>>;

constexpr auto kQuadBltTable = quad::QuadTable<ColorKeyParams, QuadCopyStep, QuadBltPairs>::Make();

bool IsAlphaLayout(int type)
{
    return type >= SurfaceType::A565 && type <= SurfaceType::ABGR;
}

} // namespace

bool IsQuadBltPair(int srcType, int dstType)
{
    return pixel::FindWorker(kQuadBltTable, srcType, dstType) != nullptr;
}

bool QuadBltReadsKey(int srcType, int dstType)
{
    return IsQuadBltPair(srcType, dstType) && !(IsAlphaLayout(srcType) && !IsAlphaLayout(dstType));
}

bool QuadBltWorker(const SBlt& blt, const SQuadArgs& corners, DWORD key)
{
    return quad::RunQuadWorker(kQuadBltTable, blt, corners, ColorKeyParams{key});
}

/*
 * Supplies the loops of the keyed quad copy from one step template over ColorKeyPairs; the same
 * table answers the worker and both pair queries, so they agree on the served pairs.
 */
#include "effect/quad/QuadBltWorker.h"

#include "draw/blit/ColorKeyPairs.h"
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
        // This is chosen at compile time: an alpha source onto a plain layout blends by its alpha
        // at weight 255 and never tests the key.
        if constexpr (kBlendsByAlpha<Src, Dst>)
            rule(d, s);
        else if (!Src::IsKey(s, key))
            ConvertPixel<Src, Dst>(d, s);
    }
    DWORD key;
    blend::WeightBlend<Src, Dst, true> rule;
};

constexpr auto kQuadBltTable = quad::QuadTable<ColorKeyParams, QuadCopyStep, ColorKeyPairs>::Make();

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
    // This is the rule of kBlendsByAlpha stated over type numbers, A565 through ABGR being the
    // alpha layouts: a source of 3 onto 10 reads the key, a source of 10 onto 3 does not.
    return IsQuadBltPair(srcType, dstType) && !(IsAlphaLayout(srcType) && !IsAlphaLayout(dstType));
}

bool QuadBltWorker(const SBlt& blt, const SQuadArgs& corners, DWORD key)
{
    return quad::RunQuadWorker(kQuadBltTable, blt, corners, ColorKeyParams{key});
}

/*
 * Draws a source plane's shape in one colour onto the screen plane. For each layout, a step tests
 * the source pixel against the key and, where it is not the key, blends the destination toward the
 * colour. kSilhouetteTable is built at compile time and holds one worker per same-layout pair.
 * SilhouetteBlt locks both planes through WithBltLocked and rejects differing layouts. It then
 * masks the key and colour to the layout's width and runs the worker.
 */
#include "effect/quad/SilhouetteBlt.h"

#include "draw/CFastPlane.h"
#include "draw/pixel/BltDispatch.h"
#include "effect/blend/BlendSteps.h"
#include "effect/quad/QuadDispatch.h"
#include "effect/quad/ScreenPlane.h"

namespace {

using namespace pixel;

// The key test of the layout, then the one-weight blend toward the colour
// (the blend family's rule, which is BlendPixel24/32/ARGB/A565/A555 and, for
// the 16-bit words, the level blend that skips a pixel equal to the colour).
template <class Src, class Dst> struct SilhouetteStep
{
    static_assert(std::is_same_v<Src, Dst>, "the silhouette serves one layout");
    // The ratio goes to the blend rule, and the colour is stored as bytes so the rule reads it
    // like a destination pixel.
    explicit SilhouetteStep(const SSilhouetteParam& p) : key(p.key), rule(p.ratio)
    {
        Store32(colour, p.colour);
    }
    void operator()(BYTE* d, const BYTE* s) const
    {
        // The source pixel only decides whether to draw; its colour never reaches the destination.
        if (!Src::IsKey(s, key)) rule(d, colour);
    }
    DWORD key;
    BYTE colour[4];
    blend::WeightBlend<Dst, Dst> rule;
};

template <class L> using Same = Pair<L, L>;
using SilhouettePairs =
    PairList<Same<Layout565>, Same<Layout555>, Same<LayoutBGR24>, Same<LayoutRGB24>, Same<LayoutBGRX32>,
             Same<LayoutRGBX32>, Same<LayoutA565>, Same<LayoutA555>, Same<LayoutARGB>, Same<LayoutABGR>>;

constexpr auto kSilhouetteTable = WorkerTable<SSilhouetteParam, SilhouetteStep, SilhouettePairs>::Make();

} // namespace

void SSilhouetteParam::Set(int surfaceType, DWORD keyPixel, DWORD colourPixel, int ratioValue)
{
    // Only the low byte of the ratio is kept, so 300 becomes 44.
    ratio = static_cast<BYTE>(ratioValue);
    switch (surfaceType) {
    case SurfaceType::RGB565:
    case SurfaceType::RGB555:
        key = keyPixel & 0xFFFF;
        colour = colourPixel & 0xFFFF;
        break;
    case SurfaceType::A565:
    case SurfaceType::A555:
        // Bits 16 to 19 set to 15 give the word the alpha of 15 that these layouts blend with.
        key = (keyPixel & 0xFFFF) | 0xF0000;
        colour = (colourPixel & 0xFFFF) | 0xF0000;
        break;
    case SurfaceType::BGR24:
    case SurfaceType::RGB24:
        key = keyPixel & 0xFFFFFF;
        colour = colourPixel & 0xFFFFFF;
        break;
    // Every other type, including the 32-bit layouts, compares and blends all 32 bits.
    default:
        key = keyPixel;
        colour = colourPixel;
        break;
    }
}

int SilhouetteBlt(CFastPlane* src, int x, int y, DWORD colour, int ratio, const RECT* srcRect,
                  const SIZE* dstSize, const RECT* clip)
{
    return WithBltLocked(g_screenPlane, src, {x, y, srcRect, dstSize, clip}, [&](const SBlt& blt) {
        const int type = blt.dstType;
        if (blt.srcType != type) return 2;
        // A layout without a worker returns 0 and draws nothing.
        if (!FindWorker(kSilhouetteTable, type, type)) return 0;
        SSilhouetteParam param;
        // The source's colour key is masked by the screen's type, which is the source's type here.
        param.Set(type, src->GetColorKey(), colour, ratio);
        RunWorker(kSilhouetteTable, blt, param);
        return 0;
    });
}

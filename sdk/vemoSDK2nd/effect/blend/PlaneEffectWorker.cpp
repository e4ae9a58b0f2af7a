/*
 * Applies the mosaic and the inversion to a rectangle of one plane: VisitColourLayout turns the
 * runtime type into a layout type, and each worker runs that layout's walk.
 */
#include "effect/blend/PlaneEffectWorker.h"

#include "draw/pixel/BltWalk.h"
#include "draw/pixel/LayoutSwitch.h"
#include "draw/pixel/MosaicWalk.h"
#include "effect/blend/BlendSteps.h"

namespace {
using namespace pixel;

// The inversion of one pixel of layout L.
template <class L> struct InvertStep
{
    void operator()(BYTE* d) const
    {
        if constexpr (L::kBytes == 2) {
            // In 555 bit 15 is left as it is, so a black word 0x0000 becomes 0x7FFF, not 0xFFFF.
            Store16(d, Load16(d) ^ (L::kWord555 ? 0x7FFFu : 0xFFFFu));
        } else if constexpr (blend::kAlpha16<L>) {
            Store16(d, Load16(d) ^ 0xFFFFu);
            // Byte 2 is the alpha byte, and it is set to 15 whatever it held.
            d[2] = 15;
        } else {
            d[0] = static_cast<BYTE>(~d[0]);
            d[1] = static_cast<BYTE>(~d[1]);
            d[2] = static_cast<BYTE>(~d[2]);
            if constexpr (blend::kAlpha32<L>) d[3] = 0;
        }
    }
};
} // namespace

int MosaicBltWorker(const SSurfaceInfo& info, int type, const RECT& rect, int step)
{
    // This is checked before the layout lookup, so WalkMosaic only ever gets a positive step.
    if (step <= 0) return -1;
    const bool served =
        VisitColourLayout(type, [&](auto layout) { WalkMosaic<decltype(layout)>(info, rect, step); });
    return served ? 0 : -1;
}

int FlushBltWorker(const SSurfaceInfo& info, int type, const RECT& rect)
{
    const bool served = VisitColourLayout(type, [&](auto layout) {
        using L = decltype(layout);
        WalkRect<L>(info, rect, InvertStep<L>{});
    });
    return served ? 0 : -1;
}

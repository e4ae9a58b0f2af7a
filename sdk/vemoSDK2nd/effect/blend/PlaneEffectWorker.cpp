#include "effect/blend/PlaneEffectWorker.h"

#include "draw/pixel/BltWalk.h"
#include "draw/pixel/LayoutSwitch.h"
#include "effect/blend/BlendSteps.h"

#include <algorithm>
#include <cstring>

namespace {
using namespace pixel;

// The inversion of one pixel of layout L.
template <class L> struct InvertStep
{
    void operator()(BYTE* d) const
    {
        if constexpr (L::kBytes == 2) {
            Store16(d, Load16(d) ^ (L::kWord555 ? 0x7FFFu : 0xFFFFu));
        } else if constexpr (blend::kAlpha16<L>) {
            Store16(d, Load16(d) ^ 0xFFFFu);
            d[2] = 15;
        } else {
            d[0] = static_cast<BYTE>(~d[0]);
            d[1] = static_cast<BYTE>(~d[1]);
            d[2] = static_cast<BYTE>(~d[2]);
            if constexpr (blend::kAlpha32<L>) d[3] = 0;
        }
    }
};

// Visits the blocks of rc (cut to the plane) on a grid of n anchored at its
// top-left corner; every pixel of a block gets the block's top-left pixel
// (L::kCopyBytes bytes). Positions are 64-bit so that no step overflows.
template <class L> void Mosaic(const SSurfaceInfo& info, const RECT& rc, long long n)
{
    for (long long y = rc.top; y < rc.bottom; y += n) {
        const long long y1 = std::min<long long>(y + n, rc.bottom);
        for (long long x = rc.left; x < rc.right; x += n) {
            const long long x1 = std::min<long long>(x + n, rc.right);
            BYTE value[4];
            std::memcpy(value, detail::PixelAt(info, x, y, L::kBytes), L::kCopyBytes);
            for (long long yy = y; yy < y1; ++yy) {
                BYTE* d = detail::PixelAt(info, x, yy, L::kBytes);
                for (long long xx = x; xx < x1; ++xx, d += L::kBytes)
                    std::memcpy(d, value, L::kCopyBytes);
            }
        }
    }
}
} // namespace

int MosaicBltWorker(const SSurfaceInfo& info, int type, const RECT& rect, int step)
{
    if (step <= 0) return -1;
    const bool served =
        VisitColourLayout(type, [&](auto layout) { Mosaic<decltype(layout)>(info, rect, step); });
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

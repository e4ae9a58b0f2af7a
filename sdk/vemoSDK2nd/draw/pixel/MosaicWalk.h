#pragma once

// The mosaic walk: a rectangle of one plane in square blocks, each block
// taking its top-left pixel.
#include "draw/SSurfaceInfo.h"
#include "draw/pixel/BltWalk.h"

#include <algorithm>
#include <cstring>

namespace pixel {

// Visits the blocks of rc (cut to the plane) on a grid of n anchored at its
// top-left corner; every pixel of a block gets the block's top-left pixel
// (L::kCopyBytes bytes). Positions are 64-bit so that no step overflows.
template <class L> void WalkMosaic(const SSurfaceInfo& info, const RECT& rc, long long n)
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

} // namespace pixel

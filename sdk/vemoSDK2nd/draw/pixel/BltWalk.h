#pragma once

// The walks: how a blit or a rectangle operation visits its pixels. Each walk
// is written once and instantiated with two layouts and a step functor, the
// small object that does one operation's work on one pixel:
//
//   struct MyStep {
//       explicit MyStep(const MyParams& p);          // built once per call
//       void operator()(BYTE* d, const BYTE* s) const; // one destination pixel
//   };
//
// A step may also say `static constexpr bool kRowCopy = true;` when a row of
// its work is a plain byte copy (same-layout copies); the unstretched walk then
// moves whole rows with memmove.
//
// WalkBlt follows the record of BltClipSetup: unstretched rows in groups of 8
// pixels and then the remaining 0 to 7; stretched rows and columns with the
// integer error terms only. WalkRect visits a rectangle of one plane with a
// step `void operator()(BYTE* d) const`.
#include "draw/SSurfaceInfo.h"
#include "draw/blit/SBltClipInfo.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace pixel {

template <class Step>
concept RowCopyStep = requires
{
    requires Step::kRowCopy;
};

namespace detail {
inline BYTE* PixelAt(const SSurfaceInfo& s, long long x, long long y, int bytes)
{
    return s.lpBits + static_cast<std::ptrdiff_t>(y * s.lPitch + x * bytes);
}

template <int DB, int SB, class Step, std::size_t... I>
inline void Group(BYTE* d, const BYTE* s, const Step& step, std::index_sequence<I...>)
{
    (step(d + I * DB, s + I * SB), ...);
}
} // namespace detail

// One unstretched row of w pixels: groups of 8, then the rest.
template <class Src, class Dst, class Step>
inline void WalkRow(BYTE* d, const BYTE* s, int w, const Step& step)
{
    for (int n = w >> 3; n > 0; --n) {
        detail::Group<Dst::kBytes, Src::kBytes>(d, s, step, std::make_index_sequence<8>{});
        d += 8 * Dst::kBytes;
        s += 8 * Src::kBytes;
    }
    for (int n = w & 7; n > 0; --n) {
        step(d, s);
        d += Dst::kBytes;
        s += Src::kBytes;
    }
}

template <class Src, class Dst, class Step>
void WalkBlt(const SBltClipInfo& info, const SSurfaceInfo& dst, const SSurfaceInfo& src, const Step& step)
{
    const RECT& T = info.rcDest;
    const int w = T.right - T.left;
    const int h = T.bottom - T.top;
    if (info.bNoStretch) {
        for (int r = 0; r < h; ++r) {
            BYTE* d = detail::PixelAt(dst, T.left, T.top + r, Dst::kBytes);
            const BYTE* s = detail::PixelAt(src, info.rcSrc.left, info.rcSrc.top + r, Src::kBytes);
            if constexpr (RowCopyStep<Step>) {
                // A one-pixel row (the one-pixel pieces of some transitions)
                // moves with a fixed size, which needs no library call.
                if (w == 1)
                    std::memmove(d, s, Dst::kBytes);
                else
                    std::memmove(d, s, static_cast<std::size_t>(w) * Dst::kBytes);
            } else {
                WalkRow<Src, Dst>(d, s, w, step);
            }
        }
        return;
    }
    long long srcRow = info.rcSrc.top;
    int rowErr = info.nRowErrStart;
    for (int r = 0; r < h; ++r) {
        rowErr += info.nRowErrInc;
        if (rowErr >= 0) {
            ++srcRow;
            rowErr -= info.nRowErrCorr;
        }
        BYTE* d = detail::PixelAt(dst, T.left, T.top + r, Dst::kBytes);
        const BYTE* s = detail::PixelAt(src, 0, srcRow, Src::kBytes);
        long long srcCol = info.rcSrc.left;
        int colErr = info.nColErrStart;
        for (int c = 0; c < w; ++c) {
            colErr += info.nColErrInc;
            if (colErr >= 0) {
                ++srcCol;
                colErr -= info.nColErrCorr;
            }
            step(d + c * Dst::kBytes, s + srcCol * Src::kBytes);
            srcCol += info.nColStep;
        }
        srcRow += info.nRowStep;
    }
}

// Visits the pixels of rc (already clipped to the plane) of one plane.
template <class Dst, class Step> void WalkRect(const SSurfaceInfo& dst, const RECT& rc, const Step& step)
{
    const int w = rc.right - rc.left;
    for (long long y = rc.top; y < rc.bottom; ++y) {
        BYTE* d = detail::PixelAt(dst, rc.left, y, Dst::kBytes);
        for (int n = w; n > 0; --n) {
            step(d);
            d += Dst::kBytes;
        }
    }
}

} // namespace pixel

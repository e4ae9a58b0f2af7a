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
// A step between two 16-bit layouts may say `static constexpr bool kPairForm =
// true;` and offer `void Pair(BYTE* d, const BYTE* s) const` for two pixels at
// once (the 32-bit words at d and s, the left pixel in the low half); the
// unstretched walk then goes through each row in pairs (WalkPairRow). The
// stretched walk always takes one pixel at a time.
//
// A step may also offer `void Row(BYTE* d, const BYTE* s, int w) const` that
// does w pixels of an unstretched row at once (several pixels per machine
// step); the unstretched walk then hands it whole rows, and the stretched
// walk still calls it pixel by pixel.
//
// A step whose work depends on where the source pixel lies in the source plane
// offers, instead of the call operator,
//
//   auto ForRow(long long sy) const;   // a functor for source row sy:
//   // void operator()(BYTE* d, const BYTE* s, long long sx) const;
//
// and the walks hand it the source row once per destination row and the source
// column of every pixel (with a stretch, the row and column the error terms
// pick).
//
// WalkBlt follows the record of BltClipSetup: unstretched rows in groups of 8
// pixels and then the remaining 0 to 7; stretched rows and columns with the
// integer error terms only. WalkRect visits a rectangle of one plane with a
// step `void operator()(BYTE* d) const` (and its Row for whole rows when it
// offers one).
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

template <class Step>
concept PairFormStep = requires
{
    requires Step::kPairForm;
};

template <class Step>
concept WholeRowStep = requires(const Step& step, BYTE* d, const BYTE* s, int w)
{
    step.Row(d, s, w);
};

template <class Step>
concept SourcePositionStep = requires(const Step& step, long long sy)
{
    step.ForRow(sy);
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

template <int DB, int SB, class RowStep, std::size_t... I>
inline void GroupAt(BYTE* d, const BYTE* s, long long sx, const RowStep& step, std::index_sequence<I...>)
{
    (step(d + I * DB, s + I * SB, sx + static_cast<long long>(I)), ...);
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

// One unstretched 16-bit row of w pixels in the pair form, starting at
// destination column left: the destination goes in aligned 32-bit words of
// two pixels wherever it can. When left is odd the first pixel goes alone;
// of the remaining m pixels, m >> 3 groups of four pairs, then (m & 7) >> 1
// pairs, then, when m is odd, the last pixel alone. SB is the source's bytes
// per pixel (0 for operations without a source, which pass s = null).
template <int SB, class Step>
inline void WalkPairRow(BYTE* d, const BYTE* s, long long left, int w, const Step& step)
{
    if (w > 0 && (left & 1) != 0) {
        step(d, s);
        d += 2;
        s += SB;
        --w;
    }
    for (int n = w >> 3; n > 0; --n) {
        step.Pair(d, s);
        step.Pair(d + 4, s + 2 * SB);
        step.Pair(d + 8, s + 4 * SB);
        step.Pair(d + 12, s + 6 * SB);
        d += 16;
        s += 8 * SB;
    }
    for (int n = (w & 7) >> 1; n > 0; --n) {
        step.Pair(d, s);
        d += 4;
        s += 2 * SB;
    }
    if ((w & 1) != 0) step(d, s);
}

// The same for a step of one source row (see ForRow): sx is the source column
// of the row's first pixel.
template <class Src, class Dst, class RowStep>
inline void WalkRowAt(BYTE* d, const BYTE* s, long long sx, int w, const RowStep& step)
{
    for (int n = w >> 3; n > 0; --n) {
        detail::GroupAt<Dst::kBytes, Src::kBytes>(d, s, sx, step, std::make_index_sequence<8>{});
        d += 8 * Dst::kBytes;
        s += 8 * Src::kBytes;
        sx += 8;
    }
    for (int n = w & 7; n > 0; --n) {
        step(d, s, sx);
        d += Dst::kBytes;
        s += Src::kBytes;
        ++sx;
    }
}

// One stretched row: s is the source row's first pixel (column 0). A
// positioned step is one row functor of a ForRow step.
template <class Src, class Dst, bool Positioned, class Step>
inline void StretchRow(const SBltClipInfo& info, BYTE* d, const BYTE* s, int w, const Step& step)
{
    long long srcCol = info.rcSrc.left;
    int colErr = info.nColErrStart;
    for (int c = 0; c < w; ++c) {
        colErr += info.nColErrInc;
        if (colErr >= 0) {
            ++srcCol;
            colErr -= info.nColErrCorr;
        }
        if constexpr (Positioned)
            step(d + c * Dst::kBytes, s + srcCol * Src::kBytes, srcCol);
        else
            step(d + c * Dst::kBytes, s + srcCol * Src::kBytes);
        srcCol += info.nColStep;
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
            } else if constexpr (PairFormStep<Step>) {
                static_assert(Src::kBytes == 2 && Dst::kBytes == 2, "the pair form joins 16-bit pixels");
                WalkPairRow<Src::kBytes>(d, s, T.left, w, step);
            } else if constexpr (WholeRowStep<Step>) {
                step.Row(d, s, w);
            } else if constexpr (SourcePositionStep<Step>) {
                WalkRowAt<Src, Dst>(d, s, info.rcSrc.left, w, step.ForRow(info.rcSrc.top + r));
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
        if constexpr (SourcePositionStep<Step>)
            StretchRow<Src, Dst, true>(info, d, s, w, step.ForRow(srcRow));
        else
            StretchRow<Src, Dst, false>(info, d, s, w, step);
        srcRow += info.nRowStep;
    }
}

// A rectangle step that also offers `void Row(BYTE* d, int w) const` for w
// pixels of a row at once.
template <class Step>
concept WholeRectRowStep = requires(const Step& step, BYTE* d, int w)
{
    step.Row(d, w);
};

// Visits the pixels of rc (already clipped to the plane) of one plane: each
// row in groups of 8 pixels, then the remaining 0 to 7, or whole rows with
// the step's Row.
template <class Dst, class Step> void WalkRect(const SSurfaceInfo& dst, const RECT& rc, const Step& step)
{
    // A local copy of the step: pixel writes through byte pointers cannot
    // change it, so its tables stay in registers.
    const Step s = step;
    const int w = rc.right - rc.left;
    if (w <= 0) return; // an empty rectangle (clipping may leave right < left)
    for (long long y = rc.top; y < rc.bottom; ++y) {
        BYTE* d = detail::PixelAt(dst, rc.left, y, Dst::kBytes);
        if constexpr (WholeRectRowStep<Step>) {
            s.Row(d, w);
            continue;
        }
        for (int n = w >> 3; n > 0; --n) {
            for (int i = 0; i < 8; ++i)
                s(d + i * Dst::kBytes);
            d += 8 * Dst::kBytes;
        }
        for (int n = w & 7; n > 0; --n) {
            s(d);
            d += Dst::kBytes;
        }
    }
}

// As WalkRect for a step with a pair form on a 16-bit layout: each row as
// WalkPairRow, with no source (the step's operator() and Pair get s = null).
template <class Step> void WalkRectPairs(const SSurfaceInfo& dst, const RECT& rc, const Step& step)
{
    const int w = rc.right - rc.left;
    if (w <= 0) return;
    for (long long y = rc.top; y < rc.bottom; ++y)
        WalkPairRow<0>(detail::PixelAt(dst, rc.left, y, 2), nullptr, rc.left, w, step);
}

} // namespace pixel

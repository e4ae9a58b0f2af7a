#pragma once

// The sampling walk of the 32-bit DIB's blits and of the display plane's
// stretches. It is not the fast plane's walk (BltWalk.h): each destination
// position first takes the current source position and then advances, and
// the error term starts one below minus the destination size, so a source of
// 2 widened to 4 reads 0, 0, 0, 1 and 10 narrowed to 4 reads 0, 2, 4, 7.
//
// The mirrored form (the DIB's right-to-left blits) doubles the source and
// destination sizes while the error term still starts at minus the (single)
// destination size, and walks from the right end leftwards: 2 widened to 4
// reads 1, 1, 0, 0 and 10 narrowed to 4 reads 9, 7, 4, 2. Its rows run top
// down with the same doubled quantities.
//
// Every read is held inside the source run: on enlargements the doubled form
// would step one position past the run's far end on the last pixels (4 widened
// to 10 would read 3, 3, 2, 2, 1, 1, 1, 0, 0, -1); the walk stops at the edge
// instead (..., 0, 0, 0).
//
// WalkSampled then visits the destination rows: a row whose source row lies
// outside the source plane is left alone, and so are the columns whose source
// column does; every other row goes to the row kernel of the operation,
//
//   void Row(BYTE* d, const BYTE* s, int w) const;  // w pixels, s in order
//
// either straight from the source row (same size, left to right) or from a
// row gathered in destination order. StepRows makes a row kernel of a pixel
// step of BltWalk.h.
#include "draw/SSurfaceInfo.h"
#include "draw/pixel/BltWalk.h"
#include "platform/Types.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

namespace pixel {

// Which source position each destination position of one axis reads.
class SampleAxis
{
  public:
    SampleAxis() = default;

    // Same size: destination position i reads first + i, or first - i when
    // reversed.
    static SampleAxis Straight(long long first, bool reversed)
    {
        SampleAxis a;
        a.m_nPos = first;
        a.m_nDir = reversed ? -1 : 1;
        a.m_nStep = 1;
        a.m_nRem = 0;
        a.m_nAcc = -1; // never carries
        a.m_nCorr = 1;
        a.m_bHold = false;
        return a;
    }

    // Stretched: the source run [lo, hi) spread over dstLen destination
    // positions of which the first cut ones are clipped away. doubled: the
    // mirrored form's doubled quantities; reversed: from hi - 1 leftwards.
    // false when the cut leaves no source (nothing is drawn then). Requires
    // lo < hi, dstLen > 0 and cut >= 0.
    bool Stretch(long long lo, long long hi, long long dstLen, long long cut, bool doubled, bool reversed)
    {
        const long long sw = hi - lo;
        const long long scale = doubled ? 2 : 1;
        const long long S = sw * scale;
        const long long D = dstLen * scale;
        __int128 acc = -dstLen;
        long long moved = 0;
        if (cut > 0) {
            acc += static_cast<__int128>(S) * cut;
            if (acc > 0) {
                const __int128 n = acc / D + 1;
                acc -= static_cast<__int128>(D) * n;
                moved = n > sw ? sw : static_cast<long long>(n);
            }
        }
        if (moved >= sw) return false;
        m_nLo = lo;
        m_nHi = hi;
        m_nDir = reversed ? -1 : 1;
        m_nPos = reversed ? hi - 1 - moved : lo + moved;
        m_nStep = S / D;
        m_nRem = S - m_nStep * D;
        m_nCorr = D;
        m_nAcc = static_cast<long long>(acc) - 1;
        m_bHold = true;
        return true;
    }

    // The position the current destination position reads; then on to the
    // next destination position.
    long long Next()
    {
        const long long read = m_bHold ? std::clamp(m_nPos, m_nLo, m_nHi - 1) : m_nPos;
        m_nPos += m_nDir * m_nStep;
        m_nAcc += m_nRem;
        if (m_nAcc >= 0) {
            m_nPos += m_nDir;
            m_nAcc -= m_nCorr;
        }
        // The walk only moves one way: once past an edge it stays there.
        if (m_bHold) m_nPos = std::clamp(m_nPos, m_nLo - 1, m_nHi);
        return read;
    }

  private:
    long long m_nPos = 0;
    long long m_nDir = 1;
    long long m_nStep = 1;
    long long m_nRem = 0;
    long long m_nAcc = -1;
    long long m_nCorr = 1;
    long long m_nLo = 0;
    long long m_nHi = 0;
    bool m_bHold = false;
};

// One sampled blit after clipping: the destination rectangle to write (not
// empty) and the source position of its first row and column.
struct SSampledBlt
{
    RECT rcDest{0, 0, 0, 0};
    SampleAxis rows; // source row of each destination row from rcDest.top
    SampleAxis cols; // source column of each destination column from rcDest.left
    // Same size, left to right: rows are read straight from column
    // nDirectLeft (cols is not used).
    bool bDirect = false;
    long long nDirectLeft = 0;
};

// The row kernel of a pixel step (BltWalk.h) between two planes of layout L:
// a plain copy step moves the row's bytes at once, any other step goes pixel
// by pixel.
template <class L, class Step> struct StepRows
{
    Step step;
    void Row(BYTE* d, const BYTE* s, int w) const
    {
        if constexpr (RowCopyStep<Step>) {
            std::memmove(d, s, static_cast<std::size_t>(w) * L::kBytes);
        } else {
            for (int i = 0; i < w; ++i, d += L::kBytes, s += L::kBytes)
                step(d, s);
        }
    }
};

// Visits the blit with B bytes per pixel on both sides. Returns false when
// the scratch rows could not be allocated (nothing is drawn then).
template <int B, class Kernel>
bool WalkSampled(const SSampledBlt& blt, const SSurfaceInfo& dst, const SSurfaceInfo& src,
                 const Kernel& kernel)
{
    const RECT& T = blt.rcDest;
    const int w = T.right - T.left;
    const int h = T.bottom - T.top;
    if (w <= 0 || h <= 0) return true;
    const long long srcW = src.rcRect.right;
    const long long srcH = src.rcRect.bottom;
    auto rowAt = [](const SSurfaceInfo& s, long long y) {
        return s.lpBits + static_cast<std::ptrdiff_t>(y) * s.lPitch;
    };

    SampleAxis rows = blt.rows;
    if (blt.bDirect) {
        for (int r = 0; r < h; ++r) {
            const long long sy = rows.Next();
            if (sy < 0 || sy >= srcH) continue;
            kernel.Row(rowAt(dst, T.top + r) + static_cast<std::ptrdiff_t>(T.left) * B,
                       rowAt(src, sy) + static_cast<std::ptrdiff_t>(blt.nDirectLeft) * B, w);
        }
        return true;
    }

    // The source column of every destination column; those outside the
    // source plane form a run at either end (the walk is monotonic) and are
    // left out.
    std::unique_ptr<long long[]> cols(new (std::nothrow) long long[static_cast<std::size_t>(w)]);
    std::unique_ptr<BYTE[]> gathered(new (std::nothrow) BYTE[static_cast<std::size_t>(w) * B]);
    if (!cols || !gathered) return false;
    SampleAxis axis = blt.cols;
    int first = w;
    int last = -1;
    for (int c = 0; c < w; ++c) {
        cols[c] = axis.Next();
        if (cols[c] >= 0 && cols[c] < srcW) {
            first = std::min(first, c);
            last = c;
        }
    }
    if (last < first) return true;
    const int n = last - first + 1;
    long long gatheredRow = -1;
    for (int r = 0; r < h; ++r) {
        const long long sy = rows.Next();
        if (sy < 0 || sy >= srcH) continue;
        if (sy != gatheredRow) {
            const BYTE* s = rowAt(src, sy);
            for (int c = 0; c < n; ++c)
                std::memcpy(gathered.get() + static_cast<std::ptrdiff_t>(c) * B,
                            s + static_cast<std::ptrdiff_t>(cols[first + c]) * B, B);
            gatheredRow = sy;
        }
        kernel.Row(rowAt(dst, T.top + r) + static_cast<std::ptrdiff_t>(T.left + first) * B, gathered.get(),
                   n);
    }
    return true;
}

} // namespace pixel

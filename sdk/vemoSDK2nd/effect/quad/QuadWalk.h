#pragma once

// The scan conversion shared by the quad blits: a source polygon, given as
// texel points of a source plane, is mapped onto a convex destination polygon
// with as many corners. The destination polygon is walked row by row from its
// top corner to its bottom corner; along the two sides the destination x and
// the source column u and row v are interpolated in 12.20 fixed point (a value
// F stands for F / 2^20, and every side position carries an extra half so that
// its integer part is the nearest column), and along each row the source
// position is interpolated between the two sides. Every destination pixel of
// a row hands one source pixel to the blit's per-pixel step.
//
// The rules, for a convex polygon listed in either direction:
//   - the top corner is the highest (the leftmost of the highest), the bottom
//     corner the lowest (the rightmost of the lowest); a flat top or bottom
//     edge belongs to neither side, so the first and the last row are drawn
//     between their two corners;
//   - an edge from row y0 to row y1 starts at x0 + 1/2 and steps by
//     (x1 - x0) / (y1 - y0) per row; its source position starts at the source
//     point + 1/2 and steps by the source difference / (y1 - y0 + e);
//   - a row from column xl to xr steps through the source by the difference
//     of the two sides' integer source positions / (xr - xl + e);
//   - e is 1 when the extra step is asked for, else 0;
//   - rows and columns outside the clip rectangle are skipped; a row cut on
//     the left starts its source position as many whole steps in as the cut
//     covers, a clip top below the top corner draws the remaining rows exactly
//     as the uncut walk does.
//
// Safety, whatever the caller passes: the clip rectangle is cut to the
// destination plane; the source points are kept inside the source plane,
// which keeps every sample inside it, since each interpolated position lies
// between the ends of its edge or row; all positions and steps are computed
// in 64 bits, so no coordinate of 32 bits can overflow; edges of no height
// (three corners on one row, two corners at one place) are left out of their
// side, and a polygon of no height, of fewer than three corners, or whose
// sides do not run down from the top corner to the bottom corner (not
// convex) draws nothing.
#include "draw/SSurfaceInfo.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>

// One edge of a polygon side: its start and end point.
struct QuadEdge
{
    int x0;
    int y0;
    int x1;
    int y1;
};

// What one quad blit call asks of the walk.
struct SQuadArgs
{
    const POINT* srcPoints; // count texel points in the source plane
    const POINT* dstPoints; // count corners of a convex polygon, in order
    const RECT* clip;       // null = the destination plane
    bool extraStep;         // one step more along every edge and row
    int count;
};

// One row of the walk: destination row y, columns first to last inclusive.
// Column first + i reads the source pixel at column baseU + ((u + i su) >> 20)
// and row baseV + ((v + i sv) >> 20).
struct SQuadSpan
{
    int y;
    int first;
    int last;
    int baseU;
    int baseV;
    std::int64_t u;
    std::int64_t v;
    std::int64_t su;
    std::int64_t sv;
};

// The walk as a sequence of rows; the blits take the pixels from there.
class QuadScan
{
  public:
    QuadScan() = default;
    ~QuadScan();
    QuadScan(const QuadScan&) = delete;
    QuadScan& operator=(const QuadScan&) = delete;

    // Builds the two sides; false when nothing is to be drawn.
    bool Begin(const SSurfaceInfo& dst, const SSurfaceInfo& src, const SQuadArgs& args);
    // The next row with at least one pixel inside the clip; false at the end.
    bool NextSpan(SQuadSpan& span);

  private:
    struct Side
    {
        QuadEdge* dst = nullptr; // edges from the top corner down
        QuadEdge* src = nullptr; // the matching source edges
        int count = 0;
        int next = 0;       // the edge that starts next
        std::int64_t x = 0; // 12.20 positions and their steps per row
        std::int64_t u = 0;
        std::int64_t v = 0;
        std::int64_t dx = 0;
        std::int64_t du = 0;
        std::int64_t dv = 0;
    };

    bool BuildSide(Side& side, int from, int to, int dir, int row0, int rowN);
    void StartEdge(Side& side, int k, std::int64_t rows);
    void Advance(Side& side, int y);

    static constexpr int kInlineCorners = 8;
    QuadEdge m_aInline[4 * kInlineCorners];
    QuadEdge* m_lpHeap = nullptr;
    const POINT* m_lpDst = nullptr;
    const POINT* m_lpSrc = nullptr;
    int m_nCount = 0;
    int m_nSrcRight = 0; // the last source column and row
    int m_nSrcBottom = 0;
    int m_nExtra = 0;
    RECT m_rcClip{0, 0, 0, 0};
    Side m_sLeft;
    Side m_sRight;
    int m_nRow = 0;
    int m_nLastRow = -1;
};

// Runs the walk with a per-pixel step `void step(BYTE* d, const BYTE* s)`;
// SrcBytes and DstBytes are the two layouts' bytes per pixel.
template <int SrcBytes, int DstBytes, class Step>
void QuadWalk(const SSurfaceInfo& dst, const SSurfaceInfo& src, const SQuadArgs& args, const Step& step)
{
    QuadScan scan;
    if (!scan.Begin(dst, src, args)) return;
    SQuadSpan sp;
    while (scan.NextSpan(sp)) {
        BYTE* d = dst.lpBits + static_cast<std::ptrdiff_t>(sp.y) * dst.lPitch +
                  static_cast<std::ptrdiff_t>(sp.first) * DstBytes;
        std::int64_t u = sp.u;
        std::int64_t v = sp.v;
        for (int x = sp.first; x <= sp.last; ++x) {
            const std::ptrdiff_t sx = sp.baseU + static_cast<std::ptrdiff_t>(u >> 20);
            const std::ptrdiff_t sy = sp.baseV + static_cast<std::ptrdiff_t>(v >> 20);
            step(d, src.lpBits + sy * src.lPitch + sx * SrcBytes);
            d += DstBytes;
            u += sp.su;
            v += sp.sv;
        }
    }
}

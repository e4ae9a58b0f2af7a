// The quadrilateral mapping, rotation and morph blits of the 32-bit DIB plane.
//
// The mapper draws a quadrilateral of the destination (points in Z order:
// top-left, top-right, bottom-left, bottom-right; edges 0-1, 1-3, 3-2, 2-0)
// row by row between two chains of edges that run from its top vertex around
// both sides to its bottom vertex, and samples the source at coordinates
// interpolated in 12.20 fixed point. The arithmetic is done in 64 bits (and
// 128 for the span step), so coordinates far outside the 12.20 range give
// their exact mapping instead of wrapping; rows outside the clip (cut to this
// plane) are computed directly rather than stepped through, and every sample
// is checked against the source image, so no coordinates can make the mapper
// read or write outside the planes.
#include "dib/CDIB32Base.h"
#include "dib/CMorphTable.h"
#include "dib/DibBltSetup.h"
#include "draw/pixel/PixelLayout.h"
#include "platform/MulDiv.h"
#include "util/CosTable.h"

#include <algorithm>
#include <climits>

namespace {

using pixel::Load32;
using pixel::Store32;

constexpr int kFrac = 20; // 12.20 fixed point
constexpr long long kOne = 1LL << kFrac;

// The neighbours (in this order) and the opposite point of each point.
constexpr int kNeighbour[4][3] = {{1, 2, 3}, {0, 3, 2}, {0, 3, 1}, {1, 2, 0}};
// Going round the figure 0 -> 1 -> 3 -> 2 -> 0, and the other way.
constexpr int kForward[4] = {1, 3, 0, 2};
constexpr int kBackward[4] = {2, 0, 3, 1};

struct SCorner
{
    long long x, y; // destination
    long long u, v; // source
};

// One side of the figure: the edge from point a to point b, going round the
// figure in one direction.
struct SChain
{
    const int* next; // kForward or kBackward
    int a, b;

    void Advance()
    {
        a = b;
        b = next[b];
    }
};

// The values of one edge at destination row y: start value << 20, advanced
// (y - start row + 1) per-row steps of (difference << 20) / edge height.
struct SEdgeAt
{
    long long x, u, v;
};

SEdgeAt EdgeAt(const SCorner& A, const SCorner& B, long long y)
{
    const long long height = B.y - A.y;
    if (height <= 0) return SEdgeAt{B.x << kFrac, B.u << kFrac, B.v << kFrac};
    const long long k = y - A.y + 1;
    auto at = [&](long long a, long long b) { return (a << kFrac) + k * (((b - a) << kFrac) / height); };
    return SEdgeAt{at(A.x, B.x), at(A.u, B.u), at(A.v, B.v)};
}

template <bool Keyed>
void MapQuad(const SSurfaceInfo& dst, const RECT& clip, const SSurfaceInfo& src, DWORD key,
             const POINT* srcPoints, const POINT* dstPoints, int direction)
{
    SCorner P[4];
    for (int i = 0; i < 4; ++i)
        P[i] = SCorner{dstPoints[i].x, dstPoints[i].y, srcPoints[i].x, srcPoints[i].y};

    // By y, ties by x (then by index, so the order is fixed).
    int order[4] = {0, 1, 2, 3};
    std::stable_sort(order, order + 4,
                     [&](int a, int b) { return P[a].y != P[b].y ? P[a].y < P[b].y : P[a].x < P[b].x; });
    const int top = order[0];
    // A convex figure never has the point opposite its top vertex second.
    if (order[1] == kNeighbour[top][2]) return;

    const int p = kNeighbour[top][0];
    const int q = kNeighbour[top][1];
    const SCorner& T = P[top];
    const __int128 cross = static_cast<__int128>(P[p].y - T.y) * (P[q].x - T.x) -
                           static_cast<__int128>(P[q].y - T.y) * (P[p].x - T.x);
    auto chainTowards = [&](int n) {
        const int* dir = kForward[top] == n ? kForward : kBackward;
        return SChain{dir, top, n};
    };
    // With y growing downwards a negative cross product puts q's side left.
    SChain left = chainTowards(cross < 0 ? q : p);
    SChain right = chainTowards(cross < 0 ? p : q);

    const long long srcW = src.rcRect.right;
    const long long srcH = src.rcRect.bottom;
    const long long R = direction == 0 ? kOne : 0;

    for (int band = 0; band < 3; ++band) {
        const long long y0 = std::max<long long>(P[order[band]].y, clip.top);
        const long long y1 = std::min<long long>(P[order[band + 1]].y, clip.bottom);
        for (long long y = y0; y < y1; ++y) {
            const SEdgeAt L = EdgeAt(P[left.a], P[left.b], y);
            const SEdgeAt Rt = EdgeAt(P[right.a], P[right.b], y);
            const long long xl = L.x >> kFrac;
            const long long n = (Rt.x >> kFrac) - xl;
            if (n <= 0) continue;
            long long du = 0, dv = 0;
            if (n > 1) {
                const __int128 div = static_cast<__int128>(n) * kOne - R;
                du = static_cast<long long>((static_cast<__int128>(Rt.u - L.u) << kFrac) / div);
                dv = static_cast<long long>((static_cast<__int128>(Rt.v - L.v) << kFrac) / div);
            }
            const long long j0 = std::max(0LL, clip.left - xl);
            const long long j1 = std::min(n, clip.right - xl);
            BYTE* row = dst.lpBits + static_cast<std::ptrdiff_t>(y) * dst.lPitch;
            for (long long j = j0; j < j1; ++j) {
                const long long sx = (L.u + j * du) >> kFrac;
                const long long sy = (L.v + j * dv) >> kFrac;
                if (sx < 0 || sy < 0 || sx >= srcW || sy >= srcH) continue;
                const DWORD s = Load32(src.lpBits + static_cast<std::ptrdiff_t>(sy) * src.lPitch + sx * 4);
                if (Keyed && s == key) continue;
                Store32(row + (xl + j) * 4, s);
            }
        }
        // At the next vertex down, the side whose edge ends there goes on
        // round the figure.
        if (band < 2) {
            const int v = order[band + 1];
            if (left.b == v) left.Advance();
            if (right.b == v) right.Advance();
        }
    }
}

// The clip cut to this plane; false when nothing is left.
bool ClipOf(const SSurfaceInfo& info, const RECT* clip, RECT* out)
{
    CDIB32Base::ClipRect(info, out, clip);
    return out->left < out->right && out->top < out->bottom;
}

void CornersOf(const RECT& r, int inset, POINT* points)
{
    points[0] = POINT{r.left, r.top};
    points[1] = POINT{r.right - inset, r.top};
    points[2] = POINT{r.left, r.bottom - inset};
    points[3] = POINT{r.right - inset, r.bottom - inset};
}

int SaturateToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The four destination corners of a rotated and zoomed rectangle.
void RotatedCorners(CDIB32Base* src, const RECT* srcRect, int x, int y, int angle, int zoom, int anchor,
                    POINT* points)
{
    int w = 0, h = 0;
    if (srcRect) {
        w = srcRect->right - srcRect->left;
        h = srcRect->bottom - srcRect->top;
    } else if (src) {
        src->GetSize(&w, &h);
    }
    const long long zw = MulDiv(w, zoom, 0x10000);
    const long long zh = MulDiv(h, zoom, 0x10000);
    long long px = x, py = y;
    switch (anchor) {
    case 1:
        px += zw;
        break;
    case 2:
        py += zh;
        break;
    case 3:
        px += zw;
        py += zh;
        break;
    case 4:
        px += zw >> 1;
        py += zh >> 1;
        break;
    default:
        break;
    }
    InitCosTable();
    const unsigned turn = 0u - static_cast<unsigned>(angle);
    const long long c = CosTable[turn & 511];
    const long long s = CosTable[(turn - 128) & 511];
    const long long cx[4] = {x, x + zw, x, x + zw};
    const long long cy[4] = {y, y, y + zh, y + zh};
    for (int i = 0; i < 4; ++i) {
        const long long dx = cx[i] - px;
        const long long dy = cy[i] - py;
        points[i] = POINT{SaturateToInt(px + ((c * dx - s * dy) >> 16)),
                          SaturateToInt(py + ((c * dy + s * dx) >> 16))};
    }
}

constexpr int kMissing = 1;

} // namespace

int CDIB32Base::ColorKeyQuadBlt(CDIB32Base* src, const POINT* srcPoints, const POINT* dstPoints,
                                const RECT* clip, int direction)
{
    if (!src || !srcPoints || !dstPoints) return kMissing;
    RECT rc;
    if (!m_sInfo.bValid || !src->m_sInfo.bValid || !ClipOf(m_sInfo, clip, &rc)) return 0;
    MapQuad<true>(m_sInfo, rc, src->m_sInfo, src->GetColorKey(), srcPoints, dstPoints, direction);
    return 0;
}

int CDIB32Base::QuadBlt(CDIB32Base* src, const POINT* srcPoints, const POINT* dstPoints, const RECT* clip,
                        int direction)
{
    if (!src || !srcPoints || !dstPoints) return kMissing;
    RECT rc;
    if (!m_sInfo.bValid || !src->m_sInfo.bValid || !ClipOf(m_sInfo, clip, &rc)) return 0;
    MapQuad<false>(m_sInfo, rc, src->m_sInfo, 0, srcPoints, dstPoints, direction);
    return 0;
}

int CDIB32Base::ColorKeyRectToQuadBlt(CDIB32Base* src, const RECT* srcRect, const POINT* dstPoints,
                                      const RECT* clip)
{
    if (!src) return kMissing;
    POINT s[4];
    CornersOf(srcRect ? *srcRect : src->GetRect(), 1, s);
    return ColorKeyQuadBlt(src, s, dstPoints, clip, 0);
}

int CDIB32Base::ColorKeyQuadToRectBlt(CDIB32Base* src, const POINT* srcPoints, const RECT* dstRect,
                                      const RECT* clip)
{
    POINT d[4];
    CornersOf(dstRect ? *dstRect : m_rcRect, 1, d);
    return ColorKeyQuadBlt(src, srcPoints, d, clip, 1);
}

int CDIB32Base::RectToQuadBlt(CDIB32Base* src, const RECT* srcRect, const POINT* dstPoints, const RECT* clip)
{
    if (!src) return kMissing;
    POINT s[4];
    CornersOf(srcRect ? *srcRect : src->GetRect(), 0, s);
    return QuadBlt(src, s, dstPoints, clip, 0);
}

int CDIB32Base::QuadToRectBlt(CDIB32Base* src, const POINT* srcPoints, const RECT* dstRect, const RECT* clip)
{
    // The destination rectangle is required.
    if (!dstRect) return kMissing;
    POINT d[4];
    CornersOf(*dstRect, 0, d);
    return QuadBlt(src, srcPoints, d, clip, 1);
}

int CDIB32Base::ColorKeyRotateZoomBlt(CDIB32Base* src, const RECT* srcRect, int x, int y, int angle, int zoom,
                                      int anchor, const RECT* clip)
{
    if (!src) return kMissing;
    POINT d[4];
    RotatedCorners(src, srcRect, x, y, angle, zoom, anchor, d);
    return ColorKeyRectToQuadBlt(src, srcRect, d, clip);
}

int CDIB32Base::RotateZoomBlt(CDIB32Base* src, const RECT* srcRect, int x, int y, int angle, int zoom,
                              int anchor, const RECT* clip)
{
    if (!src) return kMissing;
    POINT d[4];
    RotatedCorners(src, srcRect, x, y, angle, zoom, anchor, d);
    return RectToQuadBlt(src, srcRect, d, clip);
}

int CDIB32Base::ColorKeyMorphBlt(CDIB32Base*, CMorphTable*, int, int, const RECT*, const RECT*)
{
    return 0;
}

int CDIB32Base::MorphBlt(CDIB32Base* src, CMorphTable* table, int x, int y, const RECT* srcRect,
                         const RECT* clip)
{
    if (!src || !table) return kMissing;
    if (!m_sInfo.bValid || !src->m_sInfo.bValid) return 0;
    pixel::SSampledBlt blt;
    if (!DibBltSetup(DibBlt(m_sInfo, src->m_sInfo, {x, y, srcRect, nullptr, clip}), false, &blt)) return 0;
    POINT** rows = table->GetRows();
    if (!rows) return 0;
    const long long tableW = table->GetWidth();
    const long long tableH = table->GetHeight();
    const long long originX = srcRect ? srcRect->left : 0;
    const long long originY = srcRect ? srcRect->top : 0;
    const long long srcW = src->m_rcRect.right;
    const long long srcH = src->m_rcRect.bottom;
    const RECT& D = blt.rcDest;
    pixel::SampleAxis rowAxis = blt.rows;
    for (long long i = D.top; i < D.bottom; ++i) {
        const long long sy = rowAxis.Next();
        const long long ty = sy - originY;
        if (ty < 0 || ty >= tableH) continue;
        const POINT* shifts = rows[ty];
        BYTE* d = m_sInfo.lpBits + static_cast<std::ptrdiff_t>(i) * m_lPitch;
        for (long long j = D.left; j < D.right; ++j) {
            const long long sx = blt.nDirectLeft + (j - D.left);
            const long long tx = sx - originX;
            if (tx < 0 || tx >= tableW) continue;
            // Displacements that leave the source image take nothing.
            const long long fx = sx + shifts[tx].x;
            const long long fy = sy + shifts[tx].y;
            if (fx < 0 || fy < 0 || fx >= srcW || fy >= srcH) continue;
            Store32(d + j * 4, src->GetPixel(static_cast<int>(fx), static_cast<int>(fy)));
        }
    }
    return 0;
}

#include "effect/quad/QuadWalk.h"

#include <algorithm>
#include <new>

namespace {

constexpr std::int64_t kOne = std::int64_t{1} << 20;
constexpr std::int64_t kHalf = kOne / 2;

int Wrap(int i, int count)
{
    return i < 0 ? i + count : i >= count ? i - count : i;
}

int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

} // namespace

QuadScan::~QuadScan()
{
    delete[] m_lpHeap;
}

bool QuadScan::Begin(const SSurfaceInfo& dst, const SSurfaceInfo& src, const SQuadArgs& args)
{
    const int n = args.count;
    if (n < 3 || !args.srcPoints || !args.dstPoints) return false;

    // The clip, cut to the destination plane.
    const RECT& plane = dst.rcRect;
    RECT c = args.clip ? *args.clip : plane;
    c.left = std::max(c.left, plane.left);
    c.top = std::max(c.top, plane.top);
    c.right = std::min(c.right, plane.right);
    c.bottom = std::min(c.bottom, plane.bottom);
    if (c.left >= c.right || c.top >= c.bottom) return false;
    m_rcClip = c;

    // Source points are kept inside the source plane.
    if (src.rcRect.left >= src.rcRect.right || src.rcRect.top >= src.rcRect.bottom) return false;
    m_nSrcRight = src.rcRect.right - 1;
    m_nSrcBottom = src.rcRect.bottom - 1;
    m_lpSrc = args.srcPoints;
    m_lpDst = args.dstPoints;
    m_nCount = n;
    m_nExtra = args.extraStep ? 1 : 0;

    // Four tables of up to n edges each.
    QuadEdge* tables = m_aInline;
    if (n > kInlineCorners) {
        m_lpHeap = new (std::nothrow) QuadEdge[4 * static_cast<std::size_t>(n)];
        if (!m_lpHeap) return false;
        tables = m_lpHeap;
    }
    m_sLeft.dst = tables;
    m_sLeft.src = tables + n;
    m_sRight.dst = tables + 2 * static_cast<std::size_t>(n);
    m_sRight.src = tables + 3 * static_cast<std::size_t>(n);

    // The top corner (leftmost of the highest) and the bottom corner
    // (rightmost of the lowest); the lower index wins between equals.
    const POINT* D = m_lpDst;
    int T = 0;
    int B = 0;
    for (int i = 1; i < n; ++i) {
        const POINT& p = D[i];
        if (p.y < D[T].y || (p.y == D[T].y && p.x < D[T].x))
            T = i;
        else if (p.y > D[B].y || (p.y == D[B].y && p.x > D[B].x))
            B = i;
    }
    const int top = D[T].y;
    const int bottom = D[B].y;
    if (top == bottom) return false;

    // Orientation at the top corner. When a neighbour lies on the top corner
    // itself the turn there says nothing; the sign of the whole polygon's
    // area decides instead (the same sign for any convex polygon).
    const int next = Wrap(T + 1, n);
    const int prev = Wrap(T - 1, n);
    auto diff = [](int a, int b) { return static_cast<__int128>(a) - b; };
    __int128 cross =
        diff(D[next].y, D[T].y) * diff(D[prev].x, D[T].x) - diff(D[prev].y, D[T].y) * diff(D[next].x, D[T].x);
    if (cross == 0) {
        __int128 area = 0;
        for (int i = 0; i < n; ++i) {
            const POINT& a = D[i];
            const POINT& b = D[Wrap(i + 1, n)];
            area += diff(a.x, D[0].x) * diff(b.y, D[0].y) - diff(b.x, D[0].x) * diff(a.y, D[0].y);
        }
        cross = -area;
    }

    // The sides: one runs forward, the other backward from the top corner to
    // the bottom corner; a flat top or bottom edge belongs to neither.
    bool ok;
    if (cross > 0) {
        const int leftEnd = D[Wrap(B - 1, n)].y == bottom ? Wrap(B - 1, n) : B;
        const int rightStart = D[prev].y == top ? prev : T;
        ok = BuildSide(m_sLeft, T, leftEnd, 1, top, bottom) &&
             BuildSide(m_sRight, rightStart, B, -1, top, bottom);
    } else {
        const int leftEnd = D[Wrap(B + 1, n)].y == bottom ? Wrap(B + 1, n) : B;
        const int rightStart = D[next].y == top ? next : T;
        ok = BuildSide(m_sLeft, T, leftEnd, -1, top, bottom) &&
             BuildSide(m_sRight, rightStart, B, 1, top, bottom);
    }
    if (!ok) return false;

    // The rows inside the clip.
    if (c.bottom - 1 < top || bottom < c.top) return false;
    m_nLastRow = std::min(bottom, static_cast<int>(c.bottom - 1));
    if (top >= c.top) {
        m_nRow = top;
    } else {
        // Each side starts with the edge that holds the row above the clip,
        // brought there exactly as if it had been stepped from its start.
        m_nRow = c.top;
        const int above = c.top - 1;
        for (Side* side : {&m_sLeft, &m_sRight}) {
            int k = side->count - 1;
            for (int i = 0; i < side->count - 1; ++i) {
                if (side->dst[i].y0 <= above && above < side->dst[i].y1) {
                    k = i;
                    break;
                }
            }
            StartEdge(*side, k, static_cast<std::int64_t>(above) - side->dst[k].y0);
        }
    }
    return true;
}

bool QuadScan::BuildSide(Side& side, int from, int to, int dir, int row0, int rowN)
{
    const POINT* D = m_lpDst;
    const POINT* S = m_lpSrc;
    side.count = 0;
    side.next = 0;
    int i = from;
    for (int steps = 0; i != to; ++steps) {
        if (steps >= m_nCount) return false;
        const int j = Wrap(i + dir, m_nCount);
        if (D[j].y != D[i].y) {
            // A side runs down from the top corner to the bottom corner.
            if (D[j].y < D[i].y) return false;
            side.dst[side.count] = QuadEdge{D[i].x, D[i].y, D[j].x, D[j].y};
            side.src[side.count] = QuadEdge{Clamp(S[i].x, 0, m_nSrcRight), Clamp(S[i].y, 0, m_nSrcBottom),
                                            Clamp(S[j].x, 0, m_nSrcRight), Clamp(S[j].y, 0, m_nSrcBottom)};
            ++side.count;
        }
        i = j;
    }
    return side.count > 0 && side.dst[0].y0 == row0 && side.dst[side.count - 1].y1 == rowN;
}

void QuadScan::StartEdge(Side& side, int k, std::int64_t rows)
{
    const QuadEdge& d = side.dst[k];
    const QuadEdge& s = side.src[k];
    const std::int64_t h = static_cast<std::int64_t>(d.y1) - d.y0; // > 0: flat edges are left out
    side.dx = (static_cast<std::int64_t>(d.x1) - d.x0) * kOne / h;
    side.du = (static_cast<std::int64_t>(s.x1) - s.x0) * kOne / (h + m_nExtra);
    side.dv = (static_cast<std::int64_t>(s.y1) - s.y0) * kOne / (h + m_nExtra);
    side.x = d.x0 * kOne + kHalf + rows * side.dx;
    side.u = s.x0 * kOne + kHalf + rows * side.du;
    side.v = s.y0 * kOne + kHalf + rows * side.dv;
    side.next = k + 1;
}

void QuadScan::Advance(Side& side, int y)
{
    if (side.next < side.count && side.dst[side.next].y0 == y) {
        StartEdge(side, side.next, 0);
    } else {
        side.x += side.dx;
        side.u += side.du;
        side.v += side.dv;
    }
}

bool QuadScan::NextSpan(SQuadSpan& span)
{
    const RECT& c = m_rcClip;
    const std::int64_t clipLeft = c.left * kOne + kHalf;
    const std::int64_t clipRight = c.right * kOne - kHalf;
    while (m_nRow <= m_nLastRow) {
        const int y = m_nRow++;
        Advance(m_sLeft, y);
        Advance(m_sRight, y);
        const std::int64_t xL = m_sLeft.x;
        const std::int64_t xR = m_sRight.x;
        const std::int64_t xl = xL >> 20;
        const std::int64_t xr = xR >> 20;
        // A row whose right end lies left of its left end has no pixel.
        if (xr < xl) continue;
        if (xL > clipRight || xR < clipLeft) continue;

        const std::int64_t uL = m_sLeft.u >> 20;
        const std::int64_t vL = m_sLeft.v >> 20;
        std::int64_t su = 0;
        std::int64_t sv = 0;
        if (xr != xl) {
            su = ((m_sRight.u >> 20) - uL) * kOne / (xr - xl + m_nExtra);
            sv = ((m_sRight.v >> 20) - vL) * kOne / (xr - xl + m_nExtra);
        }
        std::int64_t u = 0;
        std::int64_t v = 0;
        std::int64_t first = xl;
        if (xL < clipLeft) {
            const std::int64_t k = (clipLeft - xL) >> 20;
            u = k * su;
            v = k * sv;
            first = c.left;
        }
        const std::int64_t last = xR > clipRight ? c.right - 1 : xr;
        if (first > last) continue;

        span.y = y;
        span.first = static_cast<int>(first);
        span.last = static_cast<int>(last);
        span.baseU = static_cast<int>(uL);
        span.baseV = static_cast<int>(vL);
        span.u = u;
        span.v = v;
        span.su = su;
        span.sv = sv;
        return true;
    }
    return false;
}

#include "draw/blit/BltClipSetup.h"

#include <algorithm>
#include <climits>

namespace {
using i64 = long long;

// One axis of the blit: the source interval [r0, r1) (as given), the source
// plane's interval [s0, s1), the destination position, the destination size
// and the clip interval [k0, k1). All in 64 bits so that no rectangle from a
// data file can overflow the arithmetic.
struct Axis
{
    i64 r0, r1, s0, s1, pos, size, k0, k1;
};

struct AxisResult
{
    i64 src0, src1, dst0, dst1;
    i64 errStart, errInc, errCorr, step;
};

// The source offset (from the source rectangle's start) that destination
// index i of an unclipped stretch of w source pixels over dw pixels reads.
i64 StretchedOffset(i64 i, i64 w, i64 dw)
{
    const i64 rem = w % dw;
    return i * (w / dw) + (rem == 0 ? 0 : ((i + 1) * rem - 1) / dw);
}

// The first destination index whose source offset reaches v (dw when none).
i64 FirstIndexReaching(i64 v, i64 w, i64 dw)
{
    i64 lo = 0;
    i64 hi = dw;
    while (lo < hi) {
        const i64 mid = lo + (hi - lo) / 2;
        if (StretchedOffset(mid, w, dw) >= v)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Unstretched axis: source and destination are clipped in parallel.
bool PlainAxis(Axis a, AxisResult* out)
{
    // Cut the source interval to the source plane, moving the destination
    // position with its start so that every pixel keeps its place.
    if (a.r0 < a.s0) {
        a.pos += a.s0 - a.r0;
        a.r0 = a.s0;
    }
    a.r1 = std::min(a.r1, a.s1);
    const i64 w = a.r1 - a.r0;
    i64 d0 = a.pos;
    i64 d1 = a.pos + w;
    if (a.k0 > a.pos) {
        d0 = a.k0;
        a.r0 += a.k0 - a.pos;
    }
    if (a.pos + w > a.k1) {
        d1 = a.k1;
        a.r1 -= a.pos + w - a.k1;
    }
    if (a.r0 >= a.r1) return false;
    *out = AxisResult{a.r0, a.r1, d0, d1, 0, 0, 0, 0};
    return true;
}

// Stretched axis: error terms for the walk, with the start moved past the
// clipped-off destination pixels so that every visible pixel reads the source
// pixel it reads in the unclipped walk.
bool StretchedAxis(Axis a, AxisResult* out)
{
    const i64 w = a.r1 - a.r0;
    const i64 dw = a.size;
    if (w <= 0 || dw <= 0 || w > INT_MAX) return false;
    // Destination pixels that would read outside the source plane are cut
    // off by narrowing the clip.
    if (a.r0 < a.s0) a.k0 = std::max(a.k0, a.pos + FirstIndexReaching(a.s0 - a.r0, w, dw));
    if (a.r1 > a.s1) a.k1 = std::min(a.k1, a.pos + FirstIndexReaching(a.s1 - a.r0, w, dw));
    if (a.pos + dw <= a.k0 || a.k1 <= a.pos) return false;

    i64 e = -dw;
    i64 src0 = a.r0;
    i64 d0 = a.pos;
    if (a.k0 > a.pos) {
        e += (a.k0 - a.pos) * w; // (k0 - pos) < dw here, so this stays far below 2^63
        // Taken at an error of exactly 0 too: otherwise a stretch that keeps
        // this axis's size and loses one pixel to the clip would start one
        // source pixel early.
        if (e >= 0) {
            const i64 n = e / dw + 1;
            src0 += n;
            e -= n * dw;
        }
        d0 = a.k0;
    }
    const i64 d1 = std::min(a.pos + dw, a.k1);
    if (src0 >= a.r1 || d0 >= d1) return false;
    *out = AxisResult{src0, a.r1, d0, d1, e - 1, w % dw, dw, w / dw};
    return true;
}
} // namespace

int BltClipSetup(const SBlt& blt, SBltClipInfo* info)
{
    const auto& [x, y, srcRect, dstSize, clip] = blt.at;
    const RECT& D = blt.dst->rcRect;
    const RECT& S = blt.src->rcRect;
    const RECT R = srcRect ? *srcRect : S;
    const i64 w = static_cast<i64>(R.right) - R.left;
    const i64 h = static_cast<i64>(R.bottom) - R.top;
    const i64 dw = dstSize ? dstSize->cx : w;
    const i64 dh = dstSize ? dstSize->cy : h;

    RECT K = clip ? *clip : D;
    K.left = std::max(K.left, D.left);
    K.top = std::max(K.top, D.top);
    K.right = std::min(K.right, D.right);
    K.bottom = std::min(K.bottom, D.bottom);

    const Axis cols{R.left, R.right, S.left, S.right, x, dw, K.left, K.right};
    const Axis rows{R.top, R.bottom, S.top, S.bottom, y, dh, K.top, K.bottom};
    AxisResult c{};
    AxisResult r{};
    const bool noStretch = dw == w && dh == h;
    info->bNoStretch = noStretch;
    if (noStretch) {
        if (!PlainAxis(cols, &c) || !PlainAxis(rows, &r)) return 1;
    } else {
        if (dw <= 0 || dh <= 0) return 1;
        if (!StretchedAxis(cols, &c) || !StretchedAxis(rows, &r)) return 1;
        info->nColErrStart = static_cast<int>(c.errStart);
        info->nColErrInc = static_cast<int>(c.errInc);
        info->nColErrCorr = static_cast<int>(c.errCorr);
        info->nColStep = static_cast<int>(c.step);
        info->nRowErrStart = static_cast<int>(r.errStart);
        info->nRowErrInc = static_cast<int>(r.errInc);
        info->nRowErrCorr = static_cast<int>(r.errCorr);
        info->nRowStep = static_cast<int>(r.step);
    }
    info->rcSrc = RECT{static_cast<LONG>(c.src0), static_cast<LONG>(r.src0), static_cast<LONG>(c.src1),
                       static_cast<LONG>(r.src1)};
    info->rcDest = RECT{static_cast<LONG>(c.dst0), static_cast<LONG>(r.dst0), static_cast<LONG>(c.dst1),
                        static_cast<LONG>(r.dst1)};
    info->rcClip = K;
    return 0;
}

/*
 * Works out, for a blit between 32-bit planes, the clipped destination rectangle and the row and
 * column walks the pixel code follows. Arithmetic runs on 64-bit boxes, converted back to RECT
 * only once the result lies inside the clip. Same-size blits cut equal amounts from source and
 * destination. Stretched blits clip only the destination and hand the skipped columns and rows to
 * the sample axes.
 */
#include "dib/DibBltSetup.h"

#include <algorithm>

namespace {

// Rectangles in 64-bit numbers: x + width cannot overflow.
struct SBox
{
    long long left, top, right, bottom;
};

SBox BoxOf(const RECT& r)
{
    return SBox{r.left, r.top, r.right, r.bottom};
}

RECT RectOf(const SBox& b)
{
    return RECT{static_cast<LONG>(b.left), static_cast<LONG>(b.top), static_cast<LONG>(b.right),
                static_cast<LONG>(b.bottom)};
}

bool SameSize(const RECT& s, const SIZE* dstSize)
{
    if (!dstSize) return true;
    return static_cast<long long>(dstSize->cx) == static_cast<long long>(s.right) - s.left &&
           static_cast<long long>(dstSize->cy) == static_cast<long long>(s.bottom) - s.top;
}

} // namespace

bool DibBltSetup(const SBlt& blt, bool mirrored, pixel::SSampledBlt* out)
{
    const SSurfaceInfo& dst = *blt.dst;
    const SSurfaceInfo& src = *blt.src;
    const auto& [x, y, srcRect, dstSize, clip] = blt.at;
    const RECT sr = srcRect ? *srcRect : src.rcRect;
    if (mirrored && srcRect && srcRect->left > srcRect->right) return false;

    // The clip: a copy, cut to the destination plane.
    const RECT& P = dst.rcRect;
    SBox C = BoxOf(P);
    if (clip) {
        C.left = std::max<long long>(clip->left, P.left);
        C.top = std::max<long long>(clip->top, P.top);
        C.right = std::min<long long>(clip->right, P.right);
        C.bottom = std::min<long long>(clip->bottom, P.bottom);
    }
    // An empty intersection, such as a clip lying wholly left of the plane, draws nothing.
    if (C.left >= C.right || C.top >= C.bottom) return false;

    SBox S = BoxOf(sr);
    // The source plane's right and bottom serve as its width and height, so the plane is taken to
    // start at (0, 0).
    const long long srcW = src.rcRect.right;
    const long long srcH = src.rcRect.bottom;

    if (SameSize(sr, dstSize)) {
        SBox D{x, y, x + (S.right - S.left), y + (S.bottom - S.top)};
        // Cuts at the clip, then at the source plane. Vertically both forms
        // are alike; horizontally the mirrored form takes a cut at one side of
        // the destination from the other side of the source.
        long long k = C.top - D.top;
        if (k > 0) S.top += k, D.top += k;
        k = D.bottom - C.bottom;
        if (k > 0) S.bottom -= k, D.bottom -= k;
        // A source starting at row -3 gives k = 3, moving both tops down three rows.
        k = -S.top;
        if (k > 0) S.top += k, D.top += k;
        k = S.bottom - srcH;
        if (k > 0) S.bottom -= k, D.bottom -= k;

        long long cutLeft = std::max(0LL, C.left - D.left);
        long long cutRight = std::max(0LL, D.right - C.right);
        D.left += cutLeft;
        D.right -= cutRight;
        // Mirrored, destination column 0 reads the last source column. So if the clip cuts 2
        // destination columns at the left, those 2 come off the source's right.
        if (mirrored) std::swap(cutLeft, cutRight);
        S.left += cutLeft;
        S.right -= cutRight;
        // Columns outside the source plane.
        long long srcCutLeft = std::max(0LL, -S.left);
        long long srcCutRight = std::max(0LL, S.right - srcW);
        S.left += srcCutLeft;
        S.right -= srcCutRight;
        // The reverse mapping: source columns cut at the left remove destination columns at the
        // right when mirrored.
        if (mirrored) std::swap(srcCutLeft, srcCutRight);
        D.left += srcCutLeft;
        D.right -= srcCutRight;
        if (S.left >= S.right || S.top >= S.bottom) return false;

        out->rcDest = RectOf(D);
        out->rows = pixel::SampleAxis::Straight(S.top, false);
        out->bDirect = !mirrored;
        out->nDirectLeft = S.left;
        // Mirrored columns are walked leftwards from the last kept source column, S.right - 1.
        out->cols = pixel::SampleAxis::Straight(mirrored ? S.right - 1 : S.left, mirrored);
        return true;
    }

    const long long W = dstSize->cx;
    const long long H = dstSize->cy;
    if (W <= 0 || H <= 0) return false;
    if (S.left >= S.right || S.top >= S.bottom) return false;
    // The axes are given the full W and H, so the scale stays source size to W x H however much
    // the clip removes.
    SBox D{x, y, x + W, y + H};
    const long long cutLeft = std::max(0LL, C.left - D.left);
    const long long cutTop = std::max(0LL, C.top - D.top);
    D.left += cutLeft;
    D.top += cutTop;
    D.right = std::min(D.right, C.right);
    D.bottom = std::min(D.bottom, C.bottom);
    if (D.left >= D.right || D.top >= D.bottom) return false;
    // Either walk may refuse, and then nothing is drawn; only the column walk is mirrored.
    if (!out->cols.Stretch(S.left, S.right, W, cutLeft, mirrored, mirrored)) return false;
    if (!out->rows.Stretch(S.top, S.bottom, H, cutTop, mirrored, false)) return false;
    out->rcDest = RectOf(D);
    out->bDirect = false;
    return true;
}

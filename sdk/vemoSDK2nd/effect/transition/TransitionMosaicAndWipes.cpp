// Effects 69-82: the mosaic and the inversion over the drawn source,
// staircase wipes in blocks of columns or rows, and wipes from one edge whose
// leading line is smeared to the far edge of the destination.
#include "effect/transition/TransitionFrame.h"

#include <algorithm>

namespace transition {

// The whole source drawn with the mode's operation, then the destination
// operation on the rectangle it covers (cut to the clip); the latter's result
// is returned whatever the mode.
int CoverWhole(const Pieces& f, int phase, const Shape& shape)
{
    const int x = f.X();
    const int y = f.Y();
    CPlaneBase* const dst = f.Dst();
    const RECT* const clip = f.Clip();
    DrawWhole(dst, f.Src(), x, y, f.Mode(), f.Ratio(), clip);
    RECT rc{x, y, x + f.W(), y + f.H()};
    if (clip) {
        const RECT cut{std::max(rc.left, clip->left), std::max(rc.top, clip->top),
                       std::min(rc.right, clip->right), std::min(rc.bottom, clip->bottom)};
        rc = cut.left < cut.right && cut.top < cut.bottom ? cut : RECT{0, 0, 0, 0};
    }
    if (shape.variant == kMosaic) return dst->MosaicBlt(((255 - phase) >> 2) + 1, &rc);
    return dst->FlushBlt(&rc);
}

// Blocks of `block` columns (rows) from one edge, each showing one line less
// than the block before it: a staircase whose front moves (count + block)
// block steps over the phase range. Blocks are counted from the left
// (top) edge, each growing from its left (top) side, or with fromEnd from the right
// (bottom) edge, each growing from its right (bottom) side.
int BlockWipe(const Pieces& f, int phase, const Shape& shape)
{
    const int x = f.X();
    const int y = f.Y();
    const int block = shape.size;
    const long long length = shape.variant == kColumns ? f.W() : f.H();
    // One block more than needed when the length is a multiple of the block.
    const long long count = (length + block + 1) / block;
    const long long front = ((count + block) * phase) / 256;
    if (count <= 0) return 0;
    for (long long i = 0; i < count && i < front; ++i) {
        const long long shown = std::min<long long>(block, front - i);
        long long lo = 0;
        long long hi = 0;
        if (!shape.fromEnd) {
            lo = i * block;
            hi = lo + shown;
        } else {
            hi = length - i * block;
            lo = hi - shown;
        }
        hi = std::min(hi, length);
        lo = std::max(lo, 0LL);
        if (hi <= lo) continue;
        const int a = static_cast<int>(lo);
        const int b = static_cast<int>(hi);
        if (shape.variant == kColumns)
            f.Piece(a, 0, b, f.H(), x + a, y);
        else
            f.Piece(0, a, f.W(), b, x, y + a);
    }
    return 0;
}

// The revealed part grows from one edge of the source; the line next to it
// is stretched over the rest of the destination up to its far edge (the
// destination's column or row 0, or its width or height).
int StripeWipe(const Pieces& f, int phase, const Shape& shape)
{
    const int x = f.X();
    const int y = f.Y();
    const int w = f.W();
    const int h = f.H();
    int dw = 0;
    int dh = 0;
    f.Dst()->GetSize(&dw, &dh);
    if (shape.variant == kColumns) {
        const int p = static_cast<int>((static_cast<long long>(w) * phase) / 256);
        if (shape.fromEnd) {
            if (p > 0) f.Piece(w - p, 0, w, h, x + w - p, y);
            f.Stretched(std::max(0, w - p - 1), 0, w - p, h, 0, y, x + w - p, h);
        } else {
            if (p > 0) f.Piece(0, 0, p, h, x, y);
            f.Stretched(p, 0, std::min(p + 1, w), h, x + p, y, dw - p - x, h);
        }
    } else {
        const int p = static_cast<int>((static_cast<long long>(h) * phase) / 256);
        if (shape.fromEnd) {
            if (p > 0) f.Piece(0, h - p, w, h, x, y + h - p);
            f.Stretched(0, std::max(0, h - p - 1), w, h - p, x, 0, w, y + h - p);
        } else {
            if (p > 0) f.Piece(0, 0, w, p, x, y);
            f.Stretched(0, p, w, std::min(p + 1, h), x, y + p, w, dh - p - y);
        }
    }
    return 0;
}

} // namespace transition

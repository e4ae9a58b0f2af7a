// Effects 69-82: the mosaic and the inversion over the drawn source,
// staircase wipes in blocks of columns or rows, and wipes from one edge whose
// leading line is smeared to the far edge of the destination.
#include "effect/transition/TransitionFrame.h"
#include "effect/transition/Transitions.h"

#include <algorithm>

using transition::Pieces;

namespace {

// The whole source drawn with the mode's operation, then the destination
// operation on the rectangle it covers (cut to the clip); the latter's result
// is returned whatever the mode.
enum class Cover { Mosaic, Invert };

int CoverRoutine(Cover cover, CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                 const RECT* clip)
{
    VMO_FRAME_ENDS;
    transition::DrawWhole(dst, src, x, y, mode, ratio, clip);
    RECT rc{x, y, x + f.W(), y + f.H()};
    if (clip) {
        const RECT cut{std::max(rc.left, clip->left), std::max(rc.top, clip->top),
                       std::min(rc.right, clip->right), std::min(rc.bottom, clip->bottom)};
        rc = cut.left < cut.right && cut.top < cut.bottom ? cut : RECT{0, 0, 0, 0};
    }
    if (cover == Cover::Mosaic) return dst->MosaicBlt(((255 - phase) >> 2) + 1, &rc);
    return dst->FlushBlt(&rc);
}

// Blocks of `block` columns (rows) from one edge, each showing one line less
// than the block before it: a staircase whose front moves (count + block)
// block steps over the phase range. fromStart: blocks counted from the left
// (top) edge, each growing from its left (top) side; otherwise from the right
// (bottom) edge, each growing from its right (bottom) side.
enum class Axis { Columns, Rows };

int TransitionBlockWipe(Axis axis, bool fromStart, int block, CPlaneBase* dst, CPlaneBase* src, int x, int y,
                        int phase, int mode, int ratio, const RECT* clip)
{
    VMO_FRAME_ENDS;
    const long long length = axis == Axis::Columns ? f.W() : f.H();
    // One block more than needed when the length is a multiple of the block.
    const long long count = (length + block + 1) / block;
    const long long front = ((count + block) * phase) / 256;
    if (count <= 0) return 0;
    for (long long i = 0; i < count && i < front; ++i) {
        const long long shown = std::min<long long>(block, front - i);
        long long lo = 0;
        long long hi = 0;
        if (fromStart) {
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
        if (axis == Axis::Columns)
            f.Piece(a, 0, b, f.H(), x + a, y);
        else
            f.Piece(0, a, f.W(), b, x, y + a);
    }
    return 0;
}

// The revealed part grows from one edge of the source; the line next to it
// is stretched over the rest of the destination up to its far edge (the
// destination's column or row 0, or its width or height).
int TransitionStripeWipe(Axis axis, bool fromEnd, CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase,
                         int mode, int ratio, const RECT* clip)
{
    VMO_FRAME_ENDS;
    const int w = f.W();
    const int h = f.H();
    int dw = 0;
    int dh = 0;
    dst->GetSize(&dw, &dh);
    if (axis == Axis::Columns) {
        const int p = static_cast<int>((static_cast<long long>(w) * phase) / 256);
        if (fromEnd) {
            if (p > 0) f.Piece(w - p, 0, w, h, x + w - p, y);
            f.Stretched(std::max(0, w - p - 1), 0, w - p, h, 0, y, x + w - p, h);
        } else {
            if (p > 0) f.Piece(0, 0, p, h, x, y);
            f.Stretched(p, 0, std::min(p + 1, w), h, x + p, y, dw - p - x, h);
        }
    } else {
        const int p = static_cast<int>((static_cast<long long>(h) * phase) / 256);
        if (fromEnd) {
            if (p > 0) f.Piece(0, h - p, w, h, x, y + h - p);
            f.Stretched(0, std::max(0, h - p - 1), w, h - p, x, 0, w, y + h - p);
        } else {
            if (p > 0) f.Piece(0, 0, w, p, x, y);
            f.Stretched(0, p, w, std::min(p + 1, h), x, y + p, w, dh - p - y);
        }
    }
    return 0;
}

} // namespace

int TransitionMosaic(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                     const RECT* clip)
{
    return CoverRoutine(Cover::Mosaic, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionInvert(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                     const RECT* clip)
{
    return CoverRoutine(Cover::Invert, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionBlockWipeColumns16FromLeft(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                         int ratio, const RECT* clip)
{
    return TransitionBlockWipe(Axis::Columns, true, 16, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionBlockWipeColumns16FromRight(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                          int ratio, const RECT* clip)
{
    return TransitionBlockWipe(Axis::Columns, false, 16, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionBlockWipeColumns8FromLeft(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                        int ratio, const RECT* clip)
{
    return TransitionBlockWipe(Axis::Columns, true, 8, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionBlockWipeColumns8FromRight(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                         int ratio, const RECT* clip)
{
    return TransitionBlockWipe(Axis::Columns, false, 8, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionBlockWipeRows16FromTop(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                     int ratio, const RECT* clip)
{
    return TransitionBlockWipe(Axis::Rows, true, 16, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionBlockWipeRows16FromBottom(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                        int ratio, const RECT* clip)
{
    return TransitionBlockWipe(Axis::Rows, false, 16, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionBlockWipeRows8FromTop(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                    int ratio, const RECT* clip)
{
    return TransitionBlockWipe(Axis::Rows, true, 8, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionBlockWipeRows8FromBottom(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                       int ratio, const RECT* clip)
{
    return TransitionBlockWipe(Axis::Rows, false, 8, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionStripeWipeFromRight(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                  int ratio, const RECT* clip)
{
    return TransitionStripeWipe(Axis::Columns, true, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionStripeWipeFromLeft(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                 int ratio, const RECT* clip)
{
    return TransitionStripeWipe(Axis::Columns, false, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionStripeWipeFromBottom(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                   int ratio, const RECT* clip)
{
    return TransitionStripeWipe(Axis::Rows, true, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionStripeWipeFromTop(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                int ratio, const RECT* clip)
{
    return TransitionStripeWipe(Axis::Rows, false, dst, src, x, y, phase, mode, ratio, clip);
}

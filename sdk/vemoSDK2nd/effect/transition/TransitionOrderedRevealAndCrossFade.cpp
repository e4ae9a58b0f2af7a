// Effects 46-54: square cells of 1, 2, 4 or 8 pixels shown in 16 steps in the
// order of a 4 x 4 table repeated over the picture, and the cross-fade.
#include "effect/transition/TransitionFrame.h"
#include "effect/transition/Transitions.h"

#include <algorithm>

using transition::Pieces;

namespace {

// The step (0-15) from which on the cell at (row, column) of every 4 x 4
// group is shown, in row order: a clockwise spiral inward from the group's
// top-left cell, and a clockwise spiral outward from row 1, column 1.
constexpr int kInward[16] = {0, 1, 2, 3, 11, 12, 13, 4, 10, 15, 14, 5, 9, 8, 7, 6};
constexpr int kOutward[16] = {6, 7, 8, 9, 5, 0, 1, 10, 4, 3, 2, 11, 15, 14, 13, 12};

int OrderedReveal(int cell, const int* order, CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase,
                  int mode, int ratio, const RECT* clip)
{
    VMO_FRAME_ENDS;
    const int step = phase >> 4;
    const int w = f.W();
    const int h = f.H();
    if (h <= 0) return 0;
    if (w <= 0 || !transition::IsDrawingMode(mode)) return 0;
    for (int top = 0, row = 0; top < h; top += cell, ++row) {
        // The cells of this row of cells shown at this step, by column mod 4.
        const int* orderRow = order + (row & 3) * 4;
        bool shown[4];
        for (int i = 0; i < 4; ++i)
            shown[i] = orderRow[i] <= step;
        const int bottom = top + std::min(cell, h - top);
        for (int left = 0, column = 0; left < w; left += cell, ++column)
            if (shown[column & 3])
                f.Inside(left, top, left + std::min(cell, w - left), bottom, x + left, y + top);
    }
    return 0;
}

} // namespace

int TransitionOrderedReveal1Inward(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                   int ratio, const RECT* clip)
{
    return OrderedReveal(1, kInward, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionOrderedReveal1Outward(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                    int ratio, const RECT* clip)
{
    return OrderedReveal(1, kOutward, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionOrderedReveal2Inward(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                   int ratio, const RECT* clip)
{
    return OrderedReveal(2, kInward, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionOrderedReveal2Outward(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                    int ratio, const RECT* clip)
{
    return OrderedReveal(2, kOutward, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionOrderedReveal4Inward(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                   int ratio, const RECT* clip)
{
    return OrderedReveal(4, kInward, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionOrderedReveal4Outward(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                    int ratio, const RECT* clip)
{
    return OrderedReveal(4, kOutward, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionOrderedReveal8Inward(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                   int ratio, const RECT* clip)
{
    return OrderedReveal(8, kInward, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionOrderedReveal8Outward(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                    int ratio, const RECT* clip)
{
    return OrderedReveal(8, kOutward, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionCrossFade(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                        const RECT* clip)
{
    if (!dst || !src) return 1;
    if (phase <= 0) return 0;
    if (!transition::IsDrawingMode(mode)) return -1;
    if (phase >= 256) return transition::DrawWhole(dst, src, x, y, mode, ratio, clip);
    // The size is asked for as by every routine; the whole source is drawn in
    // one blend with the phase as the source's weight.
    int w = 0;
    int h = 0;
    src->GetSize(&w, &h);
    switch (mode) {
    case 0:
        return dst->BlendBlt(src, x, y, phase, nullptr, nullptr, clip);
    case 1:
        return dst->ColorKeyBlendBlt(src, x, y, phase, nullptr, nullptr, clip);
    case 2:
        return dst->AlphaBlendBlt(src, x, y, phase, nullptr, nullptr, clip);
    default:
        return dst->TransparentBlendBlt(src, x, y, phase, nullptr, nullptr, clip);
    }
}

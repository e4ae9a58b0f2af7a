// Effects 46-54: square cells of 1, 2, 4 or 8 pixels shown in 16 steps in the
// order of a 4 x 4 table repeated over the picture, and the cross-fade.
#include "draw/CFastPlane.h"
#include "effect/transition/TransitionFrame.h"

#include <algorithm>

namespace {

// The step (0-15) from which on the cell at (row, column) of every 4 x 4
// group is shown, in row order: a clockwise spiral inward from the group's
// top-left cell, and a clockwise spiral outward from row 1, column 1.
constexpr int kInwardSteps[16] = {0, 1, 2, 3, 11, 12, 13, 4, 10, 15, 14, 5, 9, 8, 7, 6};
constexpr int kOutwardSteps[16] = {6, 7, 8, 9, 5, 0, 1, 10, 4, 3, 2, 11, 15, 14, 13, 12};

} // namespace

namespace transition {

int OrderedReveal(const Pieces& f, int phase, const Shape& shape)
{
    const int x = f.X();
    const int y = f.Y();
    const int mode = f.Mode();
    const int cell = shape.size;
    const int* order = shape.variant == kInward ? kInwardSteps : kOutwardSteps;
    const int step = phase >> 4;
    // The plain and the keyed copy between fast planes work pixel by pixel,
    // so neighbouring cells of a row are drawn in one call there with the
    // same pixels; other planes get one call per cell.
    const bool merge = (mode == 0 || mode == 1) && dynamic_cast<CFastPlane*>(f.Dst()) != nullptr &&
                       dynamic_cast<CFastPlane*>(f.Src()) != nullptr;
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
        if (!merge) {
            for (int left = 0, column = 0; left < w; left += cell, ++column)
                if (shown[column & 3])
                    f.Inside(left, top, left + std::min(cell, w - left), bottom, x + left, y + top);
            continue;
        }
        // Each run of shown cells in one call.
        int runLeft = -1;
        for (int left = 0, column = 0; left < w; left += cell, ++column) {
            if (shown[column & 3]) {
                if (runLeft < 0) runLeft = left;
                continue;
            }
            if (runLeft >= 0) f.Inside(runLeft, top, left, bottom, x + runLeft, y + top);
            runLeft = -1;
        }
        if (runLeft >= 0) f.Inside(runLeft, top, w, bottom, x + runLeft, y + top);
    }
    return 0;
}

// The whole source drawn in one blend with the phase as the source's weight.
// The table's entry ends a call with a mode that draws nothing before the
// phase is looked at.
int CrossFade(const Pieces& f, int phase, const Shape&)
{
    CPlaneBase* dst = f.Dst();
    CPlaneBase* src = f.Src();
    const int x = f.X();
    const int y = f.Y();
    switch (f.Mode()) {
    case 0:
        return dst->BlendBlt(src, x, y, phase, nullptr, nullptr, f.Clip());
    case 1:
        return dst->ColorKeyBlendBlt(src, x, y, phase, nullptr, nullptr, f.Clip());
    case 2:
        return dst->AlphaBlendBlt(src, x, y, phase, nullptr, nullptr, f.Clip());
    default:
        return dst->TransparentBlendBlt(src, x, y, phase, nullptr, nullptr, f.Clip());
    }
}

} // namespace transition

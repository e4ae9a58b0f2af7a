// Effects 33-45: grids of growing dots, blinds of one-pixel columns or rows
// and slanted blinds. Exact, without random numbers; each pattern changes in
// 4, 8 or 16 steps of the phase.
#include "effect/transition/TransitionFrame.h"

#include <algorithm>

namespace transition {

// A b x b square at the top-left of every period x period cell, b = phase >> shift.
int GridDots(const Pieces& f, int phase, const Shape& shape)
{
    const int period = shape.size;
    const int w = f.W();
    const int h = f.H();
    const int b = phase >> shape.shift;
    if (b <= 0) return 0;
    for (int r = 0; r < h; r += period)
        for (int c = 0; c < w; c += period)
            f.InPlace(c, r, c + std::min(b, w - c), r + std::min(b, h - r));
    return 0;
}

// Line i of each group of `period` (period a power of two) shows once its
// place in the group, counted from the group's start or end, is at most
// phase >> shift.
int Blinds(const Pieces& f, int phase, const Shape& shape)
{
    const int period = shape.size;
    const int b = phase >> shape.shift;
    const int mask = period - 1;
    const int count = shape.variant == kColumns ? f.W() : f.H();
    for (int i = 0; i < count; ++i) {
        const int place = shape.fromEnd ? mask - (i & mask) : (i & mask);
        if (place > b) continue;
        if (shape.variant == kColumns)
            f.InPlace(i, 0, i + 1, f.H());
        else
            f.InPlace(0, i, f.W(), i + 1);
    }
    return 0;
}

// Stripes b pixels wide every `period` pixels, each row shifted one pixel
// further left, the shift wrapping every `size2` rows.
int DiagonalBlinds(const Pieces& f, int phase, const Shape& shape)
{
    const int period = shape.size;
    const int w = f.W();
    const int h = f.H();
    const int b = phase >> shape.shift;
    if (b <= 0) return 0;
    for (int r = 0; r < h; ++r) {
        for (int start = -(r % shape.size2); start < w; start += period) {
            // The stripe [start, start + b) cut to the source's columns.
            const int left = std::max(start, 0);
            const int right = std::min(start + b, w);
            f.InPlace(left, r, right, r + 1);
        }
    }
    return 0;
}

} // namespace transition

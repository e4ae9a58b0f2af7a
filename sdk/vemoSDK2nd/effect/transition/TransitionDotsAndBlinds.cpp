// Effects 33-45: grids of growing dots, blinds of one-pixel columns or rows
// and slanted blinds. Exact, without random numbers; each pattern changes in
// 4, 8 or 16 steps of the phase.
#include "effect/transition/TransitionFrame.h"
#include "effect/transition/Transitions.h"

#include <algorithm>

using transition::Pieces;

namespace {

// A b x b square at the top-left of every period x period cell, b = phase >> shift.
int GridDots(int period, int shift, CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
             int ratio, const RECT* clip)
{
    VMO_FRAME_ENDS;
    const int w = f.W();
    const int h = f.H();
    const int b = phase >> shift;
    if (b <= 0) return 0;
    for (int r = 0; r < h; r += period)
        for (int c = 0; c < w; c += period)
            f.InPlace(c, r, c + std::min(b, w - c), r + std::min(b, h - r));
    return 0;
}

// Line i of each group of `period` (period a power of two) shows once its
// place in the group, counted from the group's start or end, is at most
// phase >> shift.
enum class Lines { Columns, Rows };

int Blinds(Lines lines, int period, int shift, bool fromEnd, CPlaneBase* dst, CPlaneBase* src, int x, int y,
           int phase, int mode, int ratio, const RECT* clip)
{
    VMO_FRAME_ENDS;
    const int b = phase >> shift;
    const int mask = period - 1;
    const int count = lines == Lines::Columns ? f.W() : f.H();
    for (int i = 0; i < count; ++i) {
        const int place = fromEnd ? mask - (i & mask) : (i & mask);
        if (place > b) continue;
        if (lines == Lines::Columns)
            f.InPlace(i, 0, i + 1, f.H());
        else
            f.InPlace(0, i, f.W(), i + 1);
    }
    return 0;
}

// Stripes b pixels wide every `period` pixels, each row shifted one pixel
// further left, the shift wrapping every `cycle` rows.
int DiagonalBlinds(int period, int cycle, int shift, CPlaneBase* dst, CPlaneBase* src, int x, int y,
                   int phase, int mode, int ratio, const RECT* clip)
{
    VMO_FRAME_ENDS;
    const int w = f.W();
    const int h = f.H();
    const int b = phase >> shift;
    if (b <= 0) return 0;
    for (int r = 0; r < h; ++r) {
        for (int start = -(r % cycle); start < w; start += period) {
            // The stripe [start, start + b) cut to the source's columns.
            const int left = std::max(start, 0);
            const int right = std::min(start + b, w);
            f.InPlace(left, r, right, r + 1);
        }
    }
    return 0;
}

} // namespace

int TransitionGridDots4(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                        const RECT* clip)
{
    return GridDots(4, 6, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionGridDots8(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                        const RECT* clip)
{
    return GridDots(8, 5, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionGridDots16(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                         const RECT* clip)
{
    return GridDots(16, 4, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionBlindsColumns8FromLeft(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                     int ratio, const RECT* clip)
{
    return Blinds(Lines::Columns, 8, 5, false, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionBlindsColumns8FromRight(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                      int ratio, const RECT* clip)
{
    return Blinds(Lines::Columns, 8, 5, true, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionBlindsColumns16FromLeft(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                      int ratio, const RECT* clip)
{
    return Blinds(Lines::Columns, 16, 4, false, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionBlindsColumns16FromRight(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                       int ratio, const RECT* clip)
{
    return Blinds(Lines::Columns, 16, 4, true, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionBlindsRows8FromTop(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                 int ratio, const RECT* clip)
{
    return Blinds(Lines::Rows, 8, 5, false, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionBlindsRows8FromBottom(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                    int ratio, const RECT* clip)
{
    return Blinds(Lines::Rows, 8, 5, true, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionBlindsRows16FromTop(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                  int ratio, const RECT* clip)
{
    return Blinds(Lines::Rows, 16, 4, false, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionBlindsRows16FromBottom(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                     int ratio, const RECT* clip)
{
    return Blinds(Lines::Rows, 16, 4, true, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionDiagonalBlinds8(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                              const RECT* clip)
{
    return DiagonalBlinds(8, 7, 5, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionDiagonalBlinds16(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                               const RECT* clip)
{
    return DiagonalBlinds(16, 15, 4, dst, src, x, y, phase, mode, ratio, clip);
}

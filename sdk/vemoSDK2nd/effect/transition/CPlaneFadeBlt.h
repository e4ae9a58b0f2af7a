#pragma once

#include "draw/CPlaneBase.h"

// Draws planes line by line with a per-line opacity and sideways offset of
// the 480 screen lines; the credit and ending scenes fade and sway scrolling
// text this way. The tables belong to the screen lines: every plane drawn
// over a line is treated alike. Always colour-keyed.
class CPlaneFadeBlt
{
  public:
    static constexpr int kLines = 480;

    CPlaneFadeBlt();
    virtual ~CPlaneFadeBlt();

    // Draws the source's top-left corner at (x, y). When every screen line the
    // source covers is plain, one ColorKeyBlt of the whole source and its
    // result; otherwise row by row (rows on lines outside 0-479 are left out,
    // rows of opacity 0 skipped, others keyed or key-blended at their
    // opacity and moved by their offset) and 0.
    int Blt(CPlaneBase* dst, CPlaneBase* src, int x, int y);

    // Per screen line: 256 draws plainly, 0 leaves out, others blend at that ratio.
    int alpha[kLines];
    // Per screen line: pixels added to x.
    int offset[kLines];
};

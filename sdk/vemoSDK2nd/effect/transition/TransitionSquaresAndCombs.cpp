// Effects 12-23: squares growing from the centre or a corner, combs of
// alternate lines, two-stage combs, the noisy disc and the torn wipes.
#include "effect/transition/TransitionFrame.h"
#include "platform/Rand.h"

#include <algorithm>
#include <cmath>

namespace {

// The side of the growing square, taken from the longer side of the source.
int SquareSide(const transition::Pieces& f, int phase)
{
    // The side grows from 0 to the longer of the source's two sides as the phase goes from 0 to
    // 256, computed in 64 bits; with a 300 x 200 source, phase 128 gives 150.
    return static_cast<int>((static_cast<long long>(phase) * std::max(f.W(), f.H())) >> 8);
}

// phase * length >> shift, without overflow for any phase.
int Scaled(int length, int phase, int shift)
{
    // With shift 7 the length is reached at phase 128 instead of 256, which the two-stage combs
    // use: a length of 200 at phase 64 gives 100.
    return static_cast<int>((static_cast<long long>(length) * phase) >> shift);
}

// Six torn lines next to the edge of a wipe, shifted alternately left and
// right by w/9, 2w/9 and w/3.
void TornShifts(int w, int shifts[6])
{
    const int a = w / 9;
    // 2 * w is formed in 64 bits so a large width cannot overflow; for w = 90 the shifts are -10,
    // 10, -20, 20, -30 and 30.
    const int b = static_cast<int>((2LL * w) / 9);
    const int c = w / 3;
    shifts[0] = -a;
    shifts[1] = a;
    shifts[2] = -b;
    shifts[3] = b;
    shifts[4] = -c;
    shifts[5] = c;
}

} // namespace

namespace transition {

// The square is anchored at the corner the variant names; any variant other than the three right
// or bottom ones anchors it at the top-left. With a 200 x 100 source at phase 128 (s = 100), the
// top-right square is columns 100-200 and rows 0-100. The far edges are clamped to the source, so
// a side longer than w or h ends at the source's edge.
int SquareCorner(const Pieces& f, int phase, const Shape& shape)
{
    const int w = f.W();
    const int h = f.H();
    const int s = SquareSide(f, phase);
    const bool right = shape.variant == kTopRight || shape.variant == kBottomRight;
    const bool bottom = shape.variant == kBottomLeft || shape.variant == kBottomRight;
    const int l = right ? std::max(0, w - s) : 0;
    const int t = bottom ? std::max(0, h - s) : 0;
    f.InPlace(l, t, static_cast<int>(std::min<long long>(static_cast<long long>(l) + s, w)),
              static_cast<int>(std::min<long long>(static_cast<long long>(t) + s, h)));
    return 0;
}

int SquareCentre(const Pieces& f, int phase, const Shape&)
{
    const int w = f.W();
    const int h = f.H();
    const int s = SquareSide(f, phase);
    // Centred by halving both sizes; for 200 x 100 at phase 128, left is 50 and top is 0. Once the
    // side passes a dimension, the offset clamps at 0 and the width or height is cut to what
    // remains.
    const int left = std::max(0, (w >> 1) - (s >> 1));
    const int top = std::max(0, (h >> 1) - (s >> 1));
    const int width = static_cast<long long>(left) + s > w ? w - left : s;
    const int height = static_cast<long long>(top) + s > h ? h - top : s;
    f.InPlace(left, top, left + width, top + height);
    return 0;
}

int CombRows(const Pieces& f, int phase, const Shape&)
{
    const int w = f.W();
    const int h = f.H();
    const int s = Scaled(w, phase, 8);
    // Odd rows show one pixel more from the right than even rows from the left.
    const int oddLeft = static_cast<int>(std::max<long long>(0, static_cast<long long>(w) - s - 1));
    for (int r = 0; r < h; r += 2) {
        f.InPlace(0, r, std::min(s, w), r + 1);
        // With an odd height the last even row has no odd partner below it.
        if (r + 1 < h) f.InPlace(oddLeft, r + 1, w, r + 2);
    }
    return 0;
}

int CombColumns(const Pieces& f, int phase, const Shape&)
{
    const int w = f.W();
    const int h = f.H();
    const int s = Scaled(h, phase, 8);
    const int oddTop = static_cast<int>(std::max<long long>(0, static_cast<long long>(h) - s - 1));
    for (int c = 0; c < w; c += 2) {
        f.InPlace(c, 0, c + 1, std::min(s, h));
        if (c + 1 < w) f.InPlace(c + 1, oddTop, c + 2, h);
    }
    return 0;
}

int CombTwoStageRows(const Pieces& f, int phase, const Shape&)
{
    const int w = f.W();
    const int h = f.H();
    // Stage one at double speed: rows 0 and 2 of every four, full at phase 128.
    const int d = Scaled(w, phase, 7);
    const int from = static_cast<int>(std::max<long long>(0, static_cast<long long>(w) - d - 1));
    for (int r = 0; r < h; r += 2) {
        if ((r & 3) == 0)
            f.InPlace(0, r, std::min(d, w), r + 1);
        else
            f.InPlace(from, r, w, r + 1);
    }
    // Stage two: rows 1 and 3 of every four.
    if (phase > 128) {
        // Restarting the scale at phase 128 makes stage two reach the full width exactly at phase
        // 256: (256 - 128) << 1 covers w.
        const int d2 = Scaled(w, phase - 128, 7);
        const int from2 = static_cast<int>(std::max<long long>(0, static_cast<long long>(w) - d2 - 1));
        for (int r = 1; r < h; r += 2) {
            if ((r & 3) == 1)
                f.InPlace(0, r, std::min(d2, w), r + 1);
            else
                f.InPlace(from2, r, w, r + 1);
        }
    }
    return 0;
}

int CombTwoStageColumns(const Pieces& f, int phase, const Shape&)
{
    const int w = f.W();
    const int h = f.H();
    // The column counterpart of CombTwoStageRows: columns with c mod 4 = 0 grow from the top and
    // those with c mod 4 = 2 from the bottom. The other columns follow past phase 128.
    const int d = Scaled(h, phase, 7);
    const int from = static_cast<int>(std::max<long long>(0, static_cast<long long>(h) - d - 1));
    for (int c = 0; c < w; c += 2) {
        if ((c & 3) == 0)
            f.InPlace(c, 0, c + 1, std::min(d, h));
        else
            f.InPlace(c, from, c + 1, h);
    }
    if (phase > 128) {
        const int d2 = Scaled(h, phase - 128, 7);
        const int from2 = static_cast<int>(std::max<long long>(0, static_cast<long long>(h) - d2 - 1));
        for (int c = 1; c < w; c += 2) {
            if ((c & 3) == 1)
                f.InPlace(c, 0, c + 1, std::min(d2, h));
            else
                f.InPlace(c, from2, c + 1, h);
        }
    }
    return 0;
}

int RadialDissolve(const Pieces& f, int phase, const Shape&)
{
    const int w = f.W();
    const int h = f.H();
    // The disc's doubled radius; a cell shows when R - (twice its distance
    // from the centre) reaches its random byte.
    const double radius =
        static_cast<double>((static_cast<long long>(phase) * (static_cast<long long>(w) + h)) >> 8);
    for (int r = 0; r < h; r += 2) {
        const long long dy = 2LL * r - h;
        for (int c = 0; c < w; c += 2) {
            // One Rand value is taken per 2 x 2 cell in row order, whether or not the cell is
            // drawn, and only its low byte is compared.
            const int t = platform::Rand();
            const long long dx = 2LL * c - w;
            const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
            if (radius - distance >= (t & 255))
                f.InPlace(c, r, c + std::min(2, w - c), r + std::min(2, h - r));
        }
    }
    return 0;
}

int RaggedWipeDown(const Pieces& f, int phase, const Shape&)
{
    const int x = f.X();
    const int y = f.Y();
    const int w = f.W();
    const int h = f.H();
    const int b = Scaled(h, phase, 8);
    // After the top b rows, the next six rows are each drawn one line at a time, displaced
    // sideways by the torn shifts. They stop at the bottom, so at phase 256 none is drawn.
    f.InPlace(0, 0, w, std::min(b, h));
    int shifts[6];
    TornShifts(w, shifts);
    for (int k = 0; k < 6; ++k) {
        const long long row = static_cast<long long>(b) + k;
        if (row >= h) break;
        f.Piece(0, static_cast<int>(row), w, static_cast<int>(row) + 1, x + shifts[k],
                y + static_cast<int>(row));
    }
    return 0;
}

int RaggedWipeUp(const Pieces& f, int phase, const Shape&)
{
    const int x = f.X();
    const int y = f.Y();
    const int w = f.W();
    const int h = f.H();
    const int b = Scaled(h, phase, 8);
    // e is the first shown row counted from the top; the torn rows are the six above it, going
    // upwards, and stop at row 0.
    const long long e = static_cast<long long>(h) - b;
    const int top = static_cast<int>(std::max<long long>(0, e));
    f.InPlace(0, top, w, static_cast<int>(std::min<long long>(static_cast<long long>(top) + b, h)));
    int shifts[6];
    TornShifts(w, shifts);
    for (int k = 0; k < 6; ++k) {
        const long long row = e - 1 - k;
        if (row < 0) break;
        f.Piece(0, static_cast<int>(row), w, static_cast<int>(row) + 1, x + shifts[k],
                y + static_cast<int>(row));
    }
    return 0;
}

} // namespace transition

// Effects 24-32: rows shifted sideways by cosine waves that flatten as the
// phase rises, and irises opening from the middle of an edge or the centre.
#include "effect/transition/TransitionFrame.h"
#include "util/CosTable.h"

#include <algorithm>
#include <cmath>

namespace {

// trunc(sqrt(v)) or trunc(2 * sqrt(v)) in double precision.
int Root(long long v)
{
    return static_cast<int>(std::sqrt(static_cast<double>(v)));
}
int TwiceRoot(long long v)
{
    return static_cast<int>(2.0 * std::sqrt(static_cast<double>(v)));
}

} // namespace

namespace transition {

// The shift of row r: the wave's cosine times the amplitude, shifted last.
int RowShift(const Pieces& f, int phase, const Shape& shape)
{
    const int x = f.X();
    const int y = f.Y();
    InitCosTable();
    const int h = f.H();
    if (h <= 0) return 0;
    const long long a = 255 - static_cast<long long>(phase);
    for (int r = 0; r < h; ++r) {
        long long s = 0;
        switch (shape.variant) {
        case kLong:
            s = (CosTable[r & 511] * a * 2) >> 16;
            break;
        case kLongOpposite:
            s = (CosTable[(r - 256) & 511] * a * 2) >> 16;
            break;
        case kShort:
            s = (CosTable[(8 * r) & 511] * a) >> 16;
            break;
        case kShortOpposite:
            s = (CosTable[(8 * r - 256) & 511] * a) >> 16;
            break;
        }
        f.Piece(0, r, f.W(), r + 1, x + static_cast<int>(s), y + r);
    }
    return 0;
}

int Iris(const Pieces& f, int phase, const Shape& shape)

{
    const int x = f.X();
    const int y = f.Y();
    const int mode = f.Mode();
    const long long w = f.W();
    const long long h = f.H();
    // The diameter: the doubled distance from the centre to the farthest
    // corner, scaled by the phase (the centre disc grows to w + h).
    long long d = 0;
    switch (shape.variant) {
    case kTop:
    case kBottom:
        d = (TwiceRoot(w * w / 4 + h * h) * static_cast<long long>(phase)) >> 8;
        break;
    case kLeft:
    case kRight:
        d = (TwiceRoot(w * w + h * h / 4) * static_cast<long long>(phase)) >> 8;
        break;
    case kCentre:
        d = ((w + h) * phase) >> 8;
        break;
    }
    const long long r = d >> 1;
    const long long r2 = d * d / 4;
    if (r <= 0) return 0;
    // Nothing to draw with another mode; the walk grows with the phase, which
    // such a call may give past 256.
    if (!transition::IsDrawingMode(mode)) return 0;

    // The rows of the disc from its first row, with k the distance from the
    // centre line.
    long long row = 0;
    long long step = 1;
    long long count = r;
    long long centre = 0;
    switch (shape.variant) {
    case kTop:
        break;
    case kBottom:
        row = h;
        step = -1;
        centre = h;
        break;
    default:
        row = (h >> 1) - r;
        count = 2 * r;
        centre = h >> 1;
        break;
    }
    for (long long i = 0; i < count; ++i, row += step) {
        const long long k = row - centre;
        long long left = 0;
        long long right = 0;
        if (shape.variant == kLeft || shape.variant == kRight) {
            const long long span = Root(r2 - k * k);
            if (shape.variant == kLeft) {
                right = std::min(span, w);
            } else {
                left = std::max(0LL, w - span);
                right = std::min(left + span, w);
            }
        } else {
            const long long span = TwiceRoot(r2 - k * k);
            left = std::max(0LL, (w >> 1) - (span >> 1));
            right = std::min(left + span, w);
        }
        // A row above the source draws source row 0 at the destination's
        // top; a row at or below the bottom gives an empty piece.
        const long long top = std::max(row, 0LL);
        if (top >= h) continue;
        f.Piece(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                static_cast<int>(top) + 1, x + static_cast<int>(left), y + static_cast<int>(top));
    }
    return 0;
}

} // namespace transition

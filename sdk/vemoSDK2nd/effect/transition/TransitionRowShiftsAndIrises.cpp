// Effects 24-32: rows shifted sideways by cosine waves that flatten as the
// phase rises, and irises opening from the middle of an edge or the centre.
#include "effect/transition/TransitionFrame.h"
#include "effect/transition/Transitions.h"
#include "util/CosTable.h"

#include <algorithm>
#include <cmath>

using transition::Pieces;

namespace {

// The shift of row r: the wave's cosine times the amplitude, shifted last.
enum class Wave { Long, LongOpposite, Short, ShortOpposite };

int RowShift(Wave wave, CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
             const RECT* clip)
{
    VMO_FRAME_ENDS;
    InitCosTable();
    const int h = f.H();
    if (h <= 0) return 0;
    const long long a = 255 - static_cast<long long>(phase);
    for (int r = 0; r < h; ++r) {
        long long s = 0;
        switch (wave) {
        case Wave::Long:
            s = (CosTable[r & 511] * a * 2) >> 16;
            break;
        case Wave::LongOpposite:
            s = (CosTable[(r - 256) & 511] * a * 2) >> 16;
            break;
        case Wave::Short:
            s = (CosTable[(8 * r) & 511] * a) >> 16;
            break;
        case Wave::ShortOpposite:
            s = (CosTable[(8 * r - 256) & 511] * a) >> 16;
            break;
        }
        f.Piece(0, r, f.W(), r + 1, x + static_cast<int>(s), y + r);
    }
    return 0;
}

enum class Iris { Top, Bottom, Left, Right, Centre };

// trunc(sqrt(v)) or trunc(2 * sqrt(v)) in double precision.
int Root(long long v)
{
    return static_cast<int>(std::sqrt(static_cast<double>(v)));
}
int TwiceRoot(long long v)
{
    return static_cast<int>(2.0 * std::sqrt(static_cast<double>(v)));
}

int IrisRoutine(Iris iris, CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                const RECT* clip)
{
    VMO_FRAME_ENDS;
    const long long w = f.W();
    const long long h = f.H();
    // The diameter: the doubled distance from the centre to the farthest
    // corner, scaled by the phase (the centre disc grows to w + h).
    long long d = 0;
    switch (iris) {
    case Iris::Top:
    case Iris::Bottom:
        d = (TwiceRoot(w * w / 4 + h * h) * static_cast<long long>(phase)) >> 8;
        break;
    case Iris::Left:
    case Iris::Right:
        d = (TwiceRoot(w * w + h * h / 4) * static_cast<long long>(phase)) >> 8;
        break;
    case Iris::Centre:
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
    switch (iris) {
    case Iris::Top:
        break;
    case Iris::Bottom:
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
        if (iris == Iris::Left || iris == Iris::Right) {
            const long long span = Root(r2 - k * k);
            if (iris == Iris::Left) {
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

} // namespace

int TransitionRowShiftLong(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                           const RECT* clip)
{
    return RowShift(Wave::Long, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionRowShiftLongOpposite(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                   int ratio, const RECT* clip)
{
    return RowShift(Wave::LongOpposite, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionRowShiftShort(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                            const RECT* clip)
{
    return RowShift(Wave::Short, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionRowShiftShortOpposite(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                    int ratio, const RECT* clip)
{
    return RowShift(Wave::ShortOpposite, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionIrisTop(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                      const RECT* clip)
{
    return IrisRoutine(Iris::Top, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionIrisBottom(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                         const RECT* clip)
{
    return IrisRoutine(Iris::Bottom, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionIrisLeft(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                       const RECT* clip)
{
    return IrisRoutine(Iris::Left, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionIrisRight(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                        const RECT* clip)
{
    return IrisRoutine(Iris::Right, dst, src, x, y, phase, mode, ratio, clip);
}

int TransitionIrisCentre(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                         const RECT* clip)
{
    return IrisRoutine(Iris::Centre, dst, src, x, y, phase, mode, ratio, clip);
}

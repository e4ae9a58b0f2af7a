// Effects 55-68: the source cut into small cells, each drawn displaced from
// its place by an amount that shrinks to nothing as the phase reaches 256:
// scattered, pushed along the ray from the centre, swirled, spread, zoomed,
// turned about the centre, dropped into place or shaken. The pseudo-random
// amounts come from the fixed shuffled byte table, so a phase always draws
// the same picture.
#include "effect/transition/ShuffledByteTable.h"
#include "effect/transition/TransitionFrame.h"
#include "platform/MulDiv.h"
#include "util/CosTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Whether a motion needs the cell's direction from the centre.
bool NeedsDirection(int m)
{
    using namespace transition;
    return m == kRadial || m == kSwirl || m == kSpread || m == kSpinScatter;
}

// a / b (b > 0), through the 32-bit division where both fit: the quotient
// is the same, and the wide division is slow on many processors.
long long Quotient(long long a, long long b)
{
    if (a >= -2147483647LL && a <= 2147483647LL && b <= 2147483647LL)
        return static_cast<int>(a) / static_cast<int>(b);
    return a / b;
}

// The truncated square root of the cells' squared distances along a row,
// each found from the one before it by a few integer steps. It equals the
// truncated double square root for every n below 2^52: there the double of
// n is exact, and a root that is not a whole number lies further from the
// next whole number than half the double's step there. Beyond that (or on
// the first cell) the double root is taken.
class FloorRoot
{
  public:
    long long Of(long long n)
    {
        constexpr long long kExact = 1LL << 52;
        if (m_nRoot < 0 || n >= kExact) {
            m_nRoot = n >= kExact ? -1 : static_cast<long long>(std::sqrt(static_cast<double>(n)));
            return n >= kExact ? static_cast<long long>(std::sqrt(static_cast<double>(n))) : m_nRoot;
        }
        long long r = m_nRoot;
        while (r * r > n)
            --r;
        while ((r + 1) * (r + 1) <= n)
            ++r;
        m_nRoot = r;
        return r;
    }

  private:
    long long m_nRoot = -1;
};

// a / d for the cells' distances d from the centre, through a multiplication
// by a reciprocal kept for every distance up to the largest one of the call.
// For 2 <= d < 2^32 the reciprocal M = ceil(2^64 / d) = (2^64 + e) / d with
// 0 <= e < d. For 0 <= n < 2^32 with n = q d + r (0 <= r < d):
//   M n / 2^64 = q + r / d + e n / (d 2^64),
// where r / d <= 1 - 1 / d and e n / (d 2^64) < n / 2^64 < 2^-32 < 1 / d, so
// the sum lies in [q, q + 1) and the top 64 bits of M n are exactly q. The
// sign is put back after, as the truncating division does. Other divisors and
// quotients go through the division.
class DistanceDivider
{
  public:
    explicit DistanceDivider(long long largest)
    {
        constexpr long long kLargestKept = 1 << 16;
        if (largest > kLargestKept) return;
        m_reciprocals.resize(static_cast<std::size_t>(largest) + 1);
        for (long long d = 2; d <= largest; ++d)
            m_reciprocals[static_cast<std::size_t>(d)] = ~0ULL / static_cast<unsigned long long>(d) + 1;
    }

    long long Of(long long a, long long d) const
    {
        constexpr long long kBelow = 1LL << 32;
        if (d >= 2 && d < static_cast<long long>(m_reciprocals.size()) && a > -kBelow && a < kBelow) {
            const unsigned long long n = static_cast<unsigned long long>(a < 0 ? -a : a);
            const auto q = static_cast<long long>(
                (static_cast<unsigned __int128>(m_reciprocals[static_cast<std::size_t>(d)]) * n) >> 64);
            return a < 0 ? -q : q;
        }
        if (d == 1) return a;
        return Quotient(a, d);
    }

  private:
    std::vector<unsigned long long> m_reciprocals;
};

// The unit directions (ux, uy), in 1/256, of every cell of a grid, kept
// from one call to the next: they depend only on the source's size and the
// cell's, and a transition draws the same grid on every frame. Each
// component lies within [-256, 256] (|dx| and |dy| never exceed the
// distance), so it fits 16 bits. A grid of more cells than kLargest is not
// kept; its directions are found per call.
class KeptDirections
{
  public:
    struct Unit
    {
        std::int16_t ux, uy;
    };

    // The grid's directions, row by row, or null when the grid is too large.
    const Unit* For(int w, int h, int cellW, int cellH)
    {
        if (w == m_nW && h == m_nH && cellW == m_nCellW && cellH == m_nCellH && !m_units.empty())
            return m_units.data();
        const long long cols = (static_cast<long long>(w) + cellW - 1) / cellW;
        const long long rows = (static_cast<long long>(h) + cellH - 1) / cellH;
        constexpr long long kLargest = 1 << 20;
        if (w <= 0 || h <= 0 || cols * rows > kLargest) return nullptr;
        m_units.resize(static_cast<std::size_t>(cols * rows));
        const long long cw = w / 2;
        const long long ch = h / 2;
        const DistanceDivider divide(std::max<long long>(cw, w - cw) + std::max<long long>(ch, h - ch));
        std::size_t i = 0;
        for (int row = 0; row < h; row += cellH) {
            FloorRoot root;
            for (int col = 0; col < w; col += cellW) {
                const long long dx = col - cw;
                const long long dy = row - ch;
                const long long dist = root.Of(dx * dx + dy * dy);
                Unit& u = m_units[i++];
                u.ux = static_cast<std::int16_t>(dist ? divide.Of(dx * 256, dist) : 0);
                u.uy = static_cast<std::int16_t>(dist ? divide.Of(dy * 256, dist) : 0);
            }
        }
        m_nW = w;
        m_nH = h;
        m_nCellW = cellW;
        m_nCellH = cellH;
        return m_units.data();
    }

  private:
    int m_nW = 0;
    int m_nH = 0;
    int m_nCellW = 0;
    int m_nCellH = 0;
    std::vector<Unit> m_units;
};

} // namespace

namespace transition {

namespace {

// The cells of one motion, the motion fixed at compile time so that the
// choices it makes per cell are made once.
template <int motion> void MoveBlocks(const Pieces& f, int phase, const Shape& shape)
{
    const int x = f.X();
    const int y = f.Y();
    const int cellW = shape.size;
    const int cellH = shape.size2;
    const BYTE* table = GetShuffledByteTable();
    const int w = f.W();
    const int h = f.H();
    if (h <= 0) return;
    auto S = [table](long long k) -> long long { return table[k & 255]; };

    const long long cw = w / 2;
    const long long ch = h / 2;
    // The shrinking amplitude and the angle that unwinds from almost a full
    // turn to 0, in 1/512 of a turn.
    const long long sum = static_cast<long long>(w) + h;
    const long long amp = sum - ((sum * phase) >> 8);
    const long long angle = 2 * (256 - static_cast<long long>(phase));
    const long long cosA = CosTable[angle & 511];
    const long long sinA = CosTable[(angle - 128) & 511];
    const long long zoomCos = CosTable[(angle >> 2) & 511];
    const long long shakeDiv = (static_cast<long long>(phase) >> 1) + 1;
    const long long fall = 256 - static_cast<long long>(phase);
    // No distance exceeds the larger offsets along both axes added together.
    const DistanceDivider divide(
        NeedsDirection(motion) ? std::max<long long>(cw, w - cw) + std::max<long long>(ch, h - ch) : 0);

    // A cell right of the centre at dx mirrors the one at -dx in its row,
    // when the cells fall on both: the same distance, the same uy and the
    // opposite ux (the truncating division gives opposite quotients for
    // opposite dividends). The row keeps what its cells left of the centre
    // found.
    struct Direction
    {
        long long dist, ux, uy;
    };
    std::vector<Direction> found(NeedsDirection(motion) ? static_cast<std::size_t>(w / cellW) + 1 : 0);
    const bool mirrored = (2 * cw) % cellW == 0;

    // The motions that use only the direction, not the distance, take it
    // from the grid kept since an earlier call.
    const KeptDirections::Unit* units = nullptr;
    if constexpr (motion == kRadial || motion == kSwirl || motion == kSpinScatter) {
        thread_local KeptDirections kept;
        units = kept.For(w, h, cellW, cellH);
    }
    if (units) {
        for (int row = 0; row < h; row += cellH) {
            const int bottom = row + std::min(cellH, h - row);
            const long long Y0 = y + static_cast<long long>(row);
            for (int col = 0; col < w; col += cellW, ++units) {
                const long long ux = units->ux;
                const long long uy = units->uy;
                long long X = x + static_cast<long long>(col);
                long long Y = Y0;
                if constexpr (motion == kRadial) {
                    X += (S(13LL * row + col) * ux * amp) >> 16;
                    Y += (S(19LL * row + 1 + col) * uy * amp) >> 16;
                } else if constexpr (motion == kSwirl) {
                    X += (((S(13LL * row + col) * ux * amp) >> 16) * cosA) >> 16;
                    Y += (((S(19LL * row + 1 + col) * uy * amp) >> 16) * sinA) >> 16;
                } else {
                    const long long dx = col - cw;
                    const long long dy = row - ch;
                    X = x + cw + ((cosA * dx) >> 16) - ((sinA * dy) >> 16);
                    Y = y + ch + ((cosA * dy) >> 16) + ((sinA * dx) >> 16);
                    X += (((S(13LL * row + col) * ux * amp) >> 16) * cosA) >> 16;
                    Y += (((S(19LL * row + 1 + col) * uy * amp) >> 16) * sinA) >> 16;
                }
                f.Inside(col, row, col + std::min(cellW, w - col), bottom, static_cast<int>(X),
                         static_cast<int>(Y));
            }
        }
        return;
    }

    for (int row = 0; row < h; row += cellH) {
        const int bottom = row + std::min(cellH, h - row);
        FloorRoot root;
        for (int col = 0; col < w; col += cellW) {
            const long long dx = col - cw;
            const long long dy = row - ch;
            long long dist = 0;
            long long ux = 0;
            long long uy = 0;
            if (NeedsDirection(motion)) {
                if (dx > 0 && mirrored && dx <= cw) {
                    const Direction& m = found[static_cast<std::size_t>((cw - dx) / cellW)];
                    dist = m.dist;
                    ux = -m.ux;
                    uy = m.uy;
                } else {
                    dist = root.Of(dx * dx + dy * dy);
                    if (dist != 0) {
                        ux = divide.Of(dx * 256, dist);
                        uy = divide.Of(dy * 256, dist);
                    }
                    found[static_cast<std::size_t>(col / cellW)] = {dist, ux, uy};
                }
            }
            long long X = x + static_cast<long long>(col);
            long long Y = y + static_cast<long long>(row);
            switch (motion) {
            case kScatter:
                X += (S(col + row) * amp) >> 8;
                Y += (S(col + row + 1) * amp) >> 8;
                break;
            case kRadial:
                X += (S(13LL * row + col) * ux * amp) >> 16;
                Y += (S(19LL * row + 1 + col) * uy * amp) >> 16;
                break;
            case kSwirl:
                X += (((S(13LL * row + col) * ux * amp) >> 16) * cosA) >> 16;
                Y += (((S(19LL * row + 1 + col) * uy * amp) >> 16) * sinA) >> 16;
                break;
            case kSpread: {
                const long long vx = dist ? divide.Of((sinA * dx * 256) >> 16, dist) : 0;
                const long long vy = dist ? divide.Of((cosA * dy * 256) >> 16, dist) : 0;
                X += (vx * amp) >> 8;
                Y += (vy * amp) >> 8;
                break;
            }
            case kZoom:
                X += MulDiv(static_cast<int>(amp), static_cast<int>(dx * zoomCos), 16777216);
                Y += MulDiv(static_cast<int>(amp), static_cast<int>(dy * sinA), 16777216);
                break;
            case kSpin:
            case kSpinScatter: {
                // The cell's offset from the centre turned by the angle.
                const long long rx = ((cosA * dx) >> 16) - ((sinA * dy) >> 16);
                const long long ry = ((cosA * dy) >> 16) + ((sinA * dx) >> 16);
                X = x + cw + rx;
                Y = y + ch + ry;
                if (motion == kSpinScatter) {
                    X += (((S(13LL * row + col) * ux * amp) >> 16) * cosA) >> 16;
                    Y += (((S(19LL * row + 1 + col) * uy * amp) >> 16) * sinA) >> 16;
                }
                break;
            }
            case kJitterSettle:
                X += (S(col / 4 + 13LL * (row / 4)) - 128) / shakeDiv;
                Y += (S(col / 4 + 19LL * (row / 4)) - 128) / shakeDiv;
                break;
            case kJitterRise:
                X += ((S(col / 4 + 13LL * (row / 4)) - 128) * fall) >> 11;
                Y += (S(col / 4 + 19LL * (row / 4)) * fall) >> 11;
                break;
            }
            f.Inside(col, row, col + std::min(cellW, w - col), bottom, static_cast<int>(X),
                     static_cast<int>(Y));
        }
    }
}

} // namespace

int Blocks(const Pieces& f, int phase, const Shape& shape)
{
    switch (shape.variant) {
    case kScatter:
        MoveBlocks<kScatter>(f, phase, shape);
        break;
    case kRadial:
        MoveBlocks<kRadial>(f, phase, shape);
        break;
    case kSwirl:
        MoveBlocks<kSwirl>(f, phase, shape);
        break;
    case kSpread:
        MoveBlocks<kSpread>(f, phase, shape);
        break;
    case kZoom:
        MoveBlocks<kZoom>(f, phase, shape);
        break;
    case kSpin:
        MoveBlocks<kSpin>(f, phase, shape);
        break;
    case kSpinScatter:
        MoveBlocks<kSpinScatter>(f, phase, shape);
        break;
    case kJitterSettle:
        MoveBlocks<kJitterSettle>(f, phase, shape);
        break;
    case kJitterRise:
        MoveBlocks<kJitterRise>(f, phase, shape);
        break;
    default:
        // A motion the table does not use: the cells in place.
        MoveBlocks<-1>(f, phase, shape);
        break;
    }
    return 0;
}

// Every cell slides down into place: the top l rows of the cell are drawn
// with their bottom on the cell's bottom line, l growing from the phase at
// which phase + v/2 passes a start set by the cell's table byte v.
int DropCells(const Pieces& f, int phase, const Shape& shape)
{
    const int x = f.X();
    const int y = f.Y();
    const int cell = shape.size;
    const BYTE* table = GetShuffledByteTable();
    const int w = f.W();
    const int h = f.H();
    if (h <= 0) return 0;
    const int shift = cell == 8 ? 4 : 3;
    for (int row = 0; row < h; row += cell) {
        for (int col = 0; col < w; col += cell) {
            // The column index counts 8-pixel steps for both cell sizes.
            const int v = table[((col >> 3) + 13LL * row) & 255];
            long long l = ((static_cast<long long>(phase) + (v >> 1)) >> shift) - cell;
            if (l <= 0) continue;
            l = std::min<long long>(l, cell);
            const int len = static_cast<int>(l);
            f.Piece(col, row, col + std::min(cell, w - col), row + std::min(len, h - row), x + col,
                    y + row + cell - len);
        }
    }
    return 0;
}

} // namespace transition

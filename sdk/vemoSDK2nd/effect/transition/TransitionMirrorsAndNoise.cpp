// Effects 0-11: mirrors, row and column waves, the line jitter, the cell
// jitter, the cell dissolve and the four noisy wipes. The noisy ones draw from
// the shared generator, so a run depends on what was drawn from it before.
#include "effect/transition/TransitionFrame.h"
#include "platform/Rand.h"
#include "util/CosTable.h"

#include <algorithm>

namespace {

// Cells of 4 x 2 pixels, rows of cells from the top, cells from the left;
// cells at the right and bottom edges are cut to the source.
template <class Cell> void ForEachCell(const transition::Pieces& f, Cell&& cell)
{
    const int w = f.W();
    const int h = f.H();
    for (int r = 0; r < h; r += 2) {
        const int ch = std::min(2, h - r);
        for (int c = 0; c < w; c += 4)
            cell(c, r, std::min(4, w - c), ch);
    }
}

// Every row (or column) stretched about its middle by a half sine arch over
// the height (width) that flattens as the phase rises.
struct Arch
{
    double q; // 1 at the ends, up to 1 + 2f in the middle
    int Stretched(int length) const { return static_cast<int>(q * length); }
    int Shift(int length) const { return static_cast<int>((q - 1) * (length >> 1)); }
};

Arch ArchAt(int index, int count, int phase)
{
    const double f = (256 - phase) / 256.0;
    const int k = static_cast<int>((static_cast<long long>(index) * 256) / count);
    const int s = 2 * CosTable[(k - 128) & 511];
    return Arch{s * f / 65536 + 1};
}

} // namespace

namespace transition {

int MirrorColumns(const Pieces& f, int, const Shape&)
{
    const int x = f.X();
    const int y = f.Y();
    const int w = f.W();
    for (int c = 0; c < w; ++c)
        f.Piece(c, 0, c + 1, f.H(), x + w - 1 - c, y);
    return 0;
}

int MirrorRows(const Pieces& f, int, const Shape&)
{
    const int x = f.X();
    const int y = f.Y();
    const int h = f.H();
    for (int r = 0; r < h; ++r)
        f.Piece(0, r, f.W(), r + 1, x, y + h - 1 - r);
    return 0;
}

int RowWave(const Pieces& f, int phase, const Shape&)
{
    const int x = f.X();
    const int y = f.Y();
    InitCosTable();
    const int w = f.W();
    const int h = f.H();
    for (int r = 0; r < h; ++r) {
        const Arch wave = ArchAt(r, h, phase);
        f.Stretched(0, r, w, r + 1, x - wave.Shift(w), y + r, wave.Stretched(w), 1);
    }
    return 0;
}

int ColumnWave(const Pieces& f, int phase, const Shape&)
{
    const int x = f.X();
    const int y = f.Y();
    InitCosTable();
    const int w = f.W();
    const int h = f.H();
    for (int c = 0; c < w; ++c) {
        const Arch wave = ArchAt(c, w, phase);
        f.Stretched(c, 0, c + 1, h, x + c, y - wave.Shift(h), 1, wave.Stretched(h));
    }
    return 0;
}

int LineJitter(const Pieces& f, int phase, const Shape&)
{
    const int x = f.X();
    const int y = f.Y();
    // The amplitude; 0 or less only for a phase past the end with a mode
    // that draws nothing.
    const int a = 256 - phase;
    if (a <= 0) return 0;
    const int h = f.H();
    for (int r = 0; r < h; ++r) {
        const int offset = platform::Rand() % a - (a >> 1);
        f.Piece(0, r, f.W(), r + 1, x + offset, y + r);
    }
    return 0;
}

int CellJitter(const Pieces& f, int phase, const Shape&)
{
    const int x = f.X();
    const int y = f.Y();
    const int range = phase <= 127 ? 10 : phase <= 199 ? 6 : phase <= 229 ? 4 : 2;
    const int w = f.W();
    const int h = f.H();
    ForEachCell(f, [&](int c, int r, int cw, int ch) {
        if ((platform::Rand() & 255) <= phase) {
            f.InPlace(c, r, c + cw, r + ch);
            return;
        }
        int m = platform::Rand() % range;
        int n = platform::Rand() % range;
        if (c + m + cw > w) m = 0;
        if (r + n + ch > h) n = 0;
        f.Piece(c + m, r + n, c + m + cw, r + n + ch, x + c, y + r);
    });
    return 0;
}

int CellDissolve(const Pieces& f, int phase, const Shape&)
{
    ForEachCell(f, [&](int c, int r, int cw, int ch) {
        if ((platform::Rand() & 255) <= phase) f.InPlace(c, r, c + cw, r + ch);
    });
    return 0;
}

// The noisy wipes: a cell shows when its random byte is at most
// ramp + 2 * phase - 256, the ramp falling from the first side to the far one.
int NoisyWipe(const Pieces& f, int phase, const Shape& shape)
{
    const int w = f.W();
    const int h = f.H();
    ForEachCell(f, [&](int c, int r, int cw, int ch) {
        const int t = platform::Rand();
        long long ramp = 0;
        switch (shape.variant) {
        case kTop:
            ramp = (static_cast<long long>(h - 1 - r) * 256) / h;
            break;
        case kBottom:
            ramp = (static_cast<long long>(r) * 256) / h;
            break;
        case kLeft:
            ramp = (static_cast<long long>(w - 1 - c) * 256) / w;
            break;
        case kRight:
            ramp = (static_cast<long long>(c) * 256) / w;
            break;
        }
        if ((t & 255) <= ramp + 2LL * phase - 256) f.InPlace(c, r, c + cw, r + ch);
    });
    return 0;
}

} // namespace transition

#include "game/effect/Mosaic.h"

#include "dib/CDIB32.h"
#include "dib/CDIB32Base.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The pixel words of a DIB, read and written through memcpy.
struct DibPixels
{
    BYTE* bits;
    long long pitch;
    DWORD Get(int x, int y) const
    {
        DWORD v;
        std::memcpy(&v, bits + y * pitch + x * 4LL, 4);
        return v;
    }
    void Put(int x, int y, DWORD v) const { std::memcpy(bits + y * pitch + x * 4LL, &v, 4); }
};

// The area to work on: rect cut to the DIB; false when the DIB has no pixels.
bool Area(CDIB32* dib, const RECT* rect, RECT* area, DibPixels* pixels)
{
    CDIB32Base* base = dib ? dib->GetDIB32BasePtr() : nullptr;
    if (!base || !base->GetBits()) return false;
    base->ClipRect(area, rect);
    const SSurfaceInfo* info = base->GetSurfaceInfo();
    *pixels = DibPixels{info->lpBits, info->lPitch};
    return true;
}

} // namespace

int MosaicFill(CDIB32* dib, int n, const RECT* rect)
{
    if (n < 1) return -2;
    RECT a;
    DibPixels px{};
    if (!Area(dib, rect, &a, &px)) return 0;
    if (a.right <= a.left) return 0; // no columns: nothing to fill
    const std::size_t rowBytes = static_cast<std::size_t>(a.right - a.left) * 4;
    for (int by = a.top; by < a.bottom; by += n) {
        const int ey = static_cast<int>(std::min<long long>(static_cast<long long>(by) + n, a.bottom));
        // The block row's first row, each block from its own top-left pixel
        // (read before the block is written), then copied into the others.
        for (int bx = a.left; bx < a.right; bx += n) {
            const int ex = static_cast<int>(std::min<long long>(static_cast<long long>(bx) + n, a.right));
            const DWORD c = px.Get(bx, by) & 0x00FFFFFF;
            for (int x = bx; x < ex; ++x)
                px.Put(x, by, c);
            if (ex == a.right) break; // the next step could pass INT_MAX
        }
        const BYTE* first = px.bits + by * px.pitch + a.left * 4LL;
        for (int y = by + 1; y < ey; ++y)
            std::memcpy(px.bits + y * px.pitch + a.left * 4LL, first, rowBytes);
        if (ey == a.bottom) break;
    }
    return 0;
}

int MosaicBlt(CDIB32* dib, int n, const RECT* rect)
{
    if (n < 2) return -2;
    RECT a;
    DibPixels px{};
    if (!Area(dib, rect, &a, &px)) return 2;
    const int w = a.right - a.left;
    const int h = a.bottom - a.top;
    if (w <= 3 || h <= 3) return 2;
    const int m = static_cast<int>((static_cast<long long>(w) + n - 1) / n); // columns of blocks
    const int l = static_cast<int>((static_cast<long long>(h) + n - 1) / n); // rows of blocks
    if (m < 2 || l < 2) return 2;
    MosaicFill(dib, n, &a);

    // The block colours, before any seam is softened.
    std::vector<DWORD> s(static_cast<std::size_t>(m) * l);
    auto S = [&](int j, int i) -> DWORD& { return s[static_cast<std::size_t>(j) * m + i]; };
    for (int j = 0; j < l; ++j)
        for (int i = 0; i < m; ++i)
            S(j, i) = px.Get(a.left + i * n, a.top + j * n) & 0x00FFFFFF;
    const DWORD key = dib->GetDIB32BasePtr()->GetColorKey() & 0x00FFFFFF;

    auto average2 = [](DWORD p, DWORD q) { return ((p & 0xFEFEFE) + (q & 0xFEFEFE)) >> 1; };
    for (int j = 1; j <= l - 2; ++j) {
        for (int i = 1; i <= m - 2; ++i) {
            const DWORD B = S(j, i);
            if (B == key) continue;
            const DWORD C = S(j, i + 1), D = S(j + 1, i), E = S(j + 1, i + 1);
            const int bx = a.left + i * n, by = a.top + j * n;
            if (C != key) {
                const DWORD v = average2(B, C);
                for (int y = by + 1; y <= by + n - 1; ++y) {
                    px.Put(bx + n - 1, y, v);
                    px.Put(bx + n, y, v);
                }
            }
            if (D != key) {
                const DWORD v = average2(B, D);
                for (int x = bx + 1; x <= bx + n - 1; ++x) {
                    px.Put(x, by + n - 1, v);
                    px.Put(x, by + n, v);
                }
            }
            if (E != key) {
                const DWORD v =
                    ((B & 0xFFFCFCFC) + (C & 0xFFFCFCFC) + (D & 0xFFFCFCFC) + (E & 0xFFFCFCFC)) >> 2;
                for (int y = by + n - 1; y <= by + n; ++y)
                    for (int x = bx + n - 1; x <= bx + n; ++x)
                        px.Put(x, y, v);
            }
        }
    }
    return 0;
}

#include "game/effect/Mosaic.h"

#include "dib/CDIB32.h"
#include "dib/CDIB32Base.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The pixel words of a DIB, read and written through memcpy. Colours are
// 0x00RRGGBB; a stored colour keeps its fourth byte 0.
struct DibPixels
{
    static constexpr int kBytes = 4;
    using Stored = DWORD;
    BYTE* bits;
    long long pitch;
    DWORD Get(int x, int y) const
    {
        DWORD v;
        std::memcpy(&v, bits + y * pitch + x * 4LL, 4);
        return v & 0x00FFFFFF;
    }
    static Stored Store(DWORD colour) { return colour; }
    void PutStored(int x, int y, Stored v) const { std::memcpy(bits + y * pitch + x * 4LL, &v, 4); }
    void Put(int x, int y, DWORD colour) const { PutStored(x, y, Store(colour)); }
};

// The 16-bit words of a 565 or 555 plane, read as the DIB exchange widens
// them (each channel's bits at the top of its byte) and written as it packs
// a colour (the low bits dropped, bit 15 of a 555 word 0).
template <bool Is555> struct WordPixels
{
    static constexpr int kBytes = 2;
    using Stored = WORD;
    BYTE* bits;
    long long pitch;
    DWORD Get(int x, int y) const
    {
        WORD w;
        std::memcpy(&w, bits + y * pitch + x * 2LL, 2);
        const DWORD r = Is555 ? (w >> 7) & 0xF8 : (w >> 8) & 0xF8;
        const DWORD g = Is555 ? (w >> 2) & 0xF8 : (w >> 3) & 0xFC;
        const DWORD b = (w << 3) & 0xF8;
        return r << 16 | g << 8 | b;
    }
    static Stored Store(DWORD colour)
    {
        const DWORD r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
        return static_cast<WORD>(Is555 ? (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)
                                       : (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    }
    void PutStored(int x, int y, Stored v) const { std::memcpy(bits + y * pitch + x * 2LL, &v, 2); }
    void Put(int x, int y, DWORD colour) const { PutStored(x, y, Store(colour)); }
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

template <class Px> void FillBlocks(const Px& px, const RECT& a, int n)
{
    if (a.right <= a.left) return; // no columns: nothing to fill
    const std::size_t rowBytes = static_cast<std::size_t>(a.right - a.left) * Px::kBytes;
    for (int by = a.top; by < a.bottom; by += n) {
        const int ey = static_cast<int>(std::min<long long>(static_cast<long long>(by) + n, a.bottom));
        // The block row's first row, each block from its own top-left pixel
        // (read before the block is written), then copied into the others.
        for (int bx = a.left; bx < a.right; bx += n) {
            const int ex = static_cast<int>(std::min<long long>(static_cast<long long>(bx) + n, a.right));
            const typename Px::Stored c = Px::Store(px.Get(bx, by));
            for (int x = bx; x < ex; ++x)
                px.PutStored(x, by, c);
            if (ex == a.right) break; // the next step could pass INT_MAX
        }
        const BYTE* first = px.bits + by * px.pitch + a.left * static_cast<long long>(Px::kBytes);
        for (int y = by + 1; y < ey; ++y)
            std::memcpy(px.bits + y * px.pitch + a.left * static_cast<long long>(Px::kBytes), first,
                        rowBytes);
        if (ey == a.bottom) break;
    }
}

template <class Px> int SoftMosaic(const Px& px, const RECT& a, int n, DWORD key)
{
    const int w = a.right - a.left;
    const int h = a.bottom - a.top;
    if (w <= 3 || h <= 3) return 2;
    const int m = static_cast<int>((static_cast<long long>(w) + n - 1) / n); // columns of blocks
    const int l = static_cast<int>((static_cast<long long>(h) + n - 1) / n); // rows of blocks
    if (m < 2 || l < 2) return 2;
    FillBlocks(px, a, n);

    // The block colours, before any seam is softened.
    std::vector<DWORD> s(static_cast<std::size_t>(m) * l);
    auto S = [&](int j, int i) -> DWORD& { return s[static_cast<std::size_t>(j) * m + i]; };
    for (int j = 0; j < l; ++j)
        for (int i = 0; i < m; ++i)
            S(j, i) = px.Get(a.left + i * n, a.top + j * n);
    key &= 0x00FFFFFF;

    auto average2 = [](DWORD p, DWORD q) { return ((p & 0xFEFEFE) + (q & 0xFEFEFE)) >> 1; };
    for (int j = 1; j <= l - 2; ++j) {
        for (int i = 1; i <= m - 2; ++i) {
            const DWORD B = S(j, i);
            if (B == key) continue;
            const DWORD C = S(j, i + 1), D = S(j + 1, i), E = S(j + 1, i + 1);
            const int bx = a.left + i * n, by = a.top + j * n;
            if (C != key) {
                const auto v = Px::Store(average2(B, C));
                for (int y = by + 1; y <= by + n - 1; ++y) {
                    px.PutStored(bx + n - 1, y, v);
                    px.PutStored(bx + n, y, v);
                }
            }
            if (D != key) {
                const auto v = Px::Store(average2(B, D));
                for (int x = bx + 1; x <= bx + n - 1; ++x) {
                    px.PutStored(x, by + n - 1, v);
                    px.PutStored(x, by + n, v);
                }
            }
            if (E != key) {
                const auto v = Px::Store(
                    ((B & 0xFFFCFCFC) + (C & 0xFFFCFCFC) + (D & 0xFFFCFCFC) + (E & 0xFFFCFCFC)) >> 2);
                for (int y = by + n - 1; y <= by + n; ++y)
                    for (int x = bx + n - 1; x <= bx + n; ++x)
                        px.PutStored(x, y, v);
            }
        }
    }
    return 0;
}

} // namespace

int MosaicFill(CDIB32* dib, int n, const RECT* rect)
{
    if (n < 1) return -2;
    RECT a;
    DibPixels px{};
    if (!Area(dib, rect, &a, &px)) return 0;
    FillBlocks(px, a, n);
    return 0;
}

int MosaicBlt(CDIB32* dib, int n, const RECT* rect)
{
    if (n < 2) return -2;
    RECT a;
    DibPixels px{};
    if (!Area(dib, rect, &a, &px)) return 2;
    return SoftMosaic(px, a, n, dib->GetDIB32BasePtr()->GetColorKey());
}

int MosaicBltWords(BYTE* bits, long long pitch, int width, int height, bool is555, int n, DWORD key)
{
    if (n < 2) return -2;
    if (!bits || width <= 0 || height <= 0) return 2;
    const RECT a{0, 0, width, height};
    return is555 ? SoftMosaic(WordPixels<true>{bits, pitch}, a, n, key)
                 : SoftMosaic(WordPixels<false>{bits, pitch}, a, n, key);
}

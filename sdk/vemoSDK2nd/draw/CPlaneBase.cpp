/*
 * Supplies the default behaviour of CPlaneBase. The ratio-based blends turn a 0-255 ratio into
 * per-channel weights and pass them to the RGB variants that each plane kind overrides. The
 * transparent blits choose the alpha path or the colour-key path by asking the source IsAlpha.
 * AnchorBlt shifts the position by the source's size before a transparent blend. The alpha
 * operations here draw nothing, and GetAlphaAt treats every in-bounds pixel as opaque.
 */
#include "draw/CPlaneBase.h"

namespace {
// Destination and source weights for a ratio: only its low byte counts.
DWORD SourceWeights(int ratio)
{
    // Spreads the low byte into all three channels: ratio 128 gives 0x808080, and ratio 300 keeps
    // 44 (0x2C) and gives 0x2C2C2C.
    return static_cast<DWORD>(ratio & 0xFF) * 0x010101u;
}
DWORD DestWeights(int ratio)
{
    // Each byte becomes 255 - n and no channel borrows from the next, so ratio 128 gives 0x7F7F7F
    // and each channel's two weights sum to 255.
    return 0xFFFFFFu - SourceWeights(ratio);
}
} // namespace

CPlaneBase::~CPlaneBase() = default;

int CPlaneBase::GetPlaneKind()
{
    return 0;
}

int CPlaneBase::ColorKeyBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* srcRect,
                                 const SIZE* dstSize, const RECT* clip)
{
    return ColorKeyBlendBltRGB(src, x, y, DestWeights(ratio), SourceWeights(ratio), srcRect, dstSize, clip);
}

int CPlaneBase::BlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* srcRect, const SIZE* dstSize,
                         const RECT* clip)
{
    return BlendBltRGB(src, x, y, DestWeights(ratio), SourceWeights(ratio), srcRect, dstSize, clip);
}

int CPlaneBase::AlphaBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* srcRect,
                              const SIZE* dstSize, const RECT* clip)
{
    return AlphaBlendBltRGB(src, x, y, DestWeights(ratio), SourceWeights(ratio), srcRect, dstSize, clip);
}

int CPlaneBase::AlphaBlendBltRGB(CPlaneBase*, int, int, DWORD, DWORD, const RECT*, const SIZE*, const RECT*)
{
    return 0;
}

int CPlaneBase::AlphaBlt(CPlaneBase*, int, int, const RECT*, const SIZE*, const RECT*)
{
    return 0;
}

bool CPlaneBase::IsAlpha()
{
    return false;
}

int CPlaneBase::TransparentBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* srcRect,
                                    const SIZE* dstSize, const RECT* clip)
{
    // A full ratio skips the weighted path entirely, so ratios of 255 and above never reach the
    // low-byte weights.
    if (ratio >= 255) return TransparentBlt(src, x, y, srcRect, dstSize, clip);
    // The null check keeps IsAlpha from being called on a missing source; a null source goes on to
    // ColorKeyBlendBlt.
    if (src && src->IsAlpha()) return AlphaBlendBlt(src, x, y, ratio, srcRect, dstSize, clip);
    return ColorKeyBlendBlt(src, x, y, ratio, srcRect, dstSize, clip);
}

int CPlaneBase::TransparentBlt(CPlaneBase* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                               const RECT* clip)
{
    if (src && src->IsAlpha()) return AlphaBlt(src, x, y, srcRect, dstSize, clip);
    return ColorKeyBlt(src, x, y, srcRect, dstSize, clip);
}

int CPlaneBase::AnchorBlt(CPlaneBase* src, int x, int y, int anchor, int ratio)
{
    if (!src) return -1;
    int w = 0;
    int h = 0;
    src->GetSize(&w, &h);
    switch (anchor) {
    case 0:
        // The halving truncates: a source 5 pixels wide anchored at x = 100 starts at 98, which
        // puts its pixel 2 on x.
        x -= w >> 1;
        y -= h >> 1;
        break;
    case 1:
        break;
    case 2:
        x -= w;
        break;
    case 3:
        y -= h;
        break;
    case 4:
        x -= w;
        y -= h;
        break;
    default:
        return -2;
    }
    return TransparentBlendBlt(src, x, y, ratio, nullptr, nullptr, nullptr);
}

int CPlaneBase::Create(int, int, bool)
{
    return 1;
}

int CPlaneBase::GetAlphaAt(int x, int y)
{
    int w = 0;
    int h = 0;
    GetSize(&w, &h);
    // A 10x10 plane answers 255 at (9, 9) and 0 at (10, 0) or (-1, 0).
    return x >= 0 && x < w && y >= 0 && y < h ? 255 : 0;
}

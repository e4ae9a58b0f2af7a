#pragma once

// The steps of the display plane's software blits (draw/CPlane.h) on the
// display layouts (types 2-8), in the step shape of BltWalk.h; the sampled
// walk takes them through StepRows (SampleWalk.h).
//
// The display plane's colour key compares only the bits of a pixel that carry
// colour (ColourBits): bit 15 of a 555 word and the top byte of a 32-bit pixel
// may hold anything. Its blend works on each colour channel in place, by the
// channel's mask.
#include "draw/pixel/LayoutSwitch.h"
#include "draw/pixel/PixelLayout.h"

#include <array>
#include <cstdint>

namespace pixel {

// The bits of a raw pixel of display layout L that carry colour: the 8-bit
// index, all 16 bits of a 565 word, the low 15 of a 555 word, the three colour
// bytes of the 24- and 32-bit layouts.
template <class L>
constexpr DWORD kColourBits = L::kBytes == 1   ? 0xFFu
                              : L::kBytes == 2 ? (L::kWord555 ? 0x7FFFu : 0xFFFFu)
                                               : 0xFFFFFFu;

// The same for a layout chosen at run time; 0 for a type that is not a
// display layout.
inline DWORD ColourBitsOf(int type)
{
    DWORD bits = 0;
    VisitDisplayLayout(type, [&](auto layout) { bits = kColourBits<decltype(layout)>; });
    return bits;
}

// The red, green and blue masks of a 16- or 32-bit display layout.
template <class L> constexpr std::array<DWORD, 3> ChannelMasks()
{
    if constexpr (L::kBytes == 2)
        return L::kWord555 ? std::array<DWORD, 3>{0x7C00, 0x03E0, 0x001F}
                           : std::array<DWORD, 3>{0xF800, 0x07E0, 0x001F};
    else
        return {0xFFu << (8 * L::kRed), 0xFF00, 0xFFu << (8 * L::kBlue)};
}

// Runs Step where the source pixel's colour bits differ from the key's:
// mask is the source layout's ColourBits, key the key with only those bits.
template <class L, class Step> struct ColourBitsKeyStep
{
    Step step;
    DWORD key;
    DWORD mask;
    void operator()(BYTE* d, const BYTE* s) const
    {
        if ((L::Load(s) & mask) != key) step(d, s);
    }
};

// Source weights ws and destination weights wd (red, green, blue; 0-255 each)
// on every colour channel: per mask M of the layout, M AND ((ws x (s AND M) +
// wd x (d AND M)) >> 8), so the carry out of a channel is lost and the bits
// outside the masks become 0. 24-bit pixels byte by byte, bytes 0, 1, 2
// weighted by the red, green and blue pairs whatever colour they hold.
template <class L> struct ChannelBlendStep
{
    static_assert(L::kBytes > 1, "index pixels are not blended");
    std::array<unsigned, 3> ws;
    std::array<unsigned, 3> wd;
    void operator()(BYTE* d, const BYTE* s) const
    {
        if constexpr (L::kBytes == 3) {
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<BYTE>((ws[c] * s[c] + wd[c] * d[c]) >> 8);
        } else {
            constexpr std::array<DWORD, 3> masks = ChannelMasks<L>();
            const DWORD sv = L::Load(s);
            const DWORD dv = L::Load(d);
            std::uint64_t out = 0;
            for (int c = 0; c < 3; ++c) {
                const std::uint64_t m = masks[c];
                out |= m & ((ws[c] * (sv & m) + wd[c] * (dv & m)) >> 8);
            }
            L::Store(d, static_cast<DWORD>(out));
        }
    }
};

// The weights of a 0xRRGGBB word, red first.
inline std::array<unsigned, 3> ChannelWeights(DWORD rgb)
{
    return {rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF};
}

} // namespace pixel

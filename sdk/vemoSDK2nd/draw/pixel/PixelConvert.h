#pragma once

// Converting one pixel from one layout to another (layout traits in
// PixelLayout.h). The rules are fixed bit operations:
//   - the same layout copies the pixel unchanged (kCopyBytes bytes: byte 3 of
//     the 32-bit layouts included, byte 3 of the alpha-16 layouts left alone);
//   - otherwise the pixel is widened to 8-bit channels and packed again, so
//     narrowing drops low bits, widening shifts in zeros, alpha moves between
//     4 and 8 bits by shifts of 4, a plain pixel becomes opaque in an alpha
//     layout and loses its alpha otherwise, byte 3 of a plain 32-bit layout
//     and bit 15 of a plain 555 word are written as 0;
//   - a 555 word put into the alpha-555 layout keeps its bit 15 (the only
//     writer of a 555 word, besides same-layout copies, that does).
#include "draw/pixel/PixelLayout.h"

#include <cstring>
#include <type_traits>

namespace pixel {

// The raw destination pixel for a raw source pixel.
template <class Src, class Dst> inline DWORD PixelConvert(DWORD v)
{
    if constexpr (std::is_same_v<Src, Dst>) {
        return v;
    } else if constexpr (Src::kWord555 && Dst::kWord555 && Dst::kAlpha) {
        return (v & 0xFFFF) | (Dst::Pack(Src::Widen(v)) & 0xFF0000);
    } else {
        return Dst::Pack(Src::Widen(v));
    }
}

// Converts the source pixel at s into the destination pixel at d.
template <class Src, class Dst> inline void ConvertPixel(BYTE* d, const BYTE* s)
{
    if constexpr (std::is_same_v<Src, Dst>)
        std::memcpy(d, s, Dst::kCopyBytes);
    else
        Dst::Store(d, PixelConvert<Src, Dst>(Src::Load(s)));
}

} // namespace pixel

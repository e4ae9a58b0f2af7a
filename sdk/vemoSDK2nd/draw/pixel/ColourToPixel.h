#pragma once

// The raw pixel of a colour (a COLORREF: red in the low byte) in a layout:
// the layout packs the colour's red, green and blue bytes with alpha 0, so
// narrow channels lose their low bits, the 8-bit index is the nearest palette
// entry, and byte 3 of the plain 32-bit layouts is 0.
#include "draw/pixel/LayoutSwitch.h"
#include "draw/pixel/PixelLayout.h"

namespace pixel {

template <class L> DWORD ColourToPixel(COLORREF colour)
{
    return L::Pack(Channels{GetRValue(colour), GetGValue(colour), GetBValue(colour), 0});
}

// The same for a colour layout chosen at run time (types 3-8 and 10-13);
// 0xFFFFFFFF for every other type.
inline DWORD ColourToPixel(int type, COLORREF colour)
{
    DWORD value = 0xFFFFFFFFu;
    VisitColourLayout(type, [&](auto layout) { value = ColourToPixel<decltype(layout)>(colour); });
    return value;
}

} // namespace pixel

#pragma once

// Surface types: the code of a plane's pixel layout, on which every blit
// dispatches.
//
//   code  layout                        bytes  one pixel
//   -1    no surface given                 -
//    0    no pixels (not made, released)   -
//    1    a format the kit does not know   -
//    2    8-bit palette index              1   index
//    3    16-bit 5-6-5                     2   word: red 11-15, green 5-10, blue 0-4
//    4    16-bit 5-5-5                     2   word: red 10-14, green 5-9, blue 0-4; bit 15 written 0
//    5    24-bit, blue first               3   blue, green, red
//    6    24-bit, red first                3   red, green, blue
//    7    32-bit, blue first               4   blue, green, red, 0
//    8    32-bit, red first                4   red, green, blue, 0
//   10    5-6-5 with alpha                 4   565 word, alpha 0-15, unused byte
//   11    5-5-5 with alpha                 4   555 word, alpha 0-15, unused byte
//   12    32-bit with alpha, blue first    4   blue, green, red, alpha 0-255
//   13    32-bit with alpha, red first     4   red, green, blue, alpha 0-255
//
// Code 9 is never produced. Types 2 to 8 are display formats; 10 to 13 exist
// only as planes in ordinary memory. Alpha 0 is transparent, 15 or 255 opaque.
#include "platform/display/PixelFormat.h"

namespace SurfaceType {

constexpr int None = -1;
constexpr int Empty = 0;
constexpr int Unknown = 1;
constexpr int Palette8 = 2;
constexpr int RGB565 = 3;
constexpr int RGB555 = 4;
constexpr int BGR24 = 5;
constexpr int RGB24 = 6;
constexpr int BGRX32 = 7;
constexpr int RGBX32 = 8;
constexpr int A565 = 10;
constexpr int A555 = 11;
constexpr int ARGB = 12; // bytes blue, green, red, alpha
constexpr int ABGR = 13; // bytes red, green, blue, alpha

// Number of codes a dispatch table must cover (0 to 13).
constexpr int Count = 14;

// The alpha layout used for alpha planes while the given display type is the
// primary's; 0 for types that are not display types.
constexpr int AlphaLayoutOf(int displayType)
{
    switch (displayType) {
    case Palette8:
    case RGB555:
        return A555;
    case RGB565:
        return A565;
    case BGR24:
    case BGRX32:
        return ARGB;
    case RGB24:
    case RGBX32:
        return ABGR;
    default:
        return 0;
    }
}

// The display type of a surface format: 2 for 8 bits, 3-8 for the 16-, 24-
// and 32-bit formats of those layouts' masks, Unknown for any other format.
constexpr int OfFormat(const platform::PixelFormat& f)
{
    const bool bgr = f.redMask == 0xFF0000 && f.greenMask == 0xFF00 && f.blueMask == 0xFF;
    const bool rgb = f.redMask == 0xFF && f.greenMask == 0xFF00 && f.blueMask == 0xFF0000;
    switch (f.bitCount) {
    case 8:
        return Palette8;
    case 16:
        if (f.redMask == 0xF800 && f.greenMask == 0x07E0 && f.blueMask == 0x001F) return RGB565;
        if (f.redMask == 0x7C00 && f.greenMask == 0x03E0 && f.blueMask == 0x001F) return RGB555;
        return Unknown;
    case 24:
        return bgr ? BGR24 : rgb ? RGB24 : Unknown;
    case 32:
        return bgr ? BGRX32 : rgb ? RGBX32 : Unknown;
    default:
        return Unknown;
    }
}

} // namespace SurfaceType

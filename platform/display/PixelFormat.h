#pragma once

#include "platform/Types.h"

// The description of a surface's pixels, as the display layer reports it: the
// bits per pixel and the masks of the red, green and blue bits within one
// pixel read as a little-endian word. An 8-bit palette format has no masks.
namespace platform {

struct PixelFormat
{
    int bitCount = 0;
    DWORD redMask = 0;
    DWORD greenMask = 0;
    DWORD blueMask = 0;
};

inline bool operator==(const PixelFormat& a, const PixelFormat& b)
{
    return a.bitCount == b.bitCount && a.redMask == b.redMask && a.greenMask == b.greenMask &&
           a.blueMask == b.blueMask;
}

// The display formats the layer offers.
inline constexpr PixelFormat kFormatPalette8{8, 0, 0, 0};
inline constexpr PixelFormat kFormat565{16, 0xF800, 0x07E0, 0x001F};
inline constexpr PixelFormat kFormat555{16, 0x7C00, 0x03E0, 0x001F};
inline constexpr PixelFormat kFormatBgr24{24, 0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr PixelFormat kFormatRgb24{24, 0x0000FF, 0x00FF00, 0xFF0000};
inline constexpr PixelFormat kFormatBgrx32{32, 0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr PixelFormat kFormatRgbx32{32, 0x0000FF, 0x00FF00, 0xFF0000};

// Bytes one pixel of the format takes (0 for bit counts that are not a whole
// number of bytes).
inline int BytesPerPixel(const PixelFormat& f)
{
    return f.bitCount > 0 && f.bitCount % 8 == 0 ? f.bitCount / 8 : 0;
}

} // namespace platform

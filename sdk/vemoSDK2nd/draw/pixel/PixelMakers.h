#pragma once

// Building one 32-bit pixel from red, green and blue bytes, for the blit
// families that compute channels and store whole pixels.
#include "platform/Types.h"

namespace pixel {

// Type 12: blue, green, red, 255.
constexpr DWORD MakePixelARGB(BYTE r, BYTE g, BYTE b)
{
    return 0xFF000000u | static_cast<DWORD>(r) << 16 | static_cast<DWORD>(g) << 8 | b;
}
// Type 13: red, green, blue, 255.
constexpr DWORD MakePixelABGR(BYTE r, BYTE g, BYTE b)
{
    return 0xFF000000u | static_cast<DWORD>(b) << 16 | static_cast<DWORD>(g) << 8 | r;
}
// Type 8: red, green, blue, 0.
constexpr DWORD MakePixelXBGR(BYTE r, BYTE g, BYTE b)
{
    return static_cast<DWORD>(b) << 16 | static_cast<DWORD>(g) << 8 | r;
}

} // namespace pixel

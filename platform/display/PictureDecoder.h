#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <memory>
#include <vector>

// The system's picture decoders: PNG (libpng), JPEG (libjpeg) and GIF
// (giflib, the first frame on its logical screen) read from memory into 32-bit
// pixels. The stand-in for the operating system's picture objects; sizes are
// in pixels.
namespace platform {

// Pictures with more pixels than this, or wider or higher than
// kMaxPictureSide, are refused.
inline constexpr long long kMaxPicturePixels = 1LL << 26;
inline constexpr int kMaxPictureSide = 32767;

struct Picture
{
    int width = 0;
    int height = 0;
    // Rows top down, width * 4 bytes each: blue, green, red, alpha.
    std::vector<BYTE> pixels;
};

// The picture the data holds, or null when no decoder takes it (an unknown
// format, damaged or truncated data, a size past the limits).
std::unique_ptr<Picture> DecodePicture(const BYTE* data, std::size_t size);

} // namespace platform

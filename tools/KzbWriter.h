#pragma once

// The writer of the kit's alpha image files ("kzb"): a 24-byte header of
// little-endian 32-bit numbers, then the pixels, stored as they are or as an
// LZSS stream. A build-time helper for test fixtures and the demo data.
//
//   offset  0  24, the size of the header (the reader does not look at it)
//   offset  4  width
//   offset  8  height
//   offset 12  0 = pixels stored as they are, 1 = LZSS-packed
//   offset 16  width x height x 4, the number of pixel bytes after unpacking
//   offset 20  the number of bytes stored after the header (not read either)
//   offset 24  the pixels, top row first, bytes blue, green, red, alpha

#include "PackWriter.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace vmo_tools {

// pixels: width x height x 4 bytes (blue, green, red, alpha per pixel, top row
// first). Throws std::invalid_argument for a size that does not match them.
inline std::vector<BYTE> BuildKzb(int width, int height, const std::vector<BYTE>& pixels, bool packed)
{
    if (width <= 0 || height <= 0) throw std::invalid_argument("kzb: the size must be positive");
    const unsigned long long count =
        static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4;
    if (count > 0xFFFFFFFFu || count != pixels.size())
        throw std::invalid_argument("kzb: the pixels do not match the size");
    const std::vector<BYTE> stored = packed ? LzssEncode(pixels) : pixels;
    std::vector<BYTE> out(24 + stored.size(), 0);
    auto put32 = [&](std::size_t at, unsigned long long v) {
        for (int k = 0; k < 4; ++k)
            out[at + k] = static_cast<BYTE>(v >> (8 * k));
    };
    put32(0, 24);
    put32(4, static_cast<unsigned long long>(width));
    put32(8, static_cast<unsigned long long>(height));
    put32(12, packed ? 1 : 0);
    put32(16, count);
    put32(20, stored.size());
    if (!stored.empty()) std::memcpy(out.data() + 24, stored.data(), stored.size());
    return out;
}

} // namespace vmo_tools

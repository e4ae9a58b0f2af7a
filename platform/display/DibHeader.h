#pragma once

#include "platform/Types.h"

#include <cstddef>

// The header of a device-independent bitmap (the part of a .bmp file after its
// 14-byte file header, or a bitmap handed over by an image plug-in): the old
// 12-byte core header or the 40-byte header and its longer successors (52, 56,
// 108, 124 bytes), followed by the colour masks and the colour table. Every
// field is read from bytes within the given size; nothing is trusted.
namespace platform {

// Compression codes of a bitmap header.
inline constexpr DWORD kBiRgb = 0;
inline constexpr DWORD kBiRle8 = 1;
inline constexpr DWORD kBiRle4 = 2;
inline constexpr DWORD kBiBitfields = 3;

// Images with more pixels than this are refused.
inline constexpr long long kMaxDibPixels = 1LL << 28;

struct DibHeader
{
    int headerSize = 0;
    int width = 0;        // > 0
    int height = 0;       // number of rows, > 0
    int storedHeight = 0; // the height as stored: negative for rows stored top row first
    bool topDown = false;
    int bitCount = 0; // 1, 2, 4, 8, 16, 24 or 32
    DWORD compression = kBiRgb;
    // Where the red, green and blue bits of a 16- or 32-bit pixel are (16
    // bits without masks: 5-5-5; 32 bits without masks: blue in byte 0).
    DWORD redMask = 0;
    DWORD greenMask = 0;
    DWORD blueMask = 0;
    // The colour table of bit counts up to 8: colourCount entries of
    // colourBytes bytes (blue, green, red, and for 4-byte entries one unused).
    const BYTE* colours = nullptr;
    int colourCount = 0;
    int colourBytes = 4;
    // Bytes of the header with its masks and colour table.
    std::size_t tableEnd = 0;
    // Uncompressed data: bytes of one stored row (a multiple of 4) and of all
    // rows. 0 for run-length data.
    std::size_t stride = 0;
    std::size_t imageBytes = 0;
};

// Reads the header at info (infoSize bytes available there). False for a
// header that does not fit, a size or bit count that is not one of the above,
// a compression that does not suit the bit count (run-length data must be
// stored bottom row first), a width or height of 0, an image larger than
// kMaxDibPixels, or a colour table or masks reaching past infoSize.
bool ReadDibHeader(const BYTE* info, std::size_t infoSize, DibHeader* out);

} // namespace platform

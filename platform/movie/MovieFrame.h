#pragma once

// Where a movie frame is to be written: a plane in memory in one of the
// display layer's pixel formats.
//
// What the kit may rely on:
// - The formats taken are 565, 555, 24-bit (both byte orders) and 32-bit
//   (both byte orders) of PixelFormat.h; the palette format is refused.
// - The frame is written into width x height pixels from `pixels`, rows
//   `pitch` bytes apart, top row first; the width and height must be the
//   movie's own (no scaling). Bytes outside those pixels are not touched.
// - Byte 3 of 32-bit pixels is 0 and bit 15 of 555 words is 0, as the kit's
//   plain layouts keep them. Colours are BT.601 conversions of the video's
//   YUV (studio range unless the stream says full range); 16-bit layouts may
//   be dithered.
#include "platform/display/PixelFormat.h"
#include "platform/Types.h"

namespace platform {

struct FrameTarget
{
    BYTE* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    PixelFormat format;
};

bool IsMovieFrameFormat(const PixelFormat& format);

} // namespace platform

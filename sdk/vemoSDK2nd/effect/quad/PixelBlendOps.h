#pragma once

// One-pixel blend and packing operations shared by the blit families. Each
// works in place on one destination pixel inside a locked plane and looks
// its products up in the start-up blend tables (draw/blit/BlendTables.h); the
// callers keep ratios within 0-255 and pass addresses of whole pixels. Every
// blend treats the three colour bytes alike, so one operation serves both
// channel orders of a layout pair; the Rev forms give the same bytes and
// exist for the loops of the red-first layouts.
//
//   BlendPixel24    bytes 0-2: d += BlendDiffTable[r][s - d] (truncated toward
//                   zero, so d stays between its old value and s); ratio 255
//                   copies s, 0 changes nothing; nothing else written
//   BlendPixel32    as BlendPixel24, then byte 3 := 0
//   BlendPixelARGB  as BlendPixel24 at the weight MUL[a][r] (a = source byte
//                   3), then byte 3 := 255
//   BlendPixelA565  colour words: w = MUL[16 a][r] (a = source alpha byte
//                   0-15, so at most 240); each widened channel
//                   INV[w][d] + MUL[w][s], packed back; alpha and pad bytes
//                   of the destination kept
//   BlendPixelA555  the same in 555 (bit 15 of the result 0)
//   PackPixel565    word := ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3)
//   PackPixel555    word := ((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3)
//                   (only the low 8 bits of each channel count)
//
// The blends are the one-weight rule of the blend family (blend::WeightBlend),
// which its loops and the quad and silhouette loops run inline.
#include "draw/pixel/PixelLayout.h"
#include "effect/blend/BlendSteps.h"
#include "platform/Types.h"

inline void BlendPixel24(BYTE* dst, const BYTE* src, int ratio)
{
    blend::WeightBlend<pixel::LayoutBGR24, pixel::LayoutBGR24>{static_cast<unsigned>(ratio)}(dst, src);
}
inline void BlendPixel24Rev(BYTE* dst, const BYTE* src, int ratio)
{
    blend::WeightBlend<pixel::LayoutRGB24, pixel::LayoutRGB24>{static_cast<unsigned>(ratio)}(dst, src);
}
inline void BlendPixel32(BYTE* dst, const BYTE* src, int ratio)
{
    blend::WeightBlend<pixel::LayoutBGRX32, pixel::LayoutBGRX32>{static_cast<unsigned>(ratio)}(dst, src);
}
inline void BlendPixel32Rev(BYTE* dst, const BYTE* src, int ratio)
{
    blend::WeightBlend<pixel::LayoutRGBX32, pixel::LayoutRGBX32>{static_cast<unsigned>(ratio)}(dst, src);
}
inline void BlendPixelARGB(BYTE* dst, const BYTE* src, int ratio)
{
    blend::WeightBlend<pixel::LayoutARGB, pixel::LayoutARGB>{static_cast<unsigned>(ratio)}(dst, src);
}
inline void BlendPixelA565(BYTE* dst, const BYTE* src, int ratio)
{
    blend::WeightBlend<pixel::LayoutA565, pixel::LayoutA565>{static_cast<unsigned>(ratio)}(dst, src);
}
inline void BlendPixelA555(BYTE* dst, const BYTE* src, int ratio)
{
    blend::WeightBlend<pixel::LayoutA555, pixel::LayoutA555>{static_cast<unsigned>(ratio)}(dst, src);
}

inline void PackPixel565(BYTE* word, int red, int green, int blue)
{
    pixel::Store16(word, pixel::Pack565(pixel::Channels{static_cast<BYTE>(red), static_cast<BYTE>(green),
                                                        static_cast<BYTE>(blue), 255}));
}
inline void PackPixel555(BYTE* word, int red, int green, int blue)
{
    pixel::Store16(word, pixel::Pack555(pixel::Channels{static_cast<BYTE>(red), static_cast<BYTE>(green),
                                                        static_cast<BYTE>(blue), 255}));
}

#pragma once

// One-pixel operations of the blend family that other drawing code calls
// directly. The caller passes addresses of whole pixels inside locked planes;
// nothing is checked.
#include "platform/Types.h"

// Writes byte 0 := first, byte 1 := second, byte 2 := third; nothing else.
inline void SetPixelBytes(BYTE* pixel, BYTE first, BYTE second, BYTE third)
{
    pixel[0] = first;
    pixel[1] = second;
    pixel[2] = third;
}

// Writes byte 2 := first, byte 1 := second, byte 0 := third; nothing else.
inline void SetPixelBytesReversed(BYTE* pixel, BYTE first, BYTE second, BYTE third)
{
    pixel[2] = first;
    pixel[1] = second;
    pixel[0] = third;
}

// A 5-6-5 destination pixel (2 bytes) under a 5-6-5-with-alpha source pixel
// (colour word, alpha byte): the destination becomes
// Level565Table[15 - a][destination] + Level565Table[a][source colour], with a
// the low four bits of the source's alpha byte. Only the destination word is
// written.
void AlphaPixel565(BYTE* dst, const BYTE* src);

// Fills ramp[0..255] with the alpha ramp of a grey level: a (its low 8 bits)
// up to level t1, rising (or falling) linearly to b at t2 (each value cut
// toward zero and clamped to 0-255), b (its low 8 bits) from t2 on. Where t2
// <= t1 the b part overwrites the a part from t2 on. Returns ramp.
BYTE* BuildAlphaRamp(BYTE* ramp, int t1, int t2, int a, int b);

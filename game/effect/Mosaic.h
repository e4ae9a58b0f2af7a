#pragma once

#include "platform/Types.h"

class CDIB32;

// The game's mosaic of a 32-bit DIB, softer than the kit's: after the blocks
// are filled, the seams between blocks are blended.

// Fills every n x n block of the area (rect cut to the DIB; the whole DIB for
// null; the last column and row of blocks cut at the area's edge) with the
// colour of its top-left pixel, the fourth byte cleared. -2 for n below 1
// (nothing drawn), else 0.
int MosaicFill(CDIB32* dib, int n, const RECT* rect = nullptr);

// MosaicFill, then the seams softened: for each block B not in the first or
// last row or column of blocks and not of the DIB's colour key, with C the block
// to its right, D the one below and E the one diagonally below, the two
// columns either side of the B|C seam (rows 1 to n-1 of B) get the average
// of B and C, the two rows either side of the B/D seam (columns 1 to n-1)
// the average of B and D, and the 2 x 2 pixels at the corner the average of
// all four, each unless that neighbour is of the key colour. The seams of
// the first row and column of blocks stay hard.
// 0 done; -2 for n < 2; 2 when the area is narrower or lower than 4 pixels
// or has fewer than two blocks across or down (nothing drawn).
int MosaicBlt(CDIB32* dib, int n, const RECT* rect = nullptr);

// MosaicBlt of a whole 16-bit plane (565, or 555 when is555), its words
// locked by the caller: the pixels the plane would get if it were copied
// into a 32-bit DIB whose colour key is key (each channel widened with zero
// low bits), MosaicBlt there, and copied back (the low bits dropped, bit 15
// of a 555 word 0). The same results as MosaicBlt.
int MosaicBltWords(BYTE* bits, long long pitch, int width, int height, bool is555, int n, DWORD key);

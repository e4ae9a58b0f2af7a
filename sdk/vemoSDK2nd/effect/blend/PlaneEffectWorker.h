#pragma once

// The effects of the blend family that work on a rectangle of one plane: the
// mosaic and the colour inversion. rect is the rectangle already cut to the
// plane (it may be empty or inverted: then nothing changes). Both answer 0
// when the type has a worker (3-8, 10-13) and -1 otherwise (nothing changed).
#include "draw/SSurfaceInfo.h"
#include "platform/Types.h"

// Each step x step block of rect, the grid anchored at rect's top-left
// corner, takes the whole pixel of its top-left pixel (the alpha-16 layouts
// their colour word and alpha byte, not the fourth byte). step > 0.
int MosaicBltWorker(const SSurfaceInfo& info, int type, const RECT& rect, int step);

// Inverts every pixel of rect: 565 all 16 bits; 555 the low 15 bits; 24-bit
// the three bytes; plain 32-bit the low 24 bits; alpha-16 the colour word,
// alpha := 15; alpha-32 the colour bytes, alpha := 0.
int FlushBltWorker(const SSurfaceInfo& info, int type, const RECT& rect);

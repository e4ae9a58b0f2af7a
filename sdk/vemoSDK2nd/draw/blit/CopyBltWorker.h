#pragma once

// The copy-and-convert workers: a rectangle of one plane onto another,
// converting every pixel from the source's surface type to the destination's
// (draw/pixel/PixelConvert.h), clipped and stretched by BltClipSetup. No key,
// no blending. The served pairs, source -> destinations:
//   3 -> 3 4 5 6 7 8 10           4 -> 2 3 4 5 6 7 8 11
//   5 -> 3 4 5 6 7 8 12           6 -> 3 4 5 6 7 8 12 13
//   7 -> 3 4 5 6 7 8 12           8 -> 3 4 5 6 7 8 12 13
//   10, 11, 12, 13 -> 3 4 5 6 7 8 10 11 12 13
// (2 is reached only from 4, through PaletteMatchTable.)
#include "draw/blit/SBlt.h"

// Whether the pair has a worker.
bool HasCopyBltWorker(int srcType, int dstType);

// Runs the pair's worker: 0 drawn, 1 nothing visible, -1 the pair has none.
int CopyBltWorker(const SBlt& blt);

// The opaque converters from a 32-bit DIB (the record's source; bytes blue,
// green, red, alpha; the alpha not read, the source type not either) into the
// alpha layouts 10, 11 and 13: every pixel written, opaque. 0 drawn, 1 nothing
// visible, -1 another destination type.
int OpaqueDIBBltWorker(const SBlt& blt);

#pragma once

// The loops of the fast plane's quad copy (CFastPlane::QuadBlt): the quad walk
// (effect/quad/QuadWalk.h) with one pixel step per layout pair (destination
// <- source, s the source pixel, d the destination pixel):
//   each of 3-8 and 10-13 onto itself
//                        skip s = key (16-bit: the word; 10, 11: the colour
//                        word; 24-bit: three bytes; 7, 8: all 32 bits; 12, 13:
//                        bytes 0-2); else copy (10, 11: colour word and alpha,
//                        the pad byte kept; 7, 8, 12, 13: all four bytes)
//   3 <- 10, 4 <- 11     never skipped; d = L[15 - a][d] + L[a][colour word]
//   5 <- 12, 6 <- 13     never skipped; bytes 0-2 moved toward s by a / 255
//   7 <- 12, 8 <- 13     as above, byte 3 of d = 0
//   10 <- 3, 11 <- 4     skip s = key; colour word = s, alpha 15, pad kept
//   12, 13 <- 5, 6, 7, 8 skip s = key; bytes 0-2 = s's channels in the
//                        destination's order, byte 3 = 255
#include "effect/quad/QuadDispatch.h"
#include "platform/Types.h"

// The family's loop of the pair: true when it served it. key: the source's
// colour key in the source's format (not read by the alpha-source loops).
bool QuadBltWorker(const SBlt& blt, const SQuadArgs& corners, DWORD key);

// Whether the pair is served.
bool IsQuadBltPair(int srcType, int dstType);

// Whether the pair's loop tests the source's colour key.
bool QuadBltReadsKey(int srcType, int dstType);

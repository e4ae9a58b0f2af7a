#pragma once

// The quad blend: a convex polygon of a source plane mapped onto a convex
// polygon of the screen plane (g_screenPlane) by the quad walk
// (effect/quad/QuadWalk.h), each visited screen pixel blended toward its
// source pixel at one ratio (its low 8 bits), source pixels equal to the
// source's colour key left out. For a source with per-pixel alpha the alpha
// is folded into the ratio.
//
// Loops (screen <- source), r the ratio, a the source alpha, K the key:
//   3 <- 3, 4 <- 4      skip s = K or d = s; level l = r >> 4;
//                       d = L[15 - l][d] + L[l][s]
//   3 <- 10, 4 <- 11    skip colour word = K; l = MUL[r][16 a] >> 4, as above
//   5 6 7 8 onto themselves
//                       skip on the key (24-bit: three bytes, 32-bit: all
//                       four); bytes 0-2 moved toward s by r
//   5 <- 12, 6 <- 13, 7 <- 12, 8 <- 13, 12 <- 12, 13 <- 13
//                       skip when bytes 0-2 equal the key's; bytes 0-2 moved
//                       by MUL[a][r]
//   10 <- 10, 11 <- 11  skip colour word = K; each widened channel
//                       MUL[w][s] + INV[w][d] with w = MUL[16 a][r]; the
//                       screen's alpha and pad bytes kept
// Byte 3 of the 32-bit screens: 0 on 7 and 8, 255 on 12 and 13.
//
// Results: 0 drawn or nothing visible (also two planes of one layout without
// a loop); 1 the screen plane or the source is missing or cannot be locked;
// 2 a pair of different layouts without a loop.
#include "effect/quad/QuadDispatch.h"
#include "platform/Types.h"

class CFastPlane;

int QuadBlendBlt(CFastPlane* src, const POINT* srcPoints, const POINT* dstPoints, int ratio, const RECT* clip,
                 BYTE extraStep, int count);

// The family's loop of the pair: true when it served it.
bool QuadBlendBltWorker(const SBlt& blt, const SQuadArgs& corners, DWORD key, int ratio);

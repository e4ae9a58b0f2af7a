#pragma once

// The worker families of the blend and alpha blits. Each runs the clip and
// stretch set-up (BltClipSetup) and the blit walk over one layout pair with
// the pair's pixel rule (effect/blend/BlendSteps.h). Every function answers 0
// when it drew, 1 when nothing was visible and -1 when the pair has no worker
// in the family (nothing drawn). Ratios count by their low 8 bits.
//
// Served pairs (destination <- source):
//   blends (one or two ratios, plain or keyed):
//       each of 3-8 and 10-13 onto itself; 3 <- 10, 4 <- 11, 5 <- 12, 7 <- 12,
//       6 <- 13, 8 <- 13
//   alpha blit: 3 <- 10, 10 <- 10, 4 <- 11, 11 <- 11, 5 <- 12, 7 <- 12,
//       12 <- 12, 6 <- 13, 8 <- 13, 13 <- 13
//   alpha blit scaled by a ratio: 3 <- 10, 4 <- 11, 5 <- 12, 7 <- 12, 6 <- 13,
//       8 <- 13
//   pattern blit: each of 3-8 onto itself and the six pairs just above
//   alpha from grey: 10 <- 3, 10, 11 <- 4, 11, 12 <- 5, 7, 12, 13 <- 6, 8, 13
//   colour copy keeping alpha: each of 10-13 onto itself
#include "draw/blit/SBlt.h"

int RatioBlendBltWorker(const SBlt& blt, int ratio);
// key: the source's colour key in the source's pixel format.
int KeyBlendBltWorker(const SBlt& blt, DWORD key, int ratio);
int RatioBlendBlt2Worker(const SBlt& blt, int srcRatio, int dstRatio);
int KeyBlendBlt2Worker(const SBlt& blt, DWORD key, int srcRatio, int dstRatio);
int InnerAlphaBltWorker(const SBlt& blt);
int InnerAlphaBlendBltWorker(const SBlt& blt, int ratio);
// pattern: 16 rows of 16 weights, indexed by the source pixel's row and
// column, each & 15.
int PatternAlphaBltWorker(const SBlt& blt, const BYTE* pattern);
// ramp: 256 alpha values indexed by grey level (BuildAlphaRamp).
int MakeAlphaFromGreyWorker(const SBlt& blt, const BYTE* ramp);
int CopyColorKeepAlphaWorker(const SBlt& blt);

#pragma once

// The workers of the additive and subtractive blits: a rectangle of a source
// plane added to (or subtracted from) a destination plane channel by channel
// with saturation, clipped and stretched by BltClipSetup (see
// effect/add/AddSubSteps.h for the arithmetic of every pair). The served
// pairs, destination <- source, are the same in every family:
//   each of 3 4 5 6 7 8 10 11 12 13 onto itself,
//   3 <- 10, 4 <- 11, 5 <- 12, 6 <- 13, 7 <- 12, 8 <- 13.
// The ratio families take the ratio's low 8 bits (255 = the full source);
// the keyed families leave out source pixels equal to the key, given in the
// source's own pixel format.
//
// Every worker returns 0 after drawing, 1 when nothing is visible and -1 when
// the pair has no worker.
#include "draw/blit/SBlt.h"

// Whether the pair has a worker (in every family alike).
bool HasAddSubBltWorker(int srcType, int dstType);

int AddBltWorker(const SBlt& blt);
int SubBltWorker(const SBlt& blt);
int AddRatioBltWorker(const SBlt& blt, int ratio);
int SubRatioBltWorker(const SBlt& blt, int ratio);
int AddKeyBltWorker(const SBlt& blt, DWORD key);
int SubKeyBltWorker(const SBlt& blt, DWORD key);
int AddKeyRatioBltWorker(const SBlt& blt, int ratio, DWORD key);
int SubKeyRatioBltWorker(const SBlt& blt, int ratio, DWORD key);

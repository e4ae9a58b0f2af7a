#pragma once

// The transparent (colour-key) workers: as the copy workers, leaving every
// destination pixel alone whose source pixel counts as the source's key (the
// test of each source layout is in draw/pixel/PixelLayout.h, IsKey). The
// served pairs: each of 3-8 and 10-13 onto itself; 3 <- 10, 4 <- 11, 5 <- 12,
// 6 <- 13, 7 <- 12, 8 <- 13 (alpha ignored); 10 <- 3, 11 <- 4 (alpha 15);
// 12 and 13 <- 5, 6, 7, 8 (alpha 255).
#include "draw/blit/SBlt.h"

bool HasColorKeyBltWorker(int srcType, int dstType);

// Runs the pair's worker with the key in the source's pixel format: 0 drawn,
// 1 nothing visible, -1 the pair has none.
int ColorKeyBltWorker(const SBlt& blt, DWORD key);

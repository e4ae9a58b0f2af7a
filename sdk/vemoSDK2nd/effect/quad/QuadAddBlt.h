#pragma once

// The quad additive blit: a convex polygon of a source plane mapped onto a
// convex polygon of the screen plane (g_screenPlane) by the quad walk
// (effect/quad/QuadWalk.h); each visited screen pixel gets its source pixel,
// weighted by the ratio (its low 8 bits), added channel by channel with
// saturation. The source's colour key plays no part. The weighting and the
// additions are those of the additive blits (effect/add/AddSubSteps.h), always
// one pixel at a time:
//   3 <- 3     Level565 at the even level (r >> 5) * 2; 4 <- 4 Level555 at r >> 4
//   5 6 7 8 onto themselves, 12 <- 12, 13 <- 13
//              bytes 0-2 times r / 255 (the source alpha not used)
//   10 <- 10, 11 <- 11
//              the widened channels times r / 255, narrowed (alpha not used)
//   3 <- 10, 4 <- 11
//              as 10 and 11, then Level565 at alpha & 14 / Level555 at alpha
//   5 <- 12, 6 <- 13, 7 <- 12, 8 <- 13
//              bytes 0-2 times r / 255, then times alpha / 255
// Written: 16-bit words whole; 24-bit screens three bytes; 7 and 8 keep byte
// 3; 10 and 11 only the colour word; 12 and 13 get alpha 255.
//
// Results: 0 drawn or nothing visible (also two planes of one layout without
// a loop); 1 the screen plane or the source is missing or cannot be locked;
// 2 a pair of different layouts without a loop.
#include "effect/quad/QuadDispatch.h"
#include "platform/Types.h"

class CFastPlane;

int QuadAddBlt(CFastPlane* src, const POINT* srcPoints, const POINT* dstPoints, int ratio, const RECT* clip,
               BYTE extraStep, int count);

// The family's loop of the pair: true when it served it.
bool QuadAddBltWorker(const SBlt& blt, const SQuadArgs& corners, int ratio);

#pragma once

#include "draw/SSurfaceInfo.h"
#include "platform/Types.h"

// The loops of the rectangle fade, one per layout: every pixel of rc
// (already cut to the plane) darkened by ratio (0-255). The 16-bit plain
// layouts take a level of the level tables (565 the even levels), all others
// multiply each colour channel through BlendMulTable. Types without a loop
// are left alone.
void FadeRectWorker(const SSurfaceInfo& info, int type, int ratio, const RECT& rc);

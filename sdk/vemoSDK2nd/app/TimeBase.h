#pragma once

#include "platform/Types.h"

// The kit's time base: milliseconds modulo 2^32 from the monotonic clock of
// platform/Clock.h (which tests replace). The clock always has millisecond
// resolution here, so the resolution requests only keep their count.
void TimeBaseInit();
// The timer period in use (ms); each call is matched by TimeResolutionEnd.
DWORD TimeResolutionBegin();
void TimeResolutionEnd();
// The current time in ms.
DWORD TimeBaseNow();

/*
 * Resolution requests only move a count that never drops below zero, and the time comes straight
 * from the platform clock.
 */
#include "app/TimeBase.h"

#include "platform/Clock.h"

namespace {
int g_nResolutionRequests = 0;
}

void TimeBaseInit() {}

DWORD TimeResolutionBegin()
{
    ++g_nResolutionRequests;
    return 1;
}

void TimeResolutionEnd()
{
    if (g_nResolutionRequests > 0) --g_nResolutionRequests;
}

DWORD TimeBaseNow()
{
    return platform::TimeGetTime();
}

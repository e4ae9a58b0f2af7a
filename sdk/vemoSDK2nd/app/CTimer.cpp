/*
 * Measures elapsed ms from TimeBaseNow; a pause records the time once, and Get reads that frozen
 * time while paused.
 */
#include "app/CTimer.h"

#include "app/TimeBase.h"

void CTimer::Reset()
{
    m_dwStartTime = TimeBaseNow();
    m_nPauseCount = 0;
}

DWORD CTimer::Get()
{
    if (m_nPauseCount > 0) return m_dwPauseTime - m_dwStartTime;
    return TimeBaseNow() - m_dwStartTime;
}

void CTimer::Pause()
{
    if (m_nPauseCount++ == 0) m_dwPauseTime = TimeBaseNow();
}

/*
 * Paces frames: SetFPS derives a 16.16 frame length, and WaitFrame advances a base time by
 * whole-millisecond steps while carrying the fraction. A 32-slot ring of frame start times feeds
 * GetRealFPS.
 */
#include "app/CFrameRateTimer.h"

#include "app/TimeBase.h"

#include "platform/Clock.h"

void CFrameRateTimer::SetFPS(DWORD fps)
{
    ResetTimer();
    ResetTotal();
    m_dwFrameCount = 0;
    m_nFrameIndex = 0;
    m_dwFPS = fps;
    if (fps != 0) {
        m_dwFraction = 0;
        // This is ms per frame in 16.16: at 30 fps it is 2184533, that is 33 ms plus 21845/65536.
        m_dwInterval = 65536000u / fps;
    }
}

void CFrameRateTimer::ResetTimer()
{
    m_dwBaseTime = TimeBaseNow();
    m_bSkip = false;
    m_nSkippedPublished = 0;
    m_nSkippedCounting = 0;
}

void CFrameRateTimer::ResetTotal()
{
    m_dwWorkTotal = 0;
}

void CFrameRateTimer::WaitFrame()
{
    const DWORD now = TimeBaseNow();
    if (m_dwFPS != 0 && m_dwFrameCount % m_dwFPS == 0) {
        m_nSkippedPublished = m_nSkippedCounting;
        m_nSkippedCounting = 0;
    }
    m_adwFrameStarts[m_nFrameIndex & 31] = now;
    // Wrapping 64 back to 32 keeps the index at 32 or more once the ring is full, which GetRealFPS
    // uses to tell a full ring from a filling one.
    if (++m_nFrameIndex == 64) m_nFrameIndex = 32;
    ++m_dwFrameCount;
    if (m_dwFPS == 0) {
        m_adwFrameWork[m_nFrameIndex & 31] = 0;
        return;
    }
    // Keeps the carry and adds one frame; the high half is this frame's whole ms. At 30 fps the
    // carries run 21845, 43690, 65535, so the fourth step is 34.
    m_dwFraction = (m_dwFraction & 0xFFFF) + m_dwInterval;
    const DWORD step = m_dwFraction >> 16;
    const DWORD elapsed = now - m_dwBaseTime;
    if (elapsed < step) {
        m_dwWorkTotal += elapsed;
        m_adwFrameWork[m_nFrameIndex & 31] = elapsed;
        m_bSkip = false;
        platform::SleepMs(step - elapsed);
        m_dwBaseTime += step;
    } else {
        DWORD late = elapsed - step;
        if (late >= 250) late = 0; // a stall: start the schedule again from now
        m_bSkip = late >= 3 * step;
        if (m_bSkip) ++m_nSkippedCounting;
        // This equals base plus step, unless a stall reset late to 0; then the schedule restarts
        // at now.
        m_dwBaseTime = now - late;
        m_adwFrameWork[m_nFrameIndex & 31] = 0;
    }
}

DWORD CFrameRateTimer::GetRealFPS() const
{
    if (m_nFrameIndex < 16) return 0;
    DWORD d;
    DWORD intervals;
    if (m_nFrameIndex < 32) {
        d = m_adwFrameStarts[m_nFrameIndex - 1] - m_adwFrameStarts[m_nFrameIndex - 16];
        intervals = 15;
    } else {
        // With the ring full, slot index & 31 holds the oldest start, 31 intervals before the
        // newest.
        d = m_adwFrameStarts[(m_nFrameIndex - 1) & 31] - m_adwFrameStarts[m_nFrameIndex & 31];
        intervals = 31;
    }
    if (d == 0) return 0;
    // Rounded to the nearest whole number: 31 intervals over 516 ms give (31000 + 258) / 516 = 60.
    return (intervals * 1000 + d / 2) / d;
}

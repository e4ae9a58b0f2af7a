#pragma once

#include "platform/Types.h"

// Paces the game loop to a number of frames per second. WaitFrame, called once
// a frame after it was presented, sleeps the rest of the frame's time; the
// frame lengths follow a 16.16 fixed-point schedule (at 30 fps 33, 33, 33, 34,
// 33, 33, 34... ms). A frame that comes three frame lengths or more late is
// counted as skipped; one 250 ms or more late restarts the schedule without
// counting. GetRealFPS measures the rate reached over the last frames.
class CFrameRateTimer
{
  public:
    CFrameRateTimer() { SetFPS(60); }

    // Restarts the schedule and the statistics; 0 means no pacing.
    void SetFPS(DWORD fps);
    DWORD GetFPS() const { return m_dwFPS; }
    void ResetTimer();
    void ResetTotal();
    void WaitFrame();
    // Late frames counted over the last complete block of fps frames.
    int GetSkipFrame() const { return m_nSkippedPublished; }
    DWORD GetRealFPS() const;

  private:
    DWORD m_dwFPS = 0;
    DWORD m_dwInterval = 0; // frame length, 16.16 fixed point
    DWORD m_dwBaseTime = 0;
    DWORD m_dwFraction = 0;
    DWORD m_dwWorkTotal = 0;
    DWORD m_adwFrameStarts[32] = {};
    DWORD m_adwFrameWork[32] = {};
    int m_nFrameIndex = 0;
    DWORD m_dwFrameCount = 0;
    bool m_bSkip = false;
    int m_nSkippedPublished = 0;
    int m_nSkippedCounting = 0;
};

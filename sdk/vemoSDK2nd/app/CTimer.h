#pragma once

#include "platform/Types.h"

// A stopwatch in milliseconds. Pause freezes the reading; there is no resume:
// Reset starts over.
class CTimer
{
  public:
    CTimer() { Reset(); }
    virtual ~CTimer() = default;

    void Reset();
    DWORD Get();
    void Pause();

  private:
    DWORD m_dwStartTime = 0;
    DWORD m_dwPauseTime = 0;
    int m_nPauseCount = 0;
};

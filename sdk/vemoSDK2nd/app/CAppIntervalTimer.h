#pragma once

// A timer ticked by every pass of the main application's message pump: while
// started, OnTimer is called once per pass. Belongs to the main thread.
class CAppIntervalTimer
{
  public:
    CAppIntervalTimer() = default;
    virtual ~CAppIntervalTimer();
    CAppIntervalTimer(const CAppIntervalTimer&) = delete;
    CAppIntervalTimer& operator=(const CAppIntervalTimer&) = delete;

    virtual void OnTimer() {}

    // Both return 0. A stopped timer leaves the list at the next tick.
    int Start();
    int Stop();
    bool IsActive() const { return !m_bStopped; }

    // One tick of every started timer, in the order they were first started.
    // A timer may start, stop or delete timers (itself included) from OnTimer;
    // timers started during a tick get their first OnTimer at the next one.
    static void TickAll();

  private:
    bool m_bStopped = true;
};

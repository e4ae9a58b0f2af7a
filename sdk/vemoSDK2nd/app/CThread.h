#pragma once

#include "platform/Thread.h"
#include "platform/Types.h"

#include <atomic>

// A thread object with a cooperative stop: the body loops while IsValid and
// sleeps with WaitStop; another thread asks it to stop with Invalidate, or
// with Stop, which also waits until the body has returned. The stop event is
// auto-reset: one Invalidate releases one WaitStop.
class CThread
{
  public:
    CThread() = default;
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // The thread body.
    virtual void ThreadProc() = 0;
    // Stops a running thread first. 0 started, 1 failed.
    virtual int Start();
    // 0 when the thread was waited for or none exists, 1 when the wait failed
    // (a thread cannot wait for itself).
    virtual int Stop();
    // Runs the body in the calling thread; 0.
    virtual int RunInCaller();
    virtual bool IsRunning();
    virtual bool IsValid();
    // Asks the body to stop: the valid flag is cleared and the stop event set.
    virtual void Invalidate();
    // 1 when the stop event was signalled, 0 on time-out, -1 when the body is
    // not running (there is no stop event). Real milliseconds.
    virtual int WaitStop(DWORD ms);
    virtual bool OpenStopEvent();
    virtual void CloseStopEvent();

  private:
    static void Entry(void* self);

    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bValid{false};
    std::atomic<bool> m_bStopEventOpen{false};
    platform::ThreadHandle m_thread;
    platform::AutoResetEvent m_stopEvent;
};

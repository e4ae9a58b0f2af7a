#pragma once

#include "platform/Thread.h"

// A lock that the thread holding it may enter again; every Enter is matched
// by one Leave.
class CCriticalSection
{
  public:
    CCriticalSection() = default;
    virtual ~CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Enter() { m_lock.Enter(); }
    void Leave() { m_lock.Leave(); }

  private:
    platform::RecursiveLock m_lock;
};

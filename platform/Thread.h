#pragma once

#include "platform/Types.h"

#include <condition_variable>
#include <mutex>
#include <thread>

// Threads, events and locks for the kit, on the C++ standard library. None of
// them allocates when constructed, so the allocator's own lock can be one.
namespace platform {

// A small number naming the calling thread for the life of the process:
// 1, 2, 3... in order of first use; never 0 (the kit's "no thread").
DWORD CurrentThreadId();

// True in the thread that started the process (the only thread that may use
// SDL's video and events).
bool IsMainThread();

// One started thread. Start runs entry(arg) in a new thread; Join waits for
// it. The handle stays valid until Join has waited, however early the thread
// ends.
class ThreadHandle
{
  public:
    ThreadHandle() = default;
    ~ThreadHandle(); // joins a thread that was not joined (detaches it when called from that thread)
    ThreadHandle(const ThreadHandle&) = delete;
    ThreadHandle& operator=(const ThreadHandle&) = delete;

    // false when no thread could be started.
    bool Start(void (*entry)(void*), void* arg);
    // true when a thread was held and has been waited for; false when none is
    // held or the caller is that thread itself (which cannot wait for itself).
    bool Join();
    bool IsHeld() const;

  private:
    std::thread m_thread;
};

constexpr DWORD INFINITE_WAIT = 0xFFFFFFFFu;

// An auto-reset event: Set wakes exactly one waiter (or the next one to wait).
class AutoResetEvent
{
  public:
    AutoResetEvent() = default;
    AutoResetEvent(const AutoResetEvent&) = delete;
    AutoResetEvent& operator=(const AutoResetEvent&) = delete;

    void Set();
    void Reset();
    // true when signalled (the signal is consumed), false on time-out.
    // INFINITE_WAIT waits without limit. Real time, never the test clock.
    bool Wait(DWORD ms);

  private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    bool m_bSignalled = false;
};

// A lock that its owning thread may enter again (entries are counted).
class RecursiveLock
{
  public:
    RecursiveLock() = default;
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;

    void Enter();
    void Leave();

  private:
    std::recursive_mutex m_lock;
};

} // namespace platform

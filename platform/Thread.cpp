#include "platform/Thread.h"

#include <future>

#include <atomic>
#include <chrono>
#include <system_error>

namespace platform {
namespace {
std::atomic<DWORD> g_nextThreadId{1};
// Set by the static initialisation of this file, which runs in the thread that
// starts the process.
const std::thread::id g_mainThread = std::this_thread::get_id();
} // namespace

DWORD CurrentThreadId()
{
    thread_local DWORD id = g_nextThreadId.fetch_add(1);
    return id;
}

bool IsMainThread()
{
    return std::this_thread::get_id() == g_mainThread;
}

ThreadHandle::~ThreadHandle()
{
    if (!m_thread.joinable()) return;
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

bool ThreadHandle::Start(void (*entry)(void*), void* arg)
{
    if (m_thread.joinable()) return false;
    // The new thread waits until its handle is stored here, so that it can
    // tell itself apart (a thread that asks to join itself) from its first
    // instruction on.
    std::promise<void> stored;
    std::shared_future<void> ready = stored.get_future().share();
    try {
        m_thread = std::thread([entry, arg, ready] {
            ready.wait();
            entry(arg);
        });
    } catch (const std::system_error&) {
        return false;
    }
    stored.set_value();
    return true;
}

bool ThreadHandle::Join()
{
    if (!m_thread.joinable()) return false;
    if (m_thread.get_id() == std::this_thread::get_id()) return false;
    m_thread.join();
    return true;
}

bool ThreadHandle::IsHeld() const
{
    return m_thread.joinable();
}

void AutoResetEvent::Set()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bSignalled = true;
    }
    m_cv.notify_one();
}

void AutoResetEvent::Reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bSignalled = false;
}

bool AutoResetEvent::Wait(DWORD ms)
{
    std::unique_lock<std::mutex> guard(m_lock);
    auto ready = [this] { return m_bSignalled; };
    if (ms == INFINITE_WAIT)
        m_cv.wait(guard, ready);
    else if (!m_cv.wait_for(guard, std::chrono::milliseconds(ms), ready))
        return false;
    m_bSignalled = false;
    return true;
}

void RecursiveLock::Enter()
{
    m_lock.lock();
}
void RecursiveLock::Leave()
{
    m_lock.unlock();
}

} // namespace platform

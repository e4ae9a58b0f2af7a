/*
 * Routes the time and sleeping through the installed ClockSource when one is set. Otherwise it
 * uses the steady clock truncated to 32 bits and real thread sleeps. PacedClock moves its own time
 * only by what is slept, then sleeps in real time until the real clock reaches that paced time.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace platform {
namespace {
std::atomic<ClockSource*> g_source{nullptr};

std::string FormatNow(const char* format)
{
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    // strftime returns 0 when the text does not fit in 32 bytes, so the result is then empty.
    std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}
} // namespace

long long MonotonicMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

DWORD TimeGetTime()
{
    if (ClockSource* s = g_source.load()) return s->NowMs();
    // Going through unsigned long long keeps the low 32 bits, so the value wraps modulo 2^32.
    return static_cast<DWORD>(static_cast<unsigned long long>(MonotonicMs()));
}

void SleepMs(DWORD ms)
{
    if (ClockSource* s = g_source.load()) {
        s->SleepMs(ms);
        return;
    }
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

PacedClock::PacedClock(DWORD start) : m_start(start), m_now(start), m_realStartMs(MonotonicMs()) {}

void PacedClock::SleepMs(DWORD ms)
{
    // The atomic add returns the new paced time, so sleepers on different threads each get their
    // own value.
    const DWORD now = m_now += ms;
    // The difference is taken in DWORD, so wrapping still gives the elapsed time: start
    // 4294967290, then 10 ms later now is 4 and now - m_start is 10.
    const long long due = m_realStartMs + static_cast<DWORD>(now - m_start);
    const long long ahead = due - MonotonicMs();
    if (ahead > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ahead));
    else
        std::this_thread::yield();
}

void PacedClock::Spin()
{
    SleepMs(1);
}

void SpinWait()
{
    if (ClockSource* s = g_source.load()) s->Spin();
}

void SetClockSource(ClockSource* source)
{
    g_source.store(source);
}

std::string LocalDateString()
{
    return FormatNow("%m/%d/%y");
}
std::string LocalTimeString()
{
    return FormatNow("%H:%M:%S");
}

} // namespace platform

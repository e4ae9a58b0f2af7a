#pragma once

#include "platform/Types.h"

#include <atomic>
#include <string>

// Time for the kit: a monotonic millisecond clock truncated to 32 bits (it
// wraps after 49.7 days, and the kit's arithmetic on it is modulo 2^32), and
// sleeping. Both can be replaced by a test so that timing rules are checked
// without waiting.
namespace platform {

class ClockSource
{
  public:
    virtual ~ClockSource() = default;
    virtual DWORD NowMs() = 0;
    virtual void SleepMs(DWORD ms) = 0;
    // One turn of a wait that polls the clock without sleeping. A real clock
    // moves by itself and does nothing here; a clock that only moves when
    // told must move, or the wait never ends.
    virtual void Spin() {}
};

// Milliseconds since an arbitrary start, modulo 2^32.
DWORD TimeGetTime();
// The system's monotonic clock in milliseconds, never replaced: for limits on
// real work (a helper process, the walk before it) that a test's clock must
// not stretch.
long long MonotonicMs();
// Sleeps at least ms milliseconds (0 yields the processor).
void SleepMs(DWORD ms);
// Called once per turn by a busy wait on TimeGetTime (one that must not
// sleep): nothing on the real clock; an installed source may move its time.
void SpinWait();

// Installs a replacement for TimeGetTime and SleepMs; null restores the real
// clock. The caller keeps the object alive while it is installed.
void SetClockSource(ClockSource* source);

// A test clock: time moves only when the test advances it, something sleeps,
// or a busy wait turns (1 ms per turn, so that the wait ends as it would on a
// real clock).
class FakeClock : public ClockSource
{
  public:
    explicit FakeClock(DWORD start = 0) : m_now(start) {}
    DWORD NowMs() override { return m_now; }
    void SleepMs(DWORD ms) override
    {
        m_now += ms;
        m_slept += ms;
    }
    void Spin() override
    {
        ++m_now;
        ++m_spun;
    }
    void Advance(DWORD ms) { m_now += ms; }
    DWORD Slept() const { return m_slept; }
    // ms that busy waits spent.
    DWORD Spun() const { return m_spun; }

  private:
    DWORD m_now;
    DWORD m_slept = 0;
    DWORD m_spun = 0;
};

// A clock for recording a play that a test replays: like the fake clock,
// its time moves only by what is slept, so the game sees exactly the times it
// will see under the run harness; each sleep also waits in real time until
// the real clock has caught up with the paced time, so a person can play.
// Safe to read from any thread.
class PacedClock : public ClockSource
{
  public:
    explicit PacedClock(DWORD start = 0);
    DWORD NowMs() override { return m_now.load(); }
    void SleepMs(DWORD ms) override;
    // A busy wait's turn counts as a millisecond slept.
    void Spin() override;

  private:
    const DWORD m_start;
    std::atomic<DWORD> m_now;
    const long long m_realStartMs; // the real clock when the paced one started
};

// Local date and time as the error log prints them: "MM/DD/YY" and "HH:MM:SS".
std::string LocalDateString();
std::string LocalTimeString();

} // namespace platform

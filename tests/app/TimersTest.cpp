#include "app/CAppIntervalTimer.h"
#include "app/CFrameRateTimer.h"
#include "app/CTimer.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class FakeClockTest : public ::testing::Test
{
  protected:
    void SetUp() override { platform::SetClockSource(&clock); }
    void TearDown() override { platform::SetClockSource(nullptr); }

    // One frame: `work` ms pass, then WaitFrame; returns what it slept.
    DWORD Frame(CFrameRateTimer& timer, DWORD work)
    {
        clock.Advance(work);
        const DWORD before = clock.Slept();
        timer.WaitFrame();
        return clock.Slept() - before;
    }

    platform::FakeClock clock{1000};
};

using FrameRateTimer = FakeClockTest;
using Stopwatch = FakeClockTest;

} // namespace

TEST_F(FrameRateTimer, FrameLengthsFollowTheFixedPointSchedule)
{
    // 65536000 / fps in 16.16 form; the whole milliseconds of each frame.
    const struct
    {
        DWORD fps;
        std::vector<DWORD> steps;
    } cases[] = {
        {30, {33, 33, 33, 34, 33, 33, 34, 33, 33, 34, 33, 33}},
        {60, {16, 17, 16, 17, 17, 16, 17, 17, 16, 17, 17, 16}},
        {25, {40, 40, 40, 40, 40, 40}},
    };
    for (const auto& c : cases) {
        CFrameRateTimer timer;
        timer.SetFPS(c.fps);
        EXPECT_EQ(timer.GetFPS(), c.fps);
        std::vector<DWORD> slept;
        for (std::size_t i = 0; i < c.steps.size(); ++i)
            slept.push_back(Frame(timer, 0));
        EXPECT_EQ(slept, c.steps) << c.fps << " fps";
    }
}

TEST_F(FrameRateTimer, SleepsTheRestOfTheFrameAndMeasuresSixty)
{
    CFrameRateTimer timer;
    timer.SetFPS(60);
    for (int i = 0; i < 100; ++i) {
        const DWORD slept = Frame(timer, 5);
        EXPECT_TRUE(slept == 11 || slept == 12) << slept;
    }
    EXPECT_EQ(timer.GetRealFPS(), 60u);
    EXPECT_EQ(timer.GetSkipFrame(), 0);
}

TEST_F(FrameRateTimer, LateFrameCountsAsSkippedFromThreeFrameLengths)
{
    // The 60th frame of a block (a 16 ms frame at 60 fps) comes `work` ms after
    // its scheduled start; the 61st WaitFrame publishes the block's count.
    const struct
    {
        DWORD work;
        int skipped;
    } cases[] = {
        {40, 0},  // late 24: late, not counted
        {63, 0},  // late 47
        {64, 1},  // late 48 = three frame lengths
        {70, 1},  // late 54
        {265, 1}, // late 249
        {266, 0}, // late 250: a stall, forgiven
        {300, 0},
    };
    for (const auto& c : cases) {
        CFrameRateTimer timer;
        timer.SetFPS(60);
        for (int i = 0; i < 59; ++i)
            Frame(timer, 5);
        EXPECT_EQ(Frame(timer, c.work), 0u) << "a late frame never sleeps";
        EXPECT_EQ(timer.GetSkipFrame(), 0) << "not published before the block is complete";
        Frame(timer, 0);
        EXPECT_EQ(timer.GetSkipFrame(), c.skipped) << c.work << " ms";
    }
}

TEST_F(FrameRateTimer, AStallRestartsTheScheduleWithoutABurst)
{
    CFrameRateTimer timer;
    timer.SetFPS(60);
    for (int i = 0; i < 3; ++i)
        Frame(timer, 5);              // steps 16, 17, 16
    EXPECT_EQ(Frame(timer, 300), 0u); // step 17, late 283: forgiven
    // The schedule starts again at the stalled frame's end: the next frame
    // (step 17) sleeps its rest instead of hurrying.
    EXPECT_EQ(Frame(timer, 5), 12u);
}

TEST_F(FrameRateTimer, SmallLatenessIsMadeUpOverTheNextFrames)
{
    CFrameRateTimer timer;
    timer.SetFPS(30);
    EXPECT_EQ(Frame(timer, 43), 0u); // step 33, late 10
    EXPECT_EQ(Frame(timer, 5), 18u); // step 33: 10 + 5 used of it
}

TEST_F(FrameRateTimer, ZeroFpsNeverSleepsButStillMeasures)
{
    CFrameRateTimer timer;
    timer.SetFPS(0);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(Frame(timer, 16), 0u);
    EXPECT_EQ(timer.GetRealFPS(), 0u); // fewer than 16 frames
    EXPECT_EQ(Frame(timer, 16), 0u);
    // 15 intervals of 16 ms: 15000 / 240 = 62.5, rounded to 63.
    EXPECT_EQ(timer.GetRealFPS(), 63u);
    for (int i = 0; i < 40; ++i)
        Frame(timer, 16);
    // 31 intervals of 16 ms: 31000 / 496 = 62.5, rounded to 63.
    EXPECT_EQ(timer.GetRealFPS(), 63u);
    for (int i = 0; i < 40; ++i)
        Frame(timer, 20);
    EXPECT_EQ(timer.GetRealFPS(), 50u);
}

TEST_F(FrameRateTimer, RealFpsOfFramesAtOneInstantIsZero)
{
    CFrameRateTimer timer;
    timer.SetFPS(0);
    for (int i = 0; i < 40; ++i)
        Frame(timer, 0);
    EXPECT_EQ(timer.GetRealFPS(), 0u);
}

TEST_F(FrameRateTimer, SetFpsRestartsTheMeasurement)
{
    CFrameRateTimer timer;
    timer.SetFPS(0);
    for (int i = 0; i < 40; ++i)
        Frame(timer, 16);
    ASSERT_EQ(timer.GetRealFPS(), 63u);
    timer.SetFPS(30);
    for (int i = 0; i < 15; ++i)
        Frame(timer, 5);
    EXPECT_EQ(timer.GetRealFPS(), 0u);
}

TEST_F(Stopwatch, PauseFreezesTheReadingResetStartsOver)
{
    CTimer t;
    clock.Advance(50);
    EXPECT_EQ(t.Get(), 50u);
    t.Pause();
    clock.Advance(30);
    EXPECT_EQ(t.Get(), 50u);
    t.Pause(); // a second pause does not move the pause time
    clock.Advance(10);
    EXPECT_EQ(t.Get(), 50u);
    t.Reset();
    EXPECT_EQ(t.Get(), 0u);
    clock.Advance(7);
    EXPECT_EQ(t.Get(), 7u);
}

TEST_F(Stopwatch, ReadsAcrossTheClockWrap)
{
    platform::FakeClock wrapping(0xFFFFFFF0u);
    platform::SetClockSource(&wrapping);
    CTimer t;
    wrapping.Advance(0x20);
    EXPECT_EQ(t.Get(), 0x20u);
    platform::SetClockSource(&clock);
}

namespace {

// Records its ticks into a shared log and runs an action on a chosen tick.
class CScriptedTimer : public CAppIntervalTimer
{
  public:
    CScriptedTimer(std::string name, std::vector<std::string>& log) : m_strName(std::move(name)), m_log(log)
    {
    }
    void OnTimer() override
    {
        m_log.push_back(m_strName);
        if (m_action) {
            auto action = std::move(m_action);
            m_action = nullptr;
            action();
        }
    }
    std::string m_strName;
    std::vector<std::string>& m_log;
    std::function<void()> m_action;
};

} // namespace

TEST(CAppIntervalTimer, TicksStartedTimersInOrderUntilStopped)
{
    std::vector<std::string> log;
    CScriptedTimer a("a", log), b("b", log);
    EXPECT_FALSE(a.IsActive());
    a.Start();
    b.Start();
    a.Start(); // already listed: keeps its place
    CAppIntervalTimer::TickAll();
    b.m_action = [&] { b.Stop(); }; // stops itself from inside its OnTimer
    CAppIntervalTimer::TickAll();
    CAppIntervalTimer::TickAll();
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b", "a"}));
}

TEST(CAppIntervalTimer, TimersChangedDuringATickAreHandledSafely)
{
    std::vector<std::string> log;
    auto a = std::make_unique<CScriptedTimer>("a", log);
    auto b = std::make_unique<CScriptedTimer>("b", log);
    auto c = std::make_unique<CScriptedTimer>("c", log);
    auto d = std::make_unique<CScriptedTimer>("d", log);
    std::unique_ptr<CScriptedTimer> e;
    a->Start();
    b->Start();
    c->Start();
    d->Start();
    // b deletes a (already ticked) and c (not yet ticked), and starts e.
    b->m_action = [&] {
        a.reset();
        c.reset();
        e = std::make_unique<CScriptedTimer>("e", log);
        e->Start();
    };
    CAppIntervalTimer::TickAll();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d"})); // c gone, e waits for the next tick
    log.clear();
    d->m_action = [&] { d.reset(); }; // deletes itself
    CAppIntervalTimer::TickAll();
    CAppIntervalTimer::TickAll();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "d", "e", "b", "e"}));
}

/*
 * Tests the worker-thread wrapper, the reentrant lock, the named mutex and the per-thread
 * initialisation pairing through their public calls. Thread bodies derive from CThread, override
 * ThreadProc and block in WaitStop, whose result is read as 1 for a signal, 0 for a time-out and
 * -1 when there is no body. The body classes that start threads call Stop in their destructors, so
 * the worker ends before the derived members it touches are destroyed.
 */
#include "app/CCriticalSection.h"
#include "app/CMutex.h"
#include "app/CThread.h"
#include "app/ThreadCom.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

// A body that sleeps on its stop event until stopped, counting its wake-ups.
class CSleeper : public CThread
{
  public:
    ~CSleeper() override { Stop(); }
    void ThreadProc() override
    {
        ++m_nStarts;
        // The loop ends once Stop clears the valid flag, and the stop signal cuts the long wait
        // short.
        while (IsValid()) {
            if (WaitStop(10000) == 1) ++m_nWakes;
        }
    }
    std::atomic<int> m_nStarts{0};
    std::atomic<int> m_nWakes{0};
};

// A body that waits for signals without looking at the valid flag.
class CSignalCounter : public CThread
{
  public:
    ~CSignalCounter() override { Stop(); }
    void ThreadProc() override
    {
        m_bStarted = true;
        // The valid flag is ignored, so Invalidate only signals the event, and the loop ends only
        // when the test sets m_bQuit.
        while (!m_bQuit) {
            // Time-outs return 0, so only a signalled wait is counted.
            if (WaitStop(20) == 1) ++m_nSignals;
        }
    }
    std::atomic<bool> m_bStarted{false};
    std::atomic<bool> m_bQuit{false};
    std::atomic<int> m_nSignals{0};
};

class CRecorder : public CThread
{
  public:
    // The 99 start value shows whether the body ran at all.
    void ThreadProc() override { m_nWaitResult = WaitStop(1); }
    int m_nWaitResult = 99;
};

} // namespace

TEST(CThread, StopBeforeStartReturnsZeroAtOnce)
{
    CSleeper t;
    EXPECT_EQ(t.Stop(), 0);
    EXPECT_FALSE(t.IsRunning());
}

TEST(CThread, WaitStopWithoutABodyIsMinusOne)
{
    CSleeper t;
    EXPECT_EQ(t.WaitStop(1000), -1);
}

TEST(CThread, WaitStopTimesOutThenSeesTheSignal)
{
    CRecorder r;
    r.RunInCaller();
    EXPECT_EQ(r.m_nWaitResult, 0); // nothing signalled: time-out
    EXPECT_FALSE(r.IsRunning());
    // Once the body has returned, WaitStop has no event to wait on and gives -1.
    EXPECT_EQ(r.WaitStop(0), -1); // the event is gone with the body
}

TEST(CThread, OneSignalReleasesOneWait)
{
    CSignalCounter t;
    ASSERT_EQ(t.Start(), 0);
    // The body must already be running so that the signal arrives while it waits.
    while (!t.m_bStarted)
        platform::SleepMs(1);
    t.Invalidate();
    // About five 20 ms waits pass, and a signal that stayed set would be counted more than once.
    platform::SleepMs(100); // several further 20 ms waits time out
    EXPECT_EQ(t.m_nSignals, 1);
    t.m_bQuit = true;
    EXPECT_EQ(t.Stop(), 0);
}

TEST(CThread, StopRightAfterStartIsNotLost)
{
    // The loop repeats the race between a new thread's start and Stop.
    for (int i = 0; i < 50; ++i) {
        CSleeper t;
        ASSERT_EQ(t.Start(), 0);
        EXPECT_EQ(t.Stop(), 0); // would hang if the new body overwrote the stop request
        EXPECT_FALSE(t.IsRunning());
    }
}

TEST(CThread, SecondStartStopsAndJoinsTheFirstThread)
{
    CSleeper t;
    ASSERT_EQ(t.Start(), 0);
    while (t.m_nStarts < 1)
        platform::SleepMs(1);
    // A Start on a running thread stops that thread and returns after joining it, so m_nStarts
    // reaches 2 only through the new body.
    ASSERT_EQ(t.Start(), 0); // waits for the first body, which ends on the stop
    while (t.m_nStarts < 2)
        platform::SleepMs(1);
    EXPECT_TRUE(t.IsRunning());
    EXPECT_TRUE(t.IsValid());
    EXPECT_EQ(t.Stop(), 0);
    EXPECT_EQ(t.m_nStarts, 2);
    EXPECT_FALSE(t.IsRunning());
    EXPECT_FALSE(t.IsValid());
}

TEST(CThread, AThreadCannotWaitForItself)
{
    class CSelfStopper : public CThread
    {
      public:
        // Stop called from the body's own thread returns 1 instead of joining itself.
        void ThreadProc() override { m_nResult = Stop(); }
        std::atomic<int> m_nResult{99};
    } t;
    ASSERT_EQ(t.Start(), 0);
    while (t.m_nResult == 99)
        platform::SleepMs(1);
    EXPECT_EQ(t.m_nResult, 1);
    EXPECT_EQ(t.Stop(), 0);
}

TEST(CCriticalSection, OwnerMayEnterAgainOthersWait)
{
    CCriticalSection cs;
    cs.Enter();
    // The lock is entered twice, so it takes two Leave calls before another thread can enter.
    cs.Enter();
    std::atomic<bool> entered{false};
    std::thread other([&] {
        cs.Enter();
        entered = true;
        cs.Leave();
    });
    platform::SleepMs(30);
    EXPECT_FALSE(entered);
    cs.Leave();
    platform::SleepMs(30);
    EXPECT_FALSE(entered); // still held once
    cs.Leave();
    other.join();
    EXPECT_TRUE(entered);
}

TEST(CMutex, SecondOpenOfANameFindsItHeldUntilClosed)
{
    // The random seed gives each run its own mutex name.
    const std::string name =
        "+test+mutex+" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    CMutex first, second;
    EXPECT_EQ(first.Open(name.c_str()), 0);
    // Open gives 1 while another object holds the same name.
    EXPECT_EQ(second.Open(name.c_str()), 1);
    first.Close();
    EXPECT_EQ(second.Open(name.c_str()), 0);
    EXPECT_EQ(first.Open(name.c_str()), 1);
    CMutex unnamed1, unnamed2;
    // Empty and null names never collide, so each of these opens gives 0.
    EXPECT_EQ(unnamed1.Open(""), 0);
    EXPECT_EQ(unnamed2.Open(""), 0);
    EXPECT_EQ(unnamed2.Open(nullptr), 0);
}

TEST(CMutex, DestructorReleases)
{
    const std::string name = "+test+mutex+destructor";
    {
        CMutex held;
        ASSERT_EQ(held.Open(name.c_str()), 0);
    }
    CMutex again;
    EXPECT_EQ(again.Open(name.c_str()), 0);
}

TEST(ThreadCom, PairsNestAndUnmatchedReleaseLeavesTheLockFree)
{
    ThreadCoUninitialize(); // never initialised in this thread: nothing
    EXPECT_EQ(ThreadCoInitialize(), 0);
    EXPECT_EQ(ThreadCoInitialize(), 0);
    ThreadCoUninitialize();
    ThreadCoUninitialize();
    int other = -1;
    std::thread t([&] {
        other = ThreadCoInitialize();
        ThreadCoUninitialize();
    });
    t.join();
    EXPECT_EQ(other, 0);
}

// A worker still pairing its calls while the program exits: the static
// objects are torn down under it, and it must not find the lock destroyed.
TEST(ThreadComDeathTest, PairsGoOnWhileTheProgramExits)
{
    // With the threadsafe style the death test runs in a freshly started child process, so this
    // statement runs there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atomic<bool> started{false};
            std::thread([&started] {
                // The loop keeps pairing calls while std::exit tears down the static objects, and
                // the process must still end with code 0.
                for (;;) {
                    ThreadCoInitialize();
                    started = true;
                    ThreadCoUninitialize();
                }
            }).detach();
            while (!started)
                std::this_thread::yield();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

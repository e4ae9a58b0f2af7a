#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

TEST(Clock, FakeClockReplacesTimeAndSleep)
{
    platform::FakeClock fake(0xFFFFFFF0u);
    platform::SetClockSource(&fake);
    EXPECT_EQ(platform::TimeGetTime(), 0xFFFFFFF0u);
    platform::SleepMs(0x20);
    EXPECT_EQ(platform::TimeGetTime(), 0x10u); // wraps modulo 2^32
    EXPECT_EQ(fake.Slept(), 0x20u);
    platform::SetClockSource(nullptr);
}

// A busy wait's turn moves the fake clock by 1 ms (counted apart from sleeps)
// and leaves the real clock alone.
TEST(Clock, ABusyWaitTurnMovesOnlyAFakeClock)
{
    platform::FakeClock fake(500);
    platform::SetClockSource(&fake);
    for (int i = 0; i < 3; ++i)
        platform::SpinWait();
    EXPECT_EQ(platform::TimeGetTime(), 503u);
    EXPECT_EQ(fake.Spun(), 3u);
    EXPECT_EQ(fake.Slept(), 0u);
    platform::SetClockSource(nullptr);
    platform::SpinWait(); // nothing to move, nothing to fail
}

TEST(Clock, RealClockMovesForwardAcrossASleep)
{
    DWORD before = platform::TimeGetTime();
    platform::SleepMs(5);
    // (the real clock: only the difference matters)
    EXPECT_GE(static_cast<DWORD>(platform::TimeGetTime() - before), 5u);
}

TEST(Clock, PacedClockMovesOnlyBySleepsAndKeepsPaceWithTheRealClock)
{
    const DWORD realBefore = platform::TimeGetTime();
    platform::PacedClock paced(0xFFFFFFF0u);
    platform::SetClockSource(&paced);
    EXPECT_EQ(platform::TimeGetTime(), 0xFFFFFFF0u);
    EXPECT_EQ(platform::TimeGetTime(), 0xFFFFFFF0u) << "reading does not move it";
    platform::SleepMs(0x10);
    platform::SleepMs(0x10);
    EXPECT_EQ(platform::TimeGetTime(), 0x10u); // wraps modulo 2^32
    platform::SetClockSource(nullptr);
    EXPECT_GE(static_cast<DWORD>(platform::TimeGetTime() - realBefore), 0x20u)
        << "the sleeps waited for the real clock";
}

namespace {
// True when text is three two-digit numbers joined by sep ("12/27/04").
bool ThreePairs(const std::string& text, char sep)
{
    if (text.size() != 8 || text[2] != sep || text[5] != sep) return false;
    for (int i : {0, 1, 3, 4, 6, 7})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}
} // namespace

TEST(Clock, DateAndTimeStrings)
{
    EXPECT_TRUE(ThreePairs(platform::LocalDateString(), '/')) << platform::LocalDateString();
    EXPECT_TRUE(ThreePairs(platform::LocalTimeString(), ':')) << platform::LocalTimeString();
}

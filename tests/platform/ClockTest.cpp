#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <regex>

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

TEST(Clock, RealClockMovesForwardAcrossASleep)
{
    DWORD before = platform::TimeGetTime();
    platform::SleepMs(5);
    // (the real clock: only the difference matters)
    EXPECT_GE(static_cast<DWORD>(platform::TimeGetTime() - before), 5u);
}

TEST(Clock, DateAndTimeStrings)
{
    EXPECT_TRUE(std::regex_match(platform::LocalDateString(), std::regex(R"(\d\d/\d\d/\d\d)")));
    EXPECT_TRUE(std::regex_match(platform::LocalTimeString(), std::regex(R"(\d\d:\d\d:\d\d)")));
}

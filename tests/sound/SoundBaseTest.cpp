/*
 * Checks CSoundBase's conversions between milliseconds and hours, minutes, seconds and
 * milliseconds, through a subclass that does nothing else. Each table row holds the inputs, the
 * expected return code and the expected outputs, and the outputs start at sentinel values so that
 * failing rows can show they are left untouched.
 */
#include "sound/CSoundBase.h"

#include <gtest/gtest.h>

namespace {

// The time conversions need no sound: an object that does nothing else.
class Silent : public CSoundBase
{
  public:
    // Each override returns a fixed value, so only the base class's conversion code runs.
    int Open(const char*) override { return 0; }
    int Close() override { return 0; }
    int Play() override { return 0; }
    int Replay() override { return 0; }
    int Stop() override { return 0; }
    int Pause() override { return 0; }
    bool IsPlay() override { return false; }
    bool IsLoopPlay() override { return false; }
    int SetLoopPlay(bool) override { return 0; }
    int GetCurrentPos() override { return -1; }
    int SetCurrentPos(int) override { return 0; }
    int GetLength() override { return 0; }
    int SetVolume(int) override { return 0; }
    int GetVolume() override { return 0; }
};

} // namespace

// For example, 3723004 ms is 3,600,000 + 120,000 + 3,000 + 4, which gives 1 h 2 min 3 s 4 ms.
TEST(SoundBase, MsToHMS)
{
    const struct
    {
        int ms;
        int result, h, m, s, milli;
    } cases[] = {
        {3723004, 0, 1, 2, 3, 4},          {0, 0, 0, 0, 0, 0},           {59999, 0, 0, 0, 59, 999},
        {3600000, 0, 1, 0, 0, 0},          {360000000, 0, 100, 0, 0, 0}, // hours are not reduced
        {2147483647, 0, 596, 31, 23, 647}, {-1, -1, 7, 7, 7, 7},         // outputs left alone
    };
    Silent sound;
    for (const auto& c : cases) {
        // The 7s show that a negative input returns -1 without writing any output.
        int h = 7, m = 7, s = 7, milli = 7;
        EXPECT_EQ(sound.MsToHMS(c.ms, h, m, s, milli), c.result) << c.ms;
        EXPECT_EQ(h, c.h) << c.ms;
        EXPECT_EQ(m, c.m) << c.ms;
        EXPECT_EQ(s, c.s) << c.ms;
        EXPECT_EQ(milli, c.milli) << c.ms;
    }
}

// A negative field, or a total above INT_MAX, fails. For example, 596:31:23.648 sums to
// 2,147,483,648.
TEST(SoundBase, HMSToMs)
{
    const struct
    {
        int h, m, s, milli;
        int result, ms;
    } cases[] = {
        {1, 2, 3, 4, 0, 3723004},
        {0, 90, 0, 0, 0, 5400000},     // minutes need not be below 60
        {0, 90, 75, 1500, 0, 5476500}, // nor seconds and milliseconds
        {0, 0, 0, 0, 0, 0},
        {-1, 0, 0, 0, -1, 42},
        {0, -1, 0, 0, -1, 42},
        {0, 0, -1, 0, -1, 42},
        {0, 0, 0, -1, -1, 42},
        {596, 31, 23, 647, 0, 2147483647},
        {596, 31, 23, 648, -1, 42}, // one more does not fit an int
        {1000000, 0, 0, 0, -1, 42},
    };
    Silent sound;
    for (const auto& c : cases) {
        // 42 is a sentinel: failed rows expect it unchanged.
        int ms = 42;
        EXPECT_EQ(sound.HMSToMs(ms, c.h, c.m, c.s, c.milli), c.result) << c.h << ":" << c.m << ":" << c.s;
        EXPECT_EQ(ms, c.ms) << c.h << ":" << c.m << ":" << c.s;
    }
}

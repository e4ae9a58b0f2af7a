#include "SoundTestSupport.h"
#include "app/CAppIntervalTimer.h"
#include "platform/audio/MixerCard.h"
#include "sound/CVolumeFader.h"

#include <gtest/gtest.h>

using namespace soundtest;
using platform::MixerLine;

namespace {

// A fake clock that moves only when the test says; every line at 40000 on
// both channels before the fader saves them.
class FaderTest : public SoundTest
{
  protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        platform::SetClockSource(&m_clock);
        for (int line = 0; line < platform::kMixerLineCount; ++line)
            platform::SharedMixer().SetLineVolume(static_cast<MixerLine>(line), 40000, 40000);
    }
    void TearDown() override
    {
        platform::SetClockSource(nullptr);
        for (int line = 0; line < platform::kMixerLineCount; ++line)
            platform::SharedMixer().SetLineVolume(static_cast<MixerLine>(line), 0xFFFF, 0xFFFF);
        SoundTest::TearDown();
    }
    static int Level(int line)
    {
        WORD l = 0, r = 0;
        platform::SharedMixer().GetLineVolume(static_cast<MixerLine>(line), &l, &r);
        EXPECT_EQ(l, r);
        return l;
    }
    // One pass of the message pump, after ms milliseconds.
    void Tick(DWORD ms)
    {
        m_clock.Advance(ms);
        CAppIntervalTimer::TickAll();
    }
    platform::FakeClock m_clock{5000};
};

} // namespace

// A 1000 ms fade of line 1: full at once, (1 - t/1000) of the saved volume at
// each tick, exactly 0 on the first tick past the end (the flag then clears),
// and the timer stops on the tick after that.
TEST_F(FaderTest, FadeOutFollowsTheClock)
{
    CVolumeFader fader;
    platform::SharedMixer().SetLineVolume(MixerLine::Wave, 1, 1); // changed after the save
    EXPECT_EQ(fader.FadeOut(1, 1000), 0);
    EXPECT_EQ(Level(1), 40000);
    EXPECT_TRUE(fader.IsActive());
    EXPECT_TRUE(fader.IsFading(1));
    const struct
    {
        DWORD advance;
        int level;
        bool fading;
    } steps[] = {
        {250, 30000, true}, {250, 20000, true}, {250, 10000, true}, {250, 0, true}, {1, 0, false},
    };
    for (const auto& s : steps) {
        Tick(s.advance);
        EXPECT_EQ(Level(1), s.level);
        EXPECT_EQ(fader.IsFading(1), s.fading);
        EXPECT_TRUE(fader.IsActive());
    }
    Tick(16);
    EXPECT_FALSE(fader.IsActive());
    EXPECT_EQ(Level(1), 0);
    // The other lines were never touched.
    EXPECT_EQ(Level(0), 40000);
    EXPECT_EQ(Level(3), 40000);
}

// A second FadeOut of a fading line restarts it from full with the new
// duration; StopFade gives one line its saved volume back at once while the
// other keeps fading.
TEST_F(FaderTest, RestartAndStopFade)
{
    CVolumeFader fader;
    fader.FadeOut(1, 1000);
    fader.FadeOut(3, 1000);
    Tick(500);
    EXPECT_EQ(Level(1), 20000);
    EXPECT_EQ(fader.FadeOut(1, 2000), 0);
    EXPECT_EQ(Level(1), 40000);
    Tick(500);
    EXPECT_EQ(Level(1), 30000);
    EXPECT_EQ(Level(3), 0);
    EXPECT_EQ(fader.StopFade(1), 0);
    EXPECT_EQ(Level(1), 40000);
    EXPECT_FALSE(fader.IsFading(1));
    Tick(1);
    EXPECT_EQ(Level(1), 40000);
    EXPECT_FALSE(fader.IsFading(3));
    Tick(1);
    EXPECT_FALSE(fader.IsActive());
}

// Reset in the middle of a fade stops the timer and leaves the line where the
// fade had brought it; destroying the fader (its mixer) restores every line.
TEST_F(FaderTest, ResetLeavesThePartlyFadedVolume)
{
    {
        CVolumeFader fader;
        fader.FadeOut(1, 1000);
        Tick(750);
        EXPECT_EQ(Level(1), 10000);
        fader.Reset();
        EXPECT_FALSE(fader.IsActive());
        EXPECT_FALSE(fader.IsFading(1));
        Tick(100);
        EXPECT_EQ(Level(1), 10000);
    }
    EXPECT_EQ(Level(1), 40000);
}

// A fade of 0 ms ends at once at silence; without a mixer device every tick
// is empty.
TEST_F(FaderTest, ZeroDurationAndNoMixer)
{
    {
        CVolumeFader fader;
        fader.FadeOut(2, 0);
        EXPECT_EQ(Level(2), 0);
        EXPECT_FALSE(fader.IsFading(2));
        Tick(1);
        EXPECT_FALSE(fader.IsActive());
    }
    platform::SetOutputMode(platform::OutputMode::Missing);
    {
        CVolumeFader fader;
        fader.FadeOut(1, 1000);
        Tick(500);
        Tick(600);
        EXPECT_EQ(Level(1), 40000);
    }
}

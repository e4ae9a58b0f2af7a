// The telop: 26 frames a second, pictures at a ratio of at most 190, lines
// gathering in over 16 frames, the wait mark's pulse, clicks during and
// between waits, the back-to-title request and the end.
#include "ScriptSceneFixture.h"

#include "game/scene/CSceneTelop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scripttest;

namespace {

class TelopTest : public ScriptSceneTest
{
  protected:
    void StartWith(const std::vector<std::string>& lines)
    {
        folder.Write("data/scenario/telop.ssf", CrLf(lines));
        Start(scene);
    }
    DataFolder folder{"telop"};
    CSceneTelop scene{&host};
};

TEST_F(TelopTest, StartsAt26FramesAndStepsEvery28)
{
    StartWith({"one", "two", "three"});
    EXPECT_EQ(owner.frameTimer.GetFPS(), 26u);
    for (int f = 1; f <= 56; ++f) {
        Frame(scene);
        EXPECT_EQ(scene.GetWriteIndex(), 1 + f / 28) << "frame " << f;
        EXPECT_EQ(scene.GetTextY(), 452); // the telop's text does not move
    }
    CFont* font = scene.GetTextLine(0).GetFont();
    EXPECT_EQ(font->GetFontSize(), 24);
    EXPECT_EQ(font->GetWeight(), 700);
}

// A new line gathers in: its phase grows by 16 a frame to 256 and stays.
TEST_F(TelopTest, EachLineGathersInOver16Frames)
{
    StartWith({"caption"});
    EXPECT_EQ(scene.GetLinePhase(0), 0);
    for (int f = 1; f <= 20; ++f) {
        Frame(scene);
        EXPECT_EQ(scene.GetLinePhase(0), std::min(16 * f, 256)) << "frame " << f;
    }
}

TEST_F(TelopTest, PicturesAreDrawnAtMost190)
{
    StartWith({"#FadeIn", "a", "b", "c", "d", "e", "f", "g", "h"});
    std::vector<int> ratios;
    for (int f = 0; f < 100; ++f) {
        clock.Advance(1000 / 26);
        const int r = scene.PictureRatio();
        ratios.push_back(r);
        scene.OnDraw(Back());
        scene.OnMove(Back());
        EXPECT_LE(r, 190);
    }
    EXPECT_EQ(ratios.front(), 38 * 256 / 3000);
    EXPECT_EQ(ratios.back(), 190);
    // 38 ms a frame: frame 79 (3002 ms, ratio 256 * 3002 / 3000 = 256) still draws, frame 80 draws nothing.
    EXPECT_EQ(ratios[78], 190);
    EXPECT_EQ(ratios[79], -1);
    StartWith({"x"});
    EXPECT_EQ(scene.PictureRatio(), 190);
}

// A click during "#wait 5000" ends it at once; the mark's pulse starts over.
TEST_F(TelopTest, AClickEndsAWait)
{
    StartWith({"#wait 5000", "after"});
    EXPECT_TRUE(scene.IsWaiting());
    for (int f = 0; f < 5; ++f)
        Frame(scene);
    EXPECT_EQ(scene.GetWaitPulse(), 5 * 18);
    host.click = true;
    Frame(scene);
    EXPECT_FALSE(scene.IsWaiting());
    EXPECT_EQ(scene.GetWaitPulse(), 18); // reset, then stepped at the end of the move
    EXPECT_EQ(scene.GetWriteIndex(), 0);
}

// The pulse goes 0 to 255 in steps of 18 and back.
TEST_F(TelopTest, TheWaitMarkPulses)
{
    StartWith({"#keywait", "after"});
    std::vector<int> values;
    for (int f = 0; f < 16; ++f) {
        Frame(scene);
        values.push_back(scene.GetWaitPulse());
    }
    EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + 3), (std::vector<int>{18, 36, 54}));
    EXPECT_EQ(*std::max_element(values.begin(), values.end()), 255);
    EXPECT_LT(values.back(), 255);
    EXPECT_TRUE(scene.IsWaiting());
}

// With no wait pending a click runs the next step at once.
TEST_F(TelopTest, AClickWithoutAWaitRunsTheNextStep)
{
    StartWith({"one", "two", "three"});
    Frame(scene);
    host.click = true;
    Frame(scene);
    EXPECT_EQ(scene.GetWriteIndex(), 2);
    EXPECT_EQ(scene.GetStepCount(), 0);
}

// Keys 5 and 7 held end a key wait as a click does.
TEST_F(TelopTest, KeysEndAKeyWait)
{
    StartWith({"#keywait", "after"});
    for (int f = 0; f < 100; ++f)
        Frame(scene);
    EXPECT_TRUE(scene.IsWaiting());
    host.keys5And7 = true;
    Frame(scene);
    EXPECT_FALSE(scene.IsWaiting());
}

TEST_F(TelopTest, TheTitleRequestLeavesForTheTitle)
{
    StartWith({"a", "b"});
    host.Take();
    host.titleRequest = true;
    Frame(scene);
    EXPECT_EQ(host.Take(), std::vector<std::string>{"SetMouseGuard 15"});
    EXPECT_TRUE(transiter.IsTransiting());
    EXPECT_EQ(transiter.GetEffect(), 19);
    EXPECT_EQ(RequestedScene(), 3);
}

// After the script: the closing fade, then the adventure scene with a
// transition; after the end the pictures are drawn at full strength.
TEST_F(TelopTest, TheEndLeadsToTheAdventure)
{
    StartWith({"only"});
    host.Take();
    host.brightness.clear();
    for (int f = 0; f < 28; ++f)
        Frame(scene);
    EXPECT_EQ(scene.GetEndCount(), 1);
    for (int f = 0; f < 9; ++f)
        Frame(scene);
    EXPECT_TRUE(scene.IsEnded());
    EXPECT_EQ(host.brightness, (std::vector<int>{231, 205, 180, 154, 128, 103, 77, 52, 26, 256}));
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"StopBGM", "SetMouseGuard 15"}));
    EXPECT_EQ(scene.PictureRatio(), 256);
    EXPECT_TRUE(transiter.IsTransiting());
    EXPECT_EQ(transiter.GetEffect(), 19);
    EXPECT_EQ(RequestedScene(), 5);
}

} // namespace

// The ending demo: 15 frames a second, a script step every 28 frames, its
// text lines and their fade and sway, the picture fades, the sound wait, the
// closing fade, the skip and the way to the end credits.
#include "ScriptSceneFixture.h"

#include "game/scene/CSceneEdDemo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scripttest;

namespace {

class EdDemoTest : public ScriptSceneTest
{
  protected:
    void StartWith(const std::vector<std::string>& lines)
    {
        folder.Write("data/scenario/bluesky.ssf", CrLf(lines));
        Start(scene);
    }
    DataFolder folder{"eddemo"};
    CSceneEdDemo scene{&host};
};

TEST_F(EdDemoTest, StartsAt15FramesWithTheFirstStepDone)
{
    StartWith({"#bgm 2", "first", "second"});
    EXPECT_EQ(owner.frameTimer.GetFPS(), 15u);
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"PlayBGM 2", "ResetKeys"}));
    EXPECT_EQ(host.brightness, (std::vector<int>{256}));
    EXPECT_EQ(scene.GetWriteIndex(), 1);
    EXPECT_EQ(scene.GetTextY(), 452);
    EXPECT_TRUE(scene.IsBlack());
    CFont* font = scene.GetTextLine(0).GetFont();
    EXPECT_EQ(font->GetText(), "first");
    EXPECT_EQ(font->GetFontSize(), 28);
    EXPECT_EQ(font->GetLineHeight(), 25);
    EXPECT_EQ(font->GetShadowColor(), 0x104F44);
    EXPECT_EQ(font->GetColor(), 0xFFFFFF);
    EXPECT_EQ(font->GetWeight(), 300);
}

// A step every 28 frames; the text rises a pixel a frame.
TEST_F(EdDemoTest, StepsEvery28FramesWhileTheTextRises)
{
    StartWith({"one", "two", "three"});
    for (int f = 1; f <= 56; ++f) {
        Frame(scene);
        EXPECT_EQ(scene.GetTextY(), 452 - f);
        EXPECT_EQ(scene.GetWriteIndex(), 1 + f / 28) << "frame " << f;
    }
}

// alpha[a] = alpha[479 - a] = 4a for a < 64, 256 elsewhere; offsets of the
// top lines worked out by hand from cos(i * pi / 256) * 65536 truncated:
// offset[64 - a] = (cos[(16a - 128) & 511] * (a - 64) / 8) >> 16.
TEST_F(EdDemoTest, TheTextFadeTable)
{
    StartWith({"x"});
    const CPlaneFadeBlt& fade = scene.GetTextFade();
    for (int a = 0; a < 64; ++a) {
        EXPECT_EQ(fade.alpha[a], 4 * a);
        EXPECT_EQ(fade.alpha[479 - a], 4 * a);
    }
    for (int line : {64, 100, 240, 415})
        EXPECT_EQ(fade.alpha[line], 256);
    // a = 4: cos[448] = 46340, * -60 / 8 = -347550, >> 16 = -6 (rounded down).
    const int kOffsets[][2] = {{64, 0}, {60, -6}, {56, -7}, {48, 0}, {40, 5}, {24, -3},
                               {8, 1},  {4, 0},   {0, 0},   {65, 0}, {200, 0}};
    for (const auto& [line, offset] : kOffsets)
        EXPECT_EQ(fade.offset[line], offset) << "line " << line;
}

// Lines are recycled once textY is -28 or less when a line is added.
TEST_F(EdDemoTest, LinesAreRecycledOnceOffTheTop)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 20; ++i)
        lines.push_back("line " + std::to_string(i));
    StartWith(lines);
    for (int f = 1; f <= 17 * 28; ++f)
        Frame(scene);
    // Step 17 was made at textY 452 - 476 = -24: nothing recycled.
    EXPECT_EQ(scene.GetTopIndex(), 0);
    EXPECT_EQ(scene.GetTextY(), -24);
    for (int f = 0; f < 28; ++f)
        Frame(scene);
    // Step 18 at textY -52: the top line goes, textY + 28.
    EXPECT_EQ(scene.GetTopIndex(), 1);
    EXPECT_EQ(scene.GetTextY(), -24);
    EXPECT_EQ(scene.GetTextLine(0).GetFont()->GetText(), "");
    EXPECT_EQ(scene.GetWriteIndex(), 19);
}

// The closing fade: brightness 231, 205, ..., 26, 0 on ten frames, then the
// end credits (scene 16) without a transition and without a mouse guard.
TEST_F(EdDemoTest, TheScriptsEndLeadsThroughTheClosingFadeToTheEndCredits)
{
    StartWith({"#sound 4", "only line"});
    host.Take();
    host.brightness.clear();
    for (int f = 1; f < 28; ++f)
        Frame(scene);
    EXPECT_EQ(scene.GetEndCount(), 0);
    Frame(scene); // step 2 finds the end of the script
    EXPECT_EQ(scene.GetEndCount(), 1);
    for (int f = 0; f < 9; ++f)
        Frame(scene);
    EXPECT_FALSE(scene.IsEnded());
    EXPECT_EQ(host.Take(), std::vector<std::string>{});
    Frame(scene);
    EXPECT_TRUE(scene.IsEnded());
    EXPECT_EQ(host.brightness, (std::vector<int>{231, 205, 180, 154, 128, 103, 77, 52, 26, 0, 256}));
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"StopBGM", "StopSound 4", "StopVoice"}));
    EXPECT_FALSE(transiter.IsTransiting());
    EXPECT_EQ(RequestedScene(), 16);
}

TEST_F(EdDemoTest, Keys5And7TogetherSkip)
{
    std::vector<std::string> lines(40, "text");
    StartWith(lines);
    Frame(scene);
    host.Take();
    host.keys5And7 = true;
    Frame(scene);
    EXPECT_EQ(scene.GetEndCount(), 2);
    EXPECT_EQ(host.Take(), std::vector<std::string>{"SetMouseGuard 15"});
    host.keys5And7 = false;
    for (int f = 0; f < 9; ++f)
        Frame(scene);
    EXPECT_TRUE(scene.IsEnded());
    EXPECT_EQ(RequestedScene(), 16);
}

TEST_F(EdDemoTest, AClickSkips)
{
    StartWith(std::vector<std::string>(40, "text"));
    host.click = true;
    Frame(scene);
    EXPECT_EQ(scene.GetEndCount(), 2);
}

// "#FadeIn" draws the pictures at elapsed * 256 / 3000; once past 256 the
// fade ends with a script step.
TEST_F(EdDemoTest, AFadeInEndsWithAStep)
{
    folder.Write("data/images/bg.bmp", "");
    StartWith({"#FadeIn", "first", "second", "third"});
    EXPECT_TRUE(scene.IsFadingIn());
    int frames = 0;
    while (scene.IsFadingIn() && frames < 100) {
        Frame(scene);
        ++frames;
    }
    // 66 ms a frame: 46 frames make 3036 ms, the first ratio above 256 (259).
    EXPECT_EQ(frames, 46);
    EXPECT_EQ(scene.GetWriteIndex(), 1 + 1 + 46 / 28);
}

// "#soundwait" adds an empty line each step while the current sound plays.
TEST_F(EdDemoTest, ASoundWaitAddsEmptyLinesWhileTheSoundPlays)
{
    host.playing = {3};
    StartWith({"#sound 3", "#soundwait", "after", "#soundnext", "next"});
    EXPECT_EQ(scene.GetWriteIndex(), 1);
    for (int f = 0; f < 3 * 28; ++f)
        Frame(scene);
    EXPECT_EQ(scene.GetWriteIndex(), 4);
    EXPECT_EQ(scene.GetTextLine(3).GetFont()->GetText(), "");
    host.playing.clear();
    for (int f = 0; f < 28; ++f)
        Frame(scene);
    EXPECT_EQ(scene.GetTextLine(4).GetFont()->GetText(), "after");
    host.Take();
    for (int f = 0; f < 28; ++f)
        Frame(scene);
    EXPECT_EQ(scene.GetCurrentSound(), 4);
    EXPECT_EQ(host.Take(), std::vector<std::string>{"PlaySound 4"});
}

TEST_F(EdDemoTest, GameOptionMarksAPictureAndRangeIsChecked)
{
    LogCapture log("eddemo-mark");
    StartWith({"#GameOption 0 12", "#GameOption 1 199", "#GameOption 0 200", "#GameOption 0 -1", "x"});
    EXPECT_EQ(owner.state.marks[12], 1);
    EXPECT_EQ(owner.state.marks[199], 1);
    EXPECT_EQ(log.With("SetPictureMark").empty(), false);
    int marked = 0;
    for (unsigned char m : owner.state.marks)
        marked += m;
    EXPECT_EQ(marked, 2);
    for (unsigned char m : owner.save.CG)
        EXPECT_EQ(m, 0) << "the game's marks, not the save data's copy";
}

// A script that cannot be read logs once and ends like an empty script.
TEST_F(EdDemoTest, AnUnreadableScriptEndsAtOnce)
{
    LogCapture log("eddemo-missing");
    Start(scene);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Last().find("CSceneEdDemo::OnInitでエンディングの読み込みに失敗("), std::string::npos);
    EXPECT_EQ(scene.GetEndCount(), 1);
    for (int f = 0; f < 10; ++f)
        Frame(scene);
    EXPECT_EQ(RequestedScene(), 16);
}

} // namespace

// The end credits: 30 frames a second, a step every 14 frames, bold text at
// x 16 rising two pixels a frame, the fade table, recycling below -28, the
// picture layers and their scrolling, and the end: mark 199, then the
// adventure scene with a transition.
#include "ScriptSceneFixture.h"

#include "game/scene/CSceneEndCredit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scripttest;

namespace {

class EndCreditTest : public ScriptSceneTest
{
  protected:
    void StartWith(const std::vector<std::string>& lines)
    {
        folder.Write("data/scenario/credit.ssf", CrLf(lines));
        Start(scene);
    }
    // A 4 x 4 picture for the layers.
    void WritePicture(const std::string& relative)
    {
        // A 24-bit BMP of 4 x 4 white pixels.
        std::string bmp = "BM";
        auto put32 = [&](std::uint32_t v) {
            for (int k = 0; k < 4; ++k)
                bmp += static_cast<char>(v >> (8 * k));
        };
        auto put16 = [&](std::uint16_t v) {
            bmp += static_cast<char>(v);
            bmp += static_cast<char>(v >> 8);
        };
        put32(54 + 48);
        put32(0);
        put32(54);
        put32(40);
        put32(4);
        put32(4);
        put16(1);
        put16(24);
        put32(0);
        put32(48);
        put32(2835);
        put32(2835);
        put32(0);
        put32(0);
        bmp += std::string(48, '\xFF');
        folder.Write(relative, bmp);
    }
    DataFolder folder{"credit"};
    CSceneEndCredit scene{&host};
};

TEST_F(EndCreditTest, StartsAt30FramesAndStepsEvery14)
{
    StartWith({"one", "two", "three", "four"});
    EXPECT_EQ(owner.frameTimer.GetFPS(), 30u);
    for (int f = 1; f <= 28; ++f) {
        Frame(scene);
        EXPECT_EQ(scene.GetTextY(), 452 - 2 * f);
        EXPECT_EQ(scene.GetWriteIndex(), 1 + f / 14) << "frame " << f;
    }
    CFont* font = scene.GetTextLine(0).GetFont();
    EXPECT_EQ(font->GetWeight(), 700);
    EXPECT_EQ(font->GetFontSize(), 28);
    EXPECT_EQ(font->GetLineHeight(), 25);
    EXPECT_EQ(font->GetShadowColor(), 0x104F44);
}

TEST_F(EndCreditTest, TextSizeAndScrollingOff)
{
    StartWith({"#TextSize 20", "#TextScrollOff", "small"});
    EXPECT_EQ(scene.GetTextLine(0).GetFont()->GetFontSize(), 20);
    Frame(scene);
    EXPECT_EQ(scene.GetTextY(), 452);
}

// alpha: lines 0-127 = 2a, 128-287 opaque, 288 254, 351 128, 479 0; the top
// 128 lines sway: offset[128 - a] = (cos[(4a - 128) & 511] * (a - 128) / 8) >> 16.
TEST_F(EndCreditTest, TheTextFadeTable)
{
    StartWith({"x"});
    const CPlaneFadeBlt& fade = scene.GetTextFade();
    const int kAlpha[][2] = {{0, 0},     {1, 2},     {127, 254}, {128, 256}, {287, 256}, {288, 254},
                             {300, 230}, {351, 128}, {352, 127}, {400, 79},  {479, 0}};
    for (const auto& [line, alpha] : kAlpha)
        EXPECT_EQ(fade.alpha[line], alpha) << "line " << line;
    // a = 16: cos[448] = 46340, * -112 / 8 = -648760, >> 16 = -10; a = 8: cos[416] = 25079 -> -6.
    const int kOffsets[][2] = {{128, 0}, {120, -6}, {112, -10}, {96, -12}, {64, 0}, {32, 4}, {129, 0}};
    for (const auto& [line, offset] : kOffsets)
        EXPECT_EQ(fade.offset[line], offset) << "line " << line;
}

// A line added at textY -28 keeps the top line; at -29 it recycles it.
TEST_F(EndCreditTest, LinesAreRecycledOnlyBelowMinus28)
{
    StartWith({"#TextPos 0 -28", "a", "#TextPos 0 -29", "b"});
    EXPECT_EQ(scene.GetTopIndex(), 0);
    EXPECT_EQ(scene.GetTextY(), -28);
    for (int f = 0; f < 14; ++f)
        Frame(scene);
    EXPECT_EQ(scene.GetTopIndex(), 1);
    EXPECT_EQ(scene.GetTextY(), -1);
}

// A layer shown at once scrolls up at 1.5 pixels a frame from y 480 and
// stops at y 0; one with a negative x goes on and switches off beyond -480.
TEST_F(EndCreditTest, LayersScrollAndStop)
{
    WritePicture("data/images/layer.bmp");
    StartWith({"#LayerIn 2 \"data/images/layer.bmp\" 0 480 256", "#LayerScrollOn 2 0 -150",
               "#LayerIn 3 \"data/images/layer.bmp\" -5 0 256", "#LayerScrollOn 3 0 -99", "x"});
    EXPECT_EQ(scene.GetLayer(2).layerVY, -98304);
    EXPECT_EQ(scene.GetLayer(3).layerVY, -99 * 65536);
    int frames = 0;
    while (scene.GetLayer(2).layerScroll && frames < 1000) {
        Frame(scene);
        ++frames;
    }
    // 480 / 1.5 = 320 frames to reach y 0.
    EXPECT_EQ(frames, 320);
    EXPECT_EQ(scene.GetLayer(2).layerY >> 16, 0);
    EXPECT_EQ(scene.GetLayer(2).layerPhase, 256);
    // Layer 3: -99 a frame from 0 passes -480 on the fifth frame.
    EXPECT_EQ(scene.GetLayer(3).layerPhase, 0);
}

TEST_F(EndCreditTest, LayerPhasesComeInStayAndGoOut)
{
    WritePicture("data/images/layer.bmp");
    StartWith({"#LayerIn 1 \"data/images/layer.bmp\" 10 10 16", "a", "b", "#LayerOut 1", "c"});
    std::vector<int> phases;
    for (int f = 0; f < 16; ++f) {
        Frame(scene);
        phases.push_back(scene.GetLayer(1).layerPhase);
    }
    EXPECT_EQ(phases.front(), 32);
    EXPECT_EQ(phases.back(), 256);
    for (int f = 16; f < 28; ++f)
        Frame(scene); // "#LayerOut 1" in the third step, frame 28
    EXPECT_EQ(scene.GetLayer(1).layerPhase, 272);
    int frames = 0;
    while (scene.GetLayer(1).layerPhase != 0 && frames < 100) {
        Frame(scene);
        ++frames;
    }
    EXPECT_EQ(frames, 15);
}

TEST_F(EndCreditTest, LayerNumbersAreChecked)
{
    LogCapture log("credit-layers");
    StartWith({"#LayerIn 16 \"x.bmp\" 0 0 256", "#LayerOut -1", "#LayerScrollOn", "x"});
    EXPECT_EQ(log.With("範囲外").empty(), false);
    EXPECT_EQ(log.With("LayerScrollOn").empty(), false);
}

// The scrolling of a layer does not overflow its position.
TEST_F(EndCreditTest, ScrollingCannotOverflow)
{
    StartWith(
        {"#LayerIn 0 \"none.bmp\" 2147483647 2147483647 256", "#LayerScrollOn 0 2147483647 2147483647", "x"});
    for (int f = 0; f < 5; ++f)
        Frame(scene);
    EXPECT_EQ(scene.GetLayer(0).layerX, 2147483647);
}

// The end: the closing fade, mark 199, the adventure scene with a transition.
TEST_F(EndCreditTest, TheEndSetsMark199AndLeavesForTheAdventure)
{
    StartWith({"#bgm 1", "only"});
    host.Take();
    host.brightness.clear();
    for (int f = 0; f < 14; ++f)
        Frame(scene);
    EXPECT_EQ(scene.GetEndCount(), 1);
    for (int f = 0; f < 8; ++f)
        Frame(scene);
    EXPECT_FALSE(scene.IsEnded());
    EXPECT_EQ(owner.state.marks[199], 0);
    Frame(scene);
    EXPECT_TRUE(scene.IsEnded());
    EXPECT_EQ(host.brightness, (std::vector<int>{231, 205, 180, 154, 128, 103, 77, 52, 26, 256}));
    EXPECT_EQ(owner.state.marks[199], 1);
    EXPECT_EQ(owner.save.CG[199], 0) << "the game's marks, not the save data's copy";
    EXPECT_EQ(host.Take(), (std::vector<std::string>{"StopBGM", "ResetBGMVolume", "SetMouseGuard 15"}));
    EXPECT_TRUE(transiter.IsTransiting());
    EXPECT_EQ(transiter.GetEffect(), 19);
    EXPECT_NE(transiter.GetPlane(1), nullptr);
    EXPECT_EQ(RequestedScene(), 5);
}

TEST_F(EndCreditTest, ASkipStillSetsMark199)
{
    StartWith(std::vector<std::string>(60, "credit"));
    host.click = true;
    for (int f = 0; f < 9; ++f)
        Frame(scene);
    EXPECT_TRUE(scene.IsEnded());
    EXPECT_EQ(owner.state.marks[199], 1);
    EXPECT_EQ(RequestedScene(), 5);
}

TEST_F(EndCreditTest, PreloadedPicturesAreKept)
{
    WritePicture("data/images/p.bmp");
    StartWith({"#load \"data/images/p.bmp\"", "#load \"data/images/p.bmp\"", "x"});
    EXPECT_EQ(scene.GetPreloadedCount(), 2u);
}

} // namespace

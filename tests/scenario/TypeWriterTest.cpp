// The type-writer reveal of a page and the drawing of its text.
#include "ScenarioTestSupport.h"

using namespace scenariotest;

namespace {

class TypeWriter : public ScenarioTest
{
  protected:
    // A page of five glyphs 20 wide in one line 30 high.
    void SetUp() override
    {
        ScenarioTest::SetUp();
        text->SetPage(100, 30, kGlyphs);
    }
    // The text lines one DrawMessage writes.
    std::vector<std::string> DrawText()
    {
        journal.Clear();
        engine->DrawMessage(&screen);
        return journal.lines;
    }
    const std::vector<RECT> kGlyphs = {
        {0, 0, 20, 30}, {20, 0, 40, 30}, {40, 0, 60, 30}, {60, 2, 80, 30}, {80, 0, 100, 30}};
    RecordingPlane screen{"screen", 640, 480, &journal};
};

} // namespace

// The message speed is the counter's step: n > 0 reveals n glyphs a frame,
// n < 0 one glyph every -n frames, 0 none. The frame after the one that
// showed the last glyph sets the text-revealed flag.
TEST_F(TypeWriter, RevealRates)
{
    const struct
    {
        int speed;
        std::vector<int> counts; // after frames 1, 2, ...
        int revealedFrame;       // the first frame with the flag set (0 never)
    } cases[] = {
        {1, {1, 2, 3, 4, 5, 6, 7}, 6},
        {3, {3, 6, 9, 12}, 3},
        {-2, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6}, 11},
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        engine->SetMessageSpeed(c.speed);
        engine->m_TypeWriter.Reset();
        engine->m_bTextRevealed = false;
        int revealed = 0;
        for (std::size_t frame = 1; frame <= c.counts.size(); ++frame) {
            engine->OnMove(&screen);
            EXPECT_EQ(engine->GetMessageCount(), c.counts[frame - 1]) << "frame " << frame;
            if (engine->m_bTextRevealed && revealed == 0) revealed = static_cast<int>(frame);
        }
        EXPECT_EQ(revealed, c.revealedFrame);
    }
}

// While the page is revealed only the glyphs already shown are drawn, each
// from its own rectangle at the message origin; then the whole page plane.
TEST_F(TypeWriter, DrawMessageBlitsRevealedGlyphsThenThePlane)
{
    engine->SetMessagePos(40, 360);
    EXPECT_EQ(DrawText(), std::vector<std::string>{}) << "nothing is shown before the first frame";
    std::vector<std::string> glyphs;
    for (int frame = 1; frame <= 4; ++frame) {
        engine->OnMove(&screen);
        const RECT& r = kGlyphs[static_cast<std::size_t>(frame - 1)];
        glyphs.push_back("TransparentBlt screen <- page at " + std::to_string(40 + r.left) + "," +
                         std::to_string(360 + r.top) + RectText(&r));
        EXPECT_EQ(DrawText(), glyphs);
    }
    engine->OnMove(&screen);
    EXPECT_EQ(DrawText(), std::vector<std::string>{"TransparentBlt screen <- page at 40,360"});

    // Auto play and skip mode show the page whole at once.
    for (int mode = 0; mode < 2; ++mode) {
        engine->m_TypeWriter.Set(2);
        if (mode == 0)
            engine->SetAutoPlay(60);
        else
            engine->SetSkipMode(true);
        EXPECT_EQ(DrawText(), std::vector<std::string>{"TransparentBlt screen <- page at 40,360"});
        engine->OnMove(&screen);
        EXPECT_TRUE(engine->m_bTextRevealed);
        engine->SetAutoPlay(0);
        engine->SetSkipMode(false);
    }
}

// A page without glyphs counts as revealed on the first frame.
TEST_F(TypeWriter, EmptyPageIsRevealedAtOnce)
{
    text->SetPage(1, 1, {});
    engine->OnMove(&screen);
    EXPECT_TRUE(engine->m_bTextRevealed);
    EXPECT_EQ(DrawText(), std::vector<std::string>{"TransparentBlt screen <- page at 0,0"});
}

// With the type-writer sound the reveal steps once every 6 frames and the
// sound effect starts at each step.
TEST_F(TypeWriter, SoundStepsEverySixFrames)
{
    engine->Run("TypeWriter 7");
    std::vector<int> steps, sounds;
    for (int frame = 1; frame <= 40; ++frame) {
        const int before = engine->GetMessageCount();
        journal.Clear();
        engine->OnMove(&screen);
        se->Step();
        if (engine->GetMessageCount() != before) steps.push_back(frame);
        if (journal.Only("SE.Play") == "SE.Play 7") sounds.push_back(frame);
    }
    EXPECT_EQ(steps, (std::vector<int>{6, 12, 18, 24, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40}))
        << "once the page is whole the counter runs on every frame";
    EXPECT_EQ(sounds, (std::vector<int>{6, 12, 18, 24, 30}));

    // A number without a sound effect plays nothing and is not refused
    // every step.
    engine->m_TypeWriter.Reset();
    engine->Run("TypeWriter 70");
    for (int frame = 1; frame <= 12; ++frame)
        engine->OnMove(&screen);
    EXPECT_EQ(engine->GetMessageCount(), 2);
    EXPECT_EQ(Log().With("CSELoader"), "");
}

// The scenario engine's pictures: what each frame draws, in which order and
// where, through the real screen transitions onto a recording target.
#include "ScenarioTestSupport.h"

#include "../text/TextTestSupport.h"
#include "file/CLoadCacheListener.h"
#include "text/CFont.h"

using namespace scenariotest;

namespace {

class Pictures : public ScenarioTest
{
  protected:
    // The journal lines one OnDraw writes.
    std::vector<std::string> Draw()
    {
        journal.Clear();
        engine->OnDraw(&screen);
        return journal.lines;
    }
    // The same without the effects' lines.
    std::vector<std::string> DrawBlits()
    {
        std::vector<std::string> lines;
        for (const std::string& line : Draw())
            if (line.rfind("effect", 0) != 0) lines.push_back(line);
        return lines;
    }
    // A frame as the game runs it: OnDraw, OnMove, OnInput.
    void Frame()
    {
        engine->OnDraw(&screen);
        engine->OnMove(&screen);
        engine->OnInput();
    }
    RecordingPlane screen{"screen", 640, 480, &journal};
};

} // namespace

// Every picture of a scene, drawn in the engine's order: BG, layers 0-7 (CG
// then effect), stand charas, layers 8-15, FG, then the message window:
// parts, name plate, face marks, text.
TEST_F(Pictures, OneFrameDrawsEveryPictureInOrder)
{
    for (const char* line :
         {"BGCG 1", "LayerCG 0 2 0 30 40", "EFFECTON 0 5 7 99", "StandCharaIn 3 0", "StandCharaIn 4 2",
          "LayerCG 8 6", "EFFECTON 8 6 0 99", "FGCG 10", "NamePlate 1", "FaceMark 0 2"})
        engine->Run(line);
    engine->m_bFaceMark = true;
    engine->m_anFaceMarkX[0] = 500;
    engine->m_anFaceMarkY[0] = 300;
    engine->SetNamePlatePos(20, 330);
    engine->m_aMessageParts.push_back(smart_ptr<CPlaneBase>(new RecordingPlane("part", 640, 150, nullptr)));
    engine->m_anMessagePartsX.push_back(0);
    engine->m_anMessagePartsY.push_back(330);
    engine->SetMessagePos(40, 360);
    text->SetPage(500, 60, {{0, 0, 20, 30}});
    engine->m_TypeWriter.Set(1);

    const std::vector<std::string> expected = {
        "CopyBlt screen <- bg1 at 0,0",
        "TransparentBlt screen <- bg2 at 30,40",
        "effect5.OnDraw 7",
        "TransparentBlt screen <- sc3 at 60,0",
        "TransparentBlt screen <- sc4 at 380,0",
        "TransparentBlt screen <- bg6 at 0,0",
        "effect6.OnDraw 0",
        "TransparentBlt screen <- bg10 at 0,280",
        "TransparentBlt screen <- part at 0,330",
        "TransparentBlt screen <- name1 at 20,330",
        "TransparentBlendBlt screen <- face2 at 500,300 ratio 230",
        "TransparentBlt screen <- page at 40,360",
    };
    EXPECT_EQ(Draw(), expected);

    // A hidden window leaves out parts, name plate, face marks and text;
    // a cleared show flag leaves only the background.
    engine->m_bShowWindow = false;
    EXPECT_EQ(Draw(), std::vector<std::string>(expected.begin(), expected.begin() + 8));
    engine->m_bShowWindow = true;
    engine->m_bShow = false;
    EXPECT_EQ(Draw(), std::vector<std::string>(expected.begin(), expected.begin() + 1));
}

// Without a background image the target is cleared to its fill colour.
TEST_F(Pictures, MissingBackgroundClearsTheTarget)
{
    const struct
    {
        const char* line;
        std::vector<std::string> drawn;
    } cases[] = {
        {"BGCG", {"Clear screen"}},
        {"BGCG 12", {"Clear screen"}}, // beyond the loader's entries
        {"BGCG 11", {"Clear screen"}}, // an entry that does not load
        {"BGCG 4", {"CopyBlt screen <- bg4 at 0,0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        engine->Run(c.line);
        EXPECT_EQ(Draw(), c.drawn);
    }
}

// While a BG transition runs the previous BG is copied first and the new one
// drawn over it; after "EFFECTON 0 0 0 255" no previous BG is copied.
TEST_F(Pictures, PreviousBackgroundUnderAFade)
{
    for (bool suppressed : {false, true}) {
        SCOPED_TRACE(suppressed ? "after EFFECTON 0 0 0 255" : "plain");
        engine->Run("BGCG 1");
        if (suppressed) engine->Run("EFFECTON 0 0 0 255");
        engine->Run("BGCG 2 36");
        // Phase 0: only the previous picture.
        EXPECT_EQ(DrawBlits(), suppressed ? std::vector<std::string>{}
                                          : std::vector<std::string>{"CopyBlt screen <- bg1 at 0,0"});
        for (int frame = 1; frame <= 16; ++frame) {
            engine->OnMove(&screen);
            EXPECT_EQ(engine->m_BGFade.Get(), 16 * frame);
            EXPECT_EQ(engine->IsTransitionDone(), frame == 16);
            const std::vector<std::string> lines = DrawBlits();
            ASSERT_FALSE(lines.empty());
            std::size_t first = 0;
            if (!suppressed && frame < 16) {
                EXPECT_EQ(lines[0], "CopyBlt screen <- bg1 at 0,0");
                first = 1;
            }
            if (frame == 16) {
                EXPECT_EQ(lines, std::vector<std::string>{"CopyBlt screen <- bg2 at 0,0"});
                continue;
            }
            ASSERT_GT(lines.size(), first) << "the new picture shows in part at phase " << 16 * frame;
            for (std::size_t i = first; i < lines.size(); ++i)
                EXPECT_EQ(lines[i].rfind("CopyBlt screen <- bg2 at ", 0), 0u) << lines[i];
        }
        engine->OnMove(&screen);
        EXPECT_EQ(engine->m_BGFade.Get(), 256) << "a finished fade stays";
    }
}

// Pictures stand on the bottom of the 480-line screen; stand charas are
// centred on 160, 320 and 480.
TEST_F(Pictures, PositionsOfForegroundAndStandCharas)
{
    engine->Run("BGCG 0");
    engine->Run("FGCG 10");
    engine->Run("StandCharaIn 10 0");
    engine->Run("StandCharaIn 5 2");
    EXPECT_EQ(Draw(), (std::vector<std::string>{"CopyBlt screen <- bg0 at 0,0",
                                                "TransparentBlt screen <- sc10 at 60,0",
                                                "TransparentBlt screen <- sc5 at 380,0",
                                                "TransparentBlt screen <- bg10 at 0,280"}));

    // The previous foreground stays under a new one while it fades in.
    engine->Run("FGCG 3 36");
    std::vector<std::string> lines = Draw();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], "CopyBlt screen <- bg10 at 0,280");
    EXPECT_EQ(lines.size(), 4u) << "phase 0 shows nothing of the new foreground";
    engine->OnMove(&screen);
    lines = Draw();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[3], "CopyBlt screen <- bg10 at 0,280");
    EXPECT_EQ(lines[4].rfind("TransparentBlt screen <- bg3 at ", 0), 0u) << lines[4];
}

// A scrolling layer CG is drawn twice, its offset moving 64 pixels each
// frame and coming back to 0 after 10 frames.
TEST_F(Pictures, ScrollingLayerOffsets)
{
    engine->Run("BGCG 0");
    engine->Run("LayerCG 0 2 0 0 0 1");
    engine->Run("LayerCG 1 10 0 0 100 2");
    for (int frame = 0; frame <= 11; ++frame) {
        SCOPED_TRACE(frame);
        const int right = 64 * (frame % 10);
        const std::vector<std::string> expected = {
            "CopyBlt screen <- bg0 at 0,0",
            "TransparentBlt screen <- bg2 at " + std::to_string(right) + ",0",
            "TransparentBlt screen <- bg2 at " + std::to_string(right - 640) + ",0",
            "TransparentBlt screen <- bg10 at " + std::to_string(-right) + ",100",
            "TransparentBlt screen <- bg10 at " + std::to_string(640 - right) + ",100",
        };
        EXPECT_EQ(Draw(), expected);
    }
}

// A layer CG given a transition fades in through it, 16 a frame.
TEST_F(Pictures, LayerTransitionFadesIn)
{
    engine->Run("BGCG 0");
    engine->Run("LayerCG 4 2 36 10 20");
    EXPECT_EQ(Draw(), std::vector<std::string>{"CopyBlt screen <- bg0 at 0,0"});
    for (int frame = 1; frame <= 16; ++frame)
        engine->OnMove(&screen);
    EXPECT_EQ(engine->m_aLayerCG[4].fade.Get(), 256);
    EXPECT_EQ(Draw(), (std::vector<std::string>{"CopyBlt screen <- bg0 at 0,0",
                                                "TransparentBlt screen <- bg2 at 10,20"}));
}

// Face marks are drawn at ratio 230 once the window configuration defined
// them, never before.
TEST_F(Pictures, FaceMarksOnlyWhenDefined)
{
    engine->Run("BGCG 0");
    engine->Run("FaceMark 0 1");
    engine->Run("FaceMark 2 3");
    EXPECT_EQ(Draw(), std::vector<std::string>{"CopyBlt screen <- bg0 at 0,0"});
    engine->m_bFaceMark = true;
    engine->m_anFaceMarkX[2] = 7;
    engine->m_anFaceMarkY[2] = 9;
    EXPECT_EQ(Draw(), (std::vector<std::string>{"CopyBlt screen <- bg0 at 0,0",
                                                "TransparentBlendBlt screen <- face1 at 0,0 ratio 230",
                                                "TransparentBlendBlt screen <- face3 at 7,9 ratio 230"}));
}

// Only the fades of the BG, the FG and the stand charas hold a transition
// up; layer CGs and effects do not.
TEST_F(Pictures, TransitionDone)
{
    const struct
    {
        const char* line;
        bool done;
    } cases[] = {
        {"BGCG 1", true},        {"BGCG 1 3", false},          {"FGCG 1", true},
        {"FGCG 1 3", false},     {"StandCharaIn 1 0", true},   {"StandCharaIn 1 0 3", false},
        {"LayerCG 0 1 3", true}, {"EFFECTON 1 1 0 100", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        engine->Reset();
        engine->Run(c.line);
        EXPECT_TRUE(engine->IsTransitionDone()) << "a fade at 0 has not begun";
        engine->OnMove(&screen);
        EXPECT_EQ(engine->IsTransitionDone(), c.done);
    }
    // A leaving stand chara holds it up until its fade is back at 0.
    engine->Reset();
    engine->Run("StandCharaIn 1 0");
    engine->Run("StandCharaOut 0 3");
    EXPECT_TRUE(engine->IsTransitionDone());
    engine->OnMove(&screen);
    EXPECT_EQ(engine->GetStandCharaFade(0), 240);
    EXPECT_FALSE(engine->IsTransitionDone());
    for (int frame = 2; frame <= 16; ++frame)
        engine->OnMove(&screen);
    EXPECT_EQ(engine->GetStandCharaFade(0), 0);
    EXPECT_EQ(engine->GetStandChara(0), 1) << "a chara that left keeps its image number";
    EXPECT_TRUE(engine->IsTransitionDone());
}

// A picture removed (or renumbered out of its loader) during its transition
// leaves its fade where it stood; nothing moves it any more, so it holds no
// transition up.
TEST_F(Pictures, RemovedPictureHoldsNoTransitionUp)
{
    const struct
    {
        const char* start;
        const char* remove;
    } cases[] = {
        {"BGCG 1 3", "BGCG"},
        {"BGCG 1 3", "BGCG 99 3"},
        {"FGCG 1 3", "FGCG"},
        {"StandCharaIn 1 0 3", "StandCharaIn 99 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " then " + c.remove);
        engine->Reset();
        engine->Run(c.start);
        for (int frame = 0; frame < 5; ++frame)
            engine->OnMove(&screen);
        EXPECT_FALSE(engine->IsTransitionDone());
        engine->Run(c.remove);
        engine->OnMove(&screen);
        EXPECT_TRUE(engine->IsTransitionDone());
    }
}

// Effect layers: the counter steps once a frame towards its end and each
// effect sees the value before the step; layers 0-7 draw under the stand
// charas and 8-15 over them.
TEST_F(Pictures, EffectLayersMoveAndDraw)
{
    engine->Run("EFFECTON 1 1 10 12");
    engine->Run("EFFECTON 9 2 5 0 2");
    std::vector<std::string> seen;
    for (int frame = 0; frame < 4; ++frame) {
        journal.Clear();
        engine->OnMove(&screen);
        seen.push_back(journal.Only("effect"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "effect1.OnMove 10; effect2.OnMove 5", "effect1.OnMove 11; effect2.OnMove 3",
                        "effect1.OnMove 12; effect2.OnMove 1", "effect1.OnMove 12; effect2.OnMove 0"}));
    engine->Run("StandCharaIn 1 1");
    EXPECT_EQ(Draw(),
              (std::vector<std::string>{"Clear screen", "effect1.OnDraw 12",
                                        "TransparentBlt screen <- sc1 at 220,0", "effect2.OnDraw 0"}));
    journal.Clear();
    engine->ClearEffects();
    EXPECT_EQ(journal.All(), "effect1.deleted; effect2.deleted");
    EXPECT_EQ(Draw(), (std::vector<std::string>{"Clear screen", "TransparentBlt screen <- sc1 at 220,0"}));
}

// An effect given a background plane never draws with a plane the loader
// has released: the engine fetches the plane again before each use, and a
// plane in use stays loaded through the ageing.
TEST_F(Pictures, EffectBackgroundSurvivesTheLoader)
{
    engine->Run("BGCG 0");
    engine->Run("EFFECTON 3 7 0 1000");
    engine->Run("EFFECTBG 3 4");
    EXPECT_EQ(journal.Only("effect7.SetPlane"), "effect7.SetPlane bg4");
    Frame();
    // Releasing every picture deletes the plane the effect was given.
    engine->ReleaseResources();
    EXPECT_FALSE(bgLoader->IsEntryLoaded(4));
    journal.Clear();
    engine->OnDraw(&screen);
    EXPECT_EQ(journal.Only("effect7.OnDraw"), "effect7.OnDraw 1 on bg4 640x480");
    EXPECT_TRUE(bgLoader->IsEntryLoaded(4));

    // Through 400 frames of ageing the effect's plane stays loaded, while a
    // picture used once is released.
    engine->Run("BGCG 5");
    Frame();
    engine->Run("BGCG 0");
    for (int frame = 0; frame < 400; ++frame)
        Frame();
    EXPECT_TRUE(bgLoader->IsEntryLoaded(4));
    EXPECT_FALSE(bgLoader->IsEntryLoaded(5));
    journal.Clear();
    engine->OnDraw(&screen);
    EXPECT_EQ(journal.Only("effect7.OnDraw"), "effect7.OnDraw 402 on bg4 640x480");
}

TEST_F(Pictures, QueryBGAsksTheLoadersListener)
{
    struct Shift : CLoadCacheListener
    {
        void OnLoad(int* index) override { *index += 100; }
    };
    EXPECT_EQ(engine->QueryBG(), -1);
    engine->Run("BGCG 3");
    EXPECT_EQ(engine->QueryBG(), 3);
    bgLoader->SetListener(smart_ptr<CLoadCacheListener>(new Shift));
    EXPECT_EQ(engine->QueryBG(), 103);
    EXPECT_EQ(engine->GetBG(), 3);
    engine->Run("BGCG");
    EXPECT_EQ(engine->QueryBG(), -1);
}

// The diagnostic texts name each picture whose image is missing, at its own
// place; compared with the same texts drawn by a font directly.
class Diagnostics : public ScenarioTest
{
  protected:
    void SetUp() override
    {
        ScenarioTest::SetUp();
        // Each digit as wide as its value plus 5, so numbers differ in shape.
        platform::FakeFontBackend::Settings settings;
        for (int d = 0; d <= 9; ++d)
            settings.advances['0' + d] = 5 + d;
        m_backend = std::make_unique<platform::FakeFontBackend>(settings);
        platform::SetFontBackend(m_backend.get());
    }
    void TearDown() override
    {
        platform::SetFontBackend(nullptr);
        ScenarioTest::TearDown();
    }
    static void Text(texttest::Picture& p, const std::string& text, int y)
    {
        CFont font;
        font.SetText(text);
        font.OnDraw(&p.dc, 0, y);
    }
    std::unique_ptr<platform::FakeFontBackend> m_backend;
};

TEST_F(Diagnostics, TextsForMissingImages)
{
    // What OnDrawDC writes, and the expected texts at their places, each on
    // a fresh picture.
    auto check = [this](const std::vector<std::pair<std::string, int>>& texts) {
        texttest::Picture drawn(320, 120), expected(320, 120), empty(320, 120);
        engine->OnDrawDC(&drawn.dc);
        EXPECT_EQ(drawn.bytes == empty.bytes, texts.empty()) << "texts were drawn";
        for (const auto& [text, y] : texts)
            Text(expected, text, y);
        return drawn.bytes == expected.bytes;
    };
    for (const char* line : {"BGCG 1", "StandCharaIn 2 0", "NamePlate 1", "FaceMark 0 1"})
        engine->Run(line);
    EXPECT_TRUE(check({})) << "every image is present: nothing is written";

    for (const char* line : {"BGCG 12", "StandCharaIn 15 1", "NamePlate 9", "FaceMark 2 7"})
        engine->Run(line);
    EXPECT_TRUE(check({{"BG = 12", 0}, {"立ちキャラ[1] = 15", 80}, {"NamePlate = 9", 16}}))
        << "face marks are not looked at before they are defined";
    engine->m_bFaceMark = true;
    EXPECT_TRUE(
        check({{"BG = 12", 0}, {"立ちキャラ[1] = 15", 80}, {"NamePlate = 9", 16}, {"FaceMark = 7", 32}}));

    // An entry whose plane did not load is missing too.
    engine->Reset();
    engine->Run("BGCG 11");
    EXPECT_TRUE(check({{"BG = 11", 0}}));
}

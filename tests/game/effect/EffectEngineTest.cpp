// The game's effect factory installed in the kit's scenario engine, playing
// the demo's effect scenario (data/scenario/effects.html): each page turns
// one effect on over the courtroom and the next page turns it off, on 565
// and 32-bit back planes. A PNG of each effect as the engine drew it is left
// in the test's scratch folder (build/<preset>/test-scratch/test_game/effects/).
#include "EffectTestSupport.h"

#include "file/CPlaneLoaderBase.h"
#include "game/effect/CMyScenarioEffectFactory.h"
#include "platform/font/FakeFontBackend.h"
#include "platform/font/FontBackend.h"
#include "scenario/CScenarioDraw.h"
#include "support/PlanePng.h"
#include "text/CTextDrawFastPlane.h"

using namespace effecttest;

namespace {

// Each effect of the scenario, in page order: how many frames it runs
// before the picture is taken (odd, so that the shake shows moved) and the
// name of its picture.
struct SPage
{
    int kind;
    int frames;
    const char* name;
};
constexpr SPage kPages[] = {
    {0, 11, "darken"}, {1, 11, "brighten"}, {2, 25, "snow"},      {3, 11, "rain"}, {4, 15, "spotlight"},
    {5, 25, "lights"}, {6, 1, "mosaic"},    {7, 15, "crossfade"}, {8, 1, "noise"}, {9, 3, "shake"},
};

class EffectsInTheEngine : public EffectTest, public ::testing::WithParamInterface<int>
{
  protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        platform::SetFontBackend(&m_font);
    }
    void TearDown() override
    {
        platform::SetFontBackend(nullptr);
        EffectTest::TearDown();
    }
    platform::FakeFontBackend m_font;
};

// The pixels below the page text (rows 100 on).
std::vector<COLORREF> Below100(CFastPlane& plane)
{
    const std::vector<COLORREF> all = Colours(plane);
    return std::vector<COLORREF>(all.begin() + 100 * 640, all.end());
}

} // namespace

TEST_P(EffectsInTheEngine, EachPageTurnsAnEffectOnAndTheNextOff)
{
    const int type = GetParam();
    const std::string layout = type == 3 ? "565" : "32";
    SLOAD_CACHE table[] = {
        {"data/images/bg/bg_court.bmp", 0}, {"data/images/bg/bg_corridor.bmp", 0}, {nullptr, 0}};
    auto back = Screen(type);
    auto* bg = new CPlaneLoaderBase<CFastPlane>;
    bg->SetTable(table);
    CScenarioDraw engine;
    engine.SetTextDraw(smart_ptr<CTextDrawBase>(new CTextDrawFastPlane));
    engine.SetBGLoader(smart_ptr<CPlaneLoaderBasePre>(bg));
    engine.SetEffectFactory(smart_ptr<CScenarioEffectFactory>(new CMyScenarioEffectFactory));
    engine.SetMessagePos(8, 8);
    ASSERT_EQ(engine.Open("data/scenario/effects.html"), 0);

    CFastPlane court;
    ASSERT_EQ(court.Load("data/images/bg/bg_court.bmp", false), 0);
    CFastPlane plain;
    ASSERT_EQ(plain.InnerCreateSurface(640, 480, false, true), 0);
    ASSERT_EQ(plain.CopyBlt(&court, 0, 0), 0);
    const std::vector<COLORREF> background = Below100(plain);

    for (const SPage& page : kPages) {
        SCOPED_TRACE(page.name);
        for (int f = 0; f < page.frames; ++f) {
            engine.OnDraw(back.get());
            engine.OnMove(back.get());
        }
        EXPECT_TRUE(
            WritePlanePng(*back, ScratchPath("effects/" + std::string(page.name) + "-" + layout + ".png")));
        EXPECT_NE(Below100(*back), background) << "the effect shows";

        ASSERT_EQ(engine.NextPage(), 0);
        engine.OnDraw(back.get());
        engine.OnMove(back.get());
        EXPECT_EQ(Below100(*back), background) << "the effect is off";
        ASSERT_EQ(engine.NextPage(), 0);
    }
    EXPECT_TRUE(LogMessages().empty()) << LogMessages().front();
}

INSTANTIATE_TEST_SUITE_P(Layouts, EffectsInTheEngine, ::testing::Values(3, 7),
                         [](const auto& info) { return info.param == 3 ? "565" : "BGRx32"; });

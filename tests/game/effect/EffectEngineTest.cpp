// The game's effect factory installed in the kit's scenario engine: a page
// turns each effect on over the demo's courtroom background and the next
// page turns it off, on 565 and 32-bit back planes. A PNG of each effect
// as the engine drew it is left in the test's scratch folder
// (build/<preset>/test-scratch/test_game/effects/).
#include "../../platform/font/PngWriter.h"
#include "EffectTestSupport.h"

#include "file/CPlaneLoaderBase.h"
#include "game/effect/CMyScenarioEffectFactory.h"
#include "platform/font/FakeFontBackend.h"
#include "platform/font/FontBackend.h"
#include "scenario/CScenarioDraw.h"
#include "text/CTextDrawFastPlane.h"

#include <filesystem>
#include <fstream>

using namespace effecttest;

namespace {

// Each kind as its page turns it on, how many frames it runs before the
// picture is taken, and the name of its picture.
struct SPage
{
    int kind;
    int value;
    int frames;
    const char* name;
    bool withPicture; // EFFECTBG: the corridor to fade to
};
constexpr SPage kPages[] = {
    {0, 128, 2, "darken", false}, {1, 96, 2, "brighten", false},   {2, 150, 30, "snow", false},
    {3, 200, 12, "rain", false},  {4, 200, 2, "spotlight", false}, {5, 120, 30, "lights", false},
    {6, 8, 2, "mosaic", false},   {7, 128, 2, "crossfade", true},  {8, 0, 2, "noise", false},
    {9, 0, 1, "shake", false},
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

void WritePng(CFastPlane& plane, const std::string& path)
{
    std::vector<std::uint8_t> rgb;
    for (COLORREF c : Colours(plane)) {
        rgb.push_back(GetRValue(c));
        rgb.push_back(GetGValue(c));
        rgb.push_back(GetBValue(c));
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(png::Write(path, 640, 480, rgb)) << path;
}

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
    for (const SPage& page : kPages) {
        SCOPED_TRACE(page.name);
        auto back = Screen(type);
        auto* bg = new CPlaneLoaderBase<CFastPlane>;
        bg->SetTable(table);
        CScenarioDraw engine;
        engine.SetTextDraw(smart_ptr<CTextDrawBase>(new CTextDrawFastPlane));
        engine.SetBGLoader(smart_ptr<CPlaneLoaderBasePre>(bg));
        engine.SetEffectFactory(smart_ptr<CScenarioEffectFactory>(new CMyScenarioEffectFactory));
        engine.SetMessagePos(8, 8);

        const std::string path = ScratchPath("effect-page.html");
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            << "<BGCG 0>\r\n<EFFECTON 0 " << page.kind << " " << page.value << " " << page.value << ">\r\n"
            << (page.withPicture ? "<EFFECTBG 0 1>\r\n" : "") << "あ<HR>\r\n<EFFECTOFF 0>\r\nい<HR>\r\n";
        ASSERT_EQ(engine.Open(platform::SystemToKitPath(path)), 0);

        CFastPlane court;
        ASSERT_EQ(court.Load("data/images/bg/bg_court.bmp", false), 0);
        auto plain = Screen(type);
        ASSERT_EQ(plain->CopyBlt(&court, 0, 0), 0);
        const std::vector<COLORREF> background = Below100(*plain);

        for (int f = 0; f < page.frames; ++f) {
            engine.OnDraw(back.get());
            engine.OnMove(back.get());
        }
        WritePng(*back, ScratchPath("effects/" + std::string(page.name) + "-" + layout + ".png"));
        EXPECT_NE(Below100(*back), background) << "the effect shows";

        ASSERT_EQ(engine.NextPage(), 0);
        engine.OnDraw(back.get());
        engine.OnMove(back.get());
        EXPECT_EQ(Below100(*back), background) << "the effect is off";
        EXPECT_TRUE(LogMessages().empty()) << LogMessages().front();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, EffectsInTheEngine, ::testing::Values(3, 7),
                         [](const auto& info) { return info.param == 3 ? "565" : "BGRx32"; });

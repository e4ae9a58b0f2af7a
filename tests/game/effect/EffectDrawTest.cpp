// Every effect the factory makes, drawn on 565 and 32-bit back planes over a
// demo background (the debug build runs this under AddressSanitizer), and
// the faults the effects guard against: particle counts, a spotlight whose
// light does not fit, planes they cannot draw on, blits that fail.
#include "../../sprite/SpriteTestSupport.h"
#include "EffectTestSupport.h"

#include "dib/CDIB32.h"
#include "game/effect/CEffect1a.h"
#include "game/effect/CEffect1b.h"
#include "game/effect/CEffect2.h"
#include "game/effect/CEffect3.h"
#include "game/effect/CEffect4.h"
#include "game/effect/CEffect5.h"
#include "game/effect/CEffect6.h"
#include "game/effect/CEffect7.h"
#include "game/effect/CEffect8.h"
#include "game/effect/CEffect9.h"
#include "game/effect/CMyScenarioEffectFactory.h"
#include "game/effect/EffectParticles.h"

#include <typeinfo>

using namespace effecttest;

namespace {

// Each kind with a value that shows it and the frames it is drawn for.
struct SKindRun
{
    int kind;
    int value;
    int frames;
};
// kind is the factory index, 0 to 9, and value is passed to OnDrawAndMove on every frame. Snow (2)
// gets 40 frames because its new flakes start above the screen and must fall into view. The shake
// (9) gets 0 and two frames, so that one frame shows the picture shifted.
constexpr SKindRun kRuns[] = {{0, 128, 1},  {1, 96, 1}, {2, 150, 40}, {3, 200, 10}, {4, 200, 1},
                              {5, 120, 40}, {6, 8, 1},  {7, 128, 1},  {8, 0, 2},    {9, 0, 1}};

// The parameter is the plane layout handed to Screen. The suite is instantiated with 3 (named 565)
// and 7 (named BGRx32).
class EveryEffect : public EffectTest, public ::testing::WithParamInterface<int>
{
  protected:
    // The back plane showing the courtroom.
    std::unique_ptr<CFastPlane> CourtScreen(int type)
    {
        auto back = Screen(type);
        CFastPlane court;
        // EXPECT rather than ASSERT: gtest's ASSERT macros can only be used in functions returning
        // void, and this one returns the plane.
        EXPECT_EQ(court.Load("data/images/bg/bg_court.bmp", false), 0);
        EXPECT_EQ(back->CopyBlt(&court, 0, 0), 0);
        return back;
    }
};

} // namespace

TEST(EffectFactory, MakesTheTenKindsAndNothingElse)
{
    CMyScenarioEffectFactory factory;
    // Both ends just outside 0 to 9 must give null rather than a default effect.
    EXPECT_EQ(factory.CreateEffect(-1), nullptr);
    EXPECT_EQ(factory.CreateEffect(10), nullptr);
    const std::type_info* types[] = {
        &typeid(CEffect1a), &typeid(CEffect1b), &typeid(CEffect2), &typeid(CEffect3), &typeid(CEffect4),
        &typeid(CEffect5),  &typeid(CEffect6),  &typeid(CEffect7), &typeid(CEffect8), &typeid(CEffect9)};
    for (int kind = 0; kind < 10; ++kind) {
        std::unique_ptr<CScenarioEffect> effect(factory.CreateEffect(kind));
        ASSERT_NE(effect, nullptr) << kind;
        // typeid on the dereferenced pointer gives the dynamic class, so the check needs
        // CScenarioEffect to be polymorphic. The kind is used as an index into types.
        EXPECT_EQ(typeid(*effect), *types[kind]) << kind;
    }
}

TEST_P(EveryEffect, DrawsOnTheBackPlaneWithoutALoggedFault)
{
    const int type = GetParam();
    CMyScenarioEffectFactory factory;
    CFastPlane corridor;
    ASSERT_EQ(corridor.Load("data/images/bg/bg_corridor.bmp", false), 0);
    for (const SKindRun& run : kRuns) {
        // Each kind gets a fresh courtroom plane and its own before snapshot, so no change left by
        // an earlier kind counts for a later one.
        auto back = CourtScreen(type);
        const std::vector<COLORREF> before = Colours(*back);
        std::unique_ptr<CScenarioEffect> effect(factory.CreateEffect(run.kind));
        ASSERT_NE(effect, nullptr);
        // The corridor is the second picture for effects that draw one, such as the cross-fade
        // (kind 7). It is set on every kind alike.
        effect->SetPlane(&corridor);
        for (int f = 0; f < run.frames; ++f)
            effect->OnDrawAndMove(back.get(), run.value);
        const std::vector<COLORREF> after = Colours(*back);
        int changed = 0;
        for (std::size_t i = 0; i < after.size(); ++i)
            changed += after[i] != before[i];
        // More than 100 changed pixels out of 640 x 480 counts as visibly drawn.
        EXPECT_GT(changed, 100) << "kind " << run.kind;
        // The streamed message is only built when the check fails, that is when the log is not
        // empty, so front() never runs on an empty vector.
        EXPECT_TRUE(LogMessages().empty()) << "kind " << run.kind << ": " << LogMessages().front();
    }
}

TEST_P(EveryEffect, RainShowsEachDropAtItsStrength)
{
    const int type = GetParam();
    // The rain picture's first pixel that is not its key.
    CDIB32 rain;
    ASSERT_EQ(rain.Load(CEffect3::kPicture, false), 0);
    int rw = 0, rh = 0, px = -1, py = -1;
    rain.GetSize(&rw, &rh);
    // Row-major scan. px < 0 in both loop conditions ends both loops at the first pixel whose low
    // 24 bits differ from the colour key.
    for (int y = 0; y < rh && px < 0; ++y)
        for (int x = 0; x < rw && px < 0; ++x)
            if ((rain.GetDIB32BasePtr()->GetPixel(x, y) & 0xFFFFFF) !=
                rain.GetDIB32BasePtr()->GetColorKey()) {
                px = x;
                py = y;
            }
    ASSERT_GE(px, 0);
    const DWORD c = rain.GetDIB32BasePtr()->GetPixel(px, py);
    // Splits the 0x00RRGGBB pixel into its channels.
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;

    auto back = Screen(type);
    CEffect3 effect; // one drop, spread over the screen
    ASSERT_EQ(effect.GetDrops().size(), 1u);
    const SEffectDrop drop = effect.GetDrops().front();
    // The drop's offset plus the found pixel must land on the 640 x 480 screen, or the read below
    // would check nothing drawn.
    ASSERT_LT(drop.x + px, 640);
    ASSERT_LT(drop.y + py, 480);
    effect.OnDraw(back.get(), 1);
    // The same rule as SEffectDrop::Strength, for example speed 30 gives 135.
    const int s = 2 * drop.speed + 75;
    if (type == 7) {
        // Over black: MUL[s][source] + MUL[255 - s][0] per channel.
        EXPECT_EQ(back->GetPixelColor(drop.x + px, drop.y + py), RGB(r * s / 255, g * s / 255, b * s / 255));
    } else {
        // 565 loses low bits, so only the drop's presence is checked.
        EXPECT_NE(back->GetPixelColor(drop.x + px, drop.y + py), RGB(0, 0, 0));
    }
    // Drawing also moves the drop down by its own speed.
    EXPECT_EQ(effect.GetDrops().front().y, drop.y + drop.speed);
    EXPECT_TRUE(LogMessages().empty());
}

TEST_P(EveryEffect, ShakeMovesThePicture8PixelsAndStopsAt255)
{
    const int type = GetParam();
    auto back = CourtScreen(type);
    const std::vector<COLORREF> before = Colours(*back);
    CEffect9 shake;
    // 255 is the shake's end value, so the picture is left untouched.
    shake.OnDraw(back.get(), 255);
    EXPECT_EQ(Colours(*back), before);
    shake.OnDraw(back.get(), 0);
    // Sampling every seventh column stops before 632, so x + 8 stays under 640. Each sample must
    // show the original pixel 8 to the left.
    for (int x = 0; x < 632; x += 7)
        ASSERT_EQ(back->GetPixelColor(x + 8, 100), before[100 * 640 + x]) << x;
    // The 8-pixel strip uncovered on the left shows black.
    EXPECT_EQ(back->GetPixelColor(3, 100), RGB(0, 0, 0)); // what the own plane held
    // The next frame draws the picture unshifted again.
    shake.OnDraw(back.get(), 0);
    for (int x = 0; x < 624; x += 7)
        ASSERT_EQ(back->GetPixelColor(x, 100), before[100 * 640 + x]) << x;
}

TEST_P(EveryEffect, ParticleCountsFollowTheValueWithinABound)
{
    const int type = GetParam();
    auto back = Screen(type);
    CEffect2 snow;
    EXPECT_EQ(snow.GetFlakes().size(), 1u);
    EXPECT_EQ(snow.GetCount(), 1);
    snow.OnDraw(back.get(), 0);
    // A count of 100 gives exactly 100 flakes, all new and above the screen.
    snow.OnDraw(back.get(), 100);
    ASSERT_EQ(snow.GetFlakes().size(), 100u);
    for (const SEffectFlake& f : snow.GetFlakes())
        EXPECT_LT(f.y, 0) << "new flakes start above the screen";
    const std::vector<SEffectFlake> last(snow.GetFlakes().end() - 10, snow.GetFlakes().end());
    // Dropping to 10 removes the 90 front flakes at once. The remaining ones are the former last
    // ten, each moved down by its own speed.
    snow.OnDraw(back.get(), 10); // 90 leave from the front at once
    ASSERT_EQ(snow.GetFlakes().size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(snow.GetFlakes()[i].baseX, last[i].baseX);
        EXPECT_EQ(snow.GetFlakes()[i].y, last[i].y + last[i].speed);
    }
    // A negative count leaves both the flakes and GetCount unchanged.
    snow.OnDraw(back.get(), -5); // ignored
    EXPECT_EQ(snow.GetFlakes().size(), 10u);
    EXPECT_EQ(snow.GetCount(), 10);
    EXPECT_TRUE(LogMessages().empty());

    // A huge value keeps the bound, and says so once.
    CEffect3 rain;
    CEffect5 lights;
    for (int frame = 0; frame < 2; ++frame) {
        // The asked value changes each frame, so the single log line per effect comes from the
        // effect itself, not from a repeated value.
        snow.OnDraw(back.get(), 1000000 + frame);
        rain.OnDraw(back.get(), 2000000000 + frame);
        lights.OnDraw(back.get(), 5000 + frame);
    }
    EXPECT_EQ(snow.GetFlakes().size(), static_cast<std::size_t>(kMaxEffectParticles));
    EXPECT_EQ(rain.GetDrops().size(), static_cast<std::size_t>(kMaxEffectParticles));
    EXPECT_EQ(lights.GetFlakes().size(), static_cast<std::size_t>(kMaxEffectParticles));
    const std::vector<std::string> log = LogMessages();
    // Six oversize calls give three lines. Each names its class, the asked count and the cap of
    // 1000.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "CEffect2::OnDrawで粒の数1000000を1000に制限しました");
    EXPECT_EQ(log[1], "CEffect3::OnDrawで粒の数2000000000を1000に制限しました");
    EXPECT_EQ(log[2], "CEffect5::OnDrawで粒の数5000を1000に制限しました");
}

TEST_P(EveryEffect, APlaneTheyCannotDrawOnIsLoggedOnce)
{
    const int type = GetParam();
    // The returned plane is discarded; the call is made only for the fixture setup it performs.
    Screen(type);
    CMyScenarioEffectFactory factory;
    CFastPlane empty; // no surface: every blit fails to lock it
    CDIB32 dib;
    // A plain DIB has a surface but is not a fast plane, so it gets the exact message checked
    // below.
    ASSERT_EQ(dib.Create(640, 480), 0);
    const std::string names[] = {"CEffect1a", "CEffect1b", "CEffect2", "CEffect3", "CEffect4",
                                 "CEffect5",  "CEffect6",  "CEffect7", "CEffect8", "CEffect9"};
    for (const SKindRun& run : kRuns) {
        for (CPlaneBase* plane : {static_cast<CPlaneBase*>(&dib), static_cast<CPlaneBase*>(&empty)}) {
            // A separate capture for each kind and plane, so each pair's lines are counted on
            // their own.
            LogCapture log("effect-" + std::to_string(run.kind));
            std::unique_ptr<CScenarioEffect> effect(factory.CreateEffect(run.kind));
            for (int f = 0; f < 3; ++f)
                effect->OnDraw(plane, run.value);
            const std::vector<std::string> lines = log.Lines();
            // Three frames must log only once for each effect instance.
            ASSERT_EQ(lines.size(), 1u)
                << "kind " << run.kind << (plane == &dib ? " on a DIB" : " on no surface");
            // rfind with position 0 tests that the line starts with the class name and method.
            EXPECT_EQ(lines[0].rfind(names[run.kind] + "::OnDrawで", 0), 0u) << lines[0];
            if (plane == &dib) {
                EXPECT_EQ(lines[0], names[run.kind] + "::OnDrawで描画先が高速プレーンではありません");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, EveryEffect, ::testing::Values(3, 7),
                         [](const auto& info) { return info.param == 3 ? "565" : "BGRx32"; });

namespace {

using SpotlightFault = spritetest::SpriteTest;

} // namespace

TEST_F(SpotlightFault, ALightOfAnotherSizeDrawsNothingAndIsLoggedOnce)
{
    std::filesystem::create_directories(m_root / "data/images/effect");
    // A 32 x 24 grey ramp is written where CEffect4 loads its light, under the test's root, so it
    // cannot match the 640 x 480 screen.
    WriteBmp("data/images/effect/light.bmp", 32, 24, [](int x, int) { return RGB(x * 8, x * 8, x * 8); });
    auto back = MakeTarget(640, 480, RGB(90, 60, 30));
    const std::vector<COLORREF> before = Colours(*back);
    CEffect4 spot;
    for (int f = 0; f < 3; ++f)
        spot.OnDraw(back.get(), 100);
    EXPECT_EQ(Colours(*back), before);
    const std::vector<std::string> log = LogMessages();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "CEffect4::OnDrawでライト画像(32x24)と画面(640x480)のサイズが違います");

    // A missing picture leaves the effect drawing nothing; the load is logged.
    std::filesystem::remove(m_root / "data/images/effect/light.bmp");
    CEffect4 unlit;
    unlit.OnDraw(back.get(), 100);
    EXPECT_EQ(Colours(*back), before);
    // The second entry is the failed load. It is checked only by its start.
    EXPECT_EQ(LogMessages().size(), 2u);
    EXPECT_EQ(
        LogMessages().back().rfind("CEffect4で、data/images/effect/light.bmpの読み込みに失敗しました。:", 0),
        0u)
        << LogMessages().back();
}

// The worked values of the scenario effects, computed by hand from their
// rules: darken and brighten, the rain's strength, a flake's drawn size, the
// noise recurrence, the spotlight's ramp and the cross-fade's end.
#include "EffectTestSupport.h"

#include "dib/CDIB32.h"
#include "game/effect/CEffect1a.h"
#include "game/effect/CEffect1b.h"
#include "game/effect/CEffect3.h"
#include "game/effect/CEffect4.h"
#include "game/effect/CEffect7.h"
#include "game/effect/CEffect8.h"
#include "game/effect/SEffectDrop.h"
#include "game/effect/SEffectFlake.h"

using namespace effecttest;

namespace {

class EffectRules : public EffectTest, public ::testing::WithParamInterface<int>
{
};

} // namespace

TEST_P(EffectRules, DarkenAndBrightenCutTheValueTo0To255)
{
    const int type = GetParam();
    struct Case
    {
        bool darken;
        int value;
        COLORREF before, after;
    } cases[] = {
        {true, 300, RGB(255, 255, 255), RGB(0, 0, 0)},    // 255 subtracted
        {true, -5, RGB(200, 100, 48), RGB(200, 100, 48)}, // nothing subtracted
        {true, 255, RGB(255, 128, 8), RGB(0, 0, 0)},
        {false, 300, RGB(0, 0, 0), RGB(255, 255, 255)}, // 255 added
        {false, -5, RGB(200, 100, 48), RGB(200, 100, 48)},
    };
    for (const Case& c : cases) {
        auto back = Screen(type, c.before);
        std::unique_ptr<CScenarioEffect> effect(c.darken ? static_cast<CScenarioEffect*>(new CEffect1a)
                                                         : new CEffect1b);
        effect->OnDrawAndMove(back.get(), c.value);
        EXPECT_EQ(CountOtherThan(*back, InLayout(type, c.after)), 0)
            << (c.darken ? "darken " : "brighten ") << c.value;
    }
    if (type != 7) return;
    // Per channel with a floor of 0 and saturation at 255 (32-bit: exact).
    auto back = Screen(type, RGB(200, 50, 150));
    CEffect1a darken;
    darken.OnDraw(back.get(), 100);
    EXPECT_EQ(back->GetPixelColor(17, 33), RGB(100, 0, 50));
    CEffect1b brighten;
    brighten.OnDraw(back.get(), 180);
    EXPECT_EQ(back->GetPixelColor(17, 33), RGB(255, 180, 230));
    EXPECT_TRUE(LogMessages().empty());
}

TEST(EffectRulesPlain, RainStrengthIsTwiceTheSpeedPlus75)
{
    // 255 - 2 x (2 x (15 + 30) - speed) = 255 - 180 + 2 x speed.
    for (auto [speed, strength] : {std::pair{15, 105}, {16, 107}, {30, 135}, {44, 163}}) {
        SEffectDrop drop;
        drop.speed = speed;
        EXPECT_EQ(drop.Strength(), strength) << speed;
    }
}

TEST(EffectRulesPlain, FlakeDrawnSizeTruncatesTheDoubleProduct)
{
    // k = 1 - 0.2 x size in double precision: 0.2 x 3 rounds to a double
    // just above 0.6 and 0.2 x 4 to 0.8 exactly, so k is 0.8, 0.6 (exactly
    // the double nearest 0.6), just below 0.4 and just below 0.2; the
    // products just below an integer truncate one lower.
    struct Case
    {
        int size, width, drawn;
    } cases[] = {
        {1, 5, 4}, {1, 10, 8}, {1, 20, 16}, // 0.8: 4.0, 8.0, 16.0
        {2, 5, 3}, {2, 10, 6}, {2, 20, 12}, // 0.6 x 5 rounds to 3.0, x 10 to 6.0, x 20 to 12.0
        {3, 5, 1}, {3, 10, 3}, {3, 20, 7},  // 0.39999...: 1.99..., 3.99..., 7.99...
        {4, 5, 0}, {4, 10, 1}, {4, 20, 3},  // 0.19999...: 0.99..., 1.99..., 3.99...
    };
    for (const Case& c : cases)
        EXPECT_EQ(SEffectFlake::DrawnLength(c.width, c.size), c.drawn)
            << "size " << c.size << " width " << c.width;
    // Speeds: 1, 2 -> 4; 3 -> 3; 4, 5 -> 2; others -> 1.
    const int sizes[] = {1, 4, 4, 3, 2, 2, 1, 1, 1};
    for (int speed = 0; speed < 9; ++speed)
        EXPECT_EQ(SEffectFlake::SizeFromSpeed(speed), sizes[speed]) << speed;
}

TEST_P(EffectRules, NoiseFollowsTheSeedRecurrenceOnEveryLayout)
{
    const int type = GetParam();
    // From seed 0: 5, 50, 455, 4100, 36905 (bits 16-23 all 0), 332150
    // (5 x 65536 + 4470: 5), 2989355 (45 x 65536 + 40235: 45), 26904200
    // (410 x 65536 + 33160: 410 & 255 = 154).
    const BYTE grey[] = {0, 0, 0, 0, 0, 5, 45, 154};
    DWORD seed = 0;
    for (BYTE g : grey)
        EXPECT_EQ(CEffect8::NextNoise(seed), g);
    EXPECT_EQ(seed, 26904200u);

    auto back = Screen(type, RGB(1, 2, 3));
    CEffect8 noise;
    noise.OnDraw(back.get(), 0);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(back->GetPixelColor(x, 0), InLayout(type, RGB(grey[x], grey[x], grey[x]))) << x;

    // The recurrence runs on through the frame, pixel by pixel in row order,
    // and into the next frame: two frames against the plain recurrence.
    seed = 0;
    noise.OnDraw(back.get(), 0); // the second frame
    for (int frame = 0; frame < 2; ++frame) {
        std::vector<COLORREF> want;
        for (int i = 0; i < 640 * 480; ++i) {
            const BYTE v = CEffect8::NextNoise(seed);
            want.push_back(InLayout(type, RGB(v, v, v)));
        }
        if (frame == 1) {
            EXPECT_EQ(Colours(*back), want);
        }
    }
    EXPECT_TRUE(LogMessages().empty());
}

TEST_P(EffectRules, NoiseReachesAnAlphaPlaneThroughTheDibExchange)
{
    Screen(GetParam());
    CFastPlane alpha;
    ASSERT_EQ(alpha.CreateMemoryPlane(64, 48, 12), 0);
    CEffect8 noise;
    noise.OnDraw(&alpha, 0);
    EXPECT_EQ(alpha.GetPixelColor(5, 0), RGB(5, 5, 5));
    EXPECT_EQ(alpha.GetPixelColor(7, 0), RGB(154, 154, 154));
    EXPECT_TRUE(LogMessages().empty());
}

TEST_P(EffectRules, NoiseOnASmallerPlaneStaysInsideIt)
{
    // A 565 plane has rows of 1,280 bytes: the noise goes through the plane's
    // own layout and pitch, cut to the plane (ASan sees any overrun).
    const int type = GetParam();
    auto back = Screen(type, RGB(0, 0, 0), 64, 48);
    CEffect8 noise;
    noise.OnDraw(back.get(), 0);
    noise.OnDraw(back.get(), 0);
    EXPECT_GT(CountOtherThan(*back, RGB(0, 0, 0)), 64 * 48 / 2);
    EXPECT_TRUE(LogMessages().empty());
}

TEST_P(EffectRules, SpotlightKeepsEverythingAt0AndOnlyGrey0At255)
{
    const int type = GetParam();
    const COLORREF colour = InLayout(type, RGB(200, 120, 64));
    CDIB32 light;
    ASSERT_EQ(light.Load(CEffect4::kPicture, false), 0);
    CDIB32Base* l = light.GetDIB32BasePtr();
    auto grey = [&](int x, int y) { return static_cast<int>(l->GetPixel(x, y) & 0xFF); };

    auto back = Screen(type, colour);
    CEffect4 spot;
    // p = 0: alpha 255 up to grey 255, that is everywhere.
    spot.OnDraw(back.get(), 0);
    EXPECT_EQ(CountOtherThan(*back, colour), 0);

    // p = 255: alpha 255 only for grey 0 (the centre of the ramp), 0 from
    // grey 128 on, 255 - 255 x grey / 128 between.
    spot.OnDraw(back.get(), 255);
    ASSERT_EQ(grey(320, 240), 0);
    EXPECT_EQ(back->GetPixelColor(320, 240), colour);
    ASSERT_GE(grey(0, 0), 128);
    EXPECT_EQ(back->GetPixelColor(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(back->GetPixelColor(639, 479), RGB(0, 0, 0));
    int ramp = 0, dark = 0;
    for (int x = 320; x < 640; ++x) {
        const int g = grey(x, 240);
        const COLORREF c = back->GetPixelColor(x, 240);
        if (g >= 128) {
            EXPECT_EQ(c, RGB(0, 0, 0)) << x;
            ++dark;
        } else if (g > 0 && type == 7) {
            // 32-bit: each channel d + S[a][s - d] over the cleared black,
            // that is s x a / 255.
            const int a = 255 - 255 * g / 128;
            EXPECT_EQ(c, RGB(200 * a / 255, 120 * a / 255, 64 * a / 255)) << "x " << x << " grey " << g;
            ++ramp;
        } else if (g > 0) {
            // 565: the grey is the light's blue channel (five bits), the
            // alpha its ramp value >> 4, and the pixel L565[15 - a][black] +
            // L565[a][colour]: each channel (25, 30, 8 of 31, 63, 31) x a / 15.
            const int g5 = g & 0xF8;
            const int a = (g5 >= 128 ? 0 : 255 - 255 * g5 / 128) >> 4;
            EXPECT_EQ(c, RGB(25 * a / 15 << 3, 30 * a / 15 << 2, 8 * a / 15 << 3))
                << "x " << x << " grey " << g;
            ++ramp;
        }
    }
    EXPECT_GT(dark, 0);
    EXPECT_GT(ramp, 0);
    EXPECT_TRUE(LogMessages().empty());
}

TEST_P(EffectRules, SpotlightFramesDrawAsAFreshEffectWhenTheFillStaysOrChanges)
{
    // The effect keeps its work plane from frame to frame: a later frame,
    // with the plane's fill colour kept and then changed, draws what a new
    // effect draws.
    const int type = GetParam();
    const COLORREF colour = InLayout(type, RGB(200, 120, 64));
    CEffect4 kept;
    auto first = Screen(type, colour);
    first->SetFillColor(RGB(0, 0, 0));
    kept.OnDraw(first.get(), 200);
    for (const COLORREF next : {RGB(0, 0, 0), InLayout(type, RGB(40, 200, 96))}) {
        auto a = Screen(type, colour);
        auto b = Screen(type, colour);
        a->SetFillColor(next);
        b->SetFillColor(next);
        kept.OnDraw(a.get(), 100);
        CEffect4 fresh;
        fresh.OnDraw(b.get(), 100);
        EXPECT_EQ(Colours(*a), Colours(*b)) << "fill " << next;
    }
}

TEST_P(EffectRules, CrossFadeReachesTheSecondPicture)
{
    const int type = GetParam();
    auto back = Screen(type, RGB(10, 20, 30));
    CFastPlane picture;
    ASSERT_EQ(picture.Load("data/images/bg/bg_corridor.bmp", false), 0);
    const std::vector<COLORREF> target = Colours(picture);
    const std::vector<COLORREF> before = Colours(*back);

    CEffect7 fade;
    fade.SetPlane(&picture);
    fade.OnDraw(back.get(), 0);
    EXPECT_EQ(Colours(*back), before);

    if (type == 7) {
        // Half-way: each channel MUL[128][s] + MUL[127][d] = s x 128 / 255 +
        // d x 127 / 255.
        fade.OnDraw(back.get(), 128);
        const COLORREF s = target[240 * 640 + 320];
        auto mix = [](int sv, int dv) { return sv * 128 / 255 + dv * 127 / 255; };
        EXPECT_EQ(back->GetPixelColor(320, 240),
                  RGB(mix(GetRValue(s), 10), mix(GetGValue(s), 20), mix(GetBValue(s), 30)));
    }

    fade.OnDraw(back.get(), 300); // cut to 255: the whole picture
    const std::vector<COLORREF> after = Colours(*back);
    int differing = 0;
    for (std::size_t i = 0; i < after.size(); ++i)
        if (target[i] != RGB(0, 0, 0)) differing += after[i] != target[i];
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(LogMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, EffectRules, ::testing::Values(3, 7),
                         [](const auto& info) { return info.param == 3 ? "565" : "BGRx32"; });

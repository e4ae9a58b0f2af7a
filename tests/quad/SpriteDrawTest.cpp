// The sprite draw adapters: which blit each of them calls, with which
// arguments, checked on a screen plane that records its virtual blits and by
// comparing the pixels with the expected blit called directly on a twin
// screen; the plane swap; hidden sprites and missing frames.
#include "QuadModel.h"
#include "effect/quad/RotateZoom.h"
#include "effect/quad/ScreenPlane.h"
#include "effect/quad/SilhouetteBlt.h"
#include "sprite/SpriteDraw.h"
#include "sprite/CSprite.h"
#include "sprite/CSpriteBase.h"
#include "sprite/CSpriteChara.h"

#include <functional>
#include <sstream>

using namespace drawtest;
using quadmodel::Bytes;

namespace {

// A screen plane that writes down every virtual blit it is asked for (then
// draws it as any fast plane does).
class SpyPlane : public CFastPlane
{
  public:
    // One string per virtual blit, in call order, so tests compare whole call lists.
    std::vector<std::string> calls;

    // The ratio is always printed; rect and size only when given, and a clip only as present.
    static std::string Args(CFastPlane* src, int x, int y, int ratio, const RECT* r, const SIZE* size,
                            const RECT* clip)
    {
        std::ostringstream out;
        out << (src ? "src" : "null") << " " << x << "," << y << " ratio " << ratio;
        if (r) out << " rect " << r->left << "," << r->top << "," << r->right << "," << r->bottom;
        if (size) out << " size " << size->cx << "x" << size->cy;
        if (clip) out << " clip";
        return out.str();
    }
    // Each override records its call, then forwards to CFastPlane, so the spy's pixels can match
    // the twin's.
    int KeyBlendBlt(CFastPlane* src, int x, int y, int ratio, const RECT* r, const SIZE* s,
                    const RECT* c) override
    {
        calls.push_back("KeyBlendBlt " + Args(src, x, y, ratio, r, s, c));
        return CFastPlane::KeyBlendBlt(src, x, y, ratio, r, s, c);
    }
    int RatioBlendBlt(CFastPlane* src, int x, int y, int ratio, const RECT* r, const SIZE* s,
                      const RECT* c) override
    {
        calls.push_back("RatioBlendBlt " + Args(src, x, y, ratio, r, s, c));
        return CFastPlane::RatioBlendBlt(src, x, y, ratio, r, s, c);
    }
    int AlphaBlendBlt(CFastPlane* src, int x, int y, int ratio, const RECT* r, const SIZE* s,
                      const RECT* c) override
    {
        calls.push_back("AlphaBlendBlt " + Args(src, x, y, ratio, r, s, c));
        return CFastPlane::AlphaBlendBlt(src, x, y, ratio, r, s, c);
    }
    int AddBlt(CFastPlane* src, int x, int y, const RECT* r, const SIZE* s, const RECT* c) override
    {
        // AddBlt takes no ratio, so its record shows 255.
        calls.push_back("AddBlt " + Args(src, x, y, 255, r, s, c));
        return CFastPlane::AddBlt(src, x, y, r, s, c);
    }
    int AddRatioBlt(CFastPlane* src, int x, int y, int ratio, const RECT* r, const SIZE* s,
                    const RECT* c) override
    {
        calls.push_back("AddRatioBlt " + Args(src, x, y, ratio, r, s, c));
        return CFastPlane::AddRatioBlt(src, x, y, ratio, r, s, c);
    }
};

constexpr int kScreenW = 24;
constexpr int kScreenH = 20;

class SpriteDraw : public ScreenTest
{
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Layout 7 with seed 1; the alpha source uses layout 12 with seed 2.
        m_lpSource = Random(7, 6, 4, 1);
        m_lpSource->SetColorKey(RGB(0x10, 0x20, 0x30));
        // Pixels (2, 1) and (3, 2) lie inside the frame rectangle (1, 0)-(4, 3), so the keyed
        // draws are compared over them too.
        PutPixel(*m_lpSource, 2, 1, {0x30, 0x20, 0x10, 0});
        PutPixel(*m_lpSource, 3, 2, {0x30, 0x20, 0x10, 0});
        m_lpAlphaSource = Random(12, 6, 4, 2);
        Frame(m_lpSource.get());
        m_sSprite.SetSprite(&m_sMotion);
        // The sprite offset (3, -1) and the frame offset (2, 1) give kX and kY.
        m_sSprite.SetOffset(3, -1);
    }
    void TearDown() override
    {
        g_screenPlane = nullptr;
        ScreenTest::TearDown();
    }

    // A plane of random pixels (alpha layouts included).
    template <class Plane = CFastPlane> std::unique_ptr<Plane> Random(int type, int w, int h, unsigned seed)
    {
        auto p = std::make_unique<Plane>();
        // Layouts 10 and above are made as memory planes. The others are surfaces, made only after
        // the display mode is set to the layout's format.
        if (type >= 10) {
            EXPECT_EQ(p->CreateMemoryPlane(w, h, type), 0);
        } else {
            m_lpScreen->GetDirectDraw()->SetDisplayMode(64, 48, FormatOfType(type));
            EXPECT_EQ(p->InnerCreateSurface(w, h, false, true), 0);
        }
        // The same type, size and seed always give the same pixels, which Compare relies on for
        // its twin.
        std::mt19937 rng(seed);
        quadmodel::Randomise(*p, rng);
        return p;
    }

    // The sprite's only frame: rectangle (1, 0)-(4, 3) of the plane, offset (2, 1).
    void Frame(CPlaneBase* plane)
    {
        // Clearing first leaves exactly one frame, so tests may call Frame again to swap the
        // plane.
        m_sMotion.Clear();
        SSpriteFrame f;
        f.lpPlane = plane;
        f.rcRect = RECT{1, 0, 4, 3};
        f.nOx = 2;
        f.nOy = 1;
        m_sMotion.Add(f);
    }

    // Runs draw on a recording screen and expected on a twin screen of the
    // same pixels; both must come out alike. Returns the recorded calls.
    std::vector<std::string> Compare(const std::string& what, const std::function<void()>& draw,
                                     const std::function<void(CFastPlane&)>& expected)
    {
        // Both screens use seed 9, so they start byte for byte alike.
        auto spy = Random<SpyPlane>(7, kScreenW, kScreenH, 9);
        auto twin = Random(7, kScreenW, kScreenH, 9);
        const Bytes before = PlaneBytes(*twin);
        // Free functions such as RotateZoomBlendBlt and SilhouetteBlt draw on g_screenPlane, so
        // the expected draw runs with the twin installed and the adapter with the spy.
        g_screenPlane = twin.get();
        if (expected) expected(*twin);
        g_screenPlane = spy.get();
        draw();
        g_screenPlane = nullptr;
        EXPECT_EQ(PlaneBytes(*spy), PlaneBytes(*twin)) << what;
        // Something was drawn exactly when a blit was expected.
        EXPECT_EQ(PlaneBytes(*spy) != before, static_cast<bool>(expected)) << what;
        return spy->calls;
    }

    std::unique_ptr<CFastPlane> m_lpSource;
    std::unique_ptr<CFastPlane> m_lpAlphaSource;
    CSpriteBase m_sMotion;
    CSprite m_sSprite;
};

// (10, 12) + sprite offset (3, -1) + frame offset (2, 1).
constexpr int kX = 15;
// 12 - 1 + 1.
constexpr int kY = 12;
// The frame rectangle that every expected blit is given.
const RECT kRect{1, 0, 4, 3};

} // namespace

TEST_F(SpriteDraw, DrawSpriteRoutes)
{
    struct Case
    {
        const char* what;
        bool additive;
        int ratio;
        int angle;
        int zoom;
        // An empty string means the path uses no overridden blit, such as ColorKeyBltInner or the
        // rotate-zoom functions, so nothing may be recorded.
        const char* call; // the recorded virtual blit, or "" for the others
        std::function<void(CFastPlane&, CFastPlane*)> expected;
    };
    const SIZE half{1, 1};   // (3 * 0x8000) >> 16
    const SIZE larger{4, 4}; // (3 * 0x18000) >> 16
    // The table shows ratio 511 drawn as the plain keyed copy, and angle 512 still going through
    // RotateZoomBlt.
    const Case cases[] = {
        {"keyed copy", false, 255, 0, 0x10000, "",
         [&](CFastPlane& s, CFastPlane* src) { s.ColorKeyBltInner(src, kX, kY, &kRect); }},
        {"keyed copy, ratio 511", false, 511, 0, 0x10000, "",
         [&](CFastPlane& s, CFastPlane* src) { s.ColorKeyBltInner(src, kX, kY, &kRect); }},
        {"keyed copy zoomed to half", false, 255, 0, 0x8000, "",
         [&](CFastPlane& s, CFastPlane* src) { s.ColorKeyBltInner(src, kX, kY, &kRect, &half); }},
        {"keyed blend", false, 128, 0, 0x10000, "KeyBlendBlt src 15,12 ratio 128 rect 1,0,4,3",
         [&](CFastPlane& s, CFastPlane* src) { s.KeyBlendBlt(src, kX, kY, 128, &kRect); }},
        {"keyed blend zoomed", false, 128, 0, 0x18000,
         "KeyBlendBlt src 15,12 ratio 128 rect 1,0,4,3 size 4x4",
         [&](CFastPlane& s, CFastPlane* src) { s.KeyBlendBlt(src, kX, kY, 128, &kRect, &larger); }},
        {"rotated keyed copy", false, 255, 1, 0x10000, "",
         [&](CFastPlane& s, CFastPlane* src) { s.RotateZoomBlt(src, kX, kY, 1, 0x10000, 4, &kRect); }},
        {"a whole turn still rotates", false, 255, 512, 0x10000, "",
         [&](CFastPlane& s, CFastPlane* src) { s.RotateZoomBlt(src, kX, kY, 512, 0x10000, 4, &kRect); }},
        {"rotated blend", false, 128, 100, 0x18000, "",
         [&](CFastPlane&, CFastPlane* src) {
             RotateZoomBlendBlt(src, kX, kY, 128, 100, 0x18000, 4, &kRect);
         }},
        {"additive", true, 255, 0, 0x10000, "AddBlt src 15,12 ratio 255 rect 1,0,4,3",
         [&](CFastPlane& s, CFastPlane* src) { s.AddBlt(src, kX, kY, &kRect); }},
        {"additive zoomed", true, 255, 0, 0x8000, "AddBlt src 15,12 ratio 255 rect 1,0,4,3 size 1x1",
         [&](CFastPlane& s, CFastPlane* src) { s.AddBlt(src, kX, kY, &kRect, &half); }},
        {"additive at a ratio", true, 100, 0, 0x10000, "AddRatioBlt src 15,12 ratio 100 rect 1,0,4,3",
         [&](CFastPlane& s, CFastPlane* src) { s.AddRatioBlt(src, kX, kY, 100, &kRect); }},
        {"rotated additive at 255", true, 255, 7, 0x10000, "",
         [&](CFastPlane&, CFastPlane* src) { RotateZoomAddBlt(src, kX, kY, 255, 7, 0x10000, 4, &kRect); }},
        {"rotated additive at a ratio", true, 60, -40, 0x20000, "",
         [&](CFastPlane&, CFastPlane* src) { RotateZoomAddBlt(src, kX, kY, 60, -40, 0x20000, 4, &kRect); }},
    };
    for (const Case& c : cases) {
        CFastPlane* src = m_lpSource.get();
        const auto calls = Compare(
            c.what,
            [&] { DrawSprite(&m_sSprite, 10, 12, c.additive, c.ratio, c.angle, c.zoom, false, nullptr); },
            [&](CFastPlane& s) { c.expected(s, src); });
        // *c.call is false only for the empty string.
        if (*c.call) {
            EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.what;
        } else {
            // The first stray call is printed to name the wrong route.
            EXPECT_TRUE(calls.empty()) << c.what << ": " << (calls.empty() ? "" : calls[0]);
        }
    }
}

TEST_F(SpriteDraw, TheOtherAdapters)
{
    const SIZE size{5, 2};
    CFastPlane* src = m_lpSource.get();
    auto calls = Compare(
        "keyed", [&] { DrawSpriteKeyed(&m_sSprite, 10, 12, &size); },
        [&](CFastPlane& s) { s.ColorKeyBltInner(src, kX, kY, &kRect, &size); });
    EXPECT_TRUE(calls.empty());

    calls = Compare(
        "keyed blend", [&] { DrawSpriteKeyBlend(&m_sSprite, 10, 12, 77); },
        [&](CFastPlane& s) { s.KeyBlendBlt(src, kX, kY, 77, &kRect); });
    EXPECT_EQ(calls, std::vector<std::string>{"KeyBlendBlt src 15,12 ratio 77 rect 1,0,4,3"});

    calls = Compare(
        "blend", [&] { DrawSpriteBlend(&m_sSprite, 10, 12, 77, &size); },
        [&](CFastPlane& s) { s.RatioBlendBlt(src, kX, kY, 77, &kRect, &size); });
    EXPECT_EQ(calls, std::vector<std::string>{"RatioBlendBlt src 15,12 ratio 77 rect 1,0,4,3 size 5x2"});

    // SilhouetteBlt draws on g_screenPlane, so the twin plane argument goes unused.
    calls = Compare(
        "silhouette", [&] { DrawSpriteSilhouette(&m_sSprite, 10, 12, 0xFFFFFF, 200); },
        [&](CFastPlane&) { SilhouetteBlt(src, kX, kY, 0xFFFFFF, 200, &kRect); });
    EXPECT_TRUE(calls.empty());

    // The frame now points at the layout-12 plane. The last argument, 12345, appears neither in
    // the expected draw nor in the checked call.
    Frame(m_lpAlphaSource.get());
    CFastPlane* alpha = m_lpAlphaSource.get();
    calls = Compare(
        "alpha at a ratio", [&] { DrawSpriteAlphaRatio(&m_sSprite, 10, 12, 90, 12345); },
        [&](CFastPlane& s) { s.InnerAlphaBlendBlt(alpha, kX, kY, 90, &kRect); });
    ASSERT_FALSE(calls.empty());
    // Only the first recorded call is checked.
    EXPECT_EQ(calls[0], "AlphaBlendBlt src 15,12 ratio 90 rect 1,0,4,3");

    int w = 0, h = 0;
    GetSpriteFrameSize(&m_sSprite, &w, &h);
    // The frame rectangle (1, 0)-(4, 3) is 3 by 3.
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 3);
}

TEST_F(SpriteDraw, HiddenSpritesAndMissingFramesDrawNothing)
{
    std::vector<std::function<void(CSprite*)>> adapters = {
        [](CSprite* s) { DrawSprite(s, 1, 1, false, 255, 0, 0x10000, false, nullptr); },
        [](CSprite* s) { DrawSprite(s, 1, 1, true, 100, 30, 0x10000, false, nullptr); },
        [](CSprite* s) { DrawSprite(s, 1, 1, false, 100, 0, 0x10000, false, nullptr); },
        [](CSprite* s) { DrawSpriteKeyed(s, 1, 1); },
        [](CSprite* s) { DrawSpriteKeyBlend(s, 1, 1, 100); },
        [](CSprite* s) { DrawSpriteBlend(s, 1, 1, 100); },
        [](CSprite* s) { DrawSpriteAlphaRatio(s, 1, 1, 100, 0); },
        [](CSprite* s) { DrawSpriteSilhouette(s, 1, 1, 0xFFFFFF, 255); },
    };
    // Four sprites that must draw nothing: a hidden one, one with no motion, one whose frame has
    // no plane, and a null pointer.
    CSprite empty; // no motion: no frame
    CSpriteBase noPlaneMotion;
    noPlaneMotion.Add(SSpriteFrame{});
    CSprite noPlane;
    noPlane.SetSprite(&noPlaneMotion);
    m_sSprite.SetVisible(false);
    for (CSprite* s : {&m_sSprite, &empty, &noPlane, static_cast<CSprite*>(nullptr)}) {
        for (std::size_t i = 0; i < adapters.size(); ++i) {
            const auto calls = Compare(
                "adapter " + std::to_string(i), [&] { adapters[i](s); }, nullptr);
            EXPECT_TRUE(calls.empty()) << i;
        }
        // Unchanged sentinels show that GetSpriteFrameSize wrote nothing. The no-plane sprite has
        // a frame, so its sizes are not checked.
        int w = -7, h = -8;
        GetSpriteFrameSize(s, &w, &h);
        if (s != &noPlane) {
            EXPECT_EQ(w, -7);
            EXPECT_EQ(h, -8);
        }
    }
    // Without a screen plane nothing is drawn either.
    m_sSprite.SetVisible(true);
    g_screenPlane = nullptr;
    // These calls are checked only for returning without a crash.
    for (const auto& draw : adapters)
        draw(&m_sSprite);
}

TEST_F(SpriteDraw, PlaneSwap)
{
    // Planes of one colour each; the frame's rectangle lies inside all.
    auto plane = [&](BYTE v) {
        auto p = Random(7, 6, 4, 3);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                PutPixel(*p, x, y, {v, v, v, 0});
        p->SetColorKey(RGB(1, 2, 3));
        return p;
    };
    // Planes filled with 10, 11, 12 and 13 show which plane a draw took.
    auto p0 = plane(10), p1 = plane(11), p2 = plane(12), outside = plane(13);
    CSpriteChara three;
    for (CFastPlane* p : {p0.get(), p1.get(), p2.get()})
        three.m_aPlane.push_back(SOwnedPtr<CPlaneBase>(p, false));
    CSpriteChara one;
    one.m_aPlane.push_back(SOwnedPtr<CPlaneBase>(p0.get(), false));

    struct Case
    {
        const char* what;
        CFastPlane* frame;
        bool swap;
        CSpriteChara* chara;
        BYTE drawn;
    };
    // With swap and a set of several planes, P0 draws P1 and any other plane, even one outside the
    // set, draws P0. A set of one plane, swap clear, or no set draws the frame's own plane.
    const Case cases[] = {
        {"P0 draws P1", p0.get(), true, &three, 11},
        {"P1 draws P0", p1.get(), true, &three, 10},
        {"P2 draws P0", p2.get(), true, &three, 10},
        {"a plane outside the set draws P1", outside.get(), true, &three, 11},
        {"one plane in the set", p0.get(), true, &one, 10},
        {"swap clear", p0.get(), false, &three, 10},
        {"no set", p2.get(), true, nullptr, 12},
    };
    for (const Case& c : cases) {
        Frame(c.frame);
        auto screen = Random(7, kScreenW, kScreenH, 4);
        g_screenPlane = screen.get();
        DrawSprite(&m_sSprite, 10, 12, false, 255, 0, 0x10000, c.swap, c.chara);
        // (kX, kY) is the frame's first pixel and (kX + 2, kY + 2) its last. kX + 3 lies just past
        // it.
        EXPECT_EQ(GetPixel(*screen, kX, kY), (Bytes{c.drawn, c.drawn, c.drawn, 0})) << c.what;
        // The frame's rectangle stays: 3 x 3 pixels.
        EXPECT_EQ(GetPixel(*screen, kX + 2, kY + 2), (Bytes{c.drawn, c.drawn, c.drawn, 0})) << c.what;
        EXPECT_NE(GetPixel(*screen, kX + 3, kY), (Bytes{c.drawn, c.drawn, c.drawn, 0})) << c.what;
        g_screenPlane = nullptr;
    }
}

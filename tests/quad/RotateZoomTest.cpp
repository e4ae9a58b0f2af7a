// The rotated and zoomed rectangles: the corners they hand to the quad
// blits (worked by hand from the rotation rule and checked with the python
// model of this folder), the sizes that draw nothing, and every angle of
// one-pixel-wide frames drawn through the three operations.
#include "QuadModel.h"
#include "effect/quad/RotateZoom.h"
#include "effect/quad/ScreenPlane.h"
#include "platform/MulDiv.h"
#include "fakes/PlatformFakes.h"

#include <climits>

using namespace drawtest;
using quadmodel::Bytes;

namespace {

struct CornerCase
{
    const char* what;
    RECT rect;
    int angle;
    int zoom;
    int anchor;
    POINT dst[4];
};

// The rectangle's top-left corner goes to (10, 20).
const CornerCase kCorners[] = {
    {"angle 0 zoom 1", {0, 0, 4, 2}, 0, 0x10000, 0, {{10, 20}, {14, 20}, {14, 22}, {10, 22}}},
    {"angle 512 is angle 0", {0, 0, 4, 2}, 512, 0x10000, 0, {{10, 20}, {14, 20}, {14, 22}, {10, 22}}},
    // A quarter turn clockwise: (x + w, y) lands on (x, y + w).
    {"angle 128 anchor 0", {0, 0, 4, 2}, 128, 0x10000, 0, {{10, 20}, {10, 24}, {8, 24}, {8, 20}}},
    {"angle 128 anchor 1", {0, 0, 4, 2}, 128, 0x10000, 1, {{14, 16}, {14, 20}, {12, 20}, {12, 16}}},
    {"angle 128 anchor 2", {0, 0, 4, 2}, 128, 0x10000, 2, {{12, 22}, {12, 26}, {10, 26}, {10, 22}}},
    {"angle 128 anchor 3", {0, 0, 4, 2}, 128, 0x10000, 3, {{16, 18}, {16, 22}, {14, 22}, {14, 18}}},
    {"angle 128 anchor 4", {0, 0, 4, 2}, 128, 0x10000, 4, {{13, 19}, {13, 23}, {11, 23}, {11, 19}}},
    {"angle -384 is angle 128", {0, 0, 4, 2}, -384, 0x10000, 0, {{10, 20}, {10, 24}, {8, 24}, {8, 20}}},
    // w' = 5: the pivot is x + 2, so a half turn puts the top-left corner on x + 4.
    {"half turn about the centre", {0, 0, 5, 5}, 256, 0x10000, 4, {{14, 24}, {9, 24}, {9, 19}, {14, 19}}},
    {"zoom 1/2 on 3 pixels gives 2", {0, 0, 3, 1}, 0, 0x8000, 0, {{10, 20}, {12, 20}, {12, 21}, {10, 21}}},
    {"zoom 1/2 on 1 pixel gives 1", {0, 0, 1, 1}, 0, 0x8000, 0, {{10, 20}, {11, 20}, {11, 21}, {10, 21}}},
    {"angle 64 about the centre", {2, 3, 7, 9}, 64, 0x10000, 4, {{12, 19}, {16, 23}, {12, 27}, {8, 23}}},
};

} // namespace

TEST(RotateZoom, MulDivRoundsHalvesAwayFromZero)
{
    struct Case
    {
        int a, b, c, expected;
    };
    const Case cases[] = {{3, 0x8000, 65536, 2},
                          {1, 0x7FFF, 65536, 0},
                          {1, 0x8000, 65536, 1},
                          {-3, 0x8000, 65536, -2},
                          {5, 0x10000, 65536, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b;
}

TEST(RotateZoom, Corners)
{
    for (const CornerCase& c : kCorners) {
        POINT sp[4];
        POINT dp[4];
        ASSERT_TRUE(RotateZoomCorners(nullptr, 10, 20, c.angle, c.zoom, c.anchor, &c.rect, sp, dp)) << c.what;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(dp[i].x, c.dst[i].x) << c.what << " corner " << i;
            EXPECT_EQ(dp[i].y, c.dst[i].y) << c.what << " corner " << i;
        }
        // The source corners, in the same order.
        const POINT expected[4] = {{c.rect.left, c.rect.top},
                                   {c.rect.right - 1, c.rect.top},
                                   {c.rect.right - 1, c.rect.bottom - 1},
                                   {c.rect.left, c.rect.bottom - 1}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(sp[i].x, expected[i].x) << c.what;
            EXPECT_EQ(sp[i].y, expected[i].y) << c.what;
        }
    }
}

TEST(RotateZoom, NothingToDraw)
{
    struct Case
    {
        const char* what;
        int x, y;
        RECT rect;
        int zoom;
        int anchor;
    };
    const Case cases[] = {
        {"zoom 0", 0, 0, {0, 0, 4, 4}, 0, 0},
        {"zoom just under 1/2 on one pixel", 0, 0, {0, 0, 1, 4}, 0x7FFF, 0},
        {"an empty rectangle", 0, 0, {3, 0, 3, 4}, 0x10000, 0},
        {"an anchor without a pivot", 0, 0, {0, 0, 4, 4}, 0x10000, 5},
        {"a negative anchor", 0, 0, {0, 0, 4, 4}, 0x10000, -1},
        {"corners beyond 32 bits", INT_MAX - 2, 0, {0, 0, 4, 4}, 0x10000, 0},
        {"a zoomed size beyond 32 bits", 0, 0, {0, 0, 1 << 20, 4}, INT_MAX, 0},
    };
    for (const Case& c : cases) {
        POINT sp[4];
        POINT dp[4];
        EXPECT_FALSE(RotateZoomCorners(nullptr, c.x, c.y, 0, c.zoom, c.anchor, &c.rect, sp, dp)) << c.what;
    }
}

class RotateZoomDraw : public ScreenTest
{
  protected:
    void TearDown() override
    {
        g_screenPlane = nullptr;
        ScreenTest::TearDown();
    }
    std::unique_ptr<CFastPlane> Filled(int type, const Bytes& px, int w, int h)
    {
        auto p = MakePlane(type, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                PutPixel(*p, x, y, px);
        return p;
    }
    static int Changed(const Bytes& a, const Bytes& b, int bpp)
    {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); i += static_cast<std::size_t>(bpp))
            n += !std::equal(a.begin() + static_cast<std::ptrdiff_t>(i),
                             a.begin() + static_cast<std::ptrdiff_t>(i) + bpp,
                             b.begin() + static_cast<std::ptrdiff_t>(i));
        return n;
    }
};

TEST_F(RotateZoomDraw, UnrotatedCoversOneMoreColumnAndRow)
{
    auto src = Filled(5, {9, 9, 9}, 4, 3);
    src->SetColorKey(RGB(1, 1, 1));
    auto dst = Filled(5, {0, 0, 0}, 16, 16);
    const Bytes before = PlaneBytes(*dst);
    EXPECT_EQ(dst->RotateZoomBlt(src.get(), 2, 3, 0, 0x10000, 0), 0);
    EXPECT_EQ(Changed(before, PlaneBytes(*dst), 3), 5 * 4);
    for (int y = 3; y < 7; ++y)
        for (int x = 2; x < 7; ++x)
            EXPECT_EQ(GetPixel(*dst, x, y), (Bytes{9, 9, 9})) << x << "," << y;
}

TEST_F(RotateZoomDraw, TheThreeOperationsUseTheirBlits)
{
    // 565, source 0x1234 on black: the blend at 255 and the keyed copy write
    // the source word; the addition at 255 adds it at level 14.
    auto src = Filled(3, {0x34, 0x12}, 3, 3);
    src->SetColorKey(RGB(255, 255, 255));
    const RECT rect{0, 0, 3, 3};
    for (int op = 0; op < 3; ++op) {
        auto dst = Filled(3, {0, 0}, 8, 8);
        g_screenPlane = dst.get();
        int r = -1;
        if (op == 0) r = RotateZoomBlendBlt(src.get(), 1, 1, 255, 0, 0x10000, 4, &rect);
        if (op == 1) r = RotateZoomAddBlt(src.get(), 1, 1, 255, 0, 0x10000, 4, &rect);
        if (op == 2) r = dst->RotateZoomBlt(src.get(), 1, 1, 0, 0x10000, 4, &rect);
        EXPECT_EQ(r, 0) << op;
        const int word = quadmodel::Level(0x1234, 14, false);
        const Bytes expected =
            op == 1 ? Bytes{static_cast<BYTE>(word), static_cast<BYTE>(word >> 8)} : Bytes{0x34, 0x12};
        EXPECT_EQ(GetPixel(*dst, 2, 2), expected) << op;
        EXPECT_EQ(GetPixel(*dst, 0, 0), (Bytes{0, 0})) << op;
    }
    // A missing source.
    EXPECT_EQ(RotateZoomBlendBlt(nullptr, 0, 0, 255, 0, 0x10000, 4), 1);
    EXPECT_EQ(RotateZoomAddBlt(nullptr, 0, 0, 255, 0, 0x10000, 4), 1);
}

TEST_F(RotateZoomDraw, ZoomZeroLocksNothing)
{
    auto src = Filled(5, {9, 9, 9}, 4, 3);
    auto dst = Filled(5, {0, 0, 0}, 8, 8);
    for (CFastPlane* p : {src.get(), dst.get()}) {
        p->SetSystemMemory(false);
        FakeDisplay().SetLockFails(p->GetSurface(), true);
    }
    g_screenPlane = dst.get();
    EXPECT_EQ(RotateZoomBlendBlt(src.get(), 0, 0, 128, 7, 0, 4), 0);
    EXPECT_EQ(RotateZoomAddBlt(src.get(), 0, 0, 128, 7, 0, 4), 0);
    EXPECT_EQ(dst->RotateZoomBlt(src.get(), 0, 0, 7, 0, 4), 0);
    // With a zoom the lock failure comes back.
    EXPECT_EQ(dst->RotateZoomBlt(src.get(), 0, 0, 7, 0x10000, 4), 1);
}

TEST_F(RotateZoomDraw, ThinFramesAtEveryAngle)
{
    // One-pixel-wide and one-pixel-high frames make corners that coincide or
    // lie three on a row at many angles; every angle and zoom draws safely
    // (the sanitizers watch), near the plane's edges as well.
    struct Frame
    {
        RECT rect;
    };
    auto src = Filled(7, {9, 9, 9, 0}, 12, 3);
    src->SetColorKey(RGB(1, 1, 1));
    auto dst = Filled(7, {0, 0, 0, 0}, 12, 10);
    g_screenPlane = dst.get();
    const RECT frames[] = {{0, 0, 1, 1}, {0, 0, 10, 1}, {11, 2, 12, 3}, {2, 0, 12, 1}, {0, 0, 1, 3}};
    const POINT places[] = {{5, 5}, {0, 0}, {-3, -2}, {10, 8}, {11, 9}};
    for (const RECT& rect : frames) {
        for (int zoom : {0x8000, 0x10000, 0x20000}) {
            for (int angle = 0; angle < 512; ++angle) {
                for (const POINT& at : places) {
                    ASSERT_EQ(RotateZoomBlendBlt(src.get(), at.x, at.y, 200, angle, zoom, 4, &rect), 0);
                    ASSERT_EQ(RotateZoomAddBlt(src.get(), at.x, at.y, 200, angle, zoom, 4, &rect), 0);
                    ASSERT_EQ(dst->RotateZoomBlt(src.get(), at.x, at.y, angle, zoom, 4, &rect), 0);
                }
            }
        }
    }
}

TEST_F(RotateZoomDraw, SourceRectanglesOutsideThePlaneReadInsideIt)
{
    // A frame rectangle that reaches past the source plane samples only the
    // plane's own pixels.
    auto src = Filled(7, {9, 9, 9, 0}, 4, 4);
    src->SetColorKey(RGB(1, 1, 1));
    auto dst = Filled(7, {0, 0, 0, 0}, 16, 16);
    const RECT rect{-5, -5, 20, 20};
    for (int angle : {0, 30, 100, 300})
        EXPECT_EQ(dst->RotateZoomBlt(src.get(), 0, 0, angle, 0x8000, 4, &rect), 0);
    EXPECT_EQ(GetPixel(*dst, 4, 4), (Bytes{9, 9, 9, 0}));
}

// Worked examples of the quad blend, quad additive and quad copy blits, one
// pixel value at a time (a 2 x 2 source of one pixel drawn onto a 2 x 2
// destination of one pixel), and the locking of the two planes.
#include "QuadModel.h"
#include "effect/quad/QuadAddBlt.h"
#include "effect/quad/QuadBlendBlt.h"
#include "effect/quad/ScreenPlane.h"
#include "fakes/PlatformFakes.h"

using namespace drawtest;
using quadmodel::Bytes;

namespace {

// Selects which of the three blits Call runs.
enum class Family { Blend, Add, Copy };

// Corners top left, top right, bottom right, bottom left of the 2 x 2 source. The source holds one
// value everywhere, so any mapping of the quad samples the same pixel.
const POINT kSrc2x2[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// One case: a source of plane type st filled with bytes s is drawn onto a destination of type dt
// filled with d, and then every destination pixel must equal expected.
struct Example
{
    const char* what;
    Family family;
    int dt;
    int st;
    // Unused by Copy, whose Call passes no ratio.
    int ratio;
    // Set as the source's colour key before the draw.
    COLORREF key;
    Bytes s;
    Bytes d;
    Bytes expected;
};

// A key colour that none of the source pixels below matches.
constexpr COLORREF kOtherKey = RGB(0x40, 0x80, 0xC0);

// Blend examples follow d + (s - d) * ratio / 255 cut toward zero, as "5 <- 5 at 100" shows: 10
// moving toward 0 becomes 7, and 0 moving toward 10 becomes 3. Type 7 matches the key on all four
// bytes, so the key colour with a non-zero byte 3 is still drawn, while the type 12 copy compares
// only three bytes. A source whose alpha is 0 leaves the destination's colour bytes as they were,
// in every family.
const Example kExamples[] = {
    // ---- quad blend
    {"3 <- 3 at 255 copies", Family::Blend, 3, 3, 255, kOtherKey, {0x34, 0x12}, {0, 0}, {0x34, 0x12}},
    {"3 <- 3 at 15 is level 0", Family::Blend, 3, 3, 15, kOtherKey, {0xFF, 0xFF}, {0, 0}, {0, 0}},
    {"3 <- 3 at 128 keeps a pixel equal to the source",
     Family::Blend,
     3,
     3,
     128,
     kOtherKey,
     {0xFF, 0xFF},
     {0xFF, 0xFF},
     {0xFF, 0xFF}},
    {"3 <- 3 leaves the key",
     Family::Blend,
     3,
     3,
     255,
     RGB(0, 0, 255),
     {0x1F, 0x00},
     {0x34, 0x12},
     {0x34, 0x12}},
    {"5 <- 5 at 128", Family::Blend, 5, 5, 128, kOtherKey, {255, 0, 7}, {0, 255, 7}, {128, 127, 7}},
    {"6 <- 6 at 128", Family::Blend, 6, 6, 128, kOtherKey, {255, 0, 7}, {0, 255, 7}, {128, 127, 7}},
    {"5 <- 5 at 100 cuts toward zero",
     Family::Blend,
     5,
     5,
     100,
     kOtherKey,
     {0, 10, 9},
     {10, 0, 9},
     {7, 3, 9}},
    {"5 <- 5 at 255 copies", Family::Blend, 5, 5, 255, kOtherKey, {1, 2, 3}, {200, 100, 50}, {1, 2, 3}},
    {"5 <- 5 at 0 changes nothing",
     Family::Blend,
     5,
     5,
     0,
     kOtherKey,
     {1, 2, 3},
     {200, 100, 50},
     {200, 100, 50}},
    {"12 <- 12 alpha 0 sets alpha 255",
     Family::Blend,
     12,
     12,
     255,
     kOtherKey,
     {9, 9, 9, 0},
     {50, 60, 70, 7},
     {50, 60, 70, 255}},
    {"5 <- 12 alpha 0", Family::Blend, 5, 12, 255, kOtherKey, {9, 9, 9, 0}, {50, 60, 70}, {50, 60, 70}},
    {"3 <- 10 alpha 15 at 255 is level 15",
     Family::Blend,
     3,
     10,
     255,
     kOtherKey,
     {0xFF, 0xFF, 15, 0},
     {0, 0},
     {0xFF, 0xFF}},
    {"3 <- 10 alpha 8 at 255 is level 8",
     Family::Blend,
     3,
     10,
     255,
     kOtherKey,
     {0xFF, 0xFF, 8, 0},
     {0, 0},
     {0x30, 0x84}},
    {"7 <- 7 draws the key colour with another byte 3",
     Family::Blend,
     7,
     7,
     255,
     RGB(0x10, 0x20, 0x30),
     {0x30, 0x20, 0x10, 0x55},
     {1, 2, 3, 4},
     {0x30, 0x20, 0x10, 0}},
    {"7 <- 7 leaves the whole key",
     Family::Blend,
     7,
     7,
     255,
     RGB(0x10, 0x20, 0x30),
     {0x30, 0x20, 0x10, 0},
     {1, 2, 3, 4},
     {1, 2, 3, 4}},

    // ---- quad additive
    {"3 <- 3 at 255 adds level 14", Family::Add, 3, 3, 255, kOtherKey, {0xFF, 0xFF}, {0, 0}, {0x5C, 0xE7}},
    {"3 <- 3 at 224 adds level 14 too",
     Family::Add,
     3,
     3,
     224,
     kOtherKey,
     {0xFF, 0xFF},
     {0, 0},
     {0x5C, 0xE7}},
    {"4 <- 4 at 255 adds in full", Family::Add, 4, 4, 255, kOtherKey, {0xFF, 0x7F}, {0, 0}, {0xFF, 0x7F}},
    {"3 <- 10 alpha 15 counts 14/15",
     Family::Add,
     3,
     10,
     255,
     kOtherKey,
     {0xFF, 0xFF, 15, 0},
     {0, 0},
     {0x5C, 0xE7}},
    {"3 <- 10 alpha 1 adds nothing",
     Family::Add,
     3,
     10,
     255,
     kOtherKey,
     {0xFF, 0xFF, 1, 0},
     {0x34, 0x12},
     {0x34, 0x12}},
    {"12 <- 12 at 0 adds nothing, alpha 255",
     Family::Add,
     12,
     12,
     0,
     kOtherKey,
     {200, 200, 200, 200},
     {1, 2, 3, 4},
     {1, 2, 3, 255}},
    {"5 <- 12 alpha 0 adds nothing",
     Family::Add,
     5,
     12,
     255,
     kOtherKey,
     {10, 20, 30, 0},
     {250, 20, 0},
     {250, 20, 0}},
    {"5 <- 12 alpha 255 at 255 adds in full",
     Family::Add,
     5,
     12,
     255,
     kOtherKey,
     {10, 20, 30, 255},
     {250, 20, 0},
     {255, 40, 30}},
    {"12 <- 12 ignores the source alpha",
     Family::Add,
     12,
     12,
     255,
     kOtherKey,
     {10, 20, 30, 0},
     {1, 2, 3, 4},
     {11, 22, 33, 255}},
    {"7 <- 7 keeps byte 3",
     Family::Add,
     7,
     7,
     255,
     kOtherKey,
     {10, 20, 30, 99},
     {250, 1, 2, 77},
     {255, 21, 32, 77}},
    {"10 <- 10 keeps alpha and pad",
     Family::Add,
     10,
     10,
     255,
     kOtherKey,
     {0xFF, 0xFF, 3, 9},
     {0, 0, 5, 6},
     {0xFF, 0xFF, 5, 6}},
    {"a white screen stays white",
     Family::Add,
     5,
     5,
     255,
     kOtherKey,
     {200, 1, 0},
     {255, 255, 255},
     {255, 255, 255}},
    {"the key plays no part", Family::Add, 5, 5, 255, RGB(3, 2, 1), {1, 2, 3}, {10, 10, 10}, {11, 12, 13}},

    // ---- quad copy
    {"7 <- 7 skips the whole key",
     Family::Copy,
     7,
     7,
     0,
     RGB(0x10, 0x20, 0x30),
     {0x30, 0x20, 0x10, 0},
     {1, 2, 3, 4},
     {1, 2, 3, 4}},
    {"7 <- 7 copies the key colour with byte 3 set",
     Family::Copy,
     7,
     7,
     0,
     RGB(0x10, 0x20, 0x30),
     {0x30, 0x20, 0x10, 0xFF},
     {1, 2, 3, 4},
     {0x30, 0x20, 0x10, 0xFF}},
    {"12 <- 12 compares three bytes",
     Family::Copy,
     12,
     12,
     0,
     RGB(0x10, 0x20, 0x30),
     {0x30, 0x20, 0x10, 0xFF},
     {1, 2, 3, 4},
     {1, 2, 3, 4}},
    {"12 <- 12 copies the alpha",
     Family::Copy,
     12,
     12,
     0,
     kOtherKey,
     {5, 6, 7, 8},
     {1, 2, 3, 4},
     {5, 6, 7, 8}},
    {"10 <- 10 takes the alpha, keeps the pad",
     Family::Copy,
     10,
     10,
     0,
     kOtherKey,
     {1, 2, 7, 9},
     {5, 6, 3, 4},
     {1, 2, 7, 4}},
    {"10 <- 3 is opaque",
     Family::Copy,
     10,
     3,
     0,
     kOtherKey,
     {0x34, 0x12},
     {0, 0, 0, 0x66},
     {0x34, 0x12, 15, 0x66}},
    {"10 <- 3 leaves the key, alpha included",
     Family::Copy,
     10,
     3,
     0,
     RGB(0, 0, 255),
     {0x1F, 0x00},
     {0, 0, 3, 0x66},
     {0, 0, 3, 0x66}},
    {"12 <- 6 swaps red and blue",
     Family::Copy,
     12,
     6,
     0,
     kOtherKey,
     {0x10, 0x20, 0x30},
     {0, 0, 0, 0},
     {0x30, 0x20, 0x10, 0xFF}},
    {"13 <- 8 keeps the order",
     Family::Copy,
     13,
     8,
     0,
     kOtherKey,
     {0x10, 0x20, 0x30, 0x77},
     {0, 0, 0, 0},
     {0x10, 0x20, 0x30, 0xFF}},
    {"7 <- 12 alpha 0 clears byte 3 only",
     Family::Copy,
     7,
     12,
     0,
     kOtherKey,
     {9, 9, 9, 0},
     {1, 2, 3, 4},
     {1, 2, 3, 0}},
    {"7 <- 12 alpha 255 copies",
     Family::Copy,
     7,
     12,
     0,
     kOtherKey,
     {9, 8, 7, 255},
     {1, 2, 3, 4},
     {9, 8, 7, 0}},
    {"3 <- 10 alpha 0 leaves the screen",
     Family::Copy,
     3,
     10,
     0,
     kOtherKey,
     {0xFF, 0xFF, 0, 0},
     {0x34, 0x12},
     {0x34, 0x12}},
    {"3 <- 10 alpha 15 copies the word",
     Family::Copy,
     3,
     10,
     0,
     kOtherKey,
     {0x34, 0x12, 15, 0},
     {0xFF, 0xFF},
     {0x34, 0x12}},
    {"3 <- 10 blends key pixels too",
     Family::Copy,
     3,
     10,
     0,
     RGB(0, 0, 255),
     {0x1F, 0x00, 15, 0},
     {0xFF, 0xFF},
     {0x1F, 0x00}},
};

// Fixture that makes filled planes and routes each blit. TearDown clears g_screenPlane so that no
// later test sees a pointer to a plane this test destroyed.
class QuadExamples : public ScreenTest
{
  protected:
    void TearDown() override
    {
        g_screenPlane = nullptr;
        ScreenTest::TearDown();
    }

    // Every pixel of the w x h plane gets the same bytes, so results do not depend on which source
    // pixel a blit samples.
    std::unique_ptr<CFastPlane> Filled(int type, const Bytes& px, int w = 2, int h = 2)
    {
        auto p = MakePlane(type, w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                PutPixel(*p, x, y, px);
        return p;
    }

    // Blend and additive take no destination argument and draw onto g_screenPlane, so dst is
    // installed there first. Copy is a member of dst and gets no ratio. Returns the blit's result:
    // 0 on success and 1 on each failure these tests provoke.
    int Call(Family f, CFastPlane& dst, CFastPlane* src, const POINT* dp, int ratio,
             const RECT* clip = nullptr)
    {
        g_screenPlane = &dst;
        if (f == Family::Blend) return QuadBlendBlt(src, kSrc2x2, dp, ratio, clip, 0, 4);
        if (f == Family::Add) return QuadAddBlt(src, kSrc2x2, dp, ratio, clip, 0, 4);
        return dst.QuadBlt(src, kSrc2x2, dp, clip, 0, 4);
    }
};

// Matches kSrc2x2, so the quad maps the source one to one onto the whole destination.
const POINT kDst2x2[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

} // namespace

TEST_F(QuadExamples, OnePixelValues)
{
    for (const Example& e : kExamples) {
        auto src = Filled(e.st, e.s);
        auto dst = Filled(e.dt, e.d);
        // The key is set before the draw, so the keyed examples see source pixels that match it.
        src->SetColorKey(e.key);
        EXPECT_EQ(Call(e.family, *dst, src.get(), kDst2x2, e.ratio), 0) << e.what;
        // All four pixels are checked, which catches a blit that covers only part of the quad.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(GetPixel(*dst, x, y), e.expected) << e.what << " at " << x << "," << y;
    }
}

// For each family, a draw runs three times: with no failing lock, with a failing destination lock
// and with a failing source lock. Both planes live outside system memory and report still drawing
// twice. The result must be 1 on failure, neither surface may stay locked, and a failed draw must
// leave the destination's bytes as they were.
TEST_F(QuadExamples, LocksAndMissingPlanes)
{
    enum class Fail { None, Dest, Source };
    struct Case
    {
        Family f;
        int dt;
        int st;
    };
    const Case cases[] = {{Family::Blend, 3, 3}, {Family::Add, 7, 7}, {Family::Copy, 5, 5}};
    for (const Case& c : cases) {
        for (Fail fail : {Fail::None, Fail::Dest, Fail::Source}) {
            // Destination bytes of 1 and source bytes of 100 differ, and kOtherKey matches
            // neither, so a successful draw must change the destination.
            auto dst = Filled(c.dt, Bytes(static_cast<std::size_t>(BytesOfType(c.dt)), 1));
            auto src = Filled(c.st, Bytes(static_cast<std::size_t>(BytesOfType(c.st)), 100));
            src->SetColorKey(kOtherKey);
            const Bytes before = PlaneBytes(*dst);
            for (CFastPlane* p : {dst.get(), src.get()}) {
                p->SetSystemMemory(false);
                FakeDisplay().SetStillDrawing(p->GetSurface(), 2);
            }
            if (fail == Fail::Dest) FakeDisplay().SetLockFails(dst->GetSurface(), true);
            if (fail == Fail::Source) FakeDisplay().SetLockFails(src->GetSurface(), true);
            const int r = Call(c.f, *dst, src.get(), kDst2x2, 255);
            EXPECT_EQ(r, fail == Fail::None ? 0 : 1)
                << static_cast<int>(c.f) << " fail " << static_cast<int>(fail);
            EXPECT_FALSE(dst->GetSurface()->IsLocked());
            EXPECT_FALSE(src->GetSurface()->IsLocked());
            // The source's still-drawing answers are untouched, so the source is not asked when
            // the destination lock fails.
            if (fail == Fail::Dest) {
                EXPECT_EQ(FakeDisplay().StillDrawingAnswersLeft(src->GetSurface()), 2) << "source asked";
            }
            // Lock failure is switched off before the destination is read back.
            FakeDisplay().SetLockFails(dst->GetSurface(), false);
            if (fail != Fail::None) {
                EXPECT_EQ(PlaneBytes(*dst), before);
            } else {
                EXPECT_NE(PlaneBytes(*dst), before);
            }
        }
        // A missing source, and for the screen blits a missing screen plane.
        auto dst = Filled(c.dt, Bytes(static_cast<std::size_t>(BytesOfType(c.dt)), 1));
        auto src = Filled(c.st, Bytes(static_cast<std::size_t>(BytesOfType(c.st)), 100));
        // A null source returns 1 for every family.
        EXPECT_EQ(Call(c.f, *dst, nullptr, kDst2x2, 255), 1);
        // Copy is called on dst itself, so only blend and additive can meet a missing screen
        // plane.
        if (c.f != Family::Copy) {
            g_screenPlane = nullptr;
            // With g_screenPlane cleared, blend and additive return 1 even though the source is
            // valid.
            const int r = c.f == Family::Blend ? QuadBlendBlt(src.get(), kSrc2x2, kDst2x2, 255, nullptr, 0, 4)
                                               : QuadAddBlt(src.get(), kSrc2x2, kDst2x2, 255, nullptr, 0, 4);
            EXPECT_EQ(r, 1);
        }
    }
}

// The quad lies in rows 3 and 4 of the 4 x 6 plane, inside the plane but wholly below the 2 x 2
// clip. Each family must return 0, not failure, and write no byte.
TEST_F(QuadExamples, PolygonOutsideTheClipDrawsNothing)
{
    const RECT clip{0, 0, 2, 2};
    const POINT below[4] = {{0, 3}, {1, 3}, {1, 4}, {0, 4}};
    for (Family f : {Family::Blend, Family::Add, Family::Copy}) {
        auto src = Filled(5, {9, 9, 9});
        auto dst = Filled(5, {1, 1, 1}, 4, 6);
        const Bytes before = PlaneBytes(*dst);
        EXPECT_EQ(Call(f, *dst, src.get(), below, 255, &clip), 0);
        EXPECT_EQ(PlaneBytes(*dst), before);
    }
}

// One 4 x 4 plane is both source and destination: its top-left 2 x 2 is drawn onto its
// bottom-right 2 x 2, first by copy and then by blend at 128. Only the return codes are checked.
TEST_F(QuadExamples, PlaneDrawnOntoItself)
{
    // Locked once; reads and writes stay inside the plane.
    auto plane = Filled(7, {1, 2, 3, 0}, 4, 4);
    const POINT dp[4] = {{2, 2}, {3, 2}, {3, 3}, {2, 3}};
    EXPECT_EQ(Call(Family::Copy, *plane, plane.get(), dp, 255), 0);
    EXPECT_EQ(Call(Family::Blend, *plane, plane.get(), dp, 128), 0);
}

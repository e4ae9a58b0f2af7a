// The silhouette blit: every layout against the naive model (random planes,
// positions, clips, colours and ratios), the worked examples, stretching
// through the same walk as the keyed copy, result codes and locks.
#include "QuadModel.h"
#include "effect/quad/ScreenPlane.h"
#include "effect/quad/SilhouetteBlt.h"
#include "fakes/PlatformFakes.h"

#include <sstream>

using namespace drawtest;
using namespace quadmodel;

namespace {

// The screen pixel d under the silhouette colour (a pixel of the layout).
Bytes Silhouette(int t, Bytes d, DWORD colour, int ratio)
{
    // Only the low eight bits of the ratio count, so 300 acts as 44 and -300 as 212; the model
    // test draws ratios outside 0..255 to reach this.
    const int r = ratio & 255;
    // c holds the colour's four bytes, low byte first, for the byte-wise layouts below.
    Bytes c(4);
    for (int i = 0; i < 4; ++i)
        c[i] = static_cast<BYTE>(colour >> (8 * i));
    // In Is16 layouts a screen word already equal to the colour's low word is kept. Otherwise the
    // ratio is cut to sixteen steps. Ratio 240 gives l = 15, so the screen weighs 0 and the colour
    // 15, and the worked example expects the colour itself. Ratio 15 gives l = 0 and leaves the
    // pixel unchanged.
    if (Is16(t)) {
        const int cw = static_cast<int>(colour & 0xFFFF);
        if (Word(d) == cw) return d;
        const int l = r >> 4;
        SetWord(d, Level(Word(d), 15 - l, Is555(t)) + Level(cw, l, Is555(t)));
    } else if (IsA16(t)) {
        // IsA16 layouts blend the screen word toward the colour word with weight Mul(240, r). Even
        // at 255, black under white does not come out white in the layout 10 and 11 examples.
        SetWord(d, BlendWords(Word(d), static_cast<int>(colour & 0xFFFF), Mul(240, r), Is555(t)));
    } else if (IsA32(t)) {
        // In IsA32 layouts the colour's own byte 3 scales the ratio, and byte 3 of the result is
        // always 255. A colour with alpha 0 therefore leaves bytes 0 to 2 alone and sets only the
        // alpha.
        MoveBytes(d, c, Mul(c[3], r));
        d[3] = 255;
    } else {
        // The remaining layouts move straight toward the colour at r. Plain 32-bit layouts then
        // clear byte 3 at any ratio, so even ratio 0 changes the pixel ("7 at 0 clears byte 3").
        MoveBytes(d, c, r);
        if (IsPlain32(t)) d[3] = 0;
    }
    return d;
}

// 16-bit layouts compare the word with the key's low 16 bits. 24-bit and IsA32 layouts compare
// only three bytes, so byte 3 of an alpha pixel never stops it matching. Other layouts compare the
// whole dword.
bool IsKeyPixel(int t, const Bytes& s, DWORD key)
{
    if (Is16(t) || IsA16(t)) return Word(s) == static_cast<int>(key & 0xFFFF);
    if (Is24(t) || IsA32(t)) return SameBytes3(s, key);
    return Dword(s) == key;
}

class SilhouetteTest : public ScreenTest
{
  protected:
    void TearDown() override
    {
        // The screen planes die with each test, so the global is cleared before the base teardown
        // runs.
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
};

// The palette layout 2 is left out here; ResultsAndLocks covers it.
const int kLayouts[] = {3, 4, 5, 6, 7, 8, 10, 11, 12, 13};

} // namespace

TEST_F(SilhouetteTest, EveryLayoutAgainstTheModel)
{
    // A fixed seed repeats the same planes on every run, so a failing layout and trial number can
    // be reproduced.
    std::mt19937 rng(99);
    auto in = [&](int lo, int hi) {
        // Both ends are included: hi - lo + 1 values starting at lo.
        return static_cast<int>(lo + rng() % static_cast<unsigned>(hi - lo + 1));
    };
    for (int t : kLayouts) {
        for (int trial = 0; trial < 25; ++trial) {
            std::ostringstream what;
            what << "layout " << t << " trial " << trial;
            const int sw = in(1, 11), sh = in(1, 6);
            auto src = MakePlane(t, sw, sh);
            auto screen = MakePlane(t, 12, 9);
            Randomise(*src, rng);
            Randomise(*screen, rng);
            src->SetColorKey(RGB(in(0, 255), in(0, 255), in(0, 255)));
            // The key is read back from the plane, and key pixels are built from those bytes low
            // byte first, so they use the plane's own form of the key.
            const DWORD key = src->GetColorKey();
            // Some source pixels are the key.
            for (int j = 0; j < sh; ++j)
                for (int i = 0; i < sw; ++i)
                    if (rng() % 3 == 0) {
                        Bytes p(static_cast<std::size_t>(BytesOfType(t)));
                        for (std::size_t k = 0; k < p.size(); ++k)
                            p[k] = static_cast<BYTE>(key >> (8 * k));
                        // Half the key pixels of four-byte layouts get a random byte 3. A32
                        // layouts still treat them as key, while plain 32-bit layouts compare the
                        // whole dword.
                        if (BytesOfType(t) == 4 && rng() % 2) p[3] = static_cast<BYTE>(rng());
                        PutPixel(*src, i, j, p);
                    }
            const DWORD colour = static_cast<DWORD>(rng());
            // One trial in five uses a ratio outside 0..255.
            const int ratio = in(0, 4) == 0 ? in(-300, 600) : in(0, 255);
            const int x = in(-4, 10), y = in(-4, 8);
            RECT clip{in(-2, 11), in(-2, 8), 0, 0};
            // Right and bottom are drawn from left and top upward, so empty clips occur, and the
            // clip may reach past the 12x9 screen on any side.
            clip.right = in(clip.left, 14);
            clip.bottom = in(clip.top, 11);
            const bool clipped = in(0, 1) == 1;
            // Screen pixels that already hold the colour.
            if (Is16(t) && rng() % 2) {
                // This pixel holds the colour's low word, so the model's "equal to the colour
                // stays" branch runs whenever the pixel is drawn over.
                PutPixel(*screen, std::max(0, x), std::max(0, y),
                         Bytes{static_cast<BYTE>(colour), static_cast<BYTE>(colour >> 8)});
            }

            const Bytes before = PlaneBytes(*screen);
            g_screenPlane = screen.get();
            EXPECT_EQ(
                SilhouetteBlt(src.get(), x, y, colour, ratio, nullptr, nullptr, clipped ? &clip : nullptr), 0)
                << what.str();
            const Bytes after = PlaneBytes(*screen);
            const int n = BytesOfType(t);
            // PlaneBytes gives the 9 rows back to back, so the row stride is the byte count
            // divided by 9.
            const int pitch = static_cast<int>(after.size()) / 9;
            for (int j = 0; j < 9; ++j) {
                for (int i = 0; i < 12; ++i) {
                    const auto at = static_cast<std::ptrdiff_t>(j * pitch + i * n);
                    Bytes expected(before.begin() + at, before.begin() + at + n);
                    // A pixel may change only under the source and, when a clip is passed, inside
                    // it. Under a key pixel it must stay as it was.
                    const bool inside =
                        i >= x && i < x + sw && j >= y && j < y + sh &&
                        (!clipped || (i >= clip.left && i < clip.right && j >= clip.top && j < clip.bottom));
                    if (inside && !IsKeyPixel(t, GetPixel(*src, i - x, j - y), key))
                        expected = Silhouette(t, expected, colour, ratio);
                    EXPECT_EQ(Bytes(after.begin() + at, after.begin() + at + n), expected)
                        << what.str() << " at " << i << "," << j;
                }
            }
        }
    }
}

TEST_F(SilhouetteTest, WorkedExamples)
{
    struct Case
    {
        const char* what;
        int t;
        DWORD colour;
        int ratio;
        Bytes screen;
        Bytes expected;
    };
    const Case cases[] = {
        {"10 at 255: black under white", 10, 0xFFFF, 255, {0, 0, 7, 9}, {0x7D, 0xEF, 7, 9}},
        {"11 at 255: white weighs 240", 11, 0x7FFF, 255, {0, 0, 7, 9}, {0xBD, 0x77, 7, 9}},
        {"3 at 15 changes nothing", 3, 0xFFFF, 15, {0x34, 0x12}, {0x34, 0x12}},
        {"3 at 240 gives the colour", 3, 0xF81F, 240, {0x34, 0x12}, {0x1F, 0xF8}},
        {"4 at 255 drops bit 15 of the colour", 4, 0xFC1F, 255, {0x34, 0x12}, {0x1F, 0x7C}},
        {"3: a pixel equal to the colour stays", 3, 0xFFFF, 128, {0xFF, 0xFF}, {0xFF, 0xFF}},
        {"5 at 255 gives the colour", 5, 0x123456, 255, {1, 2, 3}, {0x56, 0x34, 0x12}},
        {"6 at 0 changes nothing", 6, 0x123456, 0, {1, 2, 3}, {1, 2, 3}},
        {"7 at 0 clears byte 3", 7, 0x123456, 0, {1, 2, 3, 4}, {1, 2, 3, 0}},
        {"8 at 255", 8, 0xFF123456, 255, {1, 2, 3, 4}, {0x56, 0x34, 0x12, 0}},
        {"12 with colour alpha 0 sets alpha only", 12, 0xFFFFFF, 255, {1, 2, 3, 4}, {1, 2, 3, 255}},
        {"12 with colour alpha 255 at 255", 12, 0xFF102030, 255, {1, 2, 3, 4}, {0x30, 0x20, 0x10, 255}},
        {"13 as 12", 13, 0xFF102030, 255, {1, 2, 3, 4}, {0x30, 0x20, 0x10, 255}},
    };
    for (const Case& c : cases) {
        // Every source byte is 0x11, so no pixel matches the black key. The whole 3x2 source at
        // (1, 1) covers (2, 2) but not (0, 0).
        Bytes srcPixel(static_cast<std::size_t>(BytesOfType(c.t)), 0x11);
        auto src = Filled(c.t, srcPixel, 3, 2);
        src->SetColorKey(RGB(0, 0, 0));
        auto screen = Filled(c.t, c.screen, 4, 4);
        g_screenPlane = screen.get();
        EXPECT_EQ(SilhouetteBlt(src.get(), 1, 1, c.colour, c.ratio), 0) << c.what;
        EXPECT_EQ(GetPixel(*screen, 2, 2), c.expected) << c.what;
        EXPECT_EQ(GetPixel(*screen, 0, 0), c.screen) << c.what;
    }
}

TEST_F(SilhouetteTest, StretchesLikeTheKeyedCopy)
{
    // Where the stretched keyed copy puts a source pixel, the stretched
    // silhouette at 255 puts the colour; a size equal to the rectangle's
    // draws as no size.
    std::mt19937 rng(5);
    auto src = MakePlane(5, 7, 5);
    Randomise(*src, rng);
    src->SetColorKey(RGB(0, 0, 0));
    // Key pixels fall at columns 0, 3, 6, 2 and 5. The rectangle takes columns 1 to 5, so three of
    // them make holes and two lie outside it.
    for (int j = 0; j < 5; ++j)
        PutPixel(*src, (j * 3) % 7, j, {0, 0, 0});
    const RECT rect{1, 0, 6, 5};
    const SIZE sizes[] = {{11, 7}, {3, 9}, {5, 5}, {1, 1}};
    for (const SIZE& size : sizes) {
        auto copied = Filled(5, {7, 7, 7}, 14, 12);
        auto shaped = Filled(5, {7, 7, 7}, 14, 12);
        copied->ColorKeyBltInner(src.get(), 2, 1, &rect, &size);
        g_screenPlane = shaped.get();
        EXPECT_EQ(SilhouetteBlt(src.get(), 2, 1, 0xFEFEFE, 255, &rect, &size), 0);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 14; ++x) {
                // A pixel counts as drawn when the keyed copy changed it from the fill.
                const bool drawn = GetPixel(*copied, x, y) != Bytes{7, 7, 7};
                EXPECT_EQ(GetPixel(*shaped, x, y), (drawn ? Bytes{0xFE, 0xFE, 0xFE} : Bytes{7, 7, 7}))
                    << size.cx << "x" << size.cy << " at " << x << "," << y;
            }
    }
    auto a = Filled(5, {7, 7, 7}, 14, 12);
    auto b = Filled(5, {7, 7, 7}, 14, 12);
    // A size equal to the rectangle's 5x5 must give the same bytes as passing no size, checked at
    // ratio 100 where blending happens.
    const SIZE same{5, 5};
    g_screenPlane = a.get();
    SilhouetteBlt(src.get(), 2, 1, 0x808080, 100, &rect, &same);
    g_screenPlane = b.get();
    SilhouetteBlt(src.get(), 2, 1, 0x808080, 100, &rect);
    EXPECT_EQ(PlaneBytes(*a), PlaneBytes(*b));
}

TEST_F(SilhouetteTest, ResultsAndLocks)
{
    auto screen = Filled(3, {1, 2}, 4, 4);
    auto src3 = Filled(3, {5, 6}, 2, 2);
    auto src5 = Filled(5, {5, 6, 7}, 2, 2);
    auto pal = MakePlane(2, 2, 2);
    auto palScreen = MakePlane(2, 4, 4);
    const Bytes before = PlaneBytes(*screen);
    g_screenPlane = screen.get();
    // A 24-bit source on a 16-bit screen returns 2 and leaves the screen as it was.
    EXPECT_EQ(SilhouetteBlt(src5.get(), 0, 0, 0xFFFF, 255), 2);
    EXPECT_EQ(PlaneBytes(*screen), before);
    EXPECT_EQ(SilhouetteBlt(nullptr, 0, 0, 0xFFFF, 255), 1);
    // Nothing visible.
    EXPECT_EQ(SilhouetteBlt(src3.get(), 10, 10, 0xFFFF, 255), 0);
    const RECT empty{1, 1, 1, 3};
    EXPECT_EQ(SilhouetteBlt(src3.get(), 0, 0, 0xFFFF, 255, nullptr, nullptr, &empty), 0);
    EXPECT_EQ(PlaneBytes(*screen), before);
    // A source that is all key.
    src3->SetColorKey(RGB(0, 0xC0, 0x28)); // 565 word 0x0605
    EXPECT_EQ(SilhouetteBlt(src3.get(), 0, 0, 0xFFFF, 255), 0);
    EXPECT_EQ(PlaneBytes(*screen), before);
    // A layout without a loop.
    g_screenPlane = palScreen.get();
    // The palette layout returns 0 here.
    EXPECT_EQ(SilhouetteBlt(pal.get(), 0, 0, 1, 255), 0);
    // No screen plane; planes that cannot be locked.
    g_screenPlane = nullptr;
    EXPECT_EQ(SilhouetteBlt(src3.get(), 0, 0, 0xFFFF, 255), 1);
    g_screenPlane = screen.get();
    // Each pass moves both planes out of system memory and makes exactly one of them fail to lock.
    // The call returns 1, and a lock already taken on the other plane must not be left held.
    for (CFastPlane* failing : {screen.get(), src3.get()}) {
        for (CFastPlane* p : {screen.get(), src3.get()}) {
            p->SetSystemMemory(false);
            FakeDisplay().SetLockFails(p->GetSurface(), p == failing);
        }
        EXPECT_EQ(SilhouetteBlt(src3.get(), 0, 0, 0xFFFF, 255), 1);
        EXPECT_FALSE(screen->GetSurface()->IsLocked());
        EXPECT_FALSE(src3->GetSurface()->IsLocked());
    }
}

// Where a movie frame goes on the back plane: the arithmetic of stretching,
// keeping the aspect and centring, and the pictures the streaming player
// draws there as a screen layer, in a 32-bit and a 565 display.
#include "MovieKitSupport.h"
#include "draw/CDirectDraw.h"
#include "movie/CMovieAVI.h"
#include "movie/CMovieDS.h"
#include "movie/MovieDraw.h"
#include "platform/movie/MoviePlayer.h"

#include <algorithm>
#include <cstring>

using namespace moviekit;
using namespace movietest;

TEST(MovieDraw, StretchAspectAndCentreArithmetic)
{
    struct Case
    {
        int vw, vh, tw, th, x, y;
        bool stretch, aspect, center;
        RECT src;
        int dx, dy, dw, dh;
    };
    const Case cases[] = {
        // Stretched, aspect kept, centred into 640 x 480.
        {320, 240, 640, 480, 0, 0, true, true, true, {0, 0, 320, 240}, 0, 0, 640, 480},
        {320, 180, 640, 480, 0, 0, true, true, true, {0, 0, 320, 180}, 0, 60, 640, 360},
        // A tall picture keeps its width to 240 / 320 x 480 = 360.
        {240, 320, 640, 480, 0, 0, true, true, true, {0, 0, 240, 320}, 140, 0, 360, 480},
        // Without the centre flag at the position; without the aspect flag the whole target.
        {320, 180, 640, 480, 10, 20, true, true, false, {0, 0, 320, 180}, 10, 20, 640, 360},
        {320, 180, 640, 480, 10, 20, true, false, true, {0, 0, 320, 180}, 10, 20, 640, 480},
        // 100 / 30 x 40 = 133.33 fits 200: truncated.
        {100, 30, 200, 40, 0, 0, true, true, true, {0, 0, 100, 30}, 33, 0, 133, 40},
        // Not stretched: 1:1, centred when it fits.
        {320, 240, 640, 480, 0, 0, false, true, true, {0, 0, 320, 240}, 160, 120, 320, 240},
        {320, 240, 640, 480, 5, 7, false, false, false, {0, 0, 320, 240}, 5, 7, 320, 240},
        {321, 241, 640, 480, 0, 0, false, false, true, {0, 0, 321, 241}, 159, 119, 321, 241},
        // Larger than the target: its top-left part at the position, never centred.
        {800, 600, 640, 480, 3, 4, false, true, true, {0, 0, 640, 480}, 3, 4, 640, 480},
        {800, 200, 640, 480, 0, 0, false, false, true, {0, 0, 640, 200}, 0, 0, 640, 200},
        // No target size set yet: nothing of the picture.
        {320, 240, 0, 0, 0, 0, false, false, false, {0, 0, 0, 0}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.vw << "x" << c.vh << " into " << c.tw << "x" << c.th
                                          << (c.stretch ? " stretch" : "") << (c.aspect ? " aspect" : "")
                                          << (c.center ? " centre" : ""));
        const SMovieBlt b = CalcMovieBlt(c.vw, c.vh, c.tw, c.th, c.x, c.y, c.stretch, c.aspect, c.center);
        EXPECT_EQ(b.src.left, c.src.left);
        EXPECT_EQ(b.src.top, c.src.top);
        EXPECT_EQ(b.src.right, c.src.right);
        EXPECT_EQ(b.src.bottom, c.src.bottom);
        EXPECT_EQ(b.x, c.dx);
        EXPECT_EQ(b.y, c.dy);
        EXPECT_EQ(b.width, c.dw);
        EXPECT_EQ(b.height, c.dh);
    }
}

namespace {

class MovieDrawTest : public MovieKitTest
{
  protected:
    // Opens the silent movie, shows its first picture as the screen would.
    void Show(CMovieDS& movie, const std::string& file, int tw, int th, int x, int y, bool stretch,
              bool aspect, bool center)
    {
        ASSERT_EQ(movie.Open(Kit(file).c_str()), 0);
        movie.SetSize(tw, th, stretch);
        movie.SetPos(x, y);
        movie.GetAspectFlag() = aspect;
        movie.GetCenterFlag() = center;
        platform::FakeClock clock(5000);
        platform::SetClockSource(&clock);
        ASSERT_EQ(movie.Play(), 0);
        ASSERT_TRUE(movie.GetMoviePlayer()->WaitForDecoded(10000));
        ClearBack();
        DrawLayers();
        movie.Stop();
        platform::SetClockSource(nullptr);
    }
};

} // namespace

TEST_F(MovieDrawTest, TheLayerDrawsWhereTheArithmeticSays)
{
    for (int type : {7, 3}) {
        SCOPED_TRACE(type);
        Display(type);
        {
            // 320 x 240 stretched over the whole screen.
            CMovieDS movie;
            Show(movie, GetFixtures().mpegSilent, 640, 480, 0, 0, true, true, true);
            EXPECT_TRUE(IsLeftColour(0, 0));
            EXPECT_TRUE(IsLeftColour(0, 479));
            EXPECT_TRUE(IsLeftColour(318, 240));
            EXPECT_FALSE(IsFill(639, 0));
            EXPECT_FALSE(IsFill(639, 479));
            EXPECT_FALSE(IsLeftColour(322, 240));
        }
        {
            // 320 x 180 stretched to 640 x 360 at y 60.
            CMovieDS movie;
            Show(movie, GetKitFixtures().wide, 640, 480, 0, 0, true, true, true);
            EXPECT_TRUE(IsFill(10, 59));
            EXPECT_TRUE(IsLeftColour(10, 60));
            EXPECT_TRUE(IsLeftColour(10, 419));
            EXPECT_TRUE(IsFill(10, 420));
            EXPECT_FALSE(IsFill(639, 60));
        }
        {
            // 1:1, centred at (160, 120).
            CMovieDS movie;
            Show(movie, GetFixtures().mpegSilent, 640, 480, 0, 0, false, true, true);
            EXPECT_TRUE(IsFill(159, 120));
            EXPECT_TRUE(IsFill(160, 119));
            EXPECT_TRUE(IsLeftColour(160, 120));
            EXPECT_TRUE(IsLeftColour(319, 359));
            EXPECT_FALSE(IsFill(479, 359));
            EXPECT_TRUE(IsFill(480, 359));
            EXPECT_TRUE(IsFill(479, 360));
        }
        {
            // A target smaller than the picture: its top-left 200 x 100 at (10, 20).
            CMovieDS movie;
            Show(movie, GetFixtures().mpegSilent, 200, 100, 10, 20, false, true, true);
            EXPECT_TRUE(IsFill(9, 20));
            EXPECT_TRUE(IsLeftColour(10, 20));
            EXPECT_TRUE(IsLeftColour(169, 119));
            EXPECT_FALSE(IsLeftColour(170, 20));
            EXPECT_FALSE(IsFill(209, 119));
            EXPECT_TRUE(IsFill(210, 20));
            EXPECT_TRUE(IsFill(10, 120));
        }
        {
            // The draw flag clear: nothing.
            CMovieDS movie;
            ASSERT_EQ(movie.Open(Kit(GetFixtures().mpegSilent).c_str()), 0);
            movie.SetSize(640, 480, true);
            movie.GetDrawFlag() = false;
            ClearBack();
            DrawLayers();
            EXPECT_TRUE(IsFill(320, 240));
        }
    }
}

namespace {

// The 640 x 480 pixels of the back plane (32-bit display) and of a DIB, as
// 0xRRGGBB words.
std::vector<DWORD> BackPixels(CFastPlane& back)
{
    std::vector<DWORD> out;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const std::vector<BYTE> px = drawtest::GetPixel(back, x, y);
            out.push_back(static_cast<DWORD>(px[2]) << 16 | static_cast<DWORD>(px[1]) << 8 | px[0]);
        }
    return out;
}

std::vector<DWORD> DibPixels(CDIB32& dib)
{
    std::vector<DWORD> out;
    const SSurfaceInfo* info = dib.GetDIB32BasePtr()->GetSurfaceInfo();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            DWORD v = 0;
            std::memcpy(&v, info->lpBits + static_cast<std::ptrdiff_t>(y) * info->lPitch + 4 * x, 4);
            out.push_back(v & 0xFFFFFF);
        }
    return out;
}

struct Placement
{
    const char* what;
    int tw, th, x, y;
    bool stretch, aspect, center;
};
const Placement kPlacements[] = {
    {"stretched, aspect kept, centred", 640, 480, 0, 0, true, true, true},
    {"stretched out of shape at (7, 5)", 500, 300, 7, 5, true, false, false},
    {"1:1 centred", 640, 480, 0, 0, false, true, true},
    {"cut to a smaller target", 100, 90, 30, 40, false, false, false},
};

} // namespace

// Both players are layers of every screen of the thread: the frame they put
// on the DirectDraw screen's plane (through its DIB) is the frame they put on
// the fast screen's back plane.
TEST_F(MovieDrawTest, AFrameOnTheDirectDrawScreensPlaneEqualsTheFrameOnTheBackPlane)
{
    Display(7);
    CDirectDraw draw1;
    ASSERT_TRUE(draw1.SetDisplayMode(640, 480, platform::kFormatBgrx32));
    CDIB32* plane = draw1.GetPlane();
    platform::FakeClock clock(5000);
    platform::SetClockSource(&clock);
    auto showBoth = [&](const Placement& p, int vw, int vh) {
        ClearBack();
        ASSERT_EQ(plane->GetDIB32BasePtr()->Clear(0x00FF00, nullptr), 0);
        DrawLayers();
        draw1.GetLayerList()->DrawLayers(&draw1);
        const std::vector<DWORD> back = BackPixels(*m_lpScreen->GetSecondary());
        const std::vector<DWORD> dib = DibPixels(*plane);
        // Where the arithmetic puts the frame, worked out here.
        RECT r{p.x, p.y, p.x + std::min(vw, p.tw), p.y + std::min(vh, p.th)};
        if (p.stretch && p.aspect) {
            const int dw = vw * p.th / vh <= p.tw ? vw * p.th / vh : p.tw;
            const int dh = vw * p.th / vh <= p.tw ? p.th : vh * p.tw / vw;
            r = RECT{p.x + (p.tw - dw) / 2, p.y + (p.th - dh) / 2, p.x + (p.tw - dw) / 2 + dw,
                     p.y + (p.th - dh) / 2 + dh};
        } else if (p.stretch) {
            r = RECT{p.x, p.y, p.x + p.tw, p.y + p.th};
        } else if (p.center && vw <= p.tw && vh <= p.th) {
            r = RECT{p.x + (p.tw - vw) / 2, p.y + (p.th - vh) / 2, p.x + (p.tw - vw) / 2 + vw,
                     p.y + (p.th - vh) / 2 + vh};
        }
        std::size_t inside = 0, outsideDrawn = 0, differ = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * 640 + x;
                const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                inside += in && dib[i] != 0x00FF00u;
                outsideDrawn += !in && dib[i] != 0x00FF00u;
                differ += back[i] != dib[i];
            }
        EXPECT_EQ(outsideDrawn, 0u) << p.what;
        EXPECT_GT(inside, static_cast<std::size_t>((r.right - r.left) * (r.bottom - r.top)) * 9 / 10)
            << p.what;
        // Copied 1:1 the two are the same pixels; stretched, each plane
        // kind steps through the frame by its own rule.
        if (!p.stretch) {
            EXPECT_EQ(differ, 0u) << p.what;
        }
    };
    for (const Placement& p : kPlacements) {
        SCOPED_TRACE(p.what);
        {
            CMovieDS movie;
            ASSERT_EQ(movie.Open(Kit(GetKitFixtures().wide).c_str()), 0);
            movie.SetSize(p.tw, p.th, p.stretch);
            movie.SetPos(p.x, p.y);
            movie.GetAspectFlag() = p.aspect;
            movie.GetCenterFlag() = p.center;
            ASSERT_EQ(movie.Play(), 0);
            ASSERT_TRUE(movie.GetMoviePlayer()->WaitForDecoded(10000));
            showBoth(p, 320, 180);
            movie.Stop();
        }
        {
            CMovieAVI movie;
            ASSERT_EQ(movie.Open(Kit(GetKitFixtures().aviSilent).c_str()), 0);
            movie.SetSize(p.tw, p.th, p.stretch);
            movie.SetPos(p.x, p.y);
            movie.GetAspectFlag() = p.aspect;
            movie.GetCenterFlag() = p.center;
            movie.GetDrawFlag() = true;
            ASSERT_EQ(movie.Play(), 0);
            clock.Advance(400);
            showBoth(p, 160, 120);
            movie.Stop();
        }
    }
    // The draw flag clear: the DirectDraw screen's plane is left alone too.
    CMovieDS movie;
    ASSERT_EQ(movie.Open(Kit(GetKitFixtures().wide).c_str()), 0);
    movie.SetSize(640, 480, true);
    movie.GetDrawFlag() = false;
    ASSERT_EQ(movie.Play(), 0);
    ASSERT_EQ(plane->GetDIB32BasePtr()->Clear(0x00FF00, nullptr), 0);
    draw1.GetLayerList()->DrawLayers(&draw1);
    const std::vector<DWORD> dib = DibPixels(*plane);
    EXPECT_EQ(std::count(dib.begin(), dib.end(), 0x00FF00u), 640 * 480);
    movie.Stop();
    platform::SetClockSource(nullptr);
}

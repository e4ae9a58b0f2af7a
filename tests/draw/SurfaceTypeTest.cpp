// Surface types: the classifier with its log lines, colour and pixel
// conversions per type, the display depth.
#include "DrawTestSupport.h"

#include "draw/CDirectDrawSurfaceManager.h"
#include "draw/ScreenBpp.h"
#include "platform/Clock.h"
#include "platform/display/Screen.h"
#include "fakes/PlatformFakes.h"

using namespace drawtest;

namespace {

// One classifier case: a display format, the surface type expected for a surface made in it, and
// the exact log messages expected (none for a known format).
struct ClassifyCase
{
    platform::PixelFormat format;
    int expected;
    std::vector<std::string> log;
};

// Each case runs on a fresh screen with its own empty error log file, so the messages compared are
// only the ones this case caused.
class Classifier : public ScreenTest, public ::testing::WithParamInterface<ClassifyCase>
{
};

TEST_P(Classifier, TypeFromBitCountAndMasks)
{
    const ClassifyCase& c = GetParam();
    // Changes the device's format directly, so the offscreen surface created next is made in
    // c.format.
    m_lpScreen->GetDirectDraw()->SetDisplayMode(8, 8, c.format);
    auto surface = m_lpScreen->GetDirectDraw()->CreateOffscreenSurface(2, 2, true);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(CDirectDrawSurfaceManager::GetSurfaceType(surface.get()), c.expected);
    // An unknown format logs two lines: a heading naming the bit depth, then the three masks in
    // hex; a bit count other than 8, 16, 24 or 32 also puts nBpp in front.
    EXPECT_EQ(LogMessages(), c.log);
}

// A known bit count is not enough: 24 bits with the red and green masks equal (0xFF0000 twice)
// still classify as 1 and log.
INSTANTIATE_TEST_SUITE_P(
    Masks, Classifier,
    ::testing::Values(
        ClassifyCase{{8, 0x1, 0x2, 0x3}, 2, {}}, ClassifyCase{{16, 0xF800, 0x07E0, 0x001F}, 3, {}},
        ClassifyCase{{16, 0x7C00, 0x03E0, 0x001F}, 4, {}},
        ClassifyCase{{16, 0x0F00, 0x00F0, 0x000F},
                     1,
                     {"CDirectDrawSurfaceManager::16bppの不明ピクセルフォーマット検出",
                      "BMask=0xf00 BMask=0xf0 BMask=0xf"}},
        ClassifyCase{{24, 0xFF0000, 0xFF00, 0xFF}, 5, {}}, ClassifyCase{{24, 0xFF, 0xFF00, 0xFF0000}, 6, {}},
        ClassifyCase{{24, 0xFF0000, 0xFF0000, 0xFF},
                     1,
                     {"CDirectDrawSurfaceManager::24bppの不明ピクセルフォーマット検出",
                      "BMask=0xff0000 BMask=0xff0000 BMask=0xff"}},
        ClassifyCase{{32, 0xFF0000, 0xFF00, 0xFF}, 7, {}}, ClassifyCase{{32, 0xFF, 0xFF00, 0xFF0000}, 8, {}},
        ClassifyCase{{32, 0xFF000000, 0xFF0000, 0xFF00},
                     1,
                     {"CDirectDrawSurfaceManager::32bppの不明ピクセルフォーマット検出",
                      "BMask=0xff000000 BMask=0xff0000 BMask=0xff00"}},
        ClassifyCase{{15, 0x7C00, 0x03E0, 0x001F},
                     1,
                     {"CDirectDrawSurfaceManager::bpp不明のピクセルフォーマット検出",
                      "nBpp=15 BMask=0x7c00 BMask=0x3e0 BMask=0x1f"}},
        ClassifyCase{{4, 0, 0, 0},
                     1,
                     {"CDirectDrawSurfaceManager::bpp不明のピクセルフォーマット検出",
                      "nBpp=4 BMask=0x0 BMask=0x0 BMask=0x0"}}));

TEST_F(ScreenTest, ClassifierWithoutSurfaceOrDescription)
{
    // A null surface gives -1 and logs nothing, unlike the failed description below, which gives 1
    // and logs one line.
    EXPECT_EQ(CDirectDrawSurfaceManager::GetSurfaceType(nullptr), -1);
    auto surface = m_lpScreen->GetDirectDraw()->CreateOffscreenSurface(2, 2, true);
    // Makes the fake display fail this surface's description query, so the classifier has no bit
    // count or masks to go on.
    FakeDisplay().SetDescFails(surface.get(), true);
    EXPECT_EQ(CDirectDrawSurfaceManager::GetSurfaceType(surface.get()), 1);
    EXPECT_EQ(LogMessages(),
              std::vector<std::string>{"CDirectDrawSurfaceManager::GetSurfaceTypeでGetSurfaceDescに失敗"});
}

struct ColourCase
{
    int type;
    COLORREF colour;
    DWORD pixel;
};

class ColorToPixel : public ScreenTest, public ::testing::WithParamInterface<ColourCase>
{
};

TEST_P(ColorToPixel, PerType)
{
    const ColourCase& c = GetParam();
    // Types 10 to 13 are memory planes, the others surfaces made in that display format.
    auto plane = MakePlane(c.type, 2, 2);
    EXPECT_EQ(plane->ColorToPixel(c.colour), c.pixel)
        << "type " << c.type << " colour " << std::hex << c.colour;
}

// COLORREF keeps red in the low byte: 0x123456 is red 0x56, green 0x34, blue 0x12, so types 5, 7
// and 12 give 0x563412 and types 6 and 13 keep 0x123456. In 565, red 0x12, green 0x34, blue 0x56
// give 0x1000 | 0x1A0 | 0xA = 0x11AA. Types 0 and 1, and a colour with its top byte set, give
// 0xFFFFFFFF.
INSTANTIATE_TEST_SUITE_P(
    Types, ColorToPixel,
    ::testing::Values(ColourCase{3, 0xFFFFFF, 0xFFFF}, ColourCase{10, 0xFFFFFF, 0xFFFF},
                      ColourCase{4, 0xFFFFFF, 0x7FFF}, ColourCase{11, 0xFFFFFF, 0x7FFF},
                      ColourCase{5, 0xFFFFFF, 0xFFFFFF}, ColourCase{6, 0xFFFFFF, 0xFFFFFF},
                      ColourCase{7, 0xFFFFFF, 0xFFFFFF}, ColourCase{8, 0xFFFFFF, 0xFFFFFF},
                      ColourCase{12, 0xFFFFFF, 0xFFFFFF}, ColourCase{13, 0xFFFFFF, 0xFFFFFF},
                      ColourCase{5, 0x123456, 0x563412}, ColourCase{7, 0x123456, 0x563412},
                      ColourCase{12, 0x123456, 0x563412}, ColourCase{6, 0x123456, 0x123456},
                      ColourCase{13, 0x123456, 0x123456},
                      // red 0x12, green 0x34, blue 0x56 in 565 and 555 words
                      ColourCase{3, 0x563412, (0x12 & 0xF8) << 8 | (0x34 & 0xFC) << 3 | 0x56 >> 3},
                      ColourCase{4, 0x563412, (0x12 & 0xF8) << 7 | (0x34 & 0xF8) << 2 | 0x56 >> 3},
                      ColourCase{2, 0x000042, 0x42}, ColourCase{1, 0x123456, 0xFFFFFFFF},
                      ColourCase{0, 0x123456, 0xFFFFFFFF}, ColourCase{3, 0xFFFFFFFF, 0xFFFFFFFF}));

struct ReadCase
{
    int type;
    std::vector<BYTE> pixel;
    COLORREF colour;
};

class GetPixelColor : public ScreenTest, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(GetPixelColor, PerType)
{
    const ReadCase& c = GetParam();
    auto plane = MakePlane(c.type, 3, 2);
    // Pixel (1, 1) of a 3x2 plane, so both the pitch and the x offset enter the address.
    PutPixel(*plane, 1, 1, c.pixel);
    EXPECT_EQ(plane->GetPixelColor(1, 1), c.colour);
}

// Types 10 and 11 take four bytes per pixel, but only the low two are read as 565 or 555 (bytes 3
// and 9 are ignored); 0xFFFF reads back as 0xF8FCF8, each channel's bits at the top of its byte.
// The palette type reads 0.
INSTANTIATE_TEST_SUITE_P(
    Types, GetPixelColor,
    ::testing::Values(ReadCase{3, {0xFF, 0xFF}, 0xF8FCF8}, ReadCase{10, {0xFF, 0xFF, 3, 9}, 0xF8FCF8},
                      ReadCase{4, {0xFF, 0x7F}, 0xF8F8F8}, ReadCase{11, {0xFF, 0xFF, 0, 0}, 0xF8F8F8},
                      ReadCase{5, {0x56, 0x34, 0x12}, 0x563412},
                      ReadCase{7, {0x56, 0x34, 0x12, 0x99}, 0x563412},
                      ReadCase{12, {0x56, 0x34, 0x12, 0x99}, 0x563412},
                      ReadCase{6, {0x56, 0x34, 0x12}, 0x123456},
                      ReadCase{8, {0x56, 0x34, 0x12, 0x99}, 0x123456},
                      ReadCase{13, {0x56, 0x34, 0x12, 0x99}, 0x123456}, ReadCase{2, {0x42}, 0}));

TEST_F(ScreenTest, GetPixelColorOutsideOrUnlockable)
{
    auto plane = MakePlane(3, 4, 4);
    // x equal to the width and a negative y are both outside and give 0xFFFFFFFF; a plane never
    // made gives 0.
    EXPECT_EQ(plane->GetPixelColor(4, 0), 0xFFFFFFFFu);
    EXPECT_EQ(plane->GetPixelColor(0, -1), 0xFFFFFFFFu);
    CFastPlane empty;
    EXPECT_EQ(empty.GetPixelColor(0, 0), 0u);
}

TEST_F(ScreenTest, DepthThatStaysZeroIsKeptAfterOneWait)
{
    platform::FakeClock clock;
    platform::SetClockSource(&clock);
    FakeDisplay().SetScreenBitsOverride(0);
    // With the depth forced to 0, the refresh waits 1000 once on the fake clock and keeps 0.
    RefreshScreenBpp();
    EXPECT_EQ(GetScreenBppCached(), 0);
    EXPECT_EQ(clock.Slept(), 1000u);
    FakeDisplay().SetScreenBitsOverride(-1);
    // Once the override is cleared, a 24-bit display mode updates the cached depth without another
    // wait.
    SetDisplay(5);
    EXPECT_EQ(GetScreenBppCached(), 24);
    EXPECT_EQ(clock.Slept(), 1000u);
    // Restores the real clock so later tests do not sleep on this fake.
    platform::SetClockSource(nullptr);
}

} // namespace

// Showing pictures on a (headless) window: every display format reaches the
// window with its channels in place, scaled and letter-boxed; a present of a
// rectangle keeps the rest of what was shown; the viewport is reported.
#include "ScreenTestSupport.h"
#include "platform/display/PixelFormat.h"
#include "platform/display/Presenter.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The eight colours with every channel 0 or full, which every format holds
// exactly (a full 5- or 6-bit channel shows as 255).
const DWORD kColours[8] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// One pixel of a format for 0xRRGGBB, written from the format's masks.
void Put(const platform::PixelFormat& f, BYTE* p, DWORD rgb)
{
    // Finds the mask's shift by moving it right to its lowest set bit, then scales the 8-bit
    // channel to the field's width. For the 565 green mask 0x07E0 the shift is 5 and the field is
    // 63 wide: 255 gives 63 << 5, and 0 gives 0. Only 0 and 255 come out exact, which is why the
    // tests use just these colours.
    auto scale = [](DWORD channel, DWORD mask) {
        DWORD shift = 0;
        while (!(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return (channel * mask / 255) << shift;
    };
    const DWORD v = scale(rgb >> 16 & 0xFF, f.redMask) | scale(rgb >> 8 & 0xFF, f.greenMask) |
                    scale(rgb & 0xFF, f.blueMask);
    // Stores the value low byte first, one byte per byte of pixel size: two bytes for 16-bit
    // formats, three for 24-bit ones.
    for (int i = 0; i < platform::BytesPerPixel(f); ++i)
        p[i] = static_cast<BYTE>(v >> (8 * i));
}

struct Picture
{
    platform::PixelFormat format;
    int width;
    int height;
    int pitch;
    std::vector<BYTE> bits;
    // Rounds each row up to four bytes, then adds four more, so rows are never packed tightly and
    // a presenter must step by pitch. For 4 pixels of 565: 8 bytes, rounded to 8, plus 4 gives 12.
    // Bytes that Set never writes stay 0xEE.
    Picture(const platform::PixelFormat& f, int w, int h)
        : format(f), width(w), height(h), pitch((w * platform::BytesPerPixel(f) + 3) / 4 * 4 + 4),
          bits(static_cast<std::size_t>(pitch) * h, 0xEE)
    {
    }
    void Set(int x, int y, DWORD rgb)
    {
        Put(format, &bits[y * pitch + x * platform::BytesPerPixel(format)], rgb);
    }
};

class WindowFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The static local registers the class once per process, however many fixture tests run.
        static bool registered = platform::RegisterWindowClass("PRESENTERTEST", &platform::DefWindowProc);
        (void)registered;
        // The 10 x 4 client is sized so that a 4 x 2 picture doubles to 8 x 4 and leaves one
        // column free on each side.
        m_hWnd = platform::CreateWindow("PRESENTERTEST", "t", 0, 0, 0, 10, 4, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
    }
    void TearDown() override { platform::DestroyWindow(m_hWnd); }
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value; w
    // and h receive the window's size.
    std::vector<std::uint32_t> Shown(int* w, int* h)
    {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(platform::ReadWindowPixels(m_hWnd, &pixels, w, h));
        return pixels;
    }
    HWND m_hWnd = nullptr;
};

struct FormatCase
{
    const char* name;
    platform::PixelFormat format;
};

class PresentFormats : public WindowFixture, public ::testing::WithParamInterface<FormatCase>
{
};

} // namespace

TEST(Presenter, TextureFormatsOfTheDisplayFormats)
{
    EXPECT_NE(platform::TextureFormatOf(platform::kFormat565), 0u);
    EXPECT_EQ(platform::TextureFormatOf(platform::kFormatPalette8), 0u);
    // A 16-bit format with 4-bit channels has no texture format, and 0 stands for none.
    EXPECT_EQ(platform::TextureFormatOf(platform::PixelFormat{16, 0x0F00, 0x00F0, 0x000F}), 0u);
}

TEST(Presenter, PicturesFitTheLargestScaleAndAreCentred)
{
    struct Case
    {
        int aw, ah, pw, ph;
        RECT fit;
    };
    // The scale is the smaller of the two ratios. For 1280 x 800 it is 800/480, so the picture is
    // 1066 wide and starts at (1280 - 1066) / 2 = 107. For 800 x 800 the scale is 1.25, giving 800
    // x 600 with the top at 100. A zero size on either side gives an empty rectangle.
    const Case cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}},
        {1280, 800, 640, 480, {107, 0, 1173, 800}},
        {1024, 768, 640, 480, {0, 0, 1024, 768}},
        {800, 800, 640, 480, {0, 100, 800, 700}},
        {10, 4, 4, 2, {1, 0, 9, 4}},
        {0, 480, 640, 480, {0, 0, 0, 0}},
        {640, 480, 0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const RECT r = platform::FitPicture(c.aw, c.ah, c.pw, c.ph);
        EXPECT_TRUE(r == c.fit) << c.aw << "x" << c.ah << " " << ::testing::PrintToString(r);
    }
}

TEST_P(PresentFormats, ChannelsScalingAndBars)
{
    const platform::PixelFormat format = GetParam().format;
    Picture pic(format, 4, 2);
    // i % 4 and i / 4 lay the eight colours out as two rows of four.
    for (int i = 0; i < 8; ++i)
        pic.Set(i % 4, i / 4, kColours[i]);
    platform::WindowPresenter presenter;
    ASSERT_TRUE(presenter.Present(m_hWnd, pic.bits.data(), pic.pitch, 4, 2, format, RECT{0, 0, 4, 2}));

    // A 10 x 4 window: the 4 x 2 picture doubled, one black column each side.
    int w = 0, h = 0;
    const auto shown = Shown(&w, &h);
    ASSERT_EQ(w, 10);
    ASSERT_EQ(h, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool bar = x == 0 || x == 9;
            // x - 1 removes the left bar and dividing by 2 undoes the doubling. For x = 5, y = 3:
            // block (2, 1), so colour 6.
            const DWORD want = bar ? 0 : kColours[(y / 2) * 4 + (x - 1) / 2];
            // Masks off the top byte, so only the colour channels are compared.
            ASSERT_EQ(shown[y * 10 + x] & 0xFFFFFF, want) << GetParam().name << " at " << x << "," << y;
        }
    }
    RECT dest;
    SIZE size;
    ASSERT_TRUE(platform::GetPresentViewport(m_hWnd, &dest, &size));
    EXPECT_TRUE(dest == (RECT{1, 0, 9, 4}));
    EXPECT_TRUE(size == (SIZE{4, 2}));

    // A present of the left half keeps the right half as it was shown.
    for (int i = 0; i < 8; ++i)
        pic.Set(i % 4, i / 4, kColours[7 - i]);
    // Only picture columns 0 and 1 are named as changed, although the whole picture was rewritten.
    ASSERT_TRUE(presenter.Present(m_hWnd, pic.bits.data(), pic.pitch, 4, 2, format, RECT{0, 0, 2, 2}));
    const auto second = Shown(&w, &h);
    for (int y = 0; y < 4; ++y) {
        for (int x = 1; x < 9; ++x) {
            const int px = (x - 1) / 2, py = y / 2;
            // Inside the presented rectangle the reversed colours are expected; outside it, the
            // first present's colours.
            const DWORD want = px < 2 ? kColours[7 - (py * 4 + px)] : kColours[py * 4 + px];
            ASSERT_EQ(second[y * 10 + x] & 0xFFFFFF, want) << GetParam().name << " at " << x << "," << y;
        }
    }

    // Gone with the presenter.
    presenter.Reset();
    // After Reset the window no longer reports a viewport.
    EXPECT_FALSE(platform::GetPresentViewport(m_hWnd, &dest, &size));
}

INSTANTIATE_TEST_SUITE_P(Formats, PresentFormats,
                         ::testing::Values(FormatCase{"rgb565", platform::kFormat565},
                                           FormatCase{"rgb555", platform::kFormat555},
                                           FormatCase{"bgr24", platform::kFormatBgr24},
                                           FormatCase{"rgb24", platform::kFormatRgb24},
                                           FormatCase{"bgrx32", platform::kFormatBgrx32},
                                           FormatCase{"rgbx32", platform::kFormatRgbx32}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WindowFixture, NothingIsShownForFormatsWithoutATextureOrWindowsWithoutASurface)
{
    Picture pic(platform::kFormatPalette8, 4, 2);
    platform::WindowPresenter presenter;
    // kFormatPalette8 has no texture format, so nothing is presented.
    EXPECT_FALSE(presenter.Present(m_hWnd, pic.bits.data(), pic.pitch, 4, 2, platform::kFormatPalette8,
                                   RECT{0, 0, 4, 2}));
    Picture ok(platform::kFormat565, 4, 2);
    EXPECT_FALSE(
        presenter.Present(nullptr, ok.bits.data(), ok.pitch, 4, 2, platform::kFormat565, RECT{0, 0, 4, 2}));
    // The presenter outlives its window.
    ASSERT_TRUE(
        presenter.Present(m_hWnd, ok.bits.data(), ok.pitch, 4, 2, platform::kFormat565, RECT{0, 0, 4, 2}));
    // The window is destroyed while the presenter still exists. Clearing m_hWnd means TearDown
    // gets nullptr rather than the handle that was already destroyed.
    platform::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

// The DIB's rectangle effects and alpha operations, on worked examples.
#include "DibModel.h"

#include <gtest/gtest.h>

namespace {

using namespace dibmodel;

// Each pixel gets a different colour, 0x010203 times (i + 1), and an alpha of i mod 7; for i = 1
// that is 0x01020406. Up to 254 pixels the colour product stays below 0x1000000, so it never
// carries into the alpha byte.
std::vector<DWORD> Distinct(int n)
{
    std::vector<DWORD> px(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        px[i] = 0x01000000u * static_cast<DWORD>(i % 7) + 0x010203u * static_cast<DWORD>(i + 1);
    return px;
}

TEST(DibEffects, MosaicBlocksStartAtTheRectanglesCorner)
{
    const std::vector<DWORD> px = Distinct(36);
    auto p = Plane(Variant::Integer, 6, 6, px);
    const RECT r{0, 0, 5, 5};
    // A block size of 3 over the 5 x 5 rectangle gives full blocks at 0..2 and cut blocks at 3..4.
    // Every pixel in a block takes the block's top-left pixel.
    EXPECT_EQ(p->MosaicBlt(3, &r), 0);
    // Blocks 0..2 and 3..4 in both directions; column and row 5 untouched.
    auto blockStart = [](int i) { return i < 3 ? 0 : 3; };
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const DWORD expected = (x < 5 && y < 5) ? px[blockStart(y) * 6 + blockStart(x)] : px[y * 6 + x];
            EXPECT_EQ(p->GetPixel(x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(p->GetPixel(4, 4), px[3 * 6 + 3]);
    // A block size of zero or below returns -2 before any rectangle is looked at.
    EXPECT_EQ(p->MosaicBlt(0, nullptr), -2);
    EXPECT_EQ(p->MosaicBlt(-3, nullptr), -2);
}

TEST(DibEffects, FadeRectScalesTheColourAndClearsAlpha)
{
    struct Case
    {
        int ratio;
        DWORD in, out;
    };
    // Each colour channel becomes channel x ratio / 256, rounded down, and the alpha byte is
    // cleared. For example, 0x03 x 128 / 256 = 1 and 0xFF x 128 / 256 = 0x7F.
    const Case cases[] = {
        {128, 0xFF010203, 0x00000101}, // halves, the half taken down
        {128, 0x80FFFFFF, 0x007F7F7F},
        {256, 0xAB123456, 0x00123456}, // only the alpha byte changes
        {0, 0xAB123456, 0x00000000},
    };
    for (const Case& c : cases) {
        auto p = Plane(Variant::Integer, 1, 1, {c.in});
        EXPECT_EQ(p->FadeRect(c.ratio, nullptr), 0);
        EXPECT_EQ(p->GetPixel(0, 0), c.out) << c.ratio << std::hex << " " << c.in;
    }
}

TEST(DibEffects, AlphaScalingAndCopyWithAlphaRatio)
{
    const std::vector<DWORD> px = {0xFF123456, 0x80ABCDEF, 0x01010101, 0x00FFFFFF};
    struct Case
    {
        int ratio;
        std::vector<DWORD> out;
    };
    // The alpha byte becomes alpha x ratio / 256, keeping only its low byte, and the colour stays.
    // At 128, 0x80 gives 0x40 and 0x01 gives 0. CopyWithAlphaRatio into a fresh plane must give
    // the same pixels as FadeAlphaRect in place.
    const Case fades[] = {
        {256, px}, // nothing changes
        {0, {0x00123456, 0x00ABCDEF, 0x00010101, 0x00FFFFFF}},
        {128, {0x7F123456, 0x40ABCDEF, 0x00010101, 0x00FFFFFF}},
        // 255 x 512 / 256 = 510 keeps its low byte; 128 x 2 = 256 -> 0
        {512, {0xFE123456, 0x00ABCDEF, 0x02010101, 0x00FFFFFF}},
    };
    for (const Case& c : fades) {
        auto p = Plane(Variant::Integer, 2, 2, px);
        EXPECT_EQ(p->FadeAlphaRect(c.ratio, nullptr), 0);
        EXPECT_EQ(PixelsOf(*p), c.out) << "fade " << c.ratio;
        auto src = Plane(Variant::Integer, 2, 2, px);
        auto dst = Plane(Variant::Integer, 2, 2, std::vector<DWORD>(4, 0xEEEEEEEE));
        EXPECT_EQ(dst->CopyWithAlphaRatio(src.get(), c.ratio, nullptr), 0);
        EXPECT_EQ(PixelsOf(*dst), c.out) << "copy " << c.ratio;
    }
    // Only the rectangle; sizes must match.
    auto p = Plane(Variant::Integer, 2, 2, px);
    const RECT right{1, 0, 2, 2};
    // The rectangle covers column 1, so it reaches pixels 1 and 3. Only pixel 1 changes, from 0x80
    // to alpha 0, since pixel 3 already has alpha 0.
    EXPECT_EQ(p->FadeAlphaRect(0, &right), 0);
    EXPECT_EQ(PixelsOf(*p), (std::vector<DWORD>{0xFF123456, 0x00ABCDEF, 0x01010101, 0x00FFFFFF}));
    auto other = Plane(Variant::Integer, 3, 2, Distinct(6));
    // Planes of different sizes, or a null source, return 1.
    EXPECT_EQ(p->CopyWithAlphaRatio(other.get(), 128, nullptr), 1);
    EXPECT_EQ(p->MakeAlphaFromGrey(other.get(), 0, 255, 0, 255, nullptr), 1);
    EXPECT_EQ(p->CopyWithAlphaRatio(nullptr, 128, nullptr), 1);
}

TEST(DibEffects, InversionsAreTheirOwnUndo)
{
    const std::vector<DWORD> px = Distinct(12);
    auto p = Plane(Variant::Integer, 4, 3, px);
    // FlushBlt XORs only the colour bytes with 0xFFFFFF, so a second call restores the plane
    // exactly.
    EXPECT_EQ(p->FlushBlt(nullptr), 0);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(p->GetPixel(i % 4, i / 4), px[i] ^ 0xFFFFFFu);
    EXPECT_EQ(p->FlushBlt(nullptr), 0);
    EXPECT_EQ(PixelsOf(*p), px);
    // The rectangle holds row 1, columns 1 and 2, which are indices 5 and 6. FlushAlpha flips only
    // their alpha bytes.
    const RECT r{1, 1, 3, 2};
    EXPECT_EQ(p->FlushAlpha(&r), 0);
    for (int i = 0; i < 12; ++i) {
        const bool inside = i == 5 || i == 6;
        EXPECT_EQ(p->GetPixel(i % 4, i / 4), inside ? px[i] ^ 0xFF000000u : px[i]) << i;
    }
}

TEST(DibEffects, SmoothingAWhiteImage)
{
    auto p = Plane(Variant::Integer, 6, 6, std::vector<DWORD>(36, 0x00FFFFFF));
    // Every channel below row 0 becomes four times its own value plus its four neighbours, over
    // eight, after dropping the low three bits. White gives 8 x 0xF8 / 8 = 0xF8, and row 0 keeps
    // 0xFF.
    EXPECT_EQ(p->SmoothRect(nullptr), 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(p->GetPixel(x, y), y == 0 ? 0x00FFFFFFu : 0x00F8F8F8u) << x << "," << y;
}

TEST(DibEffects, SmoothingOnePixel)
{
    // 4 x 4 black with (1, 1) = 0x87 grey: its low three bits are dropped
    // (0x80 = 128). Row 1: (0,1) has L := R = 128 -> 256 / 8 = 32; (1,1) 4 x
    // 128 / 8 = 64; (2,1) L = 128 -> 16; (3,1) R := L = 0. Row 2: (1,2) has U
    // = 128 -> 16. Row 3 copies row 2; row 0 stays.
    std::vector<DWORD> px(16, 0);
    px[5] = 0x00878787;
    auto p = Plane(Variant::Integer, 4, 4, px);
    EXPECT_EQ(p->SmoothRect(nullptr), 0);
    const std::vector<DWORD> expected = {
        0,        0,        0,        0, //
        0x202020, 0x404040, 0x101010, 0, //
        0,        0x101010, 0,        0, //
        0,        0x101010, 0,        0,
    };
    EXPECT_EQ(PixelsOf(*p), expected);
}

TEST(DibEffects, SmoothingRefusesSmallOrEmptyRectangles)
{
    const std::vector<DWORD> px = Distinct(100);
    auto p = Plane(Variant::Integer, 10, 10, px);
    // A rectangle under four pixels wide or high returns 2, and an empty or off-plane one returns
    // 1. Neither changes a pixel.
    const RECT narrow{0, 0, 3, 10}, low{0, 0, 10, 3}, empty{5, 5, 5, 9}, outside{20, 20, 30, 30};
    EXPECT_EQ(p->SmoothRect(&narrow), 2);
    EXPECT_EQ(p->SmoothRect(&low), 2);
    EXPECT_EQ(p->SmoothRect(&empty), 1);
    EXPECT_EQ(p->SmoothRect(&outside), 1);
    EXPECT_EQ(PixelsOf(*p), px);
}

TEST(DibEffects, AlphaFromGreyRamp)
{
    // Source blue level i at column i; the destination keeps its colour.
    std::vector<DWORD> grey(256), dpx(256, 0x00123456);
    for (int i = 0; i < 256; ++i)
        grey[i] = 0xAA000000u | 0x00550000u | static_cast<DWORD>(i);
    auto src = Plane(Variant::Integer, 256, 1, grey);
    auto dst = Plane(Variant::Integer, 256, 1, dpx);
    // Levels up to t1 = 63 get alpha 0 and levels from t2 = 191 get 255. Between them the alpha is
    // (level - 63) x 255 / 128, rounded down. So 65 gives 510 / 128 = 3, and 190 gives 32385 / 128
    // = 253.
    EXPECT_EQ(dst->MakeAlphaFromGrey(src.get(), 63, 191, 0, 255, nullptr), 0);
    struct Case
    {
        int level, alpha;
    };
    for (const Case& c : {Case{0, 0}, Case{63, 0}, Case{64, 1}, Case{65, 3}, Case{127, 127}, Case{190, 253},
                          Case{191, 255}, Case{255, 255}}) {
        EXPECT_EQ(dst->GetPixel(c.level, 0) >> 24, static_cast<DWORD>(c.alpha)) << c.level;
        EXPECT_EQ(dst->GetPixel(c.level, 0) & 0xFFFFFF, 0x123456u);
    }
    // A falling ramp with bounds outside 0-255: every level is b = 7 below
    // t2 = -5, so all of them.
    EXPECT_EQ(dst->MakeAlphaFromGrey(src.get(), -100, -5, 200, 7, nullptr), 0);
    // This checks levels 0, 51, 102, 153, 204 and 255, which span the whole ramp.
    for (int i = 0; i < 256; i += 51)
        EXPECT_EQ(dst->GetPixel(i, 0) >> 24, 7u) << i;
    // t1 = t2: a up to t1, b from t2 on (no division).
    EXPECT_EQ(dst->MakeAlphaFromGrey(src.get(), 100, 100, 10, 20, nullptr), 0);
    EXPECT_EQ(dst->GetPixel(99, 0) >> 24, 10u);
    EXPECT_EQ(dst->GetPixel(100, 0) >> 24, 20u);
    EXPECT_EQ(dst->GetPixel(101, 0) >> 24, 20u);
}

class DibColourRect : public ::testing::TestWithParam<Variant>
{
};

TEST_P(DibColourRect, AddAndSubtractAColour)
{
    // Integer planes wrap the alpha byte mod 256, while vector planes saturate it.
    const bool integer = GetParam() == Variant::Integer;
    // Rows long enough for the four-pixel steps and their rest.
    const int w = 7;
    auto p = Plane(GetParam(), w, 2, std::vector<DWORD>(2 * w, 0x90F00010));
    // With no rectangle the whole plane is changed. The test checks row 1: 0x90 + 0x80 = 0x110,
    // and F0 + 10 saturates the red byte.
    EXPECT_EQ(p->AddColorToRect(0x80102030, nullptr), 0);
    // red saturates, green 0x20, blue 0x40; alpha 0x110 wraps or stops.
    for (int x = 0; x < w; ++x)
        EXPECT_EQ(p->GetPixel(x, 1), integer ? 0x10FF2040u : 0xFFFF2040u) << x;

    auto q = Plane(GetParam(), w, 2, std::vector<DWORD>(2 * w, 0x10F00010));
    const RECT row0{0, 0, w, 1};
    // Only row 0 is in the rectangle. Row 1 must keep 0x10F00010, which shows the rectangle bounds
    // the change.
    EXPECT_EQ(q->SubColorFromRect(0x80102030, &row0), 0);
    // red 0xE0, green and blue floor at 0; alpha 0x10 - 0x80 wraps or stops.
    for (int x = 0; x < w; ++x) {
        EXPECT_EQ(q->GetPixel(x, 0), integer ? 0x90E00000u : 0x00E00000u) << x;
        EXPECT_EQ(q->GetPixel(x, 1), 0x10F00010u);
    }
    // An inverted rectangle or one off the plane returns 1 and leaves every pixel as it was.
    const RECT inverted{3, 0, 1, 2}, outside{50, 50, 60, 60};
    EXPECT_EQ(q->AddColorToRect(0x010101, &inverted), 1);
    EXPECT_EQ(q->SubColorFromRect(0x010101, &outside), 1);
    EXPECT_EQ(q->GetPixel(1, 1), 0x10F00010u);
}

// Only the integer and vector planes are run here, not the P6 one.
INSTANTIATE_TEST_SUITE_P(Variants, DibColourRect, ::testing::Values(Variant::Integer, Variant::Vector),
                         [](const auto& info) {
                             return std::string(info.param == Variant::Integer ? "Integer" : "Vector");
                         });

TEST(DibEffects, EffectsOnAnEmptyPlaneOrOutsideRectanglesChangeNothing)
{
    // Make gives a plane with no surface created. On it, FadeRect and MosaicBlt still return 0,
    // while SmoothRect and AddColorToRect return 1.
    auto empty = Make(Variant::Integer);
    const RECT r{0, 0, 4, 4};
    EXPECT_EQ(empty->FadeRect(128, nullptr), 0);
    EXPECT_EQ(empty->MosaicBlt(2, &r), 0);
    EXPECT_EQ(empty->SmoothRect(nullptr), 1);
    EXPECT_EQ(empty->AddColorToRect(1, nullptr), 1);

    const std::vector<DWORD> px = Distinct(16);
    auto p = Plane(Variant::Integer, 4, 4, px);
    const RECT away{-10, -10, -5, -5};
    // Here FlushBlt, FadeRect and Clear return 0 for a rectangle entirely off the plane or
    // inverted. The plane must come back unchanged.
    EXPECT_EQ(p->FlushBlt(&away), 0);
    EXPECT_EQ(p->FadeRect(0, &away), 0);
    EXPECT_EQ(p->Clear(0x777777, &away), 0);
    const RECT inverted{3, 3, 1, 1};
    EXPECT_EQ(p->Clear(0x777777, &inverted), 0);
    EXPECT_EQ(PixelsOf(*p), px);
}

} // namespace

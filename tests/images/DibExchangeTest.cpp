// Pixels between fast planes and 32-bit DIBs, per plane layout, with and
// without the DIB's alpha flag, against a model written from the conversion
// tables.
#include "ImageTestSupport.h"

#include "dib/CDIB32.h"
#include "draw/DrawTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace imagetest;

namespace {

class DibExchange : public drawtest::ScreenTest
{
  protected:
    void SetUp() override
    {
        drawtest::ScreenTest::SetUp();
        // Each test runs the base fixture's setup and then switches to display 3.
        SetDisplay(3);
    }
};

// A DIB of w x h pixels of the given 32-bit words.
void MakeDIB(CDIB32& dib, int w, int h, const std::vector<DWORD>& pixels, bool alpha)
{
    // ASSERT_EQ in a void helper returns from the helper only, so the calling test carries on with
    // a DIB that was not created.
    ASSERT_EQ(dib.Create(w, h), 0);
    // Copies w * h words row after row as they stand, so pixels must hold exactly w * h entries.
    std::memcpy(dib.GetDIB32BasePtr()->GetBits(), pixels.data(), pixels.size() * 4);
    dib.GetDIB32BasePtr()->GetAlphaFlagRef() = alpha;
}

// The plane pixel a DIB pixel becomes (bytes written; the fourth byte of
// types 10 and 11 is never written).
std::vector<BYTE> FromDIB(int type, DWORD p, bool alphaFlag)
{
    // A DIB word is 0xAARRGGBB, with the alpha in the top byte.
    const Rgb c{static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p)};
    const int a = static_cast<int>(p >> 24);
    switch (type) {
    case 7: // all four bytes copied
        return {c.b, c.g, c.r, static_cast<BYTE>(a)};
    case 10:
    case 11:
    case 12:
    case 13:
        // The alpha layouts take the DIB's top byte only when its alpha flag is set, and 255
        // otherwise; type 7 copies the top byte whatever the flag, and the other layouts have no
        // alpha.
        return PixelBytes(type, c, alphaFlag ? a : 255);
    default:
        return PixelBytes(type, c);
    }
}

// The DIB pixel a plane pixel becomes.
DWORD ToDIB(int type, const std::vector<BYTE>& px)
{
    auto word = [&] { return static_cast<unsigned>(px[0] | px[1] << 8); };
    auto dib = [](unsigned r, unsigned g, unsigned b, unsigned a) { return a << 24 | r << 16 | g << 8 | b; };
    switch (type) {
    case 3:
    case 10: {
        const unsigned w = word();
        // 565 channels go back to the top of 8 bits with zero low bits, so 0xFFFF gives red 0xF8,
        // green 0xFC and blue 0xF8; type 10's third byte is a 4-bit alpha, so 15 becomes 0xF0.
        return dib((w >> 11) << 3, ((w >> 5) & 63) << 2, (w & 31) << 3, type == 10 ? px[2] << 4 : 0);
    }
    case 4:
    case 11: {
        const unsigned w = word();
        return dib(((w >> 10) & 31) << 3, ((w >> 5) & 31) << 3, (w & 31) << 3, type == 11 ? px[2] << 4 : 0);
    }
    case 5:
        // Types 5, 7 and 12 store blue, green, red, while types 6, 8 and 13 store red, green,
        // blue; only 7, 12 and 13 bring a fourth byte back.
        return dib(px[2], px[1], px[0], 0);
    case 6:
        return dib(px[0], px[1], px[2], 0);
    case 7:
    case 12:
        return dib(px[2], px[1], px[0], px[3]);
    case 8:
        return dib(px[0], px[1], px[2], 0);
    case 13:
        return dib(px[0], px[1], px[2], px[3]);
    default:
        return 0;
    }
}

TEST_F(DibExchange, WorkedExamples)
{
    struct Case
    {
        int type;
        DWORD dibPixel;
        bool alphaFlag;
        std::vector<BYTE> expected;
    };
    // Alpha 0x80 gives type 10's 4-bit alpha the value 8 when the flag is set and 15 (from 255)
    // when it is not; white in 555 is 0x7FFF.
    const Case cases[] = {
        {10, 0x80FFFFFF, true, {0xFF, 0xFF, 8}},          {10, 0x80FFFFFF, false, {0xFF, 0xFF, 15}},
        {11, 0x80FFFFFF, true, {0xFF, 0x7F, 8}},          {12, 0x80102030, true, {0x30, 0x20, 0x10, 128}},
        {12, 0x80102030, false, {0x30, 0x20, 0x10, 255}}, {13, 0x80102030, true, {0x10, 0x20, 0x30, 128}},
        {7, 0x80102030, false, {0x30, 0x20, 0x10, 0x80}}, // byte 3 as the DIB has it
        {8, 0x80102030, false, {0x10, 0x20, 0x30, 0}},
    };
    for (const Case& k : cases) {
        CDIB32 dib;
        MakeDIB(dib, 1, 1, {k.dibPixel}, k.alphaFlag);
        auto plane = MakePlane(k.type, 1, 1);
        EXPECT_EQ(plane->BltFromDIB32(&dib, 0, 0), 0);
        std::vector<BYTE> px = drawtest::GetPixel(*plane, 0, 0);
        // Drops the fourth byte, which the copy does not write.
        px.resize(k.expected.size());
        EXPECT_EQ(px, k.expected) << "type " << k.type << " alpha flag " << k.alphaFlag;
    }

    // Back into a DIB: alpha 15 of type 10 becomes 240, a type-3 pixel has
    // byte 3 = 0.
    CDIB32 dib;
    // The DIB starts at 0x12345678, so every byte the copy writes is seen to change, alpha
    // included.
    MakeDIB(dib, 1, 1, {0x12345678}, false);
    auto a565 = MakePlane(10, 1, 1);
    drawtest::PutPixel(*a565, 0, 0, {0xFF, 0xFF, 15, 0});
    EXPECT_EQ(a565->BltToDIB32(&dib, 0, 0), 0);
    EXPECT_EQ(dib.GetDIB32BasePtr()->GetPixel(0, 0), 0xF0F8FCF8u);
    auto p565 = MakePlane(3, 1, 1);
    drawtest::PutPixel(*p565, 0, 0, {0xFF, 0xFF});
    EXPECT_EQ(p565->BltToDIB32(&dib, 0, 0), 0);
    EXPECT_EQ(dib.GetDIB32BasePtr()->GetPixel(0, 0), 0x00F8FCF8u);
}

class DibExchangeLayouts : public DibExchange, public ::testing::WithParamInterface<int>
{
};

TEST_P(DibExchangeLayouts, FromADIBPerLayoutWithAndWithoutAlpha)
{
    const int type = GetParam();
    // Seeded by the type, so each layout gets the same random pixels on every run, alpha bytes
    // included.
    std::mt19937 rng(static_cast<unsigned>(type));
    const int w = 9, h = 5;
    std::vector<DWORD> pixels(w * h);
    for (DWORD& p : pixels)
        p = rng();
    for (bool alphaFlag : {false, true}) {
        CDIB32 dib;
        MakeDIB(dib, w, h, pixels, alphaFlag);
        auto plane = MakePlane(type, w, h);
        // The plane's bytes before the copy, kept to check that the unwritten fourth byte
        // survives.
        const std::vector<BYTE> before = drawtest::PlaneBytes(*plane);
        ASSERT_EQ(plane->BltFromDIB32(&dib, 0, 0), 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::vector<BYTE> expected = FromDIB(type, pixels[y * w + x], alphaFlag);
                std::vector<BYTE> px = drawtest::GetPixel(*plane, x, y);
                if (px.size() > expected.size()) { // the untouched fourth byte
                    // Pixels are taken as four bytes apart within rows that are lPitch bytes long.
                    EXPECT_EQ(px[3], before[y * plane->GetSurfaceInfo()->lPitch + x * 4 + 3]);
                }
                px.resize(expected.size());
                ASSERT_EQ(px, expected)
                    << "type " << type << " alpha " << alphaFlag << " at " << x << "," << y;
            }
        }
    }
}

TEST_P(DibExchangeLayouts, IntoADIBPerLayout)
{
    const int type = GetParam();
    // Every plane byte is randomised and the DIB is filled with 0xDEADBEEF, so any pixel the copy
    // skips shows up as a mismatch.
    std::mt19937 rng(static_cast<unsigned>(type) + 100);
    const int w = 9, h = 5;
    auto plane = MakePlane(type, w, h);
    std::vector<BYTE> bytes = drawtest::PlaneBytes(*plane);
    for (BYTE& b : bytes)
        b = static_cast<BYTE>(rng());
    drawtest::SetPlaneBytes(*plane, bytes);
    CDIB32 dib;
    MakeDIB(dib, w, h, std::vector<DWORD>(w * h, 0xDEADBEEF), false);
    ASSERT_EQ(plane->BltToDIB32(&dib, 0, 0), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(dib.GetDIB32BasePtr()->GetPixel(x, y), ToDIB(type, drawtest::GetPixel(*plane, x, y)))
                << "type " << type << " at " << x << "," << y;
}

// A stretched, clipped copy out of a DIB lands exactly where the same copy out
// of a 32-bit fast plane with the same pixels lands (an opaque alpha plane for
// the layouts the plain 32-bit plane has no copy into).
TEST_P(DibExchangeLayouts, StretchesAndClipsAsTheCopyBlit)
{
    const int type = GetParam();
    std::mt19937 rng(static_cast<unsigned>(type) + 200);
    const int w = 7, h = 6;
    std::vector<DWORD> pixels(w * h);
    // Clearing the top byte gives the DIB pixels no alpha; with the flag off, the alpha layouts
    // get 255.
    for (DWORD& p : pixels)
        p = rng() & 0x00FFFFFF;
    CDIB32 dib;
    MakeDIB(dib, w, h, pixels, false);
    // Layouts with alpha are compared against an opaque type-12 plane, and the others against type
    // 7.
    const bool opaqueTwin = type == 10 || type == 11 || type == 13;
    auto twin = MakePlane(opaqueTwin ? 12 : 7, w, h);
    std::vector<BYTE> twinBytes(pixels.size() * 4);
    // The twin's alpha is set to 0xFF to match the 255 that the DIB copy gives.
    for (DWORD& p : pixels)
        p |= opaqueTwin ? 0xFF000000u : 0;
    std::memcpy(twinBytes.data(), pixels.data(), twinBytes.size());
    drawtest::SetPlaneBytes(*twin, twinBytes);

    const RECT src{1, 1, 6, 5};
    const SIZE size{11, 3};
    const RECT clip{2, 1, 12, 9};
    auto viaDIB = MakePlane(type, 13, 9);
    auto viaPlane = MakePlane(type, 13, 9);
    // The 5 x 4 source rectangle is stretched to 11 x 3 at (-1, 2), then clipped to columns 2 to
    // 12 and rows 1 to 9 of a 13 x 9 plane; both planes start fresh from MakePlane and are
    // compared whole.
    ASSERT_EQ(viaDIB->BltFromDIB32(&dib, -1, 2, &src, &size, &clip), 0);
    ASSERT_EQ(viaPlane->CopyBlt(twin.get(), -1, 2, &src, &size, &clip), 0);
    EXPECT_EQ(drawtest::PlaneBytes(*viaDIB), drawtest::PlaneBytes(*viaPlane));
}

INSTANTIATE_TEST_SUITE_P(Types, DibExchangeLayouts, ::testing::Values(3, 4, 5, 6, 7, 8, 10, 11, 12, 13));

TEST_F(DibExchange, ADIBWithoutPixelsIsRefusedAndThePlaneStaysUnlocked)
{
    CDIB32 empty;
    auto plane = MakePlane(3, 4, 4);
    plane->SetSystemMemory(false); // lock the surface for real
    // A DIB that was never created is refused with 1 in both directions.
    EXPECT_EQ(plane->BltFromDIB32(&empty, 0, 0), 1);
    EXPECT_EQ(plane->BltToDIB32(&empty, 0, 0), 1);
    EXPECT_FALSE(plane->GetSurface()->IsLocked());
    EXPECT_EQ(plane->BltFromDIB32(nullptr, 0, 0), 1);
}

TEST_F(DibExchange, AnEightBitPlaneHasNoConversion)
{
    CDIB32 dib;
    MakeDIB(dib, 2, 2, {0x11111111, 0x22222222, 0x33333333, 0x44444444}, false);
    auto plane = MakePlane(2, 2, 2);
    const std::vector<BYTE> before = drawtest::PlaneBytes(*plane);
    // An 8-bit plane returns 0 but its bytes stay as they were, and copying back leaves the DIB's
    // pixels alone too.
    EXPECT_EQ(plane->BltFromDIB32(&dib, 0, 0), 0);
    EXPECT_EQ(drawtest::PlaneBytes(*plane), before);
    EXPECT_EQ(plane->BltToDIB32(&dib, 0, 0), 0);
    EXPECT_EQ(dib.GetDIB32BasePtr()->GetPixel(1, 1), 0x44444444u);
}

} // namespace

// The 32-bit DIB plane: its storage, colour key, alpha queries, the kit's
// alpha image files ("kzb") and the other images read through the graphic
// loader, in buffer and DIB-section mode.
#include "ImageTestSupport.h"

#include "log/CErrorLog.h"
#include "dib/CDIB32.h"
#include "dib/CDIBitmap.h"
#include "file/TempTree.h"
#include "tools/KzbWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace imagetest;

namespace {

// Reads the whole 32-bit word of a pixel, alpha byte included (0x99C0FFEE in the colour-key test);
// a point outside the image reads as 0.
DWORD PixelOf(CDIB32& dib, int x, int y)
{
    return dib.GetDIB32BasePtr()->GetPixel(x, y);
}

// ---- storage

TEST(DIB32Storage, CreateSurfaceOfNoSizeLeavesThePlaneEmpty)
{
    CDIB32 dib;
    CDIB32Base* s = dib.GetDIB32BasePtr();
    ASSERT_EQ(s->CreateSurface(4, 3), 0);
    // A side of zero or less returns 1 and also discards the 4 x 3 surface made just before, so
    // the checks below see a plane with no size, no bits and an invalid surface info.
    EXPECT_EQ(s->CreateSurface(0, 5), 1);
    EXPECT_EQ(s->CreateSurface(5, -1), 1);
    int w = -1, h = -1;
    dib.GetSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(s->GetBits(), nullptr);
    EXPECT_FALSE(s->GetSurfaceInfo()->bValid);
    // With no surface, Clear has nothing to fill and returns 1.
    EXPECT_EQ(s->Clear(0, nullptr), 1);
}

TEST(DIB32Storage, BufferPixelsAreEightByteAlignedRowsWithoutGaps)
{
    CDIB32 dib;
    CDIB32Base* s = dib.GetDIB32BasePtr();
    // Widths 1 to 9 cover both odd and even counts of 4-byte pixels: the start of the bits stays
    // 8-byte aligned while the pitch is exactly w * 4, so rows are never padded.
    for (int w = 1; w <= 9; ++w) {
        ASSERT_EQ(s->CreateSurface(w, 3), 0);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s->GetBits()) % 8, 0u) << w;
        const SSurfaceInfo* info = s->GetSurfaceInfo();
        EXPECT_TRUE(info->bValid);
        EXPECT_EQ(info->lpBits, s->GetBits());
        EXPECT_EQ(info->lPitch, w * 4);
        EXPECT_EQ(info->rcRect, (RECT{0, 0, w, 3}));
        EXPECT_EQ(s->GetRect(), (RECT{0, 0, w, 3}));
        // A buffer surface has no device context; only DIB-section mode makes one.
        EXPECT_EQ(s->GetDC(), nullptr);
    }
}

TEST(DIB32Storage, CreateFillsWithTheFillColourAndClearFillsRectangles)
{
    CDIB32 dib;
    CDIB32Base* s = dib.GetDIB32BasePtr();
    ASSERT_EQ(s->CreateSurface(4, 3), 0);
    // Filling the fresh surface with 0x77 proves that Create below rewrites every pixel rather
    // than keeping the old bytes.
    std::memset(s->GetBits(), 0x77, 4 * 3 * 4);
    ASSERT_EQ(dib.Create(4, 3, true), 0);
    EXPECT_FALSE(dib.IsAlpha()); // the alpha argument is ignored
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelOf(dib, x, y), 0u);

    const RECT r{1, 1, 3, 3};
    // Right and bottom are exclusive: {1, 1, 3, 3} fills x 1 to 2 and y 1 to 2, and y < 3 holds
    // for every row of this 3-row image.
    EXPECT_EQ(s->Clear(0x123456, &r), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelOf(dib, x, y), (x >= 1 && x < 3 && y >= 1) ? 0x123456u : 0u) << x << "," << y;
    const RECT empty{0, 2, 4, 2};
    // A rectangle with top equal to bottom covers no pixel yet still counts as success.
    EXPECT_EQ(s->Clear(0xFFFFFF, &empty), 0);
    EXPECT_EQ(PixelOf(dib, 0, 2), 0u);
    // A rectangle reaching outside is cut to the image.
    const RECT outside{-2, -2, 9, 1};
    // {-2, -2, 9, 1} is cut to {0, 0, 4, 1}, so only row 0 changes: (3, 0) takes the colour and
    // (3, 1) keeps its 0x123456... no, its 0, since x 3 lay outside the earlier rectangle.
    EXPECT_EQ(s->Clear(0xABCDEF, &outside), 0);
    EXPECT_EQ(PixelOf(dib, 3, 0), 0xABCDEFu);
    EXPECT_EQ(PixelOf(dib, 3, 1), 0u);
    // The plane interface's Clear always uses the fill colour (black).
    EXPECT_EQ(dib.Clear(), 0);
    EXPECT_EQ(PixelOf(dib, 1, 1), 0u);
}

TEST(DIB32Storage, ColourKeys)
{
    CDIB32 dib;
    CDIB32Base* s = dib.GetDIB32BasePtr();
    // A new plane's key is 0; SetColorKeyRGB packs red, green and blue as 0xRRGGBB.
    EXPECT_EQ(s->GetColorKey(), 0u);
    EXPECT_EQ(dib.SetColorKeyRGB(0x12, 0x34, 0x56), 0);
    EXPECT_EQ(s->GetColorKey(), 0x123456u);
    ASSERT_EQ(s->CreateSurface(2, 2), 0);
    const RECT one{1, 0, 2, 1};
    s->Clear(0xC0FFEE, &one);
    // GetBits is addressed in bytes here: pixel (1, 0) takes bytes 4 to 7, and byte 7 is its
    // alpha.
    std::memset(s->GetBits() + 7, 0x99, 1); // alpha byte of (1, 0)
    // A position outside the image returns 1 and leaves the earlier key as it was.
    EXPECT_EQ(dib.SetColorKeyPos(-1, 0), 1);
    EXPECT_EQ(dib.SetColorKeyPos(0, 2), 1);
    EXPECT_EQ(s->GetColorKey(), 0x123456u);
    EXPECT_EQ(dib.SetColorKeyPos(1, 0), 0);
    // The key takes only the pixel's colour, 0xC0FFEE, without the 0x99 alpha byte that GetPixel
    // still reports.
    EXPECT_EQ(s->GetColorKey(), 0xC0FFEEu);
    EXPECT_EQ(s->GetPixel(1, 0), 0x99C0FFEEu);
    EXPECT_EQ(s->GetPixel(2, 0), 0u);
    EXPECT_EQ(s->GetPixel(0, -1), 0u);
    s->Release();
    EXPECT_EQ(s->GetColorKey(), 0xC0FFEEu); // the key survives
}

TEST(DIB32Storage, AlphaAtFollowsTheAlphaFlag)
{
    CDIB32 dib;
    CDIB32Base* s = dib.GetDIB32BasePtr();
    ASSERT_EQ(dib.Create(2, 1), 0);
    // Pixel 0 has alpha 0x80 and colour 0x102030; pixel 1 has alpha 0 and the colour that becomes
    // the key.
    const DWORD pixels[2] = {0x80102030, 0x00405060};
    std::memcpy(s->GetBits(), pixels, 8);
    dib.SetColorKeyRGB(0x40, 0x50, 0x60);
    // With the alpha flag off, a pixel reads as fully opaque unless it matches the key, whatever
    // its alpha byte holds.
    EXPECT_EQ(dib.GetAlphaAt(0, 0), 255);
    EXPECT_EQ(dib.GetAlphaAt(1, 0), 0); // the whole pixel equals the key
    EXPECT_EQ(dib.GetAlphaAt(2, 0), 0);
    s->GetAlphaFlagRef() = true;
    EXPECT_TRUE(dib.IsAlpha());
    // With the flag on, the stored alpha byte is returned as it is.
    EXPECT_EQ(dib.GetAlphaAt(0, 0), 0x80);
    EXPECT_EQ(dib.GetAlphaAt(1, 0), 0);
    EXPECT_EQ(dib.GetAlphaAt(-1, 0), 0);
    // ClearAlpha zeroes the alpha bytes, so pixel 0 drops from 0x80 to 0; Release then also drops
    // the alpha flag.
    EXPECT_EQ(s->ClearAlpha(), 0);
    EXPECT_EQ(dib.GetAlphaAt(0, 0), 0);
    dib.Release();
    EXPECT_FALSE(dib.IsAlpha());
}

// Intercepts AlphaBlendBltRGB, recording its arguments and returning 7, so a test can see what
// RatioBlt passes on and that RatioBlt hands the result straight back.
class RecordingDIB : public CDIB32
{
  public:
    int AlphaBlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* srcRect,
                         const SIZE* dstSize, const RECT* clip) override
    {
        calls.push_back(
            {src, x, y, dstRGB, srcRGB, srcRect == nullptr && dstSize == nullptr && clip == nullptr});
        return 7;
    }
    struct Call
    {
        CPlaneBase* src;
        int x, y;
        DWORD dstRGB, srcRGB;
        bool wholeSource;
    };
    std::vector<Call> calls;
};

TEST(DIB32Plane, RatioBltIsThePlanesOwnAlphaBlendWithRatioWeights)
{
    struct Case
    {
        int ratio;
        DWORD dstRGB, srcRGB;
    };
    // The source weight is the ratio repeated in each colour byte and the destination weight is
    // 255 minus the ratio: for 128 that gives 0x808080 and 0x7F7F7F, since 255 - 128 = 127.
    const Case cases[] = {{0, 0xFFFFFF, 0}, {128, 0x7F7F7F, 0x808080}, {255, 0, 0xFFFFFF}};
    for (const Case& k : cases) {
        RecordingDIB dib;
        // The source is never loaded; the intercepted call never reads its pixels.
        CDIB32 src;
        EXPECT_EQ(dib.RatioBlt(&src, 3, 4, k.ratio), 7);
        ASSERT_EQ(dib.calls.size(), 1u);
        EXPECT_EQ(dib.calls[0].src, &src);
        EXPECT_EQ(dib.calls[0].x, 3);
        EXPECT_EQ(dib.calls[0].y, 4);
        EXPECT_EQ(dib.calls[0].dstRGB, k.dstRGB) << k.ratio;
        EXPECT_EQ(dib.calls[0].srcRGB, k.srcRGB) << k.ratio;
        EXPECT_TRUE(dib.calls[0].wholeSource);
    }
}

TEST(DIB32Plane, KindTwoAndNoLoadByDepth)
{
    CDIB32 dib;
    EXPECT_EQ(dib.GetPlaneKind(), 2);
    ASSERT_EQ(dib.Create(3, 2), 0);
    // LoadByDepth fails with 1 and keeps the 3 x 2 plane made by Create, which still does not
    // count as loaded.
    EXPECT_EQ(dib.LoadByDepth(KitFixture("bgr24.bmp"), KitFixture("bgr24.bmp"), false), 1);
    int w = 0, h = 0;
    dib.GetSize(&w, &h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_FALSE(dib.IsLoaded());
}

// ---- kzb files

// w x h pixels with every byte different: blue x*16+y, green 200-x, red y*40,
// alpha (x*37 + y*91) & 0xFF.
std::vector<BYTE> KzbPixels(int w, int h)
{
    // Bytes go blue, green, red, alpha per pixel, top row first, each value cut to a byte: at x
    // 10, y 3 that is 163, 190, 120 and 643 & 0xFF = 131.
    std::vector<BYTE> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Append(p, {static_cast<BYTE>(x * 16 + y), static_cast<BYTE>(200 - x), static_cast<BYTE>(y * 40),
                       static_cast<BYTE>((x * 37 + y * 91) & 0xFF)});
    return p;
}

class DIB32Files : public ::testing::Test
{
  protected:
    // Each test writes to its own error log, removed first, so the last logged message is this
    // test's own.
    void SetUp() override
    {
        m_strLog = ScratchPath("dib32-ErrorLog.txt");
        std::remove(m_strLog.c_str());
        Err.SetFileName(m_strLog);
    }
    void TearDown() override
    {
        // Points the log back at the shared test log before removing this test's file.
        Err.SetFileName(ScratchPath("test-ErrorLog.txt"));
        std::remove(m_strLog.c_str());
    }
    // Writes the file into the scratch tree and returns the path the kit's loader is given.
    std::string Put(const std::string& name, const std::vector<BYTE>& bytes)
    {
        m_tree.Put(std::u8string(name.begin(), name.end()), bytes);
        return m_tree.Kit() + name;
    }
    TempTree m_tree{"dib32-files"};
    std::string m_strLog;
};

TEST_F(DIB32Files, KzbGivesItsExactPixelsAlphaAndKey)
{
    struct Case
    {
        const char* name;
        int w, h;
        bool packed;
        bool dibSection;
    };
    // Raw and packed pixel data, an upper-case extension, and DIB-section mode each take the same
    // loading path.
    const Case cases[] = {
        {"raw.kzb", 3, 2, false, false},
        {"packed.kzb", 40, 30, true, false},
        {"CAPITALS.KZB", 5, 4, true, false},
        {"section.kzb", 7, 3, false, true},
    };
    for (const Case& k : cases) {
        const std::vector<BYTE> pixels = KzbPixels(k.w, k.h);
        const std::string name = Put(k.name, vmo_tools::BuildKzb(k.w, k.h, pixels, k.packed));
        CDIB32 dib;
        dib.GetDIB32BasePtr()->UseDIBSection(k.dibSection);
        ASSERT_EQ(dib.Load(name, false), 0) << k.name;
        EXPECT_TRUE(dib.IsLoaded());
        EXPECT_TRUE(dib.IsAlpha());
        int w = 0, h = 0;
        dib.GetSize(&w, &h);
        ASSERT_EQ(w, k.w);
        ASSERT_EQ(h, k.h);
        // The pixels come out byte for byte as written, in file order, with no row flip.
        ASSERT_EQ(std::memcmp(dib.GetDIB32BasePtr()->GetBits(), pixels.data(), pixels.size()), 0) << k.name;
        // The key is the colour of the first pixel, built from its blue, green and red bytes.
        EXPECT_EQ(dib.GetDIB32BasePtr()->GetColorKey(),
                  static_cast<DWORD>(pixels[2] << 16 | pixels[1] << 8 | pixels[0]));
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < k.w; ++x)
                ASSERT_EQ(dib.GetAlphaAt(x, y), pixels[(y * k.w + x) * 4 + 3]) << x << "," << y;
        EXPECT_EQ(dib.GetDIB32BasePtr()->GetDC() != nullptr, k.dibSection);
    }
}

TEST_F(DIB32Files, KzbHeadersThatDoNotMatchTheFileAreRefused)
{
    const std::vector<BYTE> pixels = KzbPixels(4, 3);
    const std::vector<BYTE> raw = vmo_tools::BuildKzb(4, 3, pixels, false);
    const std::vector<BYTE> packed = vmo_tools::BuildKzb(4, 3, pixels, true);
    // Overwrites the 32-bit field at the given offset: width at 4, height at 8 and the byte count
    // at 16 of the 24-byte header.
    auto with = [](std::vector<BYTE> f, std::size_t at, unsigned long v) {
        Put32(f, at, v);
        return f;
    };
    auto cut = [](const std::vector<BYTE>& f, std::size_t n) {
        return std::vector<BYTE>(f.begin(), f.end() - static_cast<long>(n));
    };
    struct Case
    {
        const char* what;
        std::vector<BYTE> file;
        int expected;
    };
    // Results: 1 when the header cannot be read, 2 when the header disagrees with itself, 3 when
    // the data after it is short.
    const Case cases[] = {
        {"shorter than the header", std::vector<BYTE>(raw.begin(), raw.begin() + 23), 1},
        {"only the header", std::vector<BYTE>(raw.begin(), raw.begin() + 24), 3},
        {"width 0", with(raw, 4, 0), 2},
        {"negative height", with(raw, 8, 0xFFFFFFFD), 2},
        {"count smaller than the image", with(raw, 16, 4 * 3 * 4 - 4), 2},
        {"count larger than the image", with(raw, 16, 4 * 3 * 4 + 4), 2},
        {"width x height x 4 past 32 bits, low bits equal to the count", with(with(raw, 4, 0x40000001), 8, 1),
         2},
        {"65536 x 16384 x 4 is 0 in 32 bits", with(with(with(raw, 4, 65536), 8, 16384), 16, 0), 2},
        {"raw pixels one byte short", cut(raw, 1), 3},
        {"packed stream cut short", cut(packed, 5), 3},
        {"packed stream cut to nothing", std::vector<BYTE>(packed.begin(), packed.begin() + 24), 3},
    };
    for (const Case& k : cases) {
        const std::string name = Put("bad.kzb", k.file);
        CDIB32 dib;
        // A failed load must leave the key set before it untouched, along with no image and no
        // alpha.
        dib.SetColorKeyRGB(1, 2, 3);
        EXPECT_EQ(dib.Load(name, false), k.expected) << k.what;
        EXPECT_FALSE(dib.IsLoaded()) << k.what;
        EXPECT_FALSE(dib.IsAlpha()) << k.what;
        EXPECT_EQ(dib.GetDIB32BasePtr()->GetColorKey(), 0x010203u) << k.what;
        EXPECT_NE(Err.GetLastMessage().find("kzb"), std::string::npos) << k.what;
    }
    CDIB32 dib;
    // A file that does not exist returns 1, like a header too short to read.
    EXPECT_EQ(dib.Load(m_tree.Kit() + "missing.kzb", false), 1);
}

TEST_F(DIB32Files, OnlyTheLastExtensionCounts)
{
    // A kzb file named .kzb.bmp is read as a bitmap, which it is not.
    const std::string name = Put("picture.kzb.bmp", vmo_tools::BuildKzb(2, 2, KzbPixels(2, 2), false));
    for (bool section : {false, true}) {
        CDIB32 dib;
        dib.GetDIB32BasePtr()->UseDIBSection(section);
        // The name ends in .bmp, so the bitmap reader gets the kzb bytes and fails with 1 in both
        // modes.
        EXPECT_EQ(dib.Load(name, false), 1);
        EXPECT_FALSE(dib.IsAlpha());
    }
}

// Images other than kzb: the loader's colours with alpha 0, keyed on (0, 0).
TEST_F(DIB32Files, OtherImagesHaveAlphaZeroInBothModes)
{
    for (const char* fixture :
         {"bgr24.bmp", "bgra32.bmp", "pal8.bmp", "rle8.bmp", "mask565.bmp", "picture.png"}) {
        for (bool section : {false, true}) {
            CDIB32 dib;
            dib.GetDIB32BasePtr()->UseDIBSection(section);
            ASSERT_EQ(dib.Load(KitFixture(fixture), true), 0) << fixture << " section " << section;
            EXPECT_TRUE(dib.IsLoaded());
            EXPECT_FALSE(dib.IsAlpha());
            std::vector<Rgb> colours = ExpectedColours(fixture);
            // mask565 keeps only 5-6-5 precision, so its expected colours are rounded the same
            // way.
            if (std::string(fixture) == "mask565.bmp")
                for (Rgb& c : colours)
                    c = Through565(c);
            const DWORD key = static_cast<DWORD>(colours[0].r << 16 | colours[0].g << 8 | colours[0].b);
            EXPECT_EQ(dib.GetDIB32BasePtr()->GetColorKey(), key) << fixture;
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    const Rgb& c = colours[y * kW + x];
                    const DWORD expected = static_cast<DWORD>(c.r << 16 | c.g << 8 | c.b);
                    ASSERT_EQ(PixelOf(dib, x, y), expected) << fixture << " " << x << "," << y;
                    // The alpha flag stays off, so alpha follows the key: 0 where a pixel equals
                    // the first pixel's colour, 255 elsewhere.
                    ASSERT_EQ(dib.GetAlphaAt(x, y), expected == key ? 0 : 255);
                }
            }
        }
    }
}

TEST_F(DIB32Files, ResultsOfTheOtherReaders)
{
    const std::string text = Put("text.bmp", std::vector<BYTE>{'h', 'e', 'l', 'l', 'o'});
    for (bool section : {false, true}) {
        CDIB32 dib;
        dib.GetDIB32BasePtr()->UseDIBSection(section);
        // A file of plain text and a missing png both return 1 in either mode, leaving the plane
        // unloaded.
        EXPECT_EQ(dib.Load(text, false), 1);
        EXPECT_EQ(dib.Load(m_tree.Kit() + "missing.png", false), 1);
        EXPECT_FALSE(dib.IsLoaded());
    }
}

TEST(DIBitmap, ReadsIntoSectionsOfTheAskedDepth)
{
    CDIBitmap bitmap;
    int w = 0, h = 0;
    // Before any load there is no size to report, so GetSize returns 1.
    EXPECT_EQ(bitmap.GetSize(&w, &h), 1);
    EXPECT_EQ(bitmap.Create(4, 4, 8), 1);
    // Loading the 4-bit fixture at depth 24 expands each pixel to three bytes.
    ASSERT_EQ(bitmap.Load(KitFixture("pal4.bmp"), 24), 0);
    ASSERT_EQ(bitmap.GetSize(&w, &h), 0);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    EXPECT_EQ(bitmap.GetBitCount(), 24);
    const std::vector<Rgb> colours = ExpectedColours("pal4.bmp");
    // Row 5 of the bits holds image row 5 counted from the top, and column 7 starts at byte 21, in
    // blue, green, red order.
    const BYTE* row = bitmap.GetBits() + 5 * (kW * 3); // 60-byte rows need no padding
    EXPECT_EQ(row[3 * 7 + 0], colours[5 * kW + 7].b);
    EXPECT_EQ(row[3 * 7 + 1], colours[5 * kW + 7].g);
    EXPECT_EQ(row[3 * 7 + 2], colours[5 * kW + 7].r);
    EXPECT_EQ(bitmap.Load(KitFixture("missing.bmp"), 32), 1);
    EXPECT_EQ(bitmap.Release(), 0);
    // After Release the bitmap has no size again, so GetSize returns 1.
    EXPECT_EQ(bitmap.GetSize(&w, &h), 1);
}

} // namespace

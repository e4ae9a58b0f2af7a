// The graphic loader: which reader takes a file, the checks a bitmap passes
// before it is taken, sizes, the 32-bit copy, palettes, the picture decoders
// (icons and metafiles among them), image plug-ins, and the plane factory.
#include "ImageTestSupport.h"
#include "PictureFiles.h"

#include "log/CErrorLog.h"
#include "dib/CDIB32.h"
#include "draw/CFastPlane.h"
#include "draw/CGraphicLoader.h"
#include "draw/CPlaneBaseFactory.h"
#include "draw/DrawTestSupport.h"
#include "file/CFile.h"
#include "file/FilePath.h"
#include "file/TempTree.h"
#include "fakes/LogCapture.h"
#include "platform/Clock.h"
#include "platform/display/DrawContext.h"
#include "platform/display/MetafileRecords.h"
#include "platform/display/PictureDecoder.h"
#include "platform/font/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace imagetest;

namespace {

// A file read from bytes in memory.
class MemoryFile
{
  public:
    explicit MemoryFile(std::vector<BYTE> bytes) : m_bytes(std::move(bytes))
    {
        if (m_bytes.empty()) m_bytes.push_back(0); // a block needs an address; the size below stays 0
        m_name = CFile::RegisterMemoryBlock(m_bytes.data(), static_cast<DWORD>(m_bytes.size()));
        EXPECT_EQ(file.Read(m_name), 0);
    }
    ~MemoryFile()
    {
        file.Close();
        CFile::UnregisterMemoryBlock(m_bytes.data());
    }
    CFile file;

  private:
    std::vector<BYTE> m_bytes;
    std::string m_name;
};

// A 3 x 2 24-bit bitmap; stored rows of 12 bytes (9 and 3 of padding). Pixel
// (x, row r as stored) = blue 0x10 * r + x, green 0x80 + x, red 0xC0 + r.
std::vector<BYTE> Small24(long height = 2)
{
    std::vector<BYTE> bits;
    for (int r = 0; r < 2; ++r) {
        for (int x = 0; x < 3; ++x)
            Append(bits, {static_cast<BYTE>(0x10 * r + x), static_cast<BYTE>(0x80 + x),
                          static_cast<BYTE>(0xC0 + r)});
        Append(bits, {0xAA, 0xAA, 0xAA});
    }
    return BmpFile(InfoHeader(3, height, 24), bits);
}

TEST(GraphicLoaderBitmap, TakesOnlyBitmapsWhoseDataLiesInTheFile)
{
    struct Case
    {
        const char* what;
        std::vector<BYTE> file;
        int expected;
    };
    std::vector<BYTE> bm53(53, 0);
    bm53[0] = 'B';
    bm53[1] = 'M';
    std::vector<BYTE> offsetPast = Small24();
    Put32(offsetPast, 10, offsetPast.size() + 1);
    std::vector<BYTE> rowsPast = Small24();
    rowsPast.pop_back(); // the last row's padding is missing
    std::vector<BYTE> offsetLate = Small24();
    Put32(offsetLate, 10, 54 + 4); // 24 rows bytes needed after it, 20 there
    std::vector<BYTE> info8 = InfoHeader(4, 1, 8, 0, 256);
    Append(info8, std::vector<BYTE>(1020, 0)); // 256 entries need 1024 bytes
    std::vector<BYTE> rle8 = BmpFile(InfoHeader(2, 1, 8, 1, 1), {});
    Append(rle8, {0, 0, 0, 0});
    Put32(rle8, 10, rle8.size());
    std::vector<BYTE> notBm = Small24();
    notBm[1] = 'N';
    const Case cases[] = {
        {"a 3 x 2 bitmap", Small24(), 0},
        {"a top-down 3 x 2 bitmap", Small24(-2), 0},
        {"53 bytes beginning with BM", bm53, 1},
        {"54 bytes: a header without its pixels", BmpFile(InfoHeader(1, 1, 24), {}), 1},
        {"bits offset past the end", offsetPast, 1},
        {"rows reaching past the end", rowsPast, 1},
        {"bits offset leaving too few bytes for the rows", offsetLate, 1},
        {"colour table past the end", BmpFile(info8, {}), 1},
        {"run-length data starting at the end", rle8, 1},
        {"not BM", notBm, 1},
        {"header size 0", BmpFile(std::vector<BYTE>(40, 0), std::vector<BYTE>(24, 0)), 1},
        {"nothing", {}, 1},
    };
    for (const Case& k : cases) {
        MemoryFile f(k.file);
        CGraphicLoader loader;
        EXPECT_EQ(loader.LoadBMP(&f.file), k.expected) << k.what;
    }
}

TEST(GraphicLoaderBitmap, A53ByteBMFileIsNotAnImageAndIsLogged)
{
    const std::string log = ScratchPath("graphic-loader-ErrorLog.txt");
    std::remove(log.c_str());
    Err.SetFileName(log);
    std::vector<BYTE> bm53(53, 0);
    bm53[0] = 'B';
    bm53[1] = 'M';
    MemoryFile f(bm53);
    CGraphicLoader loader;
    EXPECT_EQ(loader.Load(&f.file), 1);
    int w = -1, h = -1;
    EXPECT_EQ(loader.GetSize(&w, &h), 1);
    EXPECT_NE(Err.GetLastMessage().find("CGraphicLoader::LoadBMP"), std::string::npos);
    Err.SetFileName(ScratchPath("test-ErrorLog.txt"));
    std::remove(log.c_str());
}

TEST(GraphicLoaderBitmap, SizeCountsRowsWhateverTheirOrder)
{
    for (long height : {2L, -2L}) {
        MemoryFile f(Small24(height));
        CGraphicLoader loader;
        ASSERT_EQ(loader.Load(&f.file), 0);
        int w = 0, h = 0;
        EXPECT_EQ(loader.GetSize(&w, &h), 0);
        EXPECT_EQ(w, 3);
        EXPECT_EQ(h, 2) << "stored height " << height;
    }
}

TEST(GraphicLoaderBitmap, CopyTo32PutsTheTopRowFirst)
{
    // Destination rows are 16 bytes apart: 12 written, 4 left alone.
    const int pitch = 16;
    const auto row = [](int stored) {
        std::vector<BYTE> v;
        for (int x = 0; x < 3; ++x)
            Append(v, {static_cast<BYTE>(0x10 * stored + x), static_cast<BYTE>(0x80 + x),
                       static_cast<BYTE>(0xC0 + stored), 0});
        Append(v, {0x55, 0x55, 0x55, 0x55});
        return v;
    };
    struct Case
    {
        long height;
        int firstStored; // the stored row that is the image's top row
    };
    for (const Case& k : {Case{2, 1}, Case{-2, 0}}) {
        MemoryFile f(Small24(k.height));
        CGraphicLoader loader;
        ASSERT_EQ(loader.Load(&f.file), 0);
        std::vector<BYTE> out(pitch * 2, 0x55);
        EXPECT_EQ(loader.CopyTo32(reinterpret_cast<DWORD*>(out.data()), pitch), 0);
        std::vector<BYTE> expected = row(k.firstStored);
        Append(expected, row(1 - k.firstStored));
        EXPECT_EQ(out, expected) << "stored height " << k.height;
    }
}

TEST(GraphicLoaderBitmap, CopyTo32TakesOnlyUncompressed24BitBitmaps)
{
    struct Case
    {
        const char* fixture;
        int expected;
    };
    const Case cases[] = {
        {"bgr24.bmp", 0},   {"bgra32.bmp", 3}, {"pal8.bmp", 3},    {"rle8.bmp", 2},
        {"mask565.bmp", 2}, {"core24.bmp", 0}, {"picture.png", 1},
    };
    for (const Case& k : cases) {
        MemoryFile f(ReadBytes(ImageFixture(k.fixture)));
        CGraphicLoader loader;
        ASSERT_EQ(loader.Load(&f.file), 0) << k.fixture;
        std::vector<DWORD> out(kW * kH, 0);
        EXPECT_EQ(loader.CopyTo32(out.data(), kW * 4), k.expected) << k.fixture;
        if (k.expected == 0) {
            const std::vector<Rgb> colours = ExpectedColours(k.fixture);
            for (int i = 0; i < kW * kH; ++i)
                ASSERT_EQ(out[i], static_cast<DWORD>(colours[i].r << 16 | colours[i].g << 8 | colours[i].b))
                    << k.fixture << " pixel " << i;
        }
    }
    CGraphicLoader empty;
    DWORD one = 0;
    EXPECT_EQ(empty.CopyTo32(&one, 4), 1);
}

std::vector<BYTE> PaletteBitmap(int bitCount, int coloursInTable)
{
    std::vector<BYTE> info = InfoHeader(8, 1, bitCount, 0, static_cast<unsigned>(coloursInTable));
    for (int i = 0; i < coloursInTable; ++i)
        Append(info, {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i ^ 0x5A), 0});
    return BmpFile(info, std::vector<BYTE>(8, 0));
}

TEST(GraphicLoaderBitmap, PaletteNamesTheSystemColoursAroundTheBitmaps)
{
    struct Case
    {
        int bitCount;
        int inTable;
        int taken; // colours from entry 10 on
    };
    const Case cases[] = {
        {8, 256, 236}, // only the first 236 fit between the system colours
        {8, 16, 16},   // a short table gives only what it holds
        {4, 16, 16},   {2, 4, 4}, {1, 2, 2},
    };
    for (const Case& k : cases) {
        MemoryFile f(PaletteBitmap(k.bitCount, k.inTable));
        CGraphicLoader loader;
        ASSERT_EQ(loader.Load(&f.file), 0);
        std::vector<PALETTEENTRY> pal(256, PALETTEENTRY{1, 2, 3, 4});
        ASSERT_EQ(loader.GetPalette(pal.data()), 0);
        for (int i = 0; i < 256; ++i) {
            const PALETTEENTRY& e = pal[i];
            if (i < 10 || i >= 246) {
                EXPECT_EQ(e.peRed, i);
                EXPECT_EQ(e.peGreen, 0);
                EXPECT_EQ(e.peBlue, 0);
                EXPECT_EQ(e.peFlags, PC_EXPLICIT);
            } else if (i - 10 < k.taken) {
                const int c = i - 10;
                EXPECT_EQ(e.peRed, c ^ 0x5A) << i;
                EXPECT_EQ(e.peGreen, 255 - c) << i;
                EXPECT_EQ(e.peBlue, c) << i;
                EXPECT_EQ(e.peFlags, PC_RESERVED | PC_NOCOLLAPSE) << i;
            } else {
                EXPECT_EQ(e.peRed | e.peGreen | e.peBlue | e.peFlags, 0) << i;
            }
        }
    }
    MemoryFile f24(Small24());
    CGraphicLoader loader24;
    ASSERT_EQ(loader24.Load(&f24.file), 0);
    std::vector<PALETTEENTRY> pal(256);
    EXPECT_EQ(loader24.GetPalette(pal.data()), 2);
    MemoryFile png(ReadBytes(ImageFixture("picture.png")));
    CGraphicLoader loaderPng;
    ASSERT_EQ(loaderPng.Load(&png.file), 0);
    EXPECT_EQ(loaderPng.GetPalette(pal.data()), 1);
}

// The picture decoders give the colours ImageMagick reads from the same files.
TEST(GraphicLoaderPicture, DecodesPngGifJpegAndIcons)
{
    for (const char* name : {"picture.png", "alpha.png", "picture.gif", "interlaced.gif", "picture.jpg",
                             "pal4.ico", "pal8.ico", "alpha.ico"}) {
        MemoryFile f(ReadBytes(ImageFixture(name)));
        CGraphicLoader loader;
        EXPECT_EQ(loader.LoadBMP(&f.file), 1) << name;
        ASSERT_EQ(loader.Load(&f.file), 0) << name;
        int w = 0, h = 0;
        ASSERT_EQ(loader.GetSize(&w, &h), 0);
        EXPECT_EQ(w, kW) << name;
        EXPECT_EQ(h, kH) << name;
        std::vector<DWORD> pixels(kW * kH, 0xEEEEEEEE);
        platform::DrawContext dc(reinterpret_cast<BYTE*>(pixels.data()), kW * 4, kW, kH,
                                 platform::kFormatBgrx32);
        ASSERT_EQ(loader.Draw(&dc), 0) << name;
        const std::vector<Rgb> colours = ExpectedColours(name);
        for (int i = 0; i < kW * kH; ++i)
            ASSERT_EQ(pixels[i], static_cast<DWORD>(colours[i].r << 16 | colours[i].g << 8 | colours[i].b))
                << name << " pixel " << i;
        EXPECT_EQ(loader.Release(), 0);
        EXPECT_EQ(loader.GetSize(&w, &h), 1);
    }
}

TEST(GraphicLoaderPicture, DamagedPicturesAreRefused)
{
    for (const char* name : {"picture.png", "picture.gif", "picture.jpg"}) {
        std::vector<BYTE> bytes = ReadBytes(ImageFixture(name));
        for (std::size_t keep : {bytes.size() / 2, std::size_t{12}, std::size_t{3}}) {
            MemoryFile f(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(keep)));
            CGraphicLoader loader;
            EXPECT_EQ(loader.Load(&f.file), 1) << name << " cut to " << keep;
            EXPECT_EQ(loader.LoadOLE(&f.file), 2) << name << " cut to " << keep;
        }
    }
}

// ---- icons and metafiles

std::unique_ptr<platform::Picture> Decode(const std::vector<BYTE>& file)
{
    return platform::DecodePicture(file.data(), file.size());
}

// The file with `bytes` bytes at `at` set to `value`, low byte first.
std::vector<BYTE> Patched(std::vector<BYTE> v, std::size_t at, unsigned long value, int bytes = 4)
{
    for (int k = 0; k < bytes; ++k)
        v[at + k] = static_cast<BYTE>(value >> (8 * k));
    return v;
}

// A damaged file and what is wrong with it.
struct SDamaged
{
    const char* what;
    std::vector<BYTE> file;
};

// Each damaged file, and every beginning of the good one, is refused by the
// decoder, and by the graphic loader's picture reader with its result 2.
void ExpectRefused(const std::vector<SDamaged>& damaged, const std::vector<BYTE>& good)
{
    for (const auto& k : damaged) {
        EXPECT_EQ(Decode(k.file), nullptr) << k.what;
        MemoryFile f(k.file);
        CGraphicLoader loader;
        EXPECT_EQ(loader.LoadOLE(&f.file), 2) << k.what;
    }
    for (std::size_t keep = 0; keep < good.size(); ++keep)
        EXPECT_EQ(Decode(std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(keep))), nullptr)
            << "cut to " << keep;
}

// The blue, green, red and alpha bytes of a decoded pixel.
std::vector<BYTE> PictureAt(const platform::Picture& p, int x, int y)
{
    const BYTE* at = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4];
    return {at[0], at[1], at[2], at[3]};
}

// A 3 x 2 image at each depth: pixel values, the colours and alpha they stand
// for by the format's definition, and the mask.
TEST(IconPicture, MaskOrStoredAlphaMakesTransparentPixels)
{
    const std::vector<Rgb> palette = {
        {0x10, 0x20, 0x30}, {0xF0, 0xE0, 0xD0}, {0x00, 0x80, 0xFF}, {0x7F, 0x01, 0xFE}};
    const std::vector<bool> mask = {false, true, false, true, false, false};
    struct Case
    {
        const char* what;
        int bitCount;
        std::vector<Rgb> palette;
        std::vector<std::uint32_t> values;
        std::vector<Rgb> colours; // top row first
        std::vector<int> alpha;
    };
    const std::vector<int> byMask = {255, 0, 255, 0, 255, 255};
    const Case cases[] = {
        {"1 bit",
         1,
         {palette[0], palette[1]},
         {1, 0, 1, 1, 1, 0},
         {palette[1], palette[0], palette[1], palette[1], palette[1], palette[0]},
         byMask},
        {"4 bits",
         4,
         palette,
         {3, 2, 1, 0, 3, 2},
         {palette[3], palette[2], palette[1], palette[0], palette[3], palette[2]},
         byMask},
        {"8 bits",
         8,
         palette,
         {2, 3, 0, 1, 2, 3},
         {palette[2], palette[3], palette[0], palette[1], palette[2], palette[3]},
         byMask},
        // 5 bits a channel: 0x7C00 red, 0x03E0 green, 0x001F blue.
        {"16 bits",
         16,
         {},
         {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x0000, 0x4210},
         {{0xF8, 0, 0}, {0, 0xF8, 0}, {0, 0, 0xF8}, {0xF8, 0xF8, 0xF8}, {0, 0, 0}, {0x80, 0x80, 0x80}},
         byMask},
        {"24 bits",
         24,
         {},
         {0x102030, 0xFFFFFF, 0x000000, 0xABCDEF, 0x800000, 0x000080},
         {{0x10, 0x20, 0x30}, {0xFF, 0xFF, 0xFF}, {0, 0, 0}, {0xAB, 0xCD, 0xEF}, {0x80, 0, 0}, {0, 0, 0x80}},
         byMask},
        // The stored alpha decides; the mask is not looked at.
        {"32 bits with alpha",
         32,
         {},
         {0xFF102030, 0x80FFFFFF, 0x00000000, 0x01ABCDEF, 0xFE800000, 0x7F000080},
         {{0x10, 0x20, 0x30}, {0xFF, 0xFF, 0xFF}, {0, 0, 0}, {0xAB, 0xCD, 0xEF}, {0x80, 0, 0}, {0, 0, 0x80}},
         {0xFF, 0x80, 0x00, 0x01, 0xFE, 0x7F}},
        // Every fourth byte 0: an image without alpha, masked.
        {"32 bits without alpha",
         32,
         {},
         {0x102030, 0xFFFFFF, 0x000000, 0xABCDEF, 0x800000, 0x000080},
         {{0x10, 0x20, 0x30}, {0xFF, 0xFF, 0xFF}, {0, 0, 0}, {0xAB, 0xCD, 0xEF}, {0x80, 0, 0}, {0, 0, 0x80}},
         byMask},
    };
    for (const Case& k : cases) {
        const std::vector<BYTE> file =
            IconFile({{IconBitmap(3, 2, k.bitCount, k.palette, k.values, mask), 3, 2, k.bitCount}});
        const auto p = Decode(file);
        ASSERT_NE(p, nullptr) << k.what;
        ASSERT_EQ(p->width, 3) << k.what;
        ASSERT_EQ(p->height, 2) << k.what;
        for (int i = 0; i < 6; ++i) {
            const Rgb& c = k.colours[i];
            EXPECT_EQ(PictureAt(*p, i % 3, i / 3),
                      (std::vector<BYTE>{c.b, c.g, c.r, static_cast<BYTE>(k.alpha[i])}))
                << k.what << " pixel " << i;
        }
    }
}

// ImageMagick wrote the same half-transparent picture as PNG and as a 32-bit
// icon: both decode to the same bytes, alpha included.
TEST(IconPicture, AlphaComesOutAsAPngsDoes)
{
    const auto png = Decode(ReadBytes(ImageFixture("alpha.png")));
    const auto icon = Decode(ReadBytes(ImageFixture("alpha.ico")));
    ASSERT_NE(png, nullptr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, png->width);
    EXPECT_EQ(icon->height, png->height);
    EXPECT_EQ(icon->pixels, png->pixels);
    EXPECT_EQ(icon->pixels[3], 128);
}

TEST(IconPicture, AnImageInPngFormIsReadAsPng)
{
    const std::vector<BYTE> png = ReadBytes(ImageFixture("picture.png"));
    MemoryFile f(IconFile({{png, kW, kH, 32}}));
    CGraphicLoader loader;
    ASSERT_EQ(loader.LoadOLE(&f.file), 0);
    int w = 0, h = 0;
    ASSERT_EQ(loader.GetSize(&w, &h), 0);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    std::vector<DWORD> pixels(kW * kH, 0xEEEEEEEE);
    platform::DrawContext dc(reinterpret_cast<BYTE*>(pixels.data()), kW * 4, kW, kH, platform::kFormatBgrx32);
    ASSERT_EQ(loader.Draw(&dc), 0);
    const std::vector<Rgb> colours = ExpectedColours("picture.png");
    for (int i = 0; i < kW * kH; ++i)
        ASSERT_EQ(pixels[i], static_cast<DWORD>(colours[i].r << 16 | colours[i].g << 8 | colours[i].b)) << i;
}

// A solid image in PNG form: 8-bit RGB, 24 bits per pixel.
IconEntry SolidPng(int width, int height, Rgb c)
{
    std::vector<BYTE> rgb;
    for (int i = 0; i < width * height; ++i)
        Append(rgb, {c.r, c.g, c.b});
    return IconEntry{png::Encode(width, height, rgb), width, height, 24};
}

TEST(IconPicture, TheLargestThenDeepestImageIsShown)
{
    const Rgb red{0xFF, 0, 0}, green{0, 0xFF, 0}, blue{0, 0, 0xFF}, grey{0x80, 0x80, 0x80};
    struct Case
    {
        const char* what;
        std::vector<IconEntry> entries;
        int width, height;
        Rgb colour;
    };
    const Case cases[] = {
        {"the largest, then the deepest of the largest",
         {SolidIcon(2, 2, 8, red), SolidIcon(4, 4, 8, green), SolidIcon(4, 4, 24, blue),
          SolidIcon(3, 3, 32, grey)},
         4,
         4,
         blue},
        {"more pixels count, not a longer side",
         {SolidIcon(5, 1, 32, red), SolidIcon(2, 3, 8, green)},
         2,
         3,
         green},
        {"the first of equals", {SolidIcon(4, 4, 24, blue), SolidIcon(4, 4, 24, green)}, 4, 4, blue},
        {"a PNG image deeper than a bitmap", {SolidIcon(4, 4, 8, red), SolidPng(4, 4, green)}, 4, 4, green},
        {"a bitmap deeper than a PNG image", {SolidPng(4, 4, green), SolidIcon(4, 4, 32, red)}, 4, 4, red},
        {"a larger PNG image", {SolidIcon(4, 4, 32, red), SolidPng(6, 5, grey)}, 6, 5, grey},
    };
    for (const Case& k : cases) {
        const auto p = Decode(IconFile(k.entries));
        ASSERT_NE(p, nullptr) << k.what;
        ASSERT_EQ(p->width, k.width) << k.what;
        ASSERT_EQ(p->height, k.height) << k.what;
        for (int i = 0; i < k.width * k.height; ++i)
            ASSERT_EQ(PictureAt(*p, i % k.width, i / k.width),
                      (std::vector<BYTE>{k.colour.b, k.colour.g, k.colour.r, 255}))
                << k.what << " pixel " << i;
    }
}

TEST(IconPicture, DamagedIconsAreRefused)
{
    // The 4 x 2 bitmap is shown, the 2 x 2 PNG image only looked at.
    const std::vector<BYTE> good = IconFile({SolidIcon(4, 2, 8, {1, 2, 3}), SolidPng(2, 2, {4, 5, 6})});
    ASSERT_NE(Decode(good), nullptr);
    const std::size_t entry0 = 6, entry1 = 22; // directory entries
    const std::size_t image0 = 38;             // the bitmap's header
    // The bitmap: header (40), one colour (4), two rows of colours (4 each),
    // two rows of mask (4 each).
    ASSERT_EQ(good[entry0 + 8], 60);
    const std::vector<BYTE> png = IconFile({SolidPng(3, 3, {4, 5, 6})});
    ASSERT_NE(Decode(png), nullptr);
    const std::vector<SDamaged> cases = {
        {"no images", Patched(good, 4, 0, 2)},
        {"more entries than the directory holds", Patched(good, 4, 40, 2)},
        {"an image offset beyond the file", Patched(good, entry1 + 12, good.size() + 1)},
        {"an image reaching beyond the file", Patched(good, entry0 + 8, good.size())},
        {"an image size that wraps past the end", Patched(good, entry1 + 8, 0xFFFFFFFF)},
        {"a cursor, not an icon", Patched(good, 2, 2, 2)},
        {"a bitmap header of 12 bytes", Patched(good, image0, 12)},
        {"a bitmap of height 1: no rows", Patched(good, image0 + 8, 1)},
        {"a bitmap of width 0", Patched(good, image0 + 4, 0)},
        {"a bitmap wider than the limit", Patched(good, image0 + 4, 40000)},
        {"run-length bits", Patched(good, image0 + 16, 1)},
        {"an image without all its colour rows", Patched(good, entry0 + 8, 48)},
        {"an image without all its mask", Patched(good, entry0 + 8, 56)},
        {"a PNG image cut short", Patched(png, entry0 + 8, 30)},
        {"a PNG image without its first chunk", Patched(png, 22 + 12, 0x54414449)}, // "IDAT"
    };
    ExpectRefused(cases, good);
}

// A red rectangle drawn by each way a metafile can place it; every one puts
// it at pixels (10, 4) to (30, 16) of a 40 x 20 picture (the right and bottom
// edges are not the rectangle's).
MetafileWriter RedRectangle(MetafileWriter m, int left, int top, int right, int bottom)
{
    return m.SolidBrushNoPen({0xFF, 0, 0}).Rectangle(left, top, right, bottom);
}

// The picture drawn by the loader: the rectangle's inside red, the page
// white, its edges left alone (the drawing may put them on either side).
void ExpectRedRectangle(CGraphicLoader& loader, int width, int height, RECT r, const char* what)
{
    int w = 0, h = 0;
    ASSERT_EQ(loader.GetSize(&w, &h), 0) << what;
    ASSERT_EQ(w, width) << what;
    ASSERT_EQ(h, height) << what;
    std::vector<DWORD> pixels(static_cast<std::size_t>(w) * h, 0xEEEEEEEE);
    platform::DrawContext dc(reinterpret_cast<BYTE*>(pixels.data()), w * 4, w, h, platform::kFormatBgrx32);
    ASSERT_EQ(loader.Draw(&dc), 0) << what;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside = x > r.left && x < r.right - 1 && y > r.top && y < r.bottom - 1;
            const bool outside = x < r.left - 1 || x > r.right || y < r.top - 1 || y > r.bottom;
            const DWORD got = pixels[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF;
            if (inside || outside) {
                ASSERT_EQ(got, inside ? 0xFF0000u : 0xFFFFFFu) << what << " at " << x << ", " << y;
            }
        }
}

TEST(MetafilePicture, TheWindowOrBoxFillsThePicture)
{
    const RECT r{10, 4, 30, 16};
    // 600 x 300 twips (1440 a inch) are 40 x 20 pixels at 96 a inch.
    const struct
    {
        const char* what;
        std::vector<BYTE> file;
        int width, height;
    } cases[] = {
        {"placeable, its window the box",
         RedRectangle(MetafileWriter().WindowOrigin(0, 0).WindowExtent(600, 300), 150, 60, 450, 240)
             .Placeable(0, 0, 600, 300, 1440),
         40, 20},
        {"placeable without a window: the box from (100, 100)",
         RedRectangle(MetafileWriter(), 250, 160, 550, 340).Placeable(100, 100, 700, 400, 1440), 40, 20},
        {"placeable with a window twice the box",
         RedRectangle(MetafileWriter().WindowOrigin(0, 0).WindowExtent(1200, 600), 300, 120, 900, 480)
             .Placeable(0, 0, 600, 300, 1440),
         40, 20},
        {"placeable with a window elsewhere than the box",
         RedRectangle(MetafileWriter().WindowOrigin(-300, 50).WindowExtent(600, 300), -150, 110, 150, 290)
             .Placeable(0, 0, 600, 300, 1440),
         40, 20},
        {"plain, a window of 40 x 20 units",
         RedRectangle(MetafileWriter().WindowOrigin(50, 50).WindowExtent(40, 20), 60, 54, 80, 66).File(), 40,
         20},
        {"plain without a window: to the far corner of the drawing",
         RedRectangle(MetafileWriter(), 10, 4, 30, 16).File(), 30, 16},
    };
    for (const auto& k : cases) {
        MemoryFile f(k.file);
        CGraphicLoader loader;
        ASSERT_EQ(loader.Load(&f.file), 0) << k.what;
        ExpectRedRectangle(loader, k.width, k.height, r, k.what);
    }
}

// A rectangle of a colour (red, green, blue) in pixels.
struct SColouredRect
{
    RECT r;
    Rgb colour;
};

// The decoded picture: each rectangle's inside in its colour, the page white
// away from them, their edges left alone (the drawing may put them on either
// side).
void ExpectRectangles(const platform::Picture& p, const std::vector<SColouredRect>& rects, const char* what)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            std::vector<BYTE> expected = {0xFF, 0xFF, 0xFF, 0xFF};
            bool edge = false;
            for (const SColouredRect& k : rects) {
                const RECT& r = k.r;
                if (x > r.left && x < r.right - 1 && y > r.top && y < r.bottom - 1)
                    expected = {k.colour.b, k.colour.g, k.colour.r, 0xFF};
                else if (!(x < r.left - 1 || x > r.right || y < r.top - 1 || y > r.bottom))
                    edge = true;
            }
            if (edge) continue;
            ASSERT_EQ(PictureAt(p, x, y), expected) << what << " at " << x << ", " << y;
        }
}

// The records that change the mapping change it as the system's device
// context does, starting from the picture's: anisotropic, the placeable box
// (else the first window) as the window, the page as the viewport. A point
// goes to (x - window origin) * viewport extent / window extent + viewport
// origin; every case but the last puts its red rectangle at pixels (10, 4) to
// (30, 16) of a 40 x 20 page (600 x 300 twips, 1440 a inch, are 40 x 20
// pixels at 96).
TEST(MetafilePicture, RecordsMapAsTheSystemsDeviceContextDoes)
{
    const Rgb red{0xFF, 0, 0}, blue{0, 0, 0xFF};
    const RECT place{10, 4, 30, 16};
    // Blue at (30, 60) to (120, 240) units of a 600 x 300 window from (0, 0):
    // pixels (2, 4) to (8, 16).
    const RECT bluePlace{2, 4, 8, 16};
    auto blueFirst = [&](MetafileWriter m) {
        return m.SolidBrushNoPen(blue).Rectangle(30, 60, 120, 240).ChangeBrush(red);
    };
    const MetafileWriter anisotropic600 =
        MetafileWriter().MapMode(8).WindowOrigin(0, 0).WindowExtent(600, 300);
    const struct
    {
        const char* what;
        std::vector<BYTE> file;
        std::vector<SColouredRect> expected;
        int width = 40, height = 20;
    } cases[] = {
        // x: 150 * 40 / 600 = 10, 450 * 40 / 600 = 30; y: 60 * 20 / 300 = 4,
        // 240 * 20 / 300 = 16.
        {"placeable, anisotropic, the window the box",
         RedRectangle(anisotropic600, 150, 60, 450, 240).Placeable(0, 0, 600, 300, 1440),
         {{place, red}}},
        // The window of 40 x 20 units is the page: one unit a pixel.
        {"plain, anisotropic, a window of 40 x 20 units",
         RedRectangle(MetafileWriter().MapMode(8).WindowOrigin(0, 0).WindowExtent(40, 20), 10, 4, 30, 16)
             .File(),
         {{place, red}}},
        // (110 - 100, -46 + 50) = (10, 4).
        {"plain, anisotropic, the window from (100, -50)",
         RedRectangle(MetafileWriter().MapMode(8).WindowOrigin(100, -50).WindowExtent(40, 20), 110, -46, 130,
                      -34)
             .File(),
         {{place, red}}},
        // After the window origin moves to (-150, 0): x (0 + 150) / 15 = 10,
        // (300 + 150) / 15 = 30.
        {"a later window origin moves what follows",
         blueFirst(anisotropic600)
             .WindowOrigin(-150, 0)
             .Rectangle(0, 60, 300, 240)
             .Placeable(0, 0, 600, 300, 1440),
         {{bluePlace, blue}, {place, red}}},
        // After the viewport extent halves to 20 x 10 pixels: x 300 * 20 /
        // 600 = 10, 900 * 20 / 600 = 30; y 120 * 10 / 300 = 4, 480 * 10 /
        // 300 = 16.
        {"a later viewport extent scales what follows",
         blueFirst(anisotropic600)
             .ViewportExtent(20, 10)
             .Rectangle(300, 120, 900, 480)
             .Placeable(0, 0, 600, 300, 1440),
         {{bluePlace, blue}, {place, red}}},
        // x 0 / 15 + 10 = 10, 300 / 15 + 10 = 30; y 0 / 15 + 4 = 4, 180 / 15
        // + 4 = 16.
        {"a viewport origin",
         RedRectangle(MetafileWriter(anisotropic600).ViewportOrigin(10, 4), 0, 0, 300, 180)
             .Placeable(0, 0, 600, 300, 1440),
         {{place, red}}},
        // The viewport's 40 pixels over 300 units are larger units than its
        // 20 over 300: its width shrinks to 20 * 300 / 300 = 20 pixels, a
        // pixel every 15 units on both axes.
        {"isotropic, the viewport narrowed",
         RedRectangle(MetafileWriter().MapMode(7).WindowOrigin(0, 0).WindowExtent(300, 300), 150, 60, 450,
                      240)
             .Placeable(0, 0, 600, 300, 1440),
         {{place, red}}},
        // 20 pixels over 150 units against 40 over 600: its height shrinks
        // to 40 * 150 / 600 = 10 pixels, again 15 units a pixel.
        {"isotropic, the viewport lowered",
         RedRectangle(MetafileWriter().MapMode(7).WindowOrigin(0, 0).WindowExtent(600, 150), 150, 60, 450,
                      240)
             .Placeable(0, 0, 600, 300, 1440),
         {{place, red}}},
        // A unit a pixel from the window origin, the box's (100, 100).
        {"text mode",
         RedRectangle(MetafileWriter().MapMode(1), 110, 104, 130, 116).Placeable(100, 100, 700, 400, 1440),
         {{place, red}}},
        // Twips at 96 a inch: 15 units a pixel, y upwards from the viewport
        // origin (0, 20): x 150 / 15 = 10, 450 / 15 = 30; y 20 - 240 / 15 =
        // 4, 20 - 60 / 15 = 16.
        {"twips, y upwards",
         RedRectangle(MetafileWriter().MapMode(6).ViewportOrigin(0, 20), 150, 240, 450, 60)
             .Placeable(0, 0, 600, 300, 1440),
         {{place, red}}},
        // The window saved, changed, restored: 600 x 300 from (0, 0) again.
        {"a saved mapping restored",
         RedRectangle(MetafileWriter(anisotropic600)
                          .Record(0x001E, {})
                          .WindowExtent(60, 30)
                          .WindowOrigin(500, 500)
                          .Record(0x0127, {-1}),
                      150, 60, 450, 240)
             .Placeable(0, 0, 600, 300, 1440),
         {{place, red}}},
        // 300 x 150 scaled by 2 / 1 on both axes (y denominator, y
        // numerator, x denominator, x numerator), the origin (100, 100)
        // offset by (-100, -100): 600 x 300 from (0, 0).
        {"the window scaled and offset",
         RedRectangle(MetafileWriter()
                          .MapMode(8)
                          .WindowOrigin(100, 100)
                          .WindowExtent(300, 150)
                          .Record(0x0410, {1, 2, 1, 2})
                          .Record(0x020F, {-100, -100}),
                      150, 60, 450, 240)
             .Placeable(0, 0, 600, 300, 1440),
         {{place, red}}},
        // The viewport 40 x 20 scaled by 1 / 2 to 20 x 10, its origin offset
        // to (5, 2): x 150 / 30 + 5 = 10, 750 / 30 + 5 = 30; y 60 / 30 + 2 =
        // 4, 420 / 30 + 2 = 16.
        {"the viewport scaled and offset",
         RedRectangle(MetafileWriter(anisotropic600).Record(0x0412, {2, 1, 2, 1}).Record(0x0211, {2, 5}), 150,
                      60, 750, 420)
             .Placeable(0, 0, 600, 300, 1440),
         {{place, red}}},
        // 65534 units at 64800 an inch are 2569 HIMETRIC, 97 pixels, a ratio
        // in lowest terms too large for a record's words. x and y: (-16384 +
        // 32767) * 97 / 65534 = 24.25, (16384 + 32767) * 97 / 65534 = 72.75.
        {"placeable, a box of 65534 units over 97 pixels",
         RedRectangle(MetafileWriter(), -16384, -16384, 16384, 16384)
             .Placeable(-32767, -32767, 32767, 32767, 64800),
         {{RECT{24, 24, 73, 73}, red}},
         97,
         97},
    };
    for (const auto& k : cases) {
        const auto p = Decode(k.file);
        ASSERT_NE(p, nullptr) << k.what;
        ASSERT_EQ(p->width, k.width) << k.what;
        ASSERT_EQ(p->height, k.height) << k.what;
        ExpectRectangles(*p, k.expected, k.what);
    }
}

// The bounding box in HIMETRIC units (2540 a inch), then in pixels at 96 a
// inch, each rounded.
TEST(MetafilePicture, APlaceableMetafileIsItsBoxAtItsUnitsPerInch)
{
    const struct
    {
        int left, top, right, bottom, inch;
        int width, height;
    } cases[] = {
        {0, 0, 600, 300, 1440, 40, 20},     {0, 0, 1000, 500, 1440, 67, 33}, // 66.67, 33.33
        {-100, -50, 100, 50, 72, 267, 133},                                  // 266.67, 133.33
        {0, 300, 400, 0, 576, 67, 50},                                       // the box upside down
        {0, 0, 47, 94, 1000, 4, 9},      // 119 HIMETRIC (4.497 pixels), not 4.512 pixels
        {0, 0, 2540, 254, 2540, 96, 10}, // an inch by a tenth
    };
    for (const auto& k : cases) {
        const auto p = Decode(
            RedRectangle(MetafileWriter(), 0, 0, 10, 10).Placeable(k.left, k.top, k.right, k.bottom, k.inch));
        ASSERT_NE(p, nullptr) << k.right << " x " << k.bottom << " at " << k.inch;
        EXPECT_EQ(p->width, k.width) << k.right << " at " << k.inch;
        EXPECT_EQ(p->height, k.height) << k.bottom << " at " << k.inch;
    }
}

TEST(MetafilePicture, DamagedMetafilesAreRefused)
{
    const MetafileWriter drawing =
        RedRectangle(MetafileWriter().WindowOrigin(0, 0).WindowExtent(40, 20), 10, 4, 30, 16);
    const std::vector<BYTE> good = drawing.File();
    ASSERT_NE(Decode(good), nullptr);
    const std::size_t first = 18; // the first record, after the header
    std::vector<BYTE> noEnd = good;
    noEnd.resize(noEnd.size() - 6);
    // A stretched bitmap blit (raster operation; source height, width, y, x;
    // destination height, width, y, x) of a 24-bit bitmap: its 40-byte header
    // (colours used at 32, image size at 20), then rows of this many bytes.
    auto blit = [](int width, int height, std::size_t rowBytes, unsigned long colours,
                   unsigned long imageSize) {
        std::vector<int> words = {0x0020, 0x00CC, 2, 2,     0, 0,      20, 40, 0,
                                  0,      40,     0, width, 0, height, 0,  1,  24};
        words.resize(words.size() + 12 + (rowBytes + 1) / 2, 0);
        words[18 + 2] = static_cast<int>(imageSize & 0xFFFF);
        words[18 + 3] = static_cast<int>(imageSize >> 16);
        words[18 + 8] = static_cast<int>(colours & 0xFFFF);
        words[18 + 9] = static_cast<int>(colours >> 16);
        return MetafileWriter().WindowExtent(40, 20).Record(0x0B41, words).File();
    };
    ASSERT_NE(Decode(blit(2, 2, 16, 0, 16)), nullptr); // rows of 8 bytes
    // The blit's destination height and width (its record after the window's).
    const std::size_t destination = 18 + 10 + 6 + 12;
    const std::vector<BYTE> overAll =
        Patched(Patched(blit(2, 2, 16, 0, 16), destination, 30000, 2), destination + 2, 30000, 2);
    // A font, selected, and two characters written.
    auto text = [](int fontHeight) {
        return MetafileWriter().WindowExtent(40, 20).Font(fontHeight).Text(0, 10, "WM").File();
    };
    ASSERT_NE(Decode(text(12)), nullptr);
    const std::vector<SDamaged> cases = {
        {"a header of 8 words", Patched(good, 2, 8, 2)},
        {"version 2", Patched(good, 4, 0x200, 2)},
        {"type 3", Patched(good, 0, 3, 2)},
        {"a record of 0 words", Patched(good, first, 0, 4)},
        {"a record of 2 words", Patched(good, first, 2, 4)},
        {"a record reaching past the end", Patched(good, first, 0x7FFFFFFF, 4)},
        {"no end record", noEnd},
        {"a polygon of more points than its record holds",
         MetafileWriter().Record(0x0324, {3, 0, 0, 10, 10}).File()},
        {"polygons of more points than their record holds",
         MetafileWriter().Record(0x0538, {2, 2, 2, 0, 0, 10, 10, 5, 5}).File()},
        {"text longer than its record", MetafileWriter().Record(0x0521, {40, 0x4948, 0, 0}).File()},
        {"placed text longer than its record", MetafileWriter().Record(0x0A32, {0, 0, 9, 0, 0x4948}).File()},
        {"a bitmap without its rows", blit(100, 100, 0, 0, 0)},
        {"a bitmap larger than a page", blit(30000, 30000, 0, 0, 0)},
        {"a 24-bit bitmap naming more colours than its record holds", blit(2, 2, 16, 0x90000000, 16)},
        {"a bitmap naming an image larger than its record", blit(2, 2, 16, 0, 0x7FFFFFFF)},
        {"a bitmap stretched over far more than a page", overAll},
        {"a bitmap mirrored", Patched(blit(2, 2, 16, 0, 16), destination, 0xFFFE, 2)},
        {"text in a font far taller than a page", text(30000)},
        // 1500 units of a 40-pixel window of 600 are 100 pixels.
        {"a pen 100 pixels wide", MetafileWriter()
                                      .WindowExtent(600, 300)
                                      .Record(0x02FA, {0, 1500, 0, 0, 0})
                                      .Rectangle(0, 0, 300, 150)
                                      .Placeable(0, 0, 600, 300, 1440)},
        // A pen's width is unsigned: 0xFFFF is 65535 units, not -1; of a
        // window 44 pixels wide over 30000 units, 96 pixels.
        {"a pen 0xFFFF units wide", MetafileWriter()
                                        .WindowExtent(30000, 15000)
                                        .Record(0x02FA, {0, 0xFFFF, 0, 0, 0})
                                        .Rectangle(0, 0, 15000, 7500)
                                        .Placeable(0, 0, 30000, 15000, 65535)},
        {"a window record of one word", Patched(good, first, 4, 4)},
        {"placeable, 0 units per inch", drawing.Placeable(0, 0, 600, 300, 0)},
        {"placeable, an empty box", drawing.Placeable(0, 0, 0, 300, 1440)},
        {"placeable, larger than a page", drawing.Placeable(0, 0, 32767, 32767, 96)},
        {"placeable, smaller than a pixel", drawing.Placeable(0, 0, 5, 5, 1440)},
        {"plain, drawing nothing and no window", MetafileWriter().File()},
    };
    ExpectRefused(cases, good);
}

// The header's file size and largest record are not what is believed.
TEST(MetafilePicture, AHeaderThatMisstatesSizesIsDrawnAllTheSame)
{
    const std::vector<BYTE> good =
        RedRectangle(MetafileWriter().WindowOrigin(0, 0).WindowExtent(40, 20), 10, 4, 30, 16).File();
    for (std::size_t at : {std::size_t{6}, std::size_t{12}})
        for (unsigned long value : {0UL, 1UL, 0x7FFFFFFFUL}) {
            std::vector<BYTE> v = good;
            Put32(v, at, value);
            MemoryFile f(v);
            CGraphicLoader loader;
            ASSERT_EQ(loader.Load(&f.file), 0) << at << " = " << value;
            ExpectRedRectangle(loader, 40, 20, RECT{10, 4, 30, 16}, "misstated header");
        }
}

// A maze of one-pixel corridors on a page of n x n units, a pixel each:
// black walls one unit wide at every odd x, open at the bottom and at the top
// in turn, so that one corridor winds through the whole page; then a flood
// fill from (0, 0) up to the black border. A fill that goes one pixel deeper
// for each pixel of the corridor goes n * n / 2 deep.
std::vector<BYTE> FloodFilledMaze(int n)
{
    MetafileWriter m = MetafileWriter().WindowOrigin(0, 0).WindowExtent(n, n).SolidBrushNoPen({0, 0, 0});
    for (int x = 1; x < n; x += 2) {
        if (x / 2 % 2 == 0)
            m.Rectangle(x, 0, x, n - 2);
        else
            m.Rectangle(x, 1, x, n);
    }
    // Mode 0 (up to a border), the border's colour (black, two words), y, x.
    return m.Record(0x0548, {0, 0, 0, 0, 0}).File();
}

// A size of /proc/self/status ("VmRSS:", "VmHWM:"), in bytes.
long long StatusBytes(const std::string& field)
{
    std::ifstream in("/proc/self/status");
    std::string key;
    long long kilobytes = 0;
    while (in >> key)
        if (key == field && in >> kilobytes) return kilobytes * 1024;
    return 0;
}

// The most memory this process has held so far (its resident set's high
// mark), in bytes.
long long PeakMemory()
{
    return StatusBytes("VmHWM:");
}

// The high mark set back to the memory held now.
void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Metafiles on which libwmf, inside a single record, works for minutes, asks
// for gigabytes or recurses until its stack overflows. Each is drawn or
// refused within the time limit, the program goes on (the flood fill crashes
// nothing but the drawing) without taking the memory the drawing asked for,
// and a refusal leaves one line in the error log. The cases run side by
// side: those that run into the limit take it once, not each in turn.
TEST(MetafilePicture, HostileMetafilesAreDrawnOrRefusedWithinTheTimeLimit)
{
    // A small window: a placeable box of 4 x 2 units at 12 an inch, 32 x 16
    // pixels, 8 a unit.
    auto small = [](const MetafileWriter& m) { return m.Placeable(0, 0, 4, 2, 12); };
    // A red brush and the pen the drawing starts with (black, a pixel wide).
    const MetafileWriter filled = MetafileWriter().Record(0x02FC, {0, 0xFF, 0, 0}).Record(0x012D, {0});
    // A 2 x 2 24-bit bitmap: its header and two rows of 8 bytes.
    std::vector<BYTE> tiny = InfoHeader(2, 2, 24);
    tiny.resize(tiny.size() + 16, 0x80);
    // A bitmap header naming 65535 x 65535 run-length pixels at 8 bits, its
    // 256 colours, and an end of bitmap.
    std::vector<BYTE> vast = InfoHeader(65535, 65535, 8, 1);
    vast.resize(vast.size() + 4 * 256, 0);
    Append(vast, {0, 1});
    // A bitmap set onto the device: colour use, scan lines, first scan line,
    // the bitmap's y and x, height, width, the destination's y and x, the
    // bitmap.
    auto setBits = [](int scans, int height, int width) {
        return std::vector<int>{0, scans, 0, 0, 0, height, width, 0, 0};
    };
    // A polygon of 3000 points swinging from one side of the coordinates to
    // the other.
    std::vector<int> points = {3000};
    for (int i = 0; i < 3000; ++i) {
        points.push_back(i % 2 ? -32768 : 32767);
        points.push_back(i * 21 % 65536 - 32768);
    }
    const struct
    {
        const char* what;
        std::vector<BYTE> file;
        int width, height; // the page when drawn
    } cases[] = {
        {"a filled rectangle far outside a small window",
         small(MetafileWriter(filled).Rectangle(-32768, 100, 32767, 32767)), 32, 16},
        {"a bitmap set onto a huge destination",
         small(MetafileWriter().Record(0x0D33, setBits(2, 32767, 32767), tiny)), 32, 16},
        // 20 x 10 units at 48 an inch: 40 x 20 pixels, two a unit.
        {"a bitmap set onto the device in a placeable box of two pixels a unit",
         MetafileWriter().Record(0x0D33, setBits(2, 16000, 16000), tiny).Placeable(0, 0, 20, 10, 48), 40, 20},
        {"a bitmap set onto the device naming 65535 x 65535 pixels",
         small(MetafileWriter().Record(0x0D33, setBits(65535, 2, 2), vast)), 32, 16},
        // A stretched bitmap (raster operation, colour use, the source's
        // height, width, y, x, the destination's height, width, y, x, the
        // bitmap) of 2 x 2 units, after the units grow to 32767 pixels.
        {"a stretched bitmap after a change of map mode and viewport extent",
         small(MetafileWriter()
                   .MapMode(8)
                   .WindowExtent(1, 1)
                   .ViewportExtent(32767, 32767)
                   .Record(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 2, 2, 0, 0}, tiny)),
         32, 16},
        {"a flood fill in a maze of one-pixel corridors", FloodFilledMaze(2000), 2000, 2000},
        // A pie: the end's y and x, the start's y and x, then the bounding
        // box's bottom, right, top, left.
        {"a pie over the whole range of coordinates",
         small(MetafileWriter(filled).Record(0x081A, {32767, 0, 0, 32767, 32767, 32767, -32768, -32768})), 32,
         16},
        // A rounded rectangle: the corners' height and width, then the
        // bottom, right, top, left.
        {"a rounded rectangle over the whole range of coordinates",
         small(MetafileWriter(filled).Record(0x061C, {30000, 30000, 32767, 32767, -32768, -32768})), 32, 16},
        {"a polygon of 3000 points over the whole range of coordinates",
         small(MetafileWriter(filled).Record(0x0324, points)), 32, 16},
    };
    constexpr std::size_t kCases = std::size(cases);
    struct
    {
        int result = -1;
        DWORD ms = 0;
        int width = 0, height = 0;
        std::string name;
    } outcome[kCases];
    LogCapture log;
    // A case's log line is found by its file's name, which a memory file takes
    // from its block's address: the blocks all live until the lines are
    // counted, so that no two cases share a name.
    std::vector<std::unique_ptr<MemoryFile>> files;
    for (const auto& k : cases)
        files.push_back(std::make_unique<MemoryFile>(k.file));
    const long long peakBefore = PeakMemory();
    std::vector<std::thread> loads;
    for (std::size_t i = 0; i < kCases; ++i)
        loads.emplace_back([&, i] {
            CFile& f = files[i]->file;
            CGraphicLoader loader;
            const DWORD start = platform::TimeGetTime();
            outcome[i].result = loader.LoadOLE(&f);
            outcome[i].ms = platform::TimeGetTime() - start;
            loader.GetSize(&outcome[i].width, &outcome[i].height);
            outcome[i].name = f.GetName();
        });
    for (std::thread& t : loads)
        t.join();
    // The pages come back (16 MB at most), not what the drawing took.
    EXPECT_LT(PeakMemory() - peakBefore, 1LL << 30);
    // Not a measure of speed: a bound on waiting, with room for a loaded
    // machine.
    const DWORD bound = platform::kMetafileTimeLimitMs + 5000;
    for (std::size_t i = 0; i < kCases; ++i) {
        const auto& k = cases[i];
        const auto& o = outcome[i];
        EXPECT_LE(o.ms, bound) << k.what;
        ASSERT_TRUE(o.result == 0 || o.result == 2) << k.what << ": " << o.result;
        std::size_t lines = 0;
        for (const std::string& l : log.Lines())
            lines += l.find(o.name) != std::string::npos;
        if (o.result == 0) {
            EXPECT_EQ(o.width, k.width) << k.what;
            EXPECT_EQ(o.height, k.height) << k.what;
            EXPECT_EQ(lines, 0u) << k.what;
        } else {
            EXPECT_EQ(lines, 1u) << k.what << ": " << log.With(o.name);
        }
    }
}

// A plain metafile: the records of `m`, then `count` copies of one more
// record, then the end record; made in place, so that a file of millions of
// records costs only its bytes.
std::vector<BYTE> WithRecordRepeated(const MetafileWriter& m, unsigned function,
                                     const std::vector<int>& params, std::size_t count)
{
    const std::vector<BYTE> head = m.File();
    const std::vector<BYTE> one = MetafileWriter().Record(function, params).File();
    const std::size_t header = 18, end = 6;
    std::vector<BYTE> f;
    f.reserve(head.size() + (one.size() - header - end) * count);
    f.insert(f.end(), head.begin(), head.end() - end);
    for (std::size_t i = 0; i < count; ++i)
        f.insert(f.end(), one.begin() + header, one.end() - end);
    f.insert(f.end(), head.end() - end, head.end());
    Put32(f, 6, f.size() / 2);
    return f;
}

// A restore of the saved state is 8 bytes of file and, told to libwmf with
// the mapping it leaves, 46 bytes of the painter's copy. A file of six million
// of them (48 MB) is refused as soon as its copy would pass what the painter
// takes, before any of that copy is made: the load, the file itself included,
// raises the process's peak memory by less than kLoadPeak.
TEST(MetafilePicture, AFileOfMillionsOfRestoresIsRefusedBeforeItsCopyIsMade)
{
    constexpr long long kLoadPeak = 200LL << 20;
    ResetPeakMemory();
    const long long before = StatusBytes("VmRSS:");
    ASSERT_LT(PeakMemory() - before, 1LL << 20) << "the high mark was not set back";
    std::string why;
    {
        const std::vector<BYTE> file =
            WithRecordRepeated(MetafileWriter().WindowExtent(40, 20), 0x0127, {-1}, 6'000'000);
        ASSERT_EQ(file.size(), 18 + 10 + 8 * 6'000'000u + 6);
        EXPECT_EQ(platform::DecodePicture(file.data(), file.size(), &why), nullptr);
    }
    EXPECT_NE(why.find("copy"), std::string::npos) << why;
    EXPECT_LT(PeakMemory() - before, kLoadPeak) << why;
}

// The walk ends at its limits: the copy is made when it holds just the bytes
// it may, refused when it would hold one more, and no walk goes on past its
// deadline.
TEST(MetafilePicture, TheWalkStopsAtTheCopysLimitAndAtTheDeadline)
{
    using platform::pictures::MetafilePlan;
    using platform::pictures::PlanMetafile;
    const std::vector<BYTE> file =
        RedRectangle(MetafileWriter().WindowOrigin(0, 0).WindowExtent(40, 20), 10, 4, 30, 16).File();
    const long long later = platform::MonotonicMs() + 3'600'000;
    MetafilePlan plan;
    std::string why;
    ASSERT_TRUE(PlanMetafile(file.data(), file.size(), {SIZE_MAX, later}, &plan, &why)) << why;
    const std::size_t copy = plan.records.size();
    const struct
    {
        const char* what;
        platform::pictures::MetafileWalkLimits limits;
        const char* refusal; // in the reason, or null when the plan is made
    } cases[] = {
        {"a limit of the copy's size", {copy, later}, nullptr},
        {"a limit a byte smaller", {copy - 1, later}, "would pass"},
        {"a deadline that has come", {SIZE_MAX, platform::MonotonicMs()}, "time ran out"},
    };
    for (const auto& k : cases) {
        MetafilePlan p;
        why.clear();
        const bool planned = PlanMetafile(file.data(), file.size(), k.limits, &p, &why);
        EXPECT_EQ(planned, k.refusal == nullptr) << k.what << ": " << why;
        if (planned) {
            EXPECT_EQ(p.records, plan.records) << k.what;
        } else {
            EXPECT_NE(why.find(k.refusal), std::string::npos) << k.what << ": " << why;
        }
    }
}

// Text of `length` W's at (0, 0), after a font of this height (none when
// fontHeight is null), in a placeable box of 40 x 20 units at `inch` units an
// inch (96: a pixel a unit).
std::vector<BYTE> TextFile(const int* fontHeight, std::size_t length, int inch)
{
    MetafileWriter m;
    if (fontHeight) m.Font(*fontHeight);
    return m.Text(0, 0, std::string(length, 'W')).Placeable(0, 0, 40, 20, inch);
}

// libwmf draws text at 12 units before the metafile chooses a font, and its
// drawing of text in a font of height 0 never ends (the box it clears behind
// the text has no bounds). The walk counts both as 12 units high, and the
// painter is given a font of height 0 as one of 12 units. At 8 pixels a unit
// (12 units an inch) a character covers 96 x 96 pixels: 1820 of them are
// within the 2^24 pixels text may cover, 1821 are not.
TEST(MetafilePicture, TextWithoutAFontOrInAFontOfHeight0Is12UnitsHigh)
{
    const int zero = 0, twelve = 12;
    const struct
    {
        const char* what;
        const int* fontHeight;
        std::size_t length;
        bool planned;
    } cases[] = {
        {"no font, 1820 characters", nullptr, 1820, true},
        {"no font, 1821 characters", nullptr, 1821, false},
        {"a font of height 0, 1820 characters", &zero, 1820, true},
        {"a font of height 0, 1821 characters", &zero, 1821, false},
    };
    for (const auto& k : cases) {
        const std::vector<BYTE> file = TextFile(k.fontHeight, k.length, 12);
        platform::pictures::MetafilePlan plan;
        std::string why;
        EXPECT_EQ(platform::pictures::PlanMetafile(
                      file.data(), file.size(), {SIZE_MAX, platform::MonotonicMs() + 3'600'000}, &plan, &why),
                  k.planned)
            << k.what << ": " << why;
        if (!k.planned) {
            EXPECT_NE(why.find("text"), std::string::npos) << k.what << ": " << why;
        }
    }
    // At a pixel a unit: drawn, as in a font of 12 units.
    const auto zeroHigh = Decode(TextFile(&zero, 2, 96));
    const auto twelveHigh = Decode(TextFile(&twelve, 2, 96));
    ASSERT_NE(zeroHigh, nullptr);
    ASSERT_NE(twelveHigh, nullptr);
    EXPECT_NE(std::count(twelveHigh->pixels.begin(), twelveHigh->pixels.end(), BYTE{0xFF}),
              static_cast<long>(twelveHigh->pixels.size()))
        << "no text drawn";
    EXPECT_EQ(zeroHigh->pixels, twelveHigh->pixels);
}

// An enhanced metafile: its header record (type 1, 108 bytes: bounds, frame,
// the signature " EMF", version, size, records, handles, ...) and the end
// record (type 14).
TEST(GraphicLoaderPicture, EnhancedMetafilesAreNotRead)
{
    std::vector<BYTE> emf(108, 0);
    Put32(emf, 0, 1);
    Put32(emf, 4, 108);
    Put32(emf, 16, 39); // bounds to (39, 19)
    Put32(emf, 20, 19);
    Put32(emf, 32, 1058); // frame in 0.01 mm
    Put32(emf, 36, 529);
    Put32(emf, 40, 0x464D4520);
    Put32(emf, 44, 0x10000);
    Put32(emf, 48, 108 + 20);
    Put32(emf, 52, 2);
    Put32(emf, 56, 1);
    std::vector<BYTE> end(20, 0);
    Put32(end, 0, 14);
    Put32(end, 4, 20);
    Put32(end, 16, 20);
    Append(emf, end);
    EXPECT_EQ(Decode(emf), nullptr);
    MemoryFile f(emf);
    CGraphicLoader loader;
    EXPECT_EQ(loader.LoadOLE(&f.file), 2);
    EXPECT_EQ(loader.Load(&f.file), 1);
    int w = 0, h = 0;
    EXPECT_EQ(loader.GetSize(&w, &h), 1);
}

// ---- plug-ins

// The made-up "vtx" picture: "VTX1", width, height, then red, green, blue per
// pixel, top row first; padded with zeros to the given size.
std::vector<BYTE> VtxFile(int w, int h, std::size_t size)
{
    std::vector<BYTE> v = {'V', 'T', 'X', '1', 0, 0, 0, 0, 0, 0, 0, 0};
    Put32(v, 4, static_cast<unsigned long>(w));
    Put32(v, 8, static_cast<unsigned long>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Append(v, {static_cast<BYTE>(x * 40), static_cast<BYTE>(y * 50), static_cast<BYTE>(x + y)});
    v.resize(size, 0);
    return v;
}

class GraphicLoaderPlugin : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_strSaved = GetCurrentDir();
        SetCurrentDir(m_tree.Kit());
        m_strLog = ScratchPath("plugin-ErrorLog.txt");
        std::remove(m_strLog.c_str());
        Err.SetFileName(m_strLog);
    }
    void TearDown() override
    {
        SetCurrentDir(m_strSaved);
        Err.SetFileName(ScratchPath("test-ErrorLog.txt"));
        std::remove(m_strLog.c_str());
    }
    void InstallPlugin(const std::u8string& name)
    {
        std::filesystem::create_directories(m_tree.Path(u8"spi"));
        std::filesystem::copy_file(BuildPath("test-plugins/ifvtx.spi"), m_tree.Path(u8"spi/" + name),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    int LoadFile(const std::u8string& name, const std::vector<BYTE>& bytes, CGraphicLoader& loader,
                 CFile& file)
    {
        m_tree.Put(name, bytes);
        EXPECT_EQ(file.Read(std::string(name.begin(), name.end())), 0);
        return loader.Load(&file);
    }

    TempTree m_tree{"graphic-loader-plugins"};
    std::string m_strSaved;
    std::string m_strLog;
};

TEST_F(GraphicLoaderPlugin, ReadsItsExtensionFromFilesOfAtLeast2048Bytes)
{
    InstallPlugin(u8"ifvtx.spi");
    CFile file;
    CGraphicLoader loader;
    ASSERT_EQ(LoadFile(u8"a.vtx", VtxFile(5, 3, 2048), loader, file), 0);
    int w = 0, h = 0;
    ASSERT_EQ(loader.GetSize(&w, &h), 0);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    std::vector<DWORD> pixels(15, 0xEEEEEEEE);
    platform::DrawContext dc(reinterpret_cast<BYTE*>(pixels.data()), 20, 5, 3, platform::kFormatBgrx32);
    ASSERT_EQ(loader.Draw(&dc), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(pixels[y * 5 + x], static_cast<DWORD>((x * 40) << 16 | (y * 50) << 8 | (x + y)));
    EXPECT_EQ(loader.CopyTo32(pixels.data(), 20), 1); // not a bitmap

    CFile small;
    CGraphicLoader refused;
    EXPECT_EQ(LoadFile(u8"b.vtx", VtxFile(5, 3, 2000), refused, small), 1);
}

TEST_F(GraphicLoaderPlugin, KeepsTheExtensionsCaseAndSkipsFilesThatAreNotLibraries)
{
    // The exact name wins over names that differ only in case.
    InstallPlugin(u8"ifVTX.spi");
    m_tree.Put(u8"spi/ifvtx.spi", std::string("not a shared object"));
    {
        CFile file;
        CGraphicLoader loader;
        EXPECT_EQ(LoadFile(u8"upper.VTX", VtxFile(2, 2, 4096), loader, file), 0);
    }
    {
        CFile file;
        CGraphicLoader loader;
        EXPECT_EQ(LoadFile(u8"lower.vtx", VtxFile(2, 2, 4096), loader, file), 1);
        EXPECT_NE(Err.GetLastMessage().find("CGraphicLoader::LoadPlugin"), std::string::npos);
        EXPECT_NE(Err.GetLastMessage().find("ifvtx.spi"), std::string::npos);
    }
}

TEST_F(GraphicLoaderPlugin, NoPluginNoLogAndNotItsFormat)
{
    {
        CFile file;
        CGraphicLoader loader;
        EXPECT_EQ(LoadFile(u8"a.vtx", VtxFile(2, 2, 4096), loader, file), 1);
        EXPECT_FALSE(std::filesystem::exists(m_strLog)); // nothing logged
    }
    InstallPlugin(u8"ifvtx.spi");
    CFile file;
    CGraphicLoader loader;
    std::vector<BYTE> other = VtxFile(2, 2, 4096);
    other[3] = '2';
    EXPECT_EQ(LoadFile(u8"other.vtx", other, loader, file), 1);
}

TEST_F(GraphicLoaderPlugin, AnExtensionWithADriveColonFindsNoPlugin)
{
    // A name with a colon would not be made relative to the game folder; a
    // plug-in beside the process would be found instead.
    const std::filesystem::path beside = std::filesystem::current_path() / "spi";
    std::filesystem::create_directories(beside);
    std::filesystem::copy_file(BuildPath("test-plugins/ifvtx.spi"), beside / "ifv:x.spi",
                               std::filesystem::copy_options::overwrite_existing);
    // A file whose extension is "v:x" (such names only come from archives).
    class ColonFile : public CFile
    {
      public:
        std::string GetSuffix() override { return "v:x"; }
    };
    ColonFile file;
    CGraphicLoader loader;
    EXPECT_EQ(LoadFile(u8"a.vtx", VtxFile(2, 2, 4096), loader, file), 1);
    EXPECT_FALSE(std::filesystem::exists(m_strLog)); // not even tried
    std::filesystem::remove(beside / "ifv:x.spi");
}

// ---- factories

TEST(GraphicLoaderFactory, MakesLoaders)
{
    ASSERT_NE(GraphicLoaderFactory().GetFactory(), nullptr);
    std::unique_ptr<CGraphicLoader> loader(GraphicLoaderFactory().GetFactory()->Create());
    ASSERT_NE(loader, nullptr);
    int w = 0, h = 0;
    EXPECT_EQ(loader->GetSize(&w, &h), 1);
}

class CreatePlaneTest : public drawtest::ScreenTest
{
};

TEST_F(CreatePlaneTest, MakesAnEmptyFastPlaneForAFastScreen)
{
    SetDisplay(3);
    std::unique_ptr<CPlaneBase> plane(CreatePlane());
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetPlaneKind(), 3);
    EXPECT_FALSE(plane->IsLoaded());
    int w = -1, h = -1;
    plane->GetSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST(CreatePlane, NothingWithoutAScreen)
{
    EXPECT_EQ(CreatePlane(), nullptr);
}

class DIBPlaneFactory : public CPlaneBaseFactory
{
  public:
    CPlaneBase* CreatePlane() override { return new CDIB32; }
};

TEST(CreatePlane, AnInstalledFactoryComesFirst)
{
    PlaneBaseFactory().Add(new DIBPlaneFactory, true);
    std::unique_ptr<CPlaneBase> plane(CreatePlane());
    PlaneBaseFactory().Release();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetPlaneKind(), 2);
    EXPECT_EQ(CreatePlane(), nullptr);
}

} // namespace

// The graphic loader: which reader takes a file, the checks a bitmap passes
// before it is taken, sizes, the 32-bit copy, palettes, the picture decoders,
// image plug-ins, and the plane factory.
#include "ImageTestSupport.h"

#include "log/CErrorLog.h"
#include "dib/CDIB32.h"
#include "draw/CFastPlane.h"
#include "draw/CGraphicLoader.h"
#include "draw/CPlaneBaseFactory.h"
#include "draw/DrawTestSupport.h"
#include "file/CFile.h"
#include "file/FilePath.h"
#include "file/TempTree.h"
#include "platform/display/DrawContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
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
TEST(GraphicLoaderPicture, DecodesPngGifAndJpeg)
{
    for (const char* name : {"picture.png", "alpha.png", "picture.gif", "interlaced.gif", "picture.jpg"}) {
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

// Every bitmap layout loaded into planes of every surface layout: fast planes
// loaded on each display type (3-8 in the display's own format, and the 8-bit
// display's 555 planes), and the alpha layouts 10-13 filled from a DIB.
#include "ImageTestSupport.h"

#include "dib/CDIB32.h"
#include "draw/DrawTestSupport.h"
#include "file/TempTree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace imagetest;

namespace {

struct Variant
{
    std::string file;         // a fixture, or a file made below
    std::vector<Rgb> colours; // what the plane must show, top row first
};

// The pixel indexes of the 4-bit fixture, top row first.
std::vector<int> Pal4Indexes(const std::vector<BYTE>& file)
{
    const std::size_t offset = file[10] | file[11] << 8;
    const std::size_t stride = 12; // 20 pixels of 4 bits, padded to 4 bytes
    std::vector<int> idx;
    for (int y = 0; y < kH; ++y) {
        const BYTE* row = &file[offset + (kH - 1 - y) * stride];
        for (int x = 0; x < kW; ++x)
            idx.push_back((row[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF);
    }
    return idx;
}

// The layouts ImageMagick does not write, made here from the colours of the
// ImageMagick fixtures, written into the tree; each with what it must show.
std::vector<Variant> HandMadeVariants(const TempTree& tree)
{
    std::vector<Variant> out;
    const std::vector<Rgb> source = ExpectedColours("bgr24.bmp");
    auto put = [&](const std::string& name, const std::vector<BYTE>& bytes, const std::vector<Rgb>& shown) {
        tree.Put(std::u8string(name.begin(), name.end()), bytes);
        out.push_back({tree.Kit() + name, shown});
    };

    // 24 bits, top row stored first.
    std::vector<BYTE> rows;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            Append(rows, {source[y * kW + x].b, source[y * kW + x].g, source[y * kW + x].r});
    put("topdown24.bmp", BmpFile(InfoHeader(kW, -kH, 24), rows), source);

    // 8 bits through a table, top row first.
    std::vector<BYTE> table;
    std::vector<BYTE> indexes;
    std::map<DWORD, int> slot;
    for (const Rgb& c : source) {
        const DWORD key = c.r << 16 | c.g << 8 | c.b;
        if (!slot.count(key)) {
            slot[key] = static_cast<int>(slot.size());
            Append(table, {c.b, c.g, c.r, 0});
        }
        indexes.push_back(static_cast<BYTE>(slot[key]));
    }
    std::vector<BYTE> info8 = InfoHeader(kW, -kH, 8, 0, static_cast<unsigned>(slot.size()));
    Append(info8, table);
    put("topdown8.bmp", BmpFile(info8, indexes), source);

    // 16 bits without masks (5-5-5) and with 5-6-5 masks after a 40-byte
    // header; rows of 40 bytes, bottom row first.
    std::vector<BYTE> words555, words565;
    std::vector<Rgb> shown555, shown565;
    for (const Rgb& c : source) {
        shown555.push_back(Through555(c));
        shown565.push_back(Through565(c));
    }
    for (int y = kH - 1; y >= 0; --y) {
        for (int x = 0; x < kW; ++x) {
            const Rgb& c = source[y * kW + x];
            const unsigned w5 = (c.r >> 3) << 10 | (c.g >> 3) << 5 | c.b >> 3;
            const unsigned w6 = (c.r >> 3) << 11 | (c.g >> 2) << 5 | c.b >> 3;
            Append(words555, {static_cast<BYTE>(w5), static_cast<BYTE>(w5 >> 8)});
            Append(words565, {static_cast<BYTE>(w6), static_cast<BYTE>(w6 >> 8)});
        }
    }
    put("rgb555.bmp", BmpFile(InfoHeader(kW, kH, 16), words555), shown555);
    std::vector<BYTE> info565 = InfoHeader(kW, kH, 16, 3);
    Append(info565, {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0});
    put("masks565.bmp", BmpFile(info565, words565), shown565);

    // Run-length 4 bits: the 4-bit fixture's pixels, each row as a run of its
    // first pixel and its other 19 pixels stored (10 bytes, no padding).
    const std::vector<BYTE> pal4 = ReadBytes(ImageFixture("pal4.bmp"));
    const std::vector<int> idx = Pal4Indexes(pal4);
    std::vector<BYTE> rle;
    for (int y = kH - 1; y >= 0; --y) {
        const int* p = &idx[y * kW];
        Append(rle, {1, static_cast<BYTE>(p[0] << 4 | p[0]), 0, 19});
        for (int x = 1; x < kW; x += 2)
            rle.push_back(static_cast<BYTE>(p[x] << 4 | (x + 1 < kW ? p[x + 1] : 0)));
        Append(rle, {0, 0});
    }
    Append(rle, {0, 1});
    std::vector<BYTE> info4 = InfoHeader(kW, kH, 4, 2, 16);
    Append(info4, std::vector<BYTE>(pal4.begin() + 54, pal4.begin() + 54 + 64));
    put("rle4.bmp", BmpFile(info4, rle), ExpectedColours("pal4.bmp"));
    return out;
}

std::vector<Variant> AllVariants(const TempTree& tree)
{
    std::vector<Variant> v;
    for (const char* name : {"bgr24.bmp", "core24.bmp", "pal8.bmp", "rle8.bmp", "pal4.bmp", "pal1.bmp",
                             "mask555.bmp", "mask565.bmp", "bgra32.bmp", "mask32.bmp"}) {
        std::vector<Rgb> shown = ExpectedColours(name);
        const std::string n = name;
        for (Rgb& c : shown)
            c = n == "mask565.bmp" ? Through565(c) : n == "mask555.bmp" ? Through555(c) : c;
        v.push_back({KitFixture(name), shown});
    }
    for (Variant& h : HandMadeVariants(tree))
        v.push_back(h);
    return v;
}

void ExpectPlaneShows(CFastPlane& plane, int type, const std::vector<Rgb>& colours, const std::string& what)
{
    ASSERT_EQ(plane.GetSurfaceType(), type) << what;
    int w = 0, h = 0;
    plane.GetSize(&w, &h);
    ASSERT_EQ(w, kW) << what;
    ASSERT_EQ(h, kH) << what;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            std::vector<BYTE> px = drawtest::GetPixel(plane, x, y);
            const std::vector<BYTE> expected = PixelBytes(type, colours[y * kW + x]);
            px.resize(expected.size());
            ASSERT_EQ(px, expected) << what << " on type " << type << " at " << x << "," << y;
        }
    }
}

class BmpVariants : public drawtest::ScreenTest
{
  protected:
    TempTree m_tree{"bmp-variants"};
};

TEST_F(BmpVariants, LoadIntoFastPlanesOnEveryDisplayType)
{
    const std::vector<Variant> variants = AllVariants(m_tree);
    for (int display : {2, 3, 4, 5, 6, 7, 8}) {
        SetDisplay(display);
        const int type = display == 2 ? 4 : display; // an 8-bit display loads into 555 planes
        for (const Variant& v : variants) {
            CFastPlane plane;
            ASSERT_EQ(plane.Load(v.file, false), 0) << v.file << " on display " << display;
            EXPECT_TRUE(plane.IsLoaded());
            EXPECT_FALSE(plane.IsAlpha());
            ExpectPlaneShows(plane, type, v.colours, v.file);
        }
    }
}

TEST_F(BmpVariants, ReachTheAlphaLayoutsThroughADIB)
{
    SetDisplay(3);
    for (const Variant& v : AllVariants(m_tree)) {
        for (bool section : {false, true}) {
            CDIB32 dib;
            dib.GetDIB32BasePtr()->UseDIBSection(section);
            ASSERT_EQ(dib.Load(v.file, false), 0) << v.file;
            for (int type : {10, 11, 12, 13}) {
                CFastPlane plane;
                ASSERT_EQ(plane.CreateMemoryPlane(kW, kH, type), 0);
                ASSERT_EQ(plane.BltFromDIB32(&dib, 0, 0), 0);
                ExpectPlaneShows(plane, type, v.colours, v.file); // opaque: the DIB has no alpha
            }
        }
    }
}

} // namespace

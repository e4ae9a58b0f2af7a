#pragma once

// Helpers of the image tests: the fixtures made by ImageMagick
// (tests/fixtures/images/make-fixtures.sh) with the colours ImageMagick reads
// back from them, hand-made bitmaps, and the pixel bytes each surface type
// holds for a colour, written straight from the table of surface types.
#include "platform/files/FileSystem.h"
#include "platform/Types.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace imagetest {

// The size of the ImageMagick fixtures.
constexpr int kW = 20;
constexpr int kH = 6;

struct Rgb
{
    BYTE r, g, b;
};

inline std::vector<BYTE> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ImageFixture(const std::string& name)
{
    return FixturePath("images/" + name);
}

// The kit's (absolute, "Z:") name of a fixture.
inline std::string KitFixture(const std::string& name)
{
    return platform::SystemToKitPath(ImageFixture(name));
}

// The colours ImageMagick reads from a fixture, top row first.
inline std::vector<Rgb> ExpectedColours(const std::string& name)
{
    const std::vector<BYTE> raw = ReadBytes(ImageFixture(name + ".rgb"));
    EXPECT_EQ(raw.size(), static_cast<std::size_t>(kW * kH * 3)) << name;
    std::vector<Rgb> out;
    for (std::size_t i = 0; i + 2 < raw.size(); i += 3)
        out.push_back(Rgb{raw[i], raw[i + 1], raw[i + 2]});
    return out;
}

// The colour a bitmap of 5-bit (or 6-bit green) channels gives: the channel
// bits shifted up with zeros below. ImageMagick scales them to 0-255, which
// keeps the channel bits on top.
inline Rgb Through565(Rgb c)
{
    return Rgb{static_cast<BYTE>(c.r & 0xF8), static_cast<BYTE>(c.g & 0xFC), static_cast<BYTE>(c.b & 0xF8)};
}
inline Rgb Through555(Rgb c)
{
    return Rgb{static_cast<BYTE>(c.r & 0xF8), static_cast<BYTE>(c.g & 0xF8), static_cast<BYTE>(c.b & 0xF8)};
}

// The bytes of one pixel of the surface type for the colour (and, for the
// alpha layouts, the 8-bit alpha): the layouts of the surface type table.
// Types 10 and 11 give three bytes (the fourth is never written).
inline std::vector<BYTE> PixelBytes(int type, Rgb c, int alpha = 255)
{
    const unsigned r = c.r, g = c.g, b = c.b;
    const unsigned w565 = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
    const unsigned w555 = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
    auto lo = [](unsigned w) { return static_cast<BYTE>(w & 0xFF); };
    auto hi = [](unsigned w) { return static_cast<BYTE>(w >> 8); };
    const BYTE a = static_cast<BYTE>(alpha);
    switch (type) {
    case 3:
        return {lo(w565), hi(w565)};
    case 4:
        return {lo(w555), hi(w555)};
    case 5:
        return {c.b, c.g, c.r};
    case 6:
        return {c.r, c.g, c.b};
    case 7:
        return {c.b, c.g, c.r, 0};
    case 8:
        return {c.r, c.g, c.b, 0};
    case 10:
        return {lo(w565), hi(w565), static_cast<BYTE>(alpha >> 4)};
    case 11:
        return {lo(w555), hi(w555), static_cast<BYTE>(alpha >> 4)};
    case 12:
        return {c.b, c.g, c.r, a};
    case 13:
        return {c.r, c.g, c.b, a};
    default:
        ADD_FAILURE() << "no pixel bytes for type " << type;
        return {};
    }
}

// A bitmap file: the 14-byte file header, then info (header, masks, colour
// table), then the pixel rows. The bits offset is 14 + info's size unless
// given.
inline std::vector<BYTE> BmpFile(const std::vector<BYTE>& info, const std::vector<BYTE>& bits,
                                 long offset = -1)
{
    std::vector<BYTE> f = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::size_t size = 14 + info.size() + bits.size();
    const unsigned long off = offset < 0 ? 14 + info.size() : static_cast<unsigned long>(offset);
    for (int k = 0; k < 4; ++k) {
        f[2 + k] = static_cast<BYTE>(size >> (8 * k));
        f[10 + k] = static_cast<BYTE>(off >> (8 * k));
    }
    f.insert(f.end(), info.begin(), info.end());
    f.insert(f.end(), bits.begin(), bits.end());
    return f;
}

// Little-endian fields written into a file built in a test.
inline void Put16(std::vector<BYTE>& v, std::size_t at, unsigned value)
{
    v[at] = static_cast<BYTE>(value);
    v[at + 1] = static_cast<BYTE>(value >> 8);
}
inline void Put32(std::vector<BYTE>& v, std::size_t at, unsigned long value)
{
    for (int k = 0; k < 4; ++k)
        v[at + k] = static_cast<BYTE>(value >> (8 * k));
}

// A 40-byte bitmap header.
inline std::vector<BYTE> InfoHeader(long width, long height, int bitCount, unsigned compression = 0,
                                    unsigned coloursUsed = 0)
{
    std::vector<BYTE> h(40, 0);
    Put32(h, 0, 40);
    Put32(h, 4, static_cast<unsigned long>(width));
    Put32(h, 8, static_cast<unsigned long>(height));
    h[12] = 1;
    h[14] = static_cast<BYTE>(bitCount);
    Put32(h, 16, compression);
    Put32(h, 32, coloursUsed);
    return h;
}

inline void Append(std::vector<BYTE>& v, const std::vector<BYTE>& more)
{
    v.insert(v.end(), more.begin(), more.end());
}

} // namespace imagetest

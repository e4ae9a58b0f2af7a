#pragma once

// Icon files and Windows metafiles built in the tests, straight from the
// formats' definitions: an icon's directory and its bitmap images (colour
// rows and mask, bottom row first), and a metafile's headers and records.
#include "ImageTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace imagetest {

// ---- icons

// One image of an icon file, as its directory entry tells it (the sizes and
// depth there are hints; 0 stands for 256 pixels).
struct IconEntry
{
    std::vector<BYTE> image;
    int width = 0;
    int height = 0;
    int bitCount = 0;
};

// The file: reserved 0, type 1, count; 16 bytes per entry (width, height,
// colour count, reserved, planes, bit count, the image's size, its offset);
// then the images in order.
inline std::vector<BYTE> IconFile(const std::vector<IconEntry>& entries)
{
    std::vector<BYTE> f(6 + 16 * entries.size(), 0);
    Put16(f, 2, 1);
    Put16(f, 4, static_cast<unsigned>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const IconEntry& e = entries[i];
        const std::size_t at = 6 + 16 * i;
        f[at] = static_cast<BYTE>(e.width);
        f[at + 1] = static_cast<BYTE>(e.height);
        Put16(f, at + 4, 1);
        Put16(f, at + 6, static_cast<unsigned>(e.bitCount));
        Put32(f, at + 8, e.image.size());
        Put32(f, at + 12, f.size());
        Append(f, e.image);
    }
    return f;
}

// A bitmap image of an icon: a 40-byte header whose height is twice the
// image's, the colour table (blue, green, red, 0 per entry), the colour rows
// and the mask rows, each bottom row first and padded to 32 bits. values[y *
// width + x] is the pixel at (x, y), y from the top: a colour index up to 8
// bits per pixel, 0x7RRRRRGGGGGBBBBB at 16, 0xRRGGBB at 24 and 0xAARRGGBB at
// 32. masked[i] marks a transparent pixel (mask bit 1).
inline std::vector<BYTE> IconBitmap(int width, int height, int bitCount, const std::vector<Rgb>& palette,
                                    const std::vector<std::uint32_t>& values, const std::vector<bool>& masked)
{
    std::vector<BYTE> v = InfoHeader(width, 2L * height, bitCount, 0, static_cast<unsigned>(palette.size()));
    for (const Rgb& c : palette)
        Append(v, {c.b, c.g, c.r, 0});
    const std::size_t stride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
    for (int y = height - 1; y >= 0; --y) {
        std::vector<BYTE> row(stride, 0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value = values[static_cast<std::size_t>(y) * width + x];
            if (bitCount <= 8) {
                const int bit = x * bitCount; // leftmost pixel in the high bits
                row[bit / 8] |= static_cast<BYTE>(value << (8 - bitCount - bit % 8));
            } else {
                for (int k = 0; k < bitCount / 8; ++k)
                    row[static_cast<std::size_t>(x) * (bitCount / 8) + k] =
                        static_cast<BYTE>(value >> (8 * k));
            }
        }
        Append(v, row);
    }
    const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    for (int y = height - 1; y >= 0; --y) {
        std::vector<BYTE> row(maskStride, 0);
        for (int x = 0; x < width; ++x)
            if (masked[static_cast<std::size_t>(y) * width + x])
                row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        Append(v, row);
    }
    return v;
}

// A width x height image of one colour, at 8 bits (one palette entry) or 24
// or 32 bits per pixel, nothing masked.
inline IconEntry SolidIcon(int width, int height, int bitCount, Rgb c)
{
    const std::size_t n = static_cast<std::size_t>(width) * height;
    const std::uint32_t direct = static_cast<std::uint32_t>(c.r) << 16 | c.g << 8 | c.b;
    const std::uint32_t value = bitCount <= 8 ? 0 : bitCount == 32 ? 0xFF000000 | direct : direct;
    const std::vector<Rgb> palette = bitCount <= 8 ? std::vector<Rgb>{c} : std::vector<Rgb>{};
    return IconEntry{IconBitmap(width, height, bitCount, palette, std::vector<std::uint32_t>(n, value),
                                std::vector<bool>(n, false)),
                     width, height, bitCount};
}

// ---- metafiles

// Records of a Windows metafile: size in words, function, parameters (16-bit
// words; coordinates are given y before x).
class MetafileWriter
{
  public:
    MetafileWriter& Record(unsigned function, const std::vector<int>& params)
    {
        std::vector<BYTE> r(6, 0);
        Put32(r, 0, 3 + params.size());
        Put16(r, 4, function);
        for (int p : params)
            Append(r, {static_cast<BYTE>(p), static_cast<BYTE>(static_cast<unsigned>(p) >> 8)});
        m_records.push_back(r);
        return *this;
    }
    // A record whose parameters end in bytes (a bitmap), padded to a word.
    MetafileWriter& Record(unsigned function, std::vector<int> params, const std::vector<BYTE>& tail)
    {
        for (std::size_t i = 0; i < tail.size(); i += 2)
            params.push_back(tail[i] | (i + 1 < tail.size() ? tail[i + 1] << 8 : 0));
        return Record(function, params);
    }
    // 1 text, 2 to 6 the metric and English modes, 7 isotropic, 8 anisotropic.
    MetafileWriter& MapMode(int mode) { return Record(0x0103, {mode}); }
    MetafileWriter& WindowOrigin(int x, int y) { return Record(0x020B, {y, x}); }
    MetafileWriter& WindowExtent(int x, int y) { return Record(0x020C, {y, x}); }
    MetafileWriter& ViewportOrigin(int x, int y) { return Record(0x020D, {y, x}); }
    MetafileWriter& ViewportExtent(int x, int y) { return Record(0x020E, {y, x}); }
    // A solid brush (style 0, the colour as red, green | blue << 8, hatch 0)
    // and a pen that draws nothing (style 5), made and selected: objects 0
    // and 1.
    MetafileWriter& SolidBrushNoPen(Rgb c)
    {
        Record(0x02FC, {0, c.r | c.g << 8, c.b, 0});
        Record(0x012D, {0});
        Record(0x02FA, {5, 0, 0, 0, 0});
        return Record(0x012D, {1});
    }
    // Object 0 deleted and a solid brush made in its place, and selected.
    MetafileWriter& ChangeBrush(Rgb c)
    {
        Record(0x01F0, {0});
        Record(0x02FC, {0, c.r | c.g << 8, c.b, 0});
        return Record(0x012D, {0});
    }
    MetafileWriter& Rectangle(int left, int top, int right, int bottom)
    {
        return Record(0x041B, {bottom, right, top, left});
    }
    // A font of this height made (height, width 0, escapement, orientation,
    // weight 400, four words of flags, 32 bytes of face name, all 0) as the
    // first object, 0, and selected.
    MetafileWriter& Font(int height)
    {
        std::vector<int> font = {height, 0, 0, 0, 400, 0, 0, 0, 0};
        font.resize(font.size() + 16, 0);
        Record(0x02FB, font);
        return Record(0x012D, {0});
    }
    // Text out at (x, y): its length, the characters (padded to a word), y, x.
    MetafileWriter& Text(int x, int y, const std::string& text)
    {
        std::vector<int> params = {static_cast<int>(text.size())};
        for (std::size_t i = 0; i < text.size(); i += 2)
            params.push_back(static_cast<BYTE>(text[i]) |
                             (i + 1 < text.size() ? static_cast<BYTE>(text[i + 1]) << 8 : 0));
        params.push_back(y);
        params.push_back(x);
        return Record(0x0521, params);
    }

    // The metafile: the placeable header when a box is given (key, handle 0,
    // left, top, right, bottom, units per inch, reserved 0, the checksum: the
    // exclusive or of the ten words before it), the metafile header (type 1,
    // 9 words, version 0x300, the file's size in words, 2 objects, the
    // largest record, 0), the records and the end record.
    std::vector<BYTE> File() const { return Build(false, 0, 0, 0, 0, 0); }
    std::vector<BYTE> Placeable(int left, int top, int right, int bottom, int inch) const
    {
        return Build(true, left, top, right, bottom, inch);
    }

  private:
    std::vector<BYTE> Build(bool placeable, int left, int top, int right, int bottom, int inch) const
    {
        std::vector<BYTE> body;
        std::size_t largest = 3;
        for (const std::vector<BYTE>& r : m_records) {
            Append(body, r);
            largest = std::max(largest, r.size() / 2);
        }
        Append(body, {3, 0, 0, 0, 0, 0});
        std::vector<BYTE> header(18, 0);
        Put16(header, 0, 1);
        Put16(header, 2, 9);
        Put16(header, 4, 0x300);
        Put32(header, 6, (header.size() + body.size()) / 2);
        Put16(header, 10, 2);
        Put32(header, 12, largest);
        std::vector<BYTE> f;
        if (placeable) {
            f.assign(22, 0);
            Put32(f, 0, 0x9AC6CDD7);
            Put16(f, 6, static_cast<unsigned>(left));
            Put16(f, 8, static_cast<unsigned>(top));
            Put16(f, 10, static_cast<unsigned>(right));
            Put16(f, 12, static_cast<unsigned>(bottom));
            Put16(f, 14, static_cast<unsigned>(inch));
            unsigned sum = 0;
            for (int k = 0; k < 10; ++k)
                sum ^= static_cast<unsigned>(f[2 * k] | f[2 * k + 1] << 8);
            Put16(f, 20, sum);
        }
        Append(f, header);
        Append(f, body);
        return f;
    }

    std::vector<std::vector<BYTE>> m_records;
};

} // namespace imagetest

// Drawing bitmaps onto drawing contexts: every stored layout, the run-length
// escapes, clipping, and the header checks.
#include "ImageTestSupport.h"

#include "platform/display/DibHeader.h"
#include "platform/display/DrawContext.h"
#include "platform/display/PixelFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace imagetest;

namespace {

// Every byte of a fresh canvas holds kMarker, so a four-byte pixel that nothing wrote reads back
// as kUntouched; on narrower formats At reads fewer bytes and kUntouched no longer matches.
constexpr BYTE kMarker = 0xEE;
constexpr DWORD kUntouched = 0xEEEEEEEE;

// A 32-bit (blue, green, red, x) context of w x h pixels filled with the marker.
struct Canvas
{
    // Members are built in declaration order (width, height, bytes, pixels, dc), so dc receives
    // pixels' buffer only after it is allocated; a format whose BytesPerPixel is 0 is stored as
    // one byte a pixel, so the buffer and the row stride are not empty.
    Canvas(int w, int h, const platform::PixelFormat& f = platform::kFormatBgrx32)
        : width(w), height(h), bytes(platform::BytesPerPixel(f) ? platform::BytesPerPixel(f) : 1),
          pixels(static_cast<std::size_t>(w) * h * bytes, kMarker), dc(pixels.data(), w * bytes, w, h, f)
    {
    }
    DWORD At(int x, int y) const
    {
        DWORD v = 0;
        // Copies only `bytes` bytes into a zeroed word, so on a little-endian host a 16-bit pixel
        // comes back in the low half and a blue, green, red, x pixel as 0xXXRRGGBB; rows are width
        // * bytes apart, the stride handed to dc.
        std::memcpy(&v, &pixels[(static_cast<std::size_t>(y) * width + x) * bytes], bytes);
        return v;
    }
    int Draw(const std::vector<BYTE>& info, const std::vector<BYTE>& bits, int x = 0, int y = 0)
    {
        // The result is passed straight back: the tests expect the bitmap's row count on success,
        // even when clipping or an early end leaves rows unwritten, and 0 on refusal.
        return platform::DrawDIBits(&dc, x, y, info.data(), info.size(), bits.data(), bits.size());
    }
    int width, height, bytes;
    std::vector<BYTE> pixels;
    platform::DrawContext dc;
};

// Colour-table entries (blue, green, red, 0) for 0x00RRGGBB colours.
std::vector<BYTE> Table(const std::vector<DWORD>& colours)
{
    // Each 0x00RRGGBB colour becomes four bytes, blue first, so 0x123456 is stored as 56 34 12 00.
    std::vector<BYTE> t;
    for (DWORD c : colours)
        Append(t, {static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0});
    return t;
}

// Only the listed rows and columns are compared, and row 0 is the canvas's top row.
void ExpectRows(const Canvas& c, const std::vector<std::vector<DWORD>>& rows)
{
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
            EXPECT_EQ(c.At(x, y), rows[y][x]) << "pixel " << x << "," << y;
}

TEST(DrawDIBits, RunLength8FollowsEveryEscape)
{
    const DWORD red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF, M = kUntouched;
    // Six by four, bottom-up, with a table of five entries: index 0 black, 1 red, 2 green, 3 blue,
    // 4 white.
    std::vector<BYTE> info = InfoHeader(6, 4, 8, platform::kBiRle8, 5);
    Append(info, Table({0, red, green, blue, white}));
    // Traced: the first two pieces fill canvas row 3 with red, red, red, green, blue, white; end
    // of line moves to row 2; the delta moves to row 1, column 2, where two whites land; the next
    // end of line moves to row 0, where one blue lands before the end of bitmap.
    const std::vector<BYTE> bits = {
        0x03, 0x01,                         // bottom row: three of colour 1
        0x00, 0x03, 0x02, 0x03, 0x04, 0x00, // three stored pixels, padded to a word
        0x00, 0x00,                         // end of line
        0x00, 0x02, 0x02, 0x01,             // two right, one up: row 2, column 2
        0x02, 0x04,                         // two of colour 4
        0x00, 0x00,                         // end of line: row 3
        0x01, 0x03,                         // one of colour 3
        0x00, 0x01,                         // end of bitmap
        0x05, 0x01,                         // never read
    };
    Canvas c(6, 4);
    EXPECT_EQ(c.Draw(info, bits), 4);
    ExpectRows(c, {{blue, M, M, M, M, M},
                   {M, M, white, white, M, M},
                   {M, M, M, M, M, M},
                   {red, red, red, green, blue, white}});
}

TEST(DrawDIBits, RunLength4TakesHighNibblesFirstAndPadsStoredPixels)
{
    std::vector<DWORD> colours;
    // Gives sixteen distinct colours: for i = 10, red is 0xA0, green 255 - 160 = 0x5F and blue
    // 0x0A, so 0xA05F0A.
    for (DWORD i = 0; i < 16; ++i)
        colours.push_back(i << 20 | (255 - i * 16) << 8 | i);
    const auto C = [&](int i) { return colours[i]; };
    const DWORD M = kUntouched;
    std::vector<BYTE> info = InfoHeader(6, 2, 4, platform::kBiRle4);
    Append(info, Table(colours));
    // Stored runs are read high nibble first and padded to a whole word: three nibbles take two
    // bytes and need no padding, while five take three and get one byte more. Pixels past the
    // six-pixel row are read and dropped, so column 5 of the top row stays untouched.
    const std::vector<BYTE> bits = {
        0x05, 0x12,                         // bottom row: 1 2 1 2 1
        0x00, 0x03, 0x34, 0x50,             // stored 3 4 5: only the 3 is inside the row
        0x00, 0x00,                         // end of line
        0x00, 0x05, 0x67, 0x89, 0xA0, 0x00, // stored 6 7 8 9 10 in three bytes, one byte of padding
        0x00, 0x01,                         // end of bitmap
    };
    Canvas c(6, 2);
    EXPECT_EQ(c.Draw(info, bits), 2);
    ExpectRows(c, {{C(6), C(7), C(8), C(9), C(10), M}, {C(1), C(2), C(1), C(2), C(1), C(3)}});
}

TEST(DrawDIBits, RunLengthDataEndingEarlyDrawsWhatItHas)
{
    std::vector<BYTE> info = InfoHeader(4, 2, 8, platform::kBiRle8, 2);
    Append(info, Table({0, 0x123456}));
    // Two pixels of colour 1 reach the bottom row. The stored run asks for nine bytes but only one
    // remains, and even that one is not drawn, yet the result is still the full height.
    const std::vector<BYTE> bits = {0x02, 0x01, 0x00, 0x09, 0x01}; // a stored run cut short
    Canvas c(4, 2);
    EXPECT_EQ(c.Draw(info, bits), 2);
    ExpectRows(
        c, {{kUntouched, kUntouched, kUntouched, kUntouched}, {0x123456, 0x123456, kUntouched, kUntouched}});
}

TEST(DrawDIBits, RowsBottomUpAndTopDown)
{
    // 2 x 2 pixels, 24 bits: stored rows are 8 bytes (6 and 2 of padding).
    const std::vector<BYTE> first = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xAA, 0xAA};
    const std::vector<BYTE> second = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0xAA, 0xAA};
    std::vector<BYTE> bits = first;
    Append(bits, second);
    {
        Canvas c(2, 2);
        // With a positive height the first stored row is the bottom one, so bytes 01 02 03 (blue,
        // green, red) land in canvas row 1 as 0x030201.
        EXPECT_EQ(c.Draw(InfoHeader(2, 2, 24), bits), 2);
        ExpectRows(c, {{0x131211, 0x161514}, {0x030201, 0x060504}});
    }
    {
        Canvas c(2, 2);
        // A negative height reads the same bytes top-down, so the first stored row becomes canvas
        // row 0.
        EXPECT_EQ(c.Draw(InfoHeader(2, -2, 24), bits), 2);
        ExpectRows(c, {{0x030201, 0x060504}, {0x131211, 0x161514}});
    }
}

TEST(DrawDIBits, SixteenBitPixelsWithAndWithoutMasks)
{
    struct Case
    {
        const char* what;
        std::vector<BYTE> info;
        WORD pixel;
        DWORD expected;
    };
    std::vector<BYTE> masks565 = InfoHeader(1, 1, 16, platform::kBiBitfields);
    // The three masks follow the 40-byte header, low byte first: red 0xF800, green 0x07E0, blue
    // 0x001F.
    Append(masks565, {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0x00, 0, 0});
    std::vector<BYTE> masks444 = InfoHeader(1, 1, 16, platform::kBiBitfields);
    Append(masks444, {0x00, 0x0F, 0, 0, 0xF0, 0x00, 0, 0, 0x0F, 0x00, 0, 0});
    // Each channel's bits are shifted to the top of 8 bits: in the second case red 0x11 becomes
    // 0x88, green 0x0A becomes 0x50 and blue 0x03 becomes 0x18. With 565 masks, green 0x2A shifted
    // by 2 gives 0xA8. The 4-bit masks turn 0x0A5C into red 0xA0, green 0x50 and blue 0xC0.
    const Case cases[] = {
        // no masks: 5-5-5, bit 15 ignored; 5 bits become the top of 8
        {"555", InfoHeader(1, 1, 16), 0xFFFF, 0xF8F8F8},
        {"555 channels", InfoHeader(1, 1, 16), (0x11 << 10) | (0x0A << 5) | 0x03, 0x885018},
        {"565 masks after a 40-byte header", masks565, 0xFFFF, 0xF8FCF8},
        {"565 channels", masks565, (0x11 << 11) | (0x2A << 5) | 0x03, 0x88A818},
        {"4-bit masks", masks444, 0x0A5C, 0xA050C0},
    };
    for (const Case& k : std::vector<Case>(std::begin(cases), std::end(cases))) {
        Canvas c(1, 1);
        // The pixel is stored low byte first, and its two-byte row is padded to four.
        const std::vector<BYTE> bits = {static_cast<BYTE>(k.pixel), static_cast<BYTE>(k.pixel >> 8), 0, 0};
        EXPECT_EQ(c.Draw(k.info, bits), 1) << k.what;
        EXPECT_EQ(c.At(0, 0), k.expected) << k.what;
    }
}

TEST(DrawDIBits, ThirtyTwoBitsCarryTheFourthByteOnlyWithoutMasks)
{
    const std::vector<BYTE> bits = {0x10, 0x20, 0x30, 0x80};
    {
        Canvas c(1, 1);
        EXPECT_EQ(c.Draw(InfoHeader(1, 1, 32), bits), 1);
        // Without masks, the fourth stored byte 0x80 reaches the canvas as it is.
        EXPECT_EQ(c.At(0, 0), 0x80302010u);
    }
    {
        Canvas c(1, 1, platform::kFormatRgbx32);
        EXPECT_EQ(c.Draw(InfoHeader(1, 1, 32), bits), 1);
        // On a red-first canvas, red and blue change places while the fourth byte still comes
        // through.
        EXPECT_EQ(c.At(0, 0), 0x80102030u);
    }
    {
        std::vector<BYTE> info = InfoHeader(1, 1, 32, platform::kBiBitfields);
        // Masks red 0x00FF0000, green 0x0000FF00, blue 0x000000FF: the fourth byte is in no mask,
        // so the canvas gets 0 there.
        Append(info, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0});
        Canvas c(1, 1);
        EXPECT_EQ(c.Draw(info, bits), 1);
        EXPECT_EQ(c.At(0, 0), 0x00302010u);
    }
}

TEST(DrawDIBits, PaletteIndexesPastTheTableAreBlack)
{
    std::vector<BYTE> info = InfoHeader(4, 1, 8, 0, 2);
    Append(info, Table({0x102030, 0x405060}));
    Canvas c(4, 1);
    // Four one-byte pixels fill exactly one four-byte row; indices 2 and 255 lie past the
    // two-entry table.
    EXPECT_EQ(c.Draw(info, {0, 1, 2, 255}), 1);
    ExpectRows(c, {{0x102030, 0x405060, 0, 0}});
}

TEST(DrawDIBits, TwoBitRowsReadFromTheHighBits)
{
    // Indices 3 0 1 2 in the first byte (11 00 01 10 = 0xC6), then 2 1 in the
    // high half of the second.
    std::vector<BYTE> info = InfoHeader(6, 1, 2);
    Append(info, Table({0x000000, 0x0000FF, 0x00FF00, 0xFF0000}));
    Canvas c(6, 1);
    // Six 2-bit pixels take 12 bits, which is two bytes, padded to a four-byte row.
    EXPECT_EQ(c.Draw(info, {0xC6, 0x90, 0, 0}), 1);
    ExpectRows(c, {{0xFF0000, 0x000000, 0x0000FF, 0x00FF00, 0x00FF00, 0x0000FF}});
}

TEST(DrawDIBits, OneAndFourBitRowsReadFromTheHighBits)
{
    std::vector<BYTE> info1 = InfoHeader(10, 1, 1);
    Append(info1, Table({0x000000, 0xFFFFFF}));
    Canvas one(10, 1);
    // 0xA5 is 1010 0101, and the high bit of 0x80 is the tenth pixel; the rest of that byte lies
    // past the row.
    EXPECT_EQ(one.Draw(info1, {0xA5, 0x80, 0, 0}), 1);
    const DWORD K = 0, W = 0xFFFFFF;
    ExpectRows(one, {{W, K, W, K, K, W, K, W, W, K}});

    std::vector<DWORD> colours;
    for (DWORD i = 0; i < 16; ++i)
        colours.push_back(i * 0x111111);
    std::vector<BYTE> info4 = InfoHeader(3, 1, 4);
    Append(info4, Table(colours));
    Canvas four(3, 1);
    // 0x3C 0x70 holds the nibbles 3, C, 7, 0; only the first three are pixels, mapped through the
    // colours i * 0x111111.
    EXPECT_EQ(four.Draw(info4, {0x3C, 0x70, 0, 0}), 1);
    ExpectRows(four, {{0x333333, 0xCCCCCC, 0x777777}});
}

TEST(DrawDIBits, ClipsToTheContext)
{
    // A 3 x 3 bitmap (top-down, 32 bits) with pixel (x, y) = 0x0000yx.
    std::vector<BYTE> bits;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            Append(bits, {static_cast<BYTE>(y << 4 | x), 0, 0, 0});
    Canvas c(2, 2);
    // Drawn at (-1, 1): bitmap column 0 falls left of the canvas, canvas row 0 lies above the
    // bitmap, and bitmap rows 1 and 2 fall below the canvas. Only row 0's pixels 0x01 and 0x02
    // land, yet the result is still the bitmap's three rows.
    EXPECT_EQ(c.Draw(InfoHeader(3, -3, 32), bits, -1, 1), 3);
    ExpectRows(c, {{kUntouched, kUntouched}, {0x01, 0x02}});
}

TEST(DrawDIBits, NarrowsColoursByDroppingLowBits)
{
    const std::vector<BYTE> bits = {0xFF, 0x07, 0x84, 0}; // blue 255, green 7, red 132
    struct Case
    {
        platform::PixelFormat format;
        DWORD expected;
    };
    // 565 keeps the 5, 6 and 5 high bits: red 132 >> 3 = 16, green 7 >> 2 = 1, blue 255 >> 3 = 31,
    // giving 0x803F. The last format keeps 4 bits each (8, 0 and 15), giving 0x080F.
    const Case cases[] = {
        {platform::kFormat565, (0x84u >> 3) << 11 | (0x07u >> 2) << 5 | 0xFFu >> 3},
        {platform::kFormat555, (0x84u >> 3) << 10 | (0x07u >> 3) << 5 | 0xFFu >> 3},
        {platform::kFormatBgr24, 0x8407FF},
        {platform::kFormatRgb24, 0xFF0784},
        {platform::PixelFormat{16, 0x0F00, 0x00F0, 0x000F}, 0x080F},
    };
    for (const Case& k : cases) {
        Canvas c(1, 1, k.format);
        EXPECT_EQ(c.Draw(InfoHeader(1, 1, 24), bits), 1);
        EXPECT_EQ(c.At(0, 0), k.expected) << k.format.bitCount;
    }
}

TEST(DrawDIBits, RefusesWhatCannotBeDrawn)
{
    {
        Canvas c(2, 2);
        // 2 rows of 8 bytes needed, 15 given
        EXPECT_EQ(c.Draw(InfoHeader(2, 2, 24), std::vector<BYTE>(15, 0)), 0);
        // On refusal nothing is written, not even the rows that the 15 bytes could cover.
        EXPECT_EQ(c.At(0, 0), kUntouched);
    }
    {
        Canvas c(2, 2, platform::kFormatPalette8);
        EXPECT_EQ(c.Draw(InfoHeader(2, 2, 24), std::vector<BYTE>(16, 0)), 0);
        // A palette format reads back one byte per pixel, so the marker byte is compared instead
        // of kUntouched.
        EXPECT_EQ(c.pixels[0], kMarker);
    }
}

TEST(ReadDibHeader, RefusesHeadersThatDoNotDescribeADrawableBitmap)
{
    struct Case
    {
        const char* what;
        std::vector<BYTE> info;
    };
    std::vector<BYTE> header64 = InfoHeader(2, 2, 24);
    // Offset 0 is the header-size field; the header is then padded to the 64 bytes it claims.
    Put32(header64, 0, 64);
    header64.resize(64, 0);
    std::vector<BYTE> shortTable = InfoHeader(2, 2, 8, 0, 4);
    Append(shortTable, std::vector<BYTE>(15, 0)); // 4 entries need 16 bytes
    std::vector<BYTE> cutShort = InfoHeader(2, 2, 24);
    cutShort.resize(30);
    // A colour count of 0 at 1 bit asks for the full table of two entries.
    std::vector<BYTE> fullTableMissing = InfoHeader(2, 2, 1);
    Append(fullTableMissing, std::vector<BYTE>(4, 0)); // 2 entries need 8 bytes
    const Case cases[] = {
        {"width 0", InfoHeader(0, 2, 24)},
        {"negative width", InfoHeader(-2, 2, 24)},
        {"height 0", InfoHeader(2, 0, 24)},
        {"3 bits per pixel", InfoHeader(2, 2, 3)},
        {"run-length 8 at 4 bits", InfoHeader(2, 2, 4, platform::kBiRle8)},
        {"run-length 4 at 8 bits", InfoHeader(2, 2, 8, platform::kBiRle4)},
        {"run-length top-down", InfoHeader(2, -2, 8, platform::kBiRle8)},
        {"masks at 24 bits", InfoHeader(2, 2, 24, platform::kBiBitfields)},
        {"masks missing", InfoHeader(2, 2, 16, platform::kBiBitfields)},
        {"JPEG inside", InfoHeader(2, 2, 24, 4)},
        {"header size 64", header64},
        {"header cut short", cutShort},
        {"colour table cut short", shortTable},
        {"full colour table missing", fullTableMissing},
        {"too many pixels", InfoHeader(1 << 15, 1 << 14, 24)},
    };
    for (const Case& k : cases) {
        platform::DibHeader h;
        EXPECT_FALSE(platform::ReadDibHeader(k.info.data(), k.info.size(), &h)) << k.what;
    }
}

TEST(ReadDibHeader, ReadsTheOldCoreHeaderWithThreeByteColours)
{
    // A 12-byte core header: its size, then 16-bit fields for width 3, height 2, planes 1 and bit
    // count 1.
    std::vector<BYTE> info = {12, 0, 0, 0, 3, 0, 2, 0, 1, 0, 1, 0};
    Append(info, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60}); // two entries of three bytes
    platform::DibHeader h;
    ASSERT_TRUE(platform::ReadDibHeader(info.data(), info.size(), &h));
    EXPECT_EQ(h.width, 3);
    EXPECT_EQ(h.height, 2);
    EXPECT_EQ(h.colourCount, 2);
    EXPECT_EQ(h.colourBytes, 3);
    // One-bit rows of three pixels take one byte, padded to four.
    EXPECT_EQ(h.stride, 4u);
    Canvas c(3, 2);
    // Bottom-up: the first stored byte 0x40 (010) is the bottom row, where entry 0 is 0x302010 and
    // entry 1 is 0x605040; 0xA0 (101) is the top row.
    EXPECT_EQ(c.Draw(info, {0x40, 0, 0, 0, 0xA0, 0, 0, 0}), 2);
    ExpectRows(c, {{0x605040, 0x302010, 0x605040}, {0x302010, 0x605040, 0x302010}});
}

} // namespace

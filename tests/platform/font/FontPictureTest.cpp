// Renders Japanese text in the kit's faces and styles into a PNG in the build
// folder (font_sample.png), for people to look at.
#include "Canvas.h"
#include "PngWriter.h"

#include "platform/font/FontBackend.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>

// The Crc32 and Adler32 results are checked against the standard check values for these two
// inputs.
TEST(PngWriter, ChecksumsMatchTheirStandardCheckValues)
{
    const std::string digits = "123456789", word = "Wikipedia";
    EXPECT_EQ(png::Crc32(reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size()), 0xCBF43926u);
    EXPECT_EQ(png::Adler32(reinterpret_cast<const std::uint8_t*>(word.data()), word.size()), 0x11E60398u);
    // A 1 x 1 picture is enough to reach the file trailer.
    const auto bytes = png::Encode(1, 1, {0, 0, 0});
    // The empty IEND chunk always ends a PNG file the same way.
    const std::vector<std::uint8_t> tail = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<std::ptrdiff_t>(tail.size())));
}

TEST(FontPicture, WritesJapaneseSamples)
{
    // A null backend gives fonts the default backend, so the picture shows its glyphs rather than
    // the fake's boxes.
    platform::SetFontBackend(nullptr);
    const int width = 640, height = 400;
    Canvas page(width, height, 0x00FFFFFFu);
    const COLORREF ink = RGB(20, 20, 60);
    struct Line
    {
        const char* face;
        int weight;
        int quality;
        bool italic, underline;
        const char* text;
    } const lines[] = {
        {"ＭＳ ゴシック", 400, platform::NONANTIALIASED_QUALITY, false, false,
         "ゴシック：法廷で証言します。ABC 123"},
        {"ＭＳ Ｐゴシック", 400, platform::NONANTIALIASED_QUALITY, false, false,
         "Ｐゴシック：異議あり！証拠を提出します。"},
        {"ＭＳ ゴシック", 700, platform::NONANTIALIASED_QUALITY, false, false,
         "太字：被告人は無罪を主張した。"},
        {"ＭＳ Ｐゴシック", 700, platform::ANTIALIASED_QUALITY, false, false,
         "太字アンチエイリアス：判決を言い渡す。"},
        {"ＭＳ Ｐゴシック", 400, platform::ANTIALIASED_QUALITY, false, false,
         "アンチエイリアス：裁判長、お願いします。"},
        {"ＭＳ 明朝", 400, platform::ANTIALIASED_QUALITY, true, true, "明朝：斜体と下線の文字"},
    };
    // Each 28-pixel line starts 34 pixels below the previous one, leaving a gap of 6.
    int y = 8;
    for (const Line& l : lines) {
        const platform::Font font = MakeFont(l.face, 28, l.weight, l.quality, l.italic, l.underline);
        ASSERT_TRUE(font.IsValid());
        font.TextOut(page.Target(), 8, y, l.text, Paint(ink));
        y += 34;
    }
    // Vertical writing: drawn upright with the "@" face, then turned 90
    // degrees clockwise into the page (upright row r, column c goes to column
    // width - 1 - r, row c), as the kit shows it.
    const char* const columns[] = {"縦書き：「証言ー」、はい。", "ａｂ12：異議あり！"};
    // Columns fill from the right edge leftwards, 8 pixels in.
    int right = width - 8;
    for (int quality : {platform::NONANTIALIASED_QUALITY, platform::ANTIALIASED_QUALITY})
        for (const char* text : columns) {
            const platform::Font font = MakeFont("@ＭＳ ゴシック", 28, 400, quality);
            const SIZE extent = font.GetTextExtent(text);
            // The upright strip is exactly the text's extent, on the same white as the page.
            Canvas upright(extent.cx, extent.cy, 0x00FFFFFFu);
            font.TextOut(upright.Target(), 0, 0, text, Paint(ink));
            // A turned column is as wide as the text is high.
            const int left = right - extent.cy;
            for (int r = 0; r < upright.height; ++r)
                for (int c = 0; c < upright.width && c < height; ++c) {
                    // Upright (c, r) goes to page row c and column right - 1 - r. The upright top
                    // row therefore becomes the column's rightmost pixel column.
                    const std::uint32_t v = upright.At(c, r);
                    std::memcpy(
                        &page.bytes[(static_cast<std::size_t>(c) * width + left + extent.cy - 1 - r) * 4], &v,
                        4);
                }
            // The next column starts 6 pixels left of this one.
            right = left - 6;
        }

    std::vector<std::uint8_t> rgb;
    // Page pixels are words with blue in the low byte, as Drawn builds them. Bytes 2, 1 and 0 give
    // the red, green and blue the PNG rows take.
    for (int i = 0; i < width * height; ++i) {
        const std::uint8_t* p = &page.bytes[static_cast<std::size_t>(i) * 4];
        rgb.insert(rgb.end(), {p[2], p[1], p[0]});
    }
    // The picture is written to the build folder, and the test fails if the file cannot be
    // written.
    ASSERT_TRUE(png::Write(BuildPath("font_sample.png"), width, height, rgb));
}

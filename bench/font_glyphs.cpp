// Glyphs per second at size 28, bi-level and antialiased: our text output
// (a font made for every line, as the kit does, then one line of text) against
// FreeType used directly (FT_Load_Char + FT_Render_Glyph for every glyph, no
// cache) painting the same glyphs into the same pixels.
#include "support/RatioMain.h"

#include "platform/font/Font.h"
#include "platform/font/FontBackend.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The narrow text goes to TextOut, and the same characters as UTF-32 go to FreeType. kGlyphs must
// match this character count.
const char* const kLine = "法廷で証言します。異議あり！証拠を提出。"; // 20 characters
const char32_t* const kLineUnicode = U"法廷で証言します。異議あり！証拠を提出。";
constexpr int kGlyphs = 20;
constexpr int kWidth = 640, kHeight = 40;
constexpr std::uint8_t kB = 30, kG = 120, kR = 250;

struct Pixels
{
    // This is a zeroed 640 x 40 area of 4 bytes per pixel, 102,400 bytes.
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kWidth * kHeight * 4, 0);
    platform::TextTarget Target()
    {
        // The stride is kWidth * 4 and the clip rectangle covers the whole area.
        return {bytes.data(), kWidth, kHeight, kWidth * 4, {0, 0, kWidth, kHeight}};
    }
};

void Ours(benchmark::State& state, int quality)
{
    Pixels px;
    platform::FontRequest request;
    request.nHeight = 28;
    request.nQuality = quality;
    request.strFaceName = "ＭＳ ゴシック";
    platform::TextPaint paint;
    paint.rgbText = RGB(kR, kG, kB);
    for (auto _ : state) {
        // The font is built inside the loop, so every iteration pays for creating it as well as
        // drawing the line.
        const platform::Font font(request);
        // Drawing starts at y 4, the same top offset the reference adds to its ascent.
        font.TextOut(px.Target(), 0, 4, kLine, paint);
        benchmark::DoNotOptimize(px.bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

void Reference(benchmark::State& state, bool antialiased)
{
    const platform::FaceFile file = platform::FindFaceFile(platform::FaceKind::Gothic);
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    // The reference is skipped when no Gothic face file is found or FreeType cannot open it.
    // FT_Done_* is never reached on this path.
    if (file.path.empty() || FT_Init_FreeType(&lib) != 0 ||
        FT_New_Face(lib, file.path.c_str(), file.index, &face) != 0) {
        state.SkipWithError("no face file");
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, 28);
    // FT_LOAD_NO_BITMAP makes FreeType render from outlines rather than any embedded bitmaps.
    const FT_Int32 flags = FT_LOAD_NO_BITMAP | (antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    const FT_Render_Mode mode = antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
    // The ascender is 26.6 fixed point; adding 32 before the shift rounds to the nearest pixel.
    // For example, 1600 becomes 1632 >> 6 = 25.
    const int ascent = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
    Pixels px;
    for (auto _ : state) {
        int pen = 0;
        for (const char32_t* c = kLineUnicode; *c; ++c) {
            if (FT_Load_Char(face, *c, flags) != 0 || FT_Render_Glyph(face->glyph, mode) != 0) continue;
            const FT_Bitmap& bm = face->glyph->bitmap;
            // bitmap_top is measured upward from the baseline, which sits at row 4 + ascent.
            const int gx = pen + face->glyph->bitmap_left, gy = 4 + ascent - face->glyph->bitmap_top;
            for (int y = 0; y < static_cast<int>(bm.rows); ++y) {
                if (gy + y < 0 || gy + y >= kHeight) continue;
                const unsigned char* row = bm.buffer + y * bm.pitch;
                for (int x = 0; x < static_cast<int>(bm.width); ++x) {
                    if (gx + x < 0 || gx + x >= kWidth) continue;
                    std::uint8_t* p = &px.bytes[((gy + y) * kWidth + gx + x) * 4];
                    // Mono bitmaps pack 8 pixels per byte, most significant bit first. At x = 10
                    // the code reads byte 1 with mask 0x80 >> 2 = 0x20.
                    const int a = antialiased ? row[x] : ((row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0);
                    if (a == 0) continue;
                    // The blend rounds to nearest: a = 255 gives exactly kB, and a = 0 was already
                    // skipped.
                    p[0] = static_cast<std::uint8_t>((kB * a + p[0] * (255 - a) + 127) / 255);
                    p[1] = static_cast<std::uint8_t>((kG * a + p[1] * (255 - a) + 127) / 255);
                    p[2] = static_cast<std::uint8_t>((kR * a + p[2] * (255 - a) + 127) / 255);
                    p[3] = 0;
                }
            }
            // The advance is 26.6 fixed point and is truncated to whole pixels.
            pen += static_cast<int>(face->glyph->advance.x >> 6);
        }
        benchmark::DoNotOptimize(px.bytes.data());
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

} // namespace

BENCHMARK_CAPTURE(Ours, bilevel, platform::NONANTIALIASED_QUALITY)->Name("glyphs_28_bilevel/ours");
BENCHMARK_CAPTURE(Reference, bilevel, false)->Name("glyphs_28_bilevel/ref");
BENCHMARK_CAPTURE(Ours, antialiased, platform::ANTIALIASED_QUALITY)->Name("glyphs_28_antialiased/ours");
BENCHMARK_CAPTURE(Reference, antialiased, true)->Name("glyphs_28_antialiased/ref");

VMO_BENCH_MAIN()

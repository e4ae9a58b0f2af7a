// Text on drawing contexts of every pixel format, with the context's text
// state, through the fake backend's exactly known glyph boxes.
#include "platform/display/DrawContext.h"
#include "platform/display/PixelFormat.h"
#include "platform/font/DrawText.h"
#include "platform/font/FakeFontBackend.h"
#include "platform/font/Font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Fake glyphs at height 10: cell 10, single-byte advance 5, ink inset by one
// pixel on each side; "AB" at (x, y) inks [x+1, x+4) and [x+6, x+9) by
// [y+1, y+9), and its cell is [x, x+10) by [y, y+10).
constexpr int kW = 24, kH = 16;

// Pairs a readable name with a pixel format so the loops below can tell which format failed
// through SCOPED_TRACE.
struct Format
{
    const char* name;
    platform::PixelFormat format;
};
// Two 16-bit formats, two 24-bit byte orders and two 32-bit byte orders. Each test runs over all
// six, so the text code must handle every width and channel order it meets here.
const Format kFormats[] = {
    {"565", platform::kFormat565},       {"555", platform::kFormat555},
    {"bgr24", platform::kFormatBgr24},   {"rgb24", platform::kFormatRgb24},
    {"bgrx32", platform::kFormatBgrx32}, {"rgbx32", platform::kFormatRgbx32},
};

// The bytes of one pixel of a format for 8-bit channels, written the way the
// formats are defined (narrowing drops low bits; no other bits set).
std::vector<std::uint8_t> Pack(const platform::PixelFormat& f, int r, int g, int b)
{
    // 5-6-5 keeps the top 5 bits of red at bit 11, 6 of green at bit 5 and 5 of blue. For (0x9C,
    // 0x5B, 0x27) that is 19, 22 and 4, so v = 0x9AC4, stored low byte first as {0xC4, 0x9A}.
    if (f == platform::kFormat565) {
        const int v = ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
        return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    }
    // 5-5-5 uses only 15 bits, so the packed pixel always has bit 15 clear. The random background,
    // by contrast, does set that bit.
    if (f == platform::kFormat555) {
        const int v = ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
        return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    }
    std::vector<std::uint8_t> px;
    // A red mask in the high byte means the bytes in memory run blue, green, red. Any other mask
    // here runs red, green, blue.
    if (f.redMask == 0xFF0000)
        px = {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r)};
    else
        px = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
    // The fourth byte of a 32-bit pixel is expected to be zero once text is written there.
    if (f.bitCount == 32) px.push_back(0);
    return px;
}

// 8-bit channels (r, g, b) of a pixel, low bits shifted in as zeros.
std::vector<int> Unpack(const platform::PixelFormat& f, const std::uint8_t* p)
{
    // This reverses Pack with zeros in the dropped bits. 0x9AC4 reads back as (152, 88, 32), not
    // the (0x9C, 0x5B, 0x27) that was packed.
    if (f == platform::kFormat565) {
        const int v = p[0] | (p[1] << 8);
        return {((v >> 11) & 31) << 3, ((v >> 5) & 63) << 2, (v & 31) << 3};
    }
    if (f == platform::kFormat555) {
        const int v = p[0] | (p[1] << 8);
        return {((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3};
    }
    if (f.redMask == 0xFF0000) return {p[2], p[1], p[0]};
    return {p[0], p[1], p[2]};
}

// A pixel buffer in one format whose rows carry 3 bytes of padding past the last pixel. Any write
// that steps outside a row's pixels therefore lands in bytes the tests can check.
struct Pixels
{
    platform::PixelFormat format;
    int bytes;
    int pitch;
    std::vector<std::uint8_t> data;

    // The pitch kW * bytes + 3 also makes rows start off any 4-byte boundary for every format.
    explicit Pixels(const platform::PixelFormat& f)
        : format(f), bytes(f.bitCount / 8), pitch(kW * bytes + 3), data(static_cast<std::size_t>(pitch) * kH)
    {
        // A varied background, every bit used (also bit 15 of 5-5-5 and the
        // fourth byte of 32-bit pixels).
        std::uint32_t seed = 12345;
        // A fixed-seed linear congruential generator gives every run the same background. This
        // lets a failure repeat exactly.
        for (auto& b : data) {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<std::uint8_t>(seed >> 16);
        }
    }
    // The byte address of pixel (x, y). No bounds are checked, so callers keep x < kW and y < kH.
    const std::uint8_t* At(int x, int y) const
    {
        return &data[static_cast<std::size_t>(y) * pitch + x * bytes];
    }
    // A copy of one pixel's bytes, so two pixels compare with ASSERT_EQ and print on mismatch.
    std::vector<std::uint8_t> Px(int x, int y) const { return {At(x, y), At(x, y) + bytes}; }
};

class DrawText : public ::testing::Test
{
  protected:
    // Each test starts with a default fake backend, which gives the glyph geometry described at
    // the top of the file.
    void SetUp() override { Install({}); }
    // Clearing the backend before m_backend is destroyed means no later test finds this test's
    // backend still installed.
    void TearDown() override { platform::SetFontBackend(nullptr); }
    // Tests that need other glyph settings call this after SetUp. Fonts made after the call use
    // the new backend.
    void Install(const platform::FakeFontBackend::Settings& s)
    {
        m_backend = std::make_unique<platform::FakeFontBackend>(s);
        platform::SetFontBackend(m_backend.get());
    }
    // Height 10 is the height the glyph boxes at the top of the file assume.
    static platform::Font MakeFont(int quality = platform::NONANTIALIASED_QUALITY)
    {
        platform::FontRequest r;
        r.nHeight = 10;
        r.nQuality = quality;
        r.strFaceName = "ＭＳ ゴシック";
        return platform::Font(r);
    }
    std::unique_ptr<platform::FakeFontBackend> m_backend;
};

bool In(int x, int y, const RECT& r)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace

// In bi-level output every pixel is either the exact packed text colour, the packed background
// colour (opaque mode, inside the cell only), or unchanged. For "AB" at (3, 2) the ink is [4, 7)
// and [9, 12) by [3, 11), and the cell is [3, 13) by [2, 12).
TEST_F(DrawText, BiLevelTextIsTheTextColourOrUntouchedInEveryFormat)
{
    const platform::Font font = MakeFont();
    const int tr = 0x9C, tg = 0x5B, tb = 0x27;
    const int br = 0x11, bg = 0xE2, bb = 0x74;
    for (const Format& f : kFormats)
        for (const bool opaque : {false, true}) {
            SCOPED_TRACE(std::string(f.name) + (opaque ? " opaque" : " transparent"));
            Pixels px(f.format);
            const Pixels before = px;
            platform::DrawContext dc(px.data.data(), px.pitch, kW, kH, f.format);
            dc.SelectFont(&font);
            dc.SetTextColor(RGB(tr, tg, tb));
            dc.SetBkMode(opaque ? platform::OPAQUE : platform::TRANSPARENT);
            dc.SetBkColor(RGB(br, bg, bb));
            ASSERT_TRUE(platform::TextOut(&dc, 3, 2, "AB"));
            const RECT ink[] = {{4, 3, 7, 11}, {9, 3, 12, 11}};
            const RECT cell = {3, 2, 13, 12};
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    std::vector<std::uint8_t> want = before.Px(x, y);
                    if (In(x, y, ink[0]) || In(x, y, ink[1]))
                        want = Pack(f.format, tr, tg, tb);
                    else if (opaque && In(x, y, cell))
                        want = Pack(f.format, br, bg, bb);
                    ASSERT_EQ(px.Px(x, y), want) << x << "," << y;
                }
            // The row padding is never written.
            for (int y = 0; y < kH; ++y)
                for (int i = kW * px.bytes; i < px.pitch; ++i)
                    ASSERT_EQ(px.data[y * px.pitch + i], before.data[y * px.pitch + i]);
        }
}

// Coverage 100 of 255 mixes text and old pixel as (t*100 + old*155 + 127) / 255, where old is the
// widened pixel from Unpack. For red 250 over an old 0 that gives 25127 / 255, which is 98. Pack
// then narrows the mix, so 16-bit formats lose its low bits.
TEST_F(DrawText, AntialiasedTextBlendsWithTheWidenedPixelsAndNarrowsTheResult)
{
    platform::FakeFontBackend::Settings s;
    s.antialiasCoverage = 100;
    Install(s);
    const platform::Font font = MakeFont(platform::ANTIALIASED_QUALITY);
    const int t[3] = {250, 20, 130};
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        Pixels px(f.format);
        const Pixels before = px;
        platform::DrawContext dc(px.data.data(), px.pitch, kW, kH, f.format);
        dc.SelectFont(&font);
        dc.SetTextColor(RGB(t[0], t[1], t[2]));
        dc.SetBkMode(platform::TRANSPARENT);
        ASSERT_TRUE(platform::TextOut(&dc, 0, 0, "A"));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // "A" at (0, 0) inks [1, 4) by [1, 9). Transparent mode leaves every other pixel
                // as it was.
                if (!In(x, y, RECT{1, 1, 4, 9})) {
                    ASSERT_EQ(px.Px(x, y), before.Px(x, y)) << x << "," << y;
                    continue;
                }
                const std::vector<int> old = Unpack(f.format, before.At(x, y));
                int mixed[3];
                for (int c = 0; c < 3; ++c)
                    mixed[c] = (t[c] * 100 + old[c] * 155 + 127) / 255;
                ASSERT_EQ(px.Px(x, y), Pack(f.format, mixed[0], mixed[1], mixed[2])) << x << "," << y;
            }
    }
}

// The four positions push the 10 x 10 cell off the top-left and bottom-right edges and place it
// wholly left of or right of the context. No write may leave the context, including into the row
// padding.
TEST_F(DrawText, TextPartlyOutsideTheContextIsClipped)
{
    const platform::Font font = MakeFont();
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        for (const POINT at : {POINT{-6, -4}, POINT{kW - 7, kH - 5}, POINT{-100, 3}, POINT{kW, 0}}) {
            Pixels px(f.format);
            const Pixels before = px;
            platform::DrawContext dc(px.data.data(), px.pitch, kW, kH, f.format);
            dc.SelectFont(&font);
            dc.SetTextColor(RGB(1, 2, 3));
            dc.SetBkColor(RGB(200, 100, 50));
            ASSERT_TRUE(platform::TextOut(&dc, at.x, at.y, "AB"));
            // "AB" is two advances of 5, so its cell is 10 wide from at.x.
            const RECT cell = {at.x, at.y, at.x + 10, at.y + 10};
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    if (!In(x, y, cell)) {
                        ASSERT_EQ(px.Px(x, y), before.Px(x, y)) << x << "," << y;
                    }
            // The cell's bottom-right pixel holds no ink. Background mode is left at its OPAQUE
            // default, so this pixel must be the background colour whenever it falls inside the
            // context.
            if (In(at.x + 9, at.y + 9, RECT{0, 0, kW, kH})) {
                EXPECT_EQ(px.Px(at.x + 9, at.y + 9), Pack(f.format, 200, 100, 50));
            }
        }
    }
}

// The defaults checked are no font, black text, opaque mode and white background. Each setter
// hands back the value it replaces.
TEST_F(DrawText, StateStartsAsGdiAndSettersReturnThePreviousValue)
{
    std::vector<std::uint8_t> bits(16);
    platform::DrawContext dc(bits.data(), 8, 2, 2, platform::kFormatBgrx32);
    EXPECT_EQ(dc.GetFont(), nullptr);
    EXPECT_EQ(dc.GetTextColor(), 0u);
    EXPECT_EQ(dc.GetBkMode(), platform::OPAQUE);
    EXPECT_EQ(dc.GetBkColor(), 0xFFFFFFu);
    const platform::Font a = MakeFont(), b = MakeFont();
    EXPECT_EQ(dc.SelectFont(&a), nullptr);
    EXPECT_EQ(dc.SelectFont(&b), &a);
    EXPECT_EQ(dc.SetTextColor(5), 0u);
    EXPECT_EQ(dc.SetBkMode(platform::TRANSPARENT), platform::OPAQUE);
    EXPECT_EQ(dc.SetBkColor(7), 0xFFFFFFu);
    EXPECT_EQ(dc.GetTextColor(), 5u);
    EXPECT_EQ(dc.GetBkColor(), 7u);
}

// Each failing call must leave every byte of bits unchanged, which the check after the palette
// call confirms.
TEST_F(DrawText, NothingIsDrawnWithoutAFontOrOnAPaletteContext)
{
    std::vector<std::uint8_t> bits(kW * kH * 4, 0x77);
    const std::vector<std::uint8_t> before = bits;
    platform::DrawContext dc(bits.data(), kW * 4, kW, kH, platform::kFormatBgrx32);
    EXPECT_FALSE(platform::TextOut(&dc, 0, 0, "AB"));
    SIZE size = {9, 9};
    EXPECT_FALSE(platform::GetTextExtentPoint32(&dc, "AB", &size));
    // A failed measurement also writes a zero size over the caller's {9, 9}.
    EXPECT_EQ(size, (SIZE{0, 0}));
    const platform::Font invalid;
    dc.SelectFont(&invalid);
    EXPECT_FALSE(platform::TextOut(&dc, 0, 0, "AB"));
    EXPECT_FALSE(platform::TextOut(nullptr, 0, 0, "AB"));

    const platform::Font font = MakeFont();
    // The same bytes viewed as one byte per pixel with pitch kW. Text on this format must fail.
    platform::DrawContext palette(bits.data(), kW, kW, kH, platform::kFormatPalette8);
    palette.SelectFont(&font);
    EXPECT_FALSE(platform::TextOut(&palette, 0, 0, "AB"));
    EXPECT_EQ(bits, before);

    // Extents need no pixels: a context without any measures.
    platform::DrawContext memory(nullptr, 0, 0, 0, platform::kFormatBgrx32);
    memory.SelectFont(&font);
    // Two single-byte advances of 5 plus one 10-wide character from the last two bytes make 20.
    // The height is the cell height of 10.
    EXPECT_TRUE(platform::GetTextExtentPoint32(&memory, "AB\x82\xA0", &size));
    EXPECT_EQ(size, (SIZE{20, 10}));
}

// With negative insets each glyph box reaches outside its advance-wide slot of the cell. The ink
// box is the union of the cell and all glyph boxes.
TEST_F(DrawText, TheInkBoxHoldsCellAndGlyphs)
{
    platform::FakeFontBackend::Settings s;
    // The insets are left, top, right and bottom, so the ink grows 3 left, 2 up, 4 right and 1
    // down.
    s.inset = {-3, -2, -4, -1}; // glyphs reach out of their cells on every side
    Install(s);
    const platform::Font font = MakeFont();
    // The cell is [10, 20) by [20, 30). "B" sits at x = 15, so its ink right edge is 15 + 5 + 4 =
    // 24. The top is 20 - 2 = 18 and the bottom is 30 + 1 = 31.
    EXPECT_EQ(font.GetInkBox(10, 20, "AB"), (RECT{7, 18, 24, 31}));
    // Empty text gives a zero-width cell at x, still one cell high.
    EXPECT_EQ(font.GetInkBox(10, 20, ""), (RECT{10, 20, 10, 30}));
    // A default (invalid) font reports an all-zero box wherever the text is.
    EXPECT_EQ(platform::Font().GetInkBox(1, 2, "A"), (RECT{0, 0, 0, 0}));

    // Drawn on a 16-bit context, the overhanging ink is written too.
    Pixels px(platform::kFormat565);
    platform::DrawContext dc(px.data.data(), px.pitch, kW, kH, platform::kFormat565);
    dc.SelectFont(&font);
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    // "A" at (4, 3) inks [1, 13) by [1, 14). Pixels (1, 1) and (12, 13) are its corners, both
    // outside the cell.
    ASSERT_TRUE(platform::TextOut(&dc, 4, 3, "A"));
    EXPECT_EQ(px.Px(1, 1), Pack(platform::kFormat565, 255, 255, 255));
    EXPECT_EQ(px.Px(12, 13), Pack(platform::kFormat565, 255, 255, 255));
}

// The text layer with the fake backend: metrics, extents, where ink goes,
// vertical turns, lines, background, blending and clipping, all exact.
#include "Canvas.h"

#include "platform/font/FakeFontBackend.h"

#include <gtest/gtest.h>

#include <climits>

using platform::FakeFontBackend;
using platform::Font;

namespace {

const char* const kGothic = "ＭＳ ゴシック";
const char* const kVertical = "@ＭＳ ゴシック";
constexpr COLORREF kInk = RGB(10, 20, 30);

class FakeFont : public ::testing::Test
{
  protected:
    void Install(const FakeFontBackend::Settings& settings)
    {
        m_backend = std::make_unique<FakeFontBackend>(settings);
        platform::SetFontBackend(m_backend.get());
    }
    void SetUp() override { Install({}); }
    void TearDown() override { platform::SetFontBackend(nullptr); }

    std::unique_ptr<FakeFontBackend> m_backend;
};

// Every pixel inside one of the boxes has colour `inside`, every other pixel
// is untouched.
void ExpectBoxes(const Canvas& c, const std::vector<RECT>& boxes, std::uint32_t inside)
{
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            bool in = false;
            for (const RECT& b : boxes)
                in = in || (x >= b.left && x < b.right && y >= b.top && y < b.bottom);
            const std::uint32_t want = in ? inside : Canvas::kMarker;
            if (c.At(x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << c.At(x, y) << " not "
                              << want;
        }
    EXPECT_EQ(wrong, 0);
}

} // namespace

TEST_F(FakeFont, MetricsFollowTheHeightsSign)
{
    struct
    {
        int height, cellPercent;
        int cell, ascent, descent, leading;
    } const cases[] = {
        {20, 100, 20, 16, 4, 0}, {-20, 125, 25, 20, 5, 5}, {0, 100, 16, 12, 4, 0},
        {-7, 100, 7, 5, 2, 0},   {20, 150, 20, 16, 4, 0},
    };
    for (const auto& c : cases) {
        FakeFontBackend::Settings s;
        s.cellPercent = c.cellPercent;
        Install(s);
        const platform::FontMetrics m = MakeFont(kGothic, c.height).GetMetrics();
        EXPECT_EQ(m.nHeight, c.cell) << c.height;
        EXPECT_EQ(m.nAscent, c.ascent) << c.height;
        EXPECT_EQ(m.nDescent, c.descent) << c.height;
        EXPECT_EQ(m.nInternalLeading, c.leading) << c.height;
    }
}

TEST_F(FakeFont, ExtentIsTheSumOfAdvances)
{
    FakeFontBackend::Settings s;
    s.advances[CodeOf("W")] = 13;
    Install(s);
    struct
    {
        std::string text;
        int weight;
        int width;
    } const cases[] = {
        {"", platform::FW_NORMAL, 0},
        {"A", platform::FW_NORMAL, 10},
        {"漢", platform::FW_NORMAL, 20},
        {"AB漢字", platform::FW_NORMAL, 60},
        {"AB漢字", platform::FW_BOLD, 64},
        {"AB漢字", platform::FW_SEMIBOLD, 64},
        {"AB漢字", 599, 60},
        {"WW", platform::FW_NORMAL, 26},
        {"\x82", platform::FW_NORMAL, 10}, // a lead byte without its trail byte
        {"A\x82", platform::FW_NORMAL, 20},
        {std::string("\x82\0", 2), platform::FW_NORMAL, 20}, // a zero after a lead byte is no trail byte
    };
    for (const auto& c : cases) {
        const SIZE size = MakeFont(kGothic, 20, c.weight).GetTextExtent(c.text);
        EXPECT_EQ(size.cx, c.width) << c.text << " weight " << c.weight;
        EXPECT_EQ(size.cy, 20) << c.text;
    }
}

TEST_F(FakeFont, CharWidthsOfSingleAndDoubleByteCodes)
{
    const Font font = MakeFont(kGothic, 20);
    EXPECT_EQ(font.GetCharWidth('A'), 10);
    EXPECT_EQ(font.GetCharWidth(CodeOf("漢")), 20);
    EXPECT_EQ(font.GetCharWidth(-1), 0);
    EXPECT_EQ(font.GetCharWidth(0x10000), 0);
}

TEST_F(FakeFont, InkBoxesSitInTheirCells)
{
    FakeFontBackend::Settings s;
    s.inset = {1, 2, 3, 4};
    Install(s);
    struct
    {
        const char* face;
        const char* text;
        int weight;
        std::vector<RECT> boxes;
    } const cases[] = {
        // cell 20 high at (5, 3); ink rows 3+2 .. 3+20-4
        {kGothic, "漢", platform::FW_NORMAL, {{6, 5, 22, 19}}},
        {kGothic, "A漢", platform::FW_NORMAL, {{6, 5, 12, 19}, {16, 5, 32, 19}}},
        {kGothic, "A 漢", platform::FW_NORMAL, {{6, 5, 12, 19}, {26, 5, 42, 19}}},
        {kGothic, "漢", platform::FW_BOLD, {{6, 5, 23, 19}}},
        {kGothic, "　漢", platform::FW_NORMAL, {{26, 5, 42, 19}}},
        // Vertical writing: the double-byte glyph turns counter-clockwise in
        // its cell. Upright ink columns 1..17 and rows 2..16 of the 20 x 20
        // cell become rows 20-17..20-1 and columns 2..16.
        {kVertical, "漢", platform::FW_NORMAL, {{7, 6, 21, 22}}},
        // Single-byte characters do not turn.
        {kVertical, "A漢", platform::FW_NORMAL, {{6, 5, 12, 19}, {17, 6, 31, 22}}},
    };
    for (const auto& c : cases) {
        Canvas canvas(48, 30);
        MakeFont(c.face, 20, c.weight).TextOut(canvas.Target(), 5, 3, c.text, Paint(kInk));
        SCOPED_TRACE(std::string(c.face) + " " + c.text);
        ExpectBoxes(canvas, c.boxes, Drawn(kInk));
    }
}

// A vertical glyph whose advance (16) is narrower than the cell (20): the
// advance box is centred in the turned cell. Upright ink columns 1..13 and
// rows 2..16 lie at 3..15 across a 20-wide column and 0..14 down a 16-high
// slot that starts 2 above its centred cell; turned back into the line that
// is columns 0..14 and rows 20-15 .. 20-3.
TEST_F(FakeFont, VerticalGlyphNarrowerThanTheCellIsCentred)
{
    FakeFontBackend::Settings s;
    s.inset = {1, 2, 3, 4};
    s.wideAdvance = 16;
    Install(s);
    Canvas canvas(48, 30);
    MakeFont(kVertical, 20).TextOut(canvas.Target(), 10, 4, "漢", Paint(kInk));
    ExpectBoxes(canvas, {{10, 9, 24, 21}}, Drawn(kInk));
    EXPECT_EQ(MakeFont(kVertical, 20).GetTextExtent("漢字").cx, 32);
}

TEST_F(FakeFont, UnderlineAndStrikeOutSpanTheExtent)
{
    struct
    {
        bool underline, strikeOut;
        int thickness;
        int rowTop, rowBottom; // the line's rows
    } const cases[] = {
        {true, false, 1, 16, 17},  // the row below the baseline (ascent 16)
        {false, true, 1, 8, 9},    // half the ascent
        {true, false, 10, 10, 20}, // a thick line is kept inside the cell
    };
    for (const auto& c : cases) {
        FakeFontBackend::Settings s;
        s.inset = {2, 1, 2, 1};
        s.underlineThickness = c.thickness;
        Install(s);
        Canvas canvas(30, 24);
        MakeFont(kGothic, 20, platform::FW_NORMAL, platform::NONANTIALIASED_QUALITY, false, c.underline,
                 c.strikeOut)
            .TextOut(canvas.Target(), 0, 0, "AB", Paint(kInk));
        // The line covers the gaps between the glyphs too, from x to x + 20.
        for (int y = 0; y < 24; ++y) {
            const bool line = y >= c.rowTop && y < c.rowBottom;
            EXPECT_EQ(canvas.At(0, y), line ? Drawn(kInk) : Canvas::kMarker) << y;
            EXPECT_EQ(canvas.At(9, y), line ? Drawn(kInk) : Canvas::kMarker) << y;
            EXPECT_EQ(canvas.At(19, y), line ? Drawn(kInk) : Canvas::kMarker) << y;
            EXPECT_EQ(canvas.At(20, y), Canvas::kMarker) << y;
        }
    }
}

TEST_F(FakeFont, OpaqueModeFillsTheCellFirst)
{
    Canvas canvas(40, 26);
    const COLORREF back = RGB(1, 2, 3);
    MakeFont(kGothic, 20).TextOut(canvas.Target(), 2, 1, "A漢", Paint(kInk, platform::OPAQUE, back));
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool cell = x >= 2 && x < 32 && y >= 1 && y < 21;
            const bool ink = y >= 2 && y < 20 && ((x >= 3 && x < 11) || (x >= 13 && x < 31));
            const std::uint32_t want = ink ? Drawn(kInk) : cell ? Drawn(back) : Canvas::kMarker;
            ASSERT_EQ(canvas.At(x, y), want) << x << "," << y;
        }
}

TEST_F(FakeFont, QualityChoosesBiLevelOrBlendedInk)
{
    struct
    {
        int quality;
        bool antialiased;
    } const cases[] = {
        {platform::DEFAULT_QUALITY, false},
        {platform::DRAFT_QUALITY, false},
        {platform::PROOF_QUALITY, false},
        {platform::NONANTIALIASED_QUALITY, false},
        {platform::ANTIALIASED_QUALITY, true},
        {platform::CLEARTYPE_QUALITY, true},
        {platform::CLEARTYPE_NATURAL_QUALITY, true},
    };
    for (const auto& c : cases) {
        const Font font = MakeFont(kGothic, 20, platform::FW_NORMAL, c.quality);
        EXPECT_EQ(font.IsAntialiased(), c.antialiased) << c.quality;
        Canvas canvas(12, 20, 0xFF000000u);
        font.TextOut(canvas.Target(), 0, 0, "A", Paint(RGB(255, 255, 255)));
        // Coverage 128 of white over black rounds to 128; bi-level ink is full.
        EXPECT_EQ(canvas.At(5, 10), c.antialiased ? 0x808080u : 0xFFFFFFu) << c.quality;
        EXPECT_EQ(canvas.At(0, 0), 0xFF000000u) << c.quality;
    }
}

// (text * 128 + old * 127) / 255 rounded: red (200*128 + 64*127) / 255 =
// 132.27, green (100*128 + 32*127) / 255 = 66.13, blue (50*128 + 16*127) / 255 = 33.07.
TEST_F(FakeFont, AntialiasedInkBlendsWithWhatIsThere)
{
    Canvas canvas(12, 20, 0xFF402010u);
    MakeFont(kGothic, 20, platform::FW_NORMAL, platform::ANTIALIASED_QUALITY)
        .TextOut(canvas.Target(), 0, 0, "A", Paint(RGB(200, 100, 50)));
    EXPECT_EQ(canvas.At(5, 10), 0x00844221u);
}

// Output clipped to a rectangle equals the unclipped output inside it, and
// nothing outside changes, wherever the text is.
TEST_F(FakeFont, ClippedOutputIsTheUnclippedOutputCut)
{
    const POINT places[] = {{0, 0},           {-15, -10},         {30, 25}, {-100, 5}, {7, -19},
                            {INT_MAX - 5, 0}, {INT_MIN, INT_MIN}, {45, 3},  {-60, 12}};
    const RECT clips[] = {{10, 5, 40, 28}, {-10, -10, 1000, 1000}, {30, 20, 10, 5}, {0, 0, 50, 1}};
    for (const char* face : {kGothic, kVertical}) {
        for (int quality : {platform::NONANTIALIASED_QUALITY, platform::ANTIALIASED_QUALITY}) {
            const Font font = MakeFont(face, 20, platform::FW_BOLD, quality, false, true, true);
            for (const POINT& p : places) {
                Canvas full(50, 32);
                font.TextOut(full.Target(), p.x, p.y, "漢A字", Paint(kInk, platform::OPAQUE, RGB(9, 9, 9)));
                for (const RECT& clip : clips) {
                    Canvas cut(50, 32);
                    platform::TextTarget t = cut.Target();
                    t.rcClip = clip;
                    font.TextOut(t, p.x, p.y, "漢A字", Paint(kInk, platform::OPAQUE, RGB(9, 9, 9)));
                    for (int y = 0; y < 32; ++y)
                        for (int x = 0; x < 50; ++x) {
                            const bool inside =
                                x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                            ASSERT_EQ(cut.At(x, y), inside ? full.At(x, y) : Canvas::kMarker)
                                << face << " at " << p.x << "," << p.y << " pixel " << x << "," << y;
                        }
                }
            }
        }
    }
}

// A buffer of exactly the target's size: AddressSanitizer reports any write past it.
TEST_F(FakeFont, ExactBuffersAreNeverOverrun)
{
    for (int w : {1, 3, 19, 21}) {
        for (int h : {1, 5, 20}) {
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 0);
            platform::TextTarget t{pixels.data(), w, h, w * 4, {-5, -5, w + 5, h + 5}};
            for (int x = -25; x <= w + 2; x += 3)
                for (int y = -22; y <= h + 2; y += 3)
                    MakeFont(kVertical, 20, platform::FW_BOLD, platform::ANTIALIASED_QUALITY, true, true,
                             true)
                        .TextOut(t, x, y, "A漢字", Paint(kInk, platform::OPAQUE, 0));
        }
    }
}

TEST_F(FakeFont, BottomUpTargetsUseANegativePitch)
{
    Canvas down(30, 22);
    MakeFont(kGothic, 20).TextOut(down.Target(), 3, 1, "漢", Paint(kInk));
    Canvas up(30, 22);
    platform::TextTarget t = up.Target();
    t.lpBits = up.bytes.data() + static_cast<std::size_t>(21) * 30 * 4; // the top row is stored last
    t.nPitch = -30 * 4;
    MakeFont(kGothic, 20).TextOut(t, 3, 1, "漢", Paint(kInk));
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(up.At(x, 21 - y), down.At(x, y)) << x << "," << y;
}

TEST_F(FakeFont, TargetsWithoutPixelsAreLeftAlone)
{
    const Font font = MakeFont(kGothic, 20);
    platform::TextTarget none;
    font.TextOut(none, 0, 0, "漢", Paint(kInk));
    Canvas c(10, 10);
    platform::TextTarget empty = c.Target();
    empty.nWidth = 0;
    font.TextOut(empty, 0, 0, "漢", Paint(kInk));
    EXPECT_EQ(c.Touched().count, 0);
}

TEST_F(FakeFont, HeightsBeyondTheLimitMakeNoFont)
{
    struct
    {
        int height;
        bool valid;
    } const cases[] = {{platform::kMaxFontHeight, true},
                       {-platform::kMaxFontHeight, true},
                       {platform::kMaxFontHeight + 1, false},
                       {-platform::kMaxFontHeight - 1, false},
                       {INT_MAX, false},
                       {INT_MIN, false}};
    for (const auto& c : cases) {
        const Font font = MakeFont(kGothic, c.height);
        EXPECT_EQ(font.IsValid(), c.valid) << c.height;
        if (c.valid) continue;
        EXPECT_EQ(font.GetTextExtent("A").cx, 0);
        EXPECT_EQ(font.GetTextExtent("A").cy, 0);
        EXPECT_EQ(font.GetMetrics().nHeight, 0);
        Canvas canvas(8, 8);
        font.TextOut(canvas.Target(), 0, 0, "A", Paint(kInk));
        EXPECT_EQ(canvas.Touched().count, 0);
    }
}

// Glyph caches start again when they grow large; glyphs drawn afterwards and
// fonts kept across many sizes stay right.
TEST_F(FakeFont, CachesStayCorrectWhenTheyStartAgain)
{
    const Font kept = MakeFont(kGothic, 20);
    for (int h = 1; h <= 200; ++h)
        ASSERT_EQ(MakeFont(kGothic, h).GetTextExtent("漢").cx, h);
    EXPECT_EQ(kept.GetTextExtent("A漢").cx, 30);

    // Three 2000 x 2000 glyphs do not fit in one size's cache together.
    const Font huge = MakeFont(kGothic, 2000);
    Canvas canvas(4, 4);
    for (const char* text : {"漢", "字", "仮", "漢"}) {
        huge.TextOut(canvas.Target(), -1500, -1500, text, Paint(kInk));
        EXPECT_EQ(canvas.At(3, 3), Drawn(kInk)) << text;
    }
    EXPECT_EQ(huge.GetTextExtent("漢字仮").cx, 6000);
}

TEST_F(FakeFont, FontsKeepTheirBackendAfterASwitch)
{
    const Font fake = MakeFont(kGothic, 20);
    platform::SetFontBackend(nullptr);
    const Font real = MakeFont(kGothic, 20);
    EXPECT_EQ(fake.GetFamilyName(), "Fake");
    EXPECT_EQ(fake.GetTextExtent("AB漢字").cx, 60);
    EXPECT_EQ(real.GetFamilyName(), "IPAGothic");
}

// The font object: its fields and setters, measuring, and drawing with the
// shadow and background rules, on exactly known fake glyphs.
#include "TextTestSupport.h"

#include "platform/font/DrawText.h"
#include "platform/font/Font.h"
#include "text/CFont.h"

#include <gtest/gtest.h>

#include <string>

using namespace texttest;

namespace {

// A fixture of its own over FakeFontTest, so every test here draws and measures with the fake
// glyphs whose ink and cells Ink and Cell describe.
class FontTest : public FakeFontTest
{
};

// What a list of rectangles painted in order leaves in a picture.
struct Paint
{
    RECT rect;
    COLORREF colour;
};
// Each pixel must hold the colour of the last paint covering it, since later paints lie over
// earlier ones, or the picture's marker where none covers it.
void ExpectPainted(const Picture& pic, const std::vector<Paint>& paints)
{
    int wrong = 0;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            std::uint32_t want = Picture::kMarker;
            for (const Paint& p : paints)
                if (x >= p.rect.left && x < p.rect.right && y >= p.rect.top && y < p.rect.bottom)
                    want = PixelOf(p.colour);
            // The count keeps rising after the fifth mismatch, so only five pixels are reported
            // but the final check still sees the true number wrong.
            if (pic.At(x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << pic.At(x, y) << " not "
                              << want;
        }
    EXPECT_EQ(wrong, 0);
}

// Ink of a single-byte character at size 10 drawn with its cell at (x, y).
RECT Ink(int x, int y)
{
    // The ink is 3 by 8 pixels, one in from the cell's left and top: Ink(4, 3) is {5, 4, 8, 12}.
    return {x + 1, y + 1, x + 4, y + 9};
}
// The cell of n single-byte characters at size 10.
RECT Cell(int x, int y, int n)
{
    // Each single-byte character advances 5 at size 10, so Cell(1, 26, 2) is {1, 26, 11, 36}.
    return {x, y, x + 5 * n, y + 10};
}

} // namespace

// A back colour of -1 means no background box, as the drawing cases below show.
TEST_F(FontTest, StartsWithTheDocumentedFields)
{
    CFont font;
    EXPECT_EQ(font.GetText(), "");
    EXPECT_EQ(font.GetQuality(), platform::PROOF_QUALITY);
    EXPECT_EQ(font.GetColor(), 0xFFFFFF);
    EXPECT_EQ(font.GetShadowColor(), 0x808080);
    EXPECT_EQ(font.GetBackColor(), -1);
    EXPECT_EQ(font.GetFontSize(), 16);
    EXPECT_EQ(font.GetFaceName(), "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e");
    EXPECT_EQ(font.GetLineHeight(), 20);
    EXPECT_EQ(font.GetWeight(), 300);
    EXPECT_FALSE(font.IsItalic());
    EXPECT_FALSE(font.IsUnderline());
    EXPECT_FALSE(font.IsStrikeOut());
    EXPECT_EQ(font.GetShadowOffsetX(), 2);
    EXPECT_EQ(font.GetShadowOffsetY(), 2);
}

// Face numbers outside 0..3 give an empty face name; quality settings 0..4 map one to one, and 5
// or -1 come back as draft quality.
TEST_F(FontTest, FaceAndQualityTables)
{
    const struct
    {
        int number;
        std::string face;
    } faces[] = {{0, "ＭＳ ゴシック"},
                 {1, "ＭＳ Ｐゴシック"},
                 {2, "ＭＳ 明朝"},
                 {3, "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9"},
                 {4, ""},
                 {7, ""},
                 {-1, ""}};
    for (const auto& c : faces) {
        CFont font;
        font.SetFace(c.number);
        EXPECT_EQ(font.GetFaceName(), c.face) << c.number;
    }
    const struct
    {
        int setting, quality;
    } qualities[] = {{0, platform::DEFAULT_QUALITY},        {1, platform::DRAFT_QUALITY},
                     {2, platform::PROOF_QUALITY},          {3, platform::ANTIALIASED_QUALITY},
                     {4, platform::NONANTIALIASED_QUALITY}, {5, platform::DRAFT_QUALITY},
                     {-1, platform::DRAFT_QUALITY}};
    CFont font;
    font.SetQuality(1);
    for (const auto& c : qualities) {
        font.SetQuality(c.setting);
        EXPECT_EQ(font.GetQuality(), c.quality) << c.setting;
        // Resetting to 1 (draft) after each in-range setting means 5 and -1 are checked against
        // draft, which they meet whether they map to draft or leave the last value.
        if (c.setting >= 0 && c.setting < 5) font.SetQuality(1);
    }
    // The size setter sets the line height too; the line height setter only it.
    font.SetSize(25);
    EXPECT_EQ(font.GetFontSize(), 25);
    EXPECT_EQ(font.GetLineHeight(), 25);
    font.SetLineHeight(31);
    EXPECT_EQ(font.GetFontSize(), 25);
    EXPECT_EQ(font.GetLineHeight(), 31);
}

// Width is the widest line plus 3, plus a quarter of the size when italic (2 at size 10, 4 at 16);
// height is line feeds times line height plus the size plus 3. For "A\nB\nC" at size 10, height 7:
// 2 × 7 + 10 + 3 = 27. A double-byte character is 10 wide, so "A\x82\nB" is 5 + 10 + 5 on one
// line.
TEST_F(FontTest, MeasuresLinesAsTheWidestPlusThreeByTheLineFeedsTimesTheLineHeightPlusTheLastLine)
{
    const struct
    {
        const char* text;
        int size, lineHeight;
        bool italic;
        int width, height;
    } cases[] = {
        {"AB\nABCD", 10, 20, false, 20 + 3, 20 + 10 + 3},
        {"ABCD\nAB", 10, 20, false, 20 + 3, 20 + 10 + 3},
        {"AB\nABCD", 10, 20, true, 20 + 2 + 3, 20 + 10 + 3},
        {"A", 16, 16, false, 8 + 3, 16 + 3},
        {"A", 16, 16, true, 8 + 4 + 3, 16 + 3},
        {"AB\n", 10, 20, false, 10 + 3, 20 + 10 + 3},
        {"\n\n", 10, 20, false, 0 + 3, 40 + 10 + 3},
        {"A\nB\nC", 10, 7, false, 5 + 3, 14 + 10 + 3},
        {"\x82\xA0\nA", 10, 20, false, 10 + 3, 20 + 10 + 3},
        // A lead byte takes the byte after it, a line feed too: one line.
        {"A\x82\nB", 10, 20, false, 5 + 10 + 5 + 3, 10 + 3},
        // The second byte of this character is a backslash, not a line end.
        {"\x83\x5C"
         "A",
         10, 20, false, 15 + 3, 10 + 3},
    };
    for (const auto& c : cases) {
        CFont font;
        font.SetText(c.text);
        font.SetSize(c.size);
        font.SetLineHeight(c.lineHeight);
        font.SetItalic(c.italic);
        int w = -1, h = -1;
        EXPECT_EQ(font.GetSize(&w, &h), 0) << c.text;
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(h, c.height) << c.text;
    }
}

// GetSize returns 1 and zeroes both outputs when the text is empty or the size passes
// platform::kMaxFontHeight.
TEST_F(FontTest, AnEmptyTextOrAFontThatCannotBeMadeMeasuresZero)
{
    CFont font;
    int w = -1, h = -1;
    EXPECT_EQ(font.GetSize(&w, &h), 1);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    font.SetText("A");
    font.SetSize(platform::kMaxFontHeight + 1);
    w = h = -1;
    EXPECT_EQ(font.GetSize(&w, &h), 1);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // ... and draws nothing.
    Picture pic(8, 8);
    font.OnDraw(&pic.dc, 0, 0);
    ExpectPainted(pic, {});
}

// At most 511 bytes are kept and a two-byte character is never split: after 509 'a's it ends the
// text at exactly 511 bytes and stays, after 510 it would need a 512th byte and is dropped.
TEST_F(FontTest, SetTextFormatFormatsAndCutsAt511BytesOnACharacterBoundary)
{
    CFont font;
    font.SetTextFormat("FPS:%d/%d(%s)", 60, 30, "x");
    EXPECT_EQ(font.GetText(), "FPS:60/30(x)");

    const std::string a600(600, 'a');
    font.SetTextFormat("%s", a600.c_str());
    EXPECT_EQ(font.GetText(), std::string(511, 'a'));

    // "あ" (0x82 0xA0) would take bytes 511 and 512: it is left out whole.
    font.SetTextFormat("%s\x82\xA0tail", std::string(510, 'a').c_str());
    EXPECT_EQ(font.GetText(), std::string(510, 'a'));
    font.SetTextFormat("%s\x82\xA0tail", std::string(509, 'a').c_str());
    EXPECT_EQ(font.GetText(), std::string(509, 'a') + "\x82\xA0");

    // Far longer than any buffer: still cut at 511.
    const std::string huge(5000, 'b');
    font.SetTextFormat("%s%s", huge.c_str(), huge.c_str());
    EXPECT_EQ(font.GetText(), std::string(511, 'b'));
}

// The shadow, at the default offset 2, 2, is drawn before the text so the text wins where they
// overlap. The box is painted once, under the shadow when there is one, else under the text; a
// colour of -1 skips its layer, and with neither text nor shadow the box is skipped too.
TEST_F(FontTest, DrawsTheShadowThenTheTextWithTheBackgroundBoxOnlyOnce)
{
    const COLORREF T = RGB(200, 10, 20), S = RGB(30, 40, 250), B = RGB(90, 91, 92);
    const int x = 4, y = 3;
    const struct
    {
        const char* name;
        int colour, shadow, back;
        std::vector<Paint> paints;
    } cases[] = {
        {"text and shadow", (int)T, (int)S, -1, {{Ink(x + 2, y + 2), S}, {Ink(x, y), T}}},
        {"only the shadow", -1, (int)S, -1, {{Ink(x + 2, y + 2), S}}},
        {"only the text", (int)T, -1, -1, {{Ink(x, y), T}}},
        {"text on a box", (int)T, -1, (int)B, {{Cell(x, y, 1), B}, {Ink(x, y), T}}},
        {"box under the shadow only",
         (int)T,
         (int)S,
         (int)B,
         {{Cell(x + 2, y + 2, 1), B}, {Ink(x + 2, y + 2), S}, {Ink(x, y), T}}},
        {"shadow on a box, no text",
         -1,
         (int)S,
         (int)B,
         {{Cell(x + 2, y + 2, 1), B}, {Ink(x + 2, y + 2), S}}},
        {"neither", -1, -1, (int)B, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture pic(20, 20);
        CFont font;
        font.SetText("A");
        font.SetSize(10);
        font.SetColor(c.colour);
        font.SetShadowColor(c.shadow);
        font.SetBackColor(c.back);
        font.OnDraw(&pic.dc, x, y);
        ExpectPainted(pic, c.paints);
    }
}

// With offset (3, -1), the shadow of the first line starts at (5, 4) and of the second at (5, 4 +
// 14); the text's second line is at 5 + 14 = 19. All shadows come first in the list, so text
// pixels win any overlap.
TEST_F(FontTest, DrawsEachLineAtTheLineHeightAndTheShadowAtItsOffset)
{
    Picture pic(30, 40);
    const COLORREF T = RGB(1, 2, 3), S = RGB(4, 5, 6);
    CFont font;
    font.SetText("AB\nA");
    font.SetSize(10);
    font.SetLineHeight(14);
    font.SetColor(static_cast<int>(T));
    font.SetShadowColor(static_cast<int>(S));
    font.SetShadowOffset(3, -1);
    const platform::Font other;
    pic.dc.SelectFont(&other);
    font.OnDraw(&pic.dc, 2, 5);
    ExpectPainted(
        pic,
        {{Ink(5, 4), S}, {Ink(10, 4), S}, {Ink(5, 18), S}, {Ink(2, 5), T}, {Ink(7, 5), T}, {Ink(2, 19), T}});
    // OnDraw must put back the font the context had selected before it.
    EXPECT_EQ(pic.dc.GetFont(), &other);

    // An empty text or no context draws nothing.
    Picture empty(8, 8);
    CFont none;
    none.OnDraw(&empty.dc, 0, 0);
    none.SetText("A");
    none.OnDraw(nullptr, 0, 0);
    ExpectPainted(empty, {});
}

// TextOutLines writes with the context's font, colours and opaque mode rather than the CFont's
// own; with line height 12 the third piece lands at 2 + 2 × 12 = 26.
TEST_F(FontTest, TextOutLinesWritesEveryPieceWithTheContextsState)
{
    Picture pic(30, 40);
    platform::FontRequest r;
    r.nHeight = 10;
    const platform::Font font(r);
    pic.dc.SelectFont(&font);
    pic.dc.SetTextColor(RGB(9, 8, 7));
    pic.dc.SetBkMode(platform::OPAQUE);
    pic.dc.SetBkColor(RGB(100, 110, 120));
    CFont lines;
    lines.SetLineHeight(12);
    // The empty middle piece has an empty box; the last one is written too.
    lines.TextOutLines(&pic.dc, 1, 2, "A\n\nBC");
    ExpectPainted(pic, {{Cell(1, 2, 1), RGB(100, 110, 120)},
                        {Ink(1, 2), RGB(9, 8, 7)},
                        {Cell(1, 26, 2), RGB(100, 110, 120)},
                        {Ink(1, 26), RGB(9, 8, 7)},
                        {Ink(6, 26), RGB(9, 8, 7)}});
}

// Positions and offsets at the int limits must neither crash nor draw into the picture, and two
// line feeds of INT_MAX measure as INT_MAX rather than wrapping.
TEST_F(FontTest, FarPositionsAndHugeLineHeightsAreHarmless)
{
    Picture pic(8, 8);
    CFont font;
    font.SetText("A\nB\nC");
    font.SetSize(10);
    font.SetLineHeight(INT_MAX);
    font.SetShadowOffset(INT_MAX, INT_MIN);
    font.OnDraw(&pic.dc, INT_MAX, INT_MIN);
    int w = 0, h = 0;
    EXPECT_EQ(font.GetSize(&w, &h), 0);
    EXPECT_EQ(h, INT_MAX);
}

// SetFontBackend(nullptr) uses the real font code with the default size 16 and line height 20:
// italic adds 16 / 4 = 4, and two lines measure 20 + 16 + 3.
TEST(FontOnFreeType, ItalicAddsAQuarterOfTheSizeAndLinesAddTheLineHeight)
{
    platform::SetFontBackend(nullptr);
    CFont font;
    font.SetText("法廷で証言");
    int w = 0, h = 0;
    ASSERT_EQ(font.GetSize(&w, &h), 0);
    // IPAGothic is fixed-pitch: five full-width characters of size 16 are 80 wide.
    EXPECT_EQ(w, 80 + 3);
    EXPECT_EQ(h, 16 + 3);
    font.SetItalic(true);
    int wi = 0;
    ASSERT_EQ(font.GetSize(&wi, &h), 0);
    EXPECT_EQ(wi, w + 4);
    font.SetItalic(false);
    font.SetText("法廷\n法廷で証言");
    ASSERT_EQ(font.GetSize(&w, &h), 0);
    EXPECT_EQ(w, 80 + 3);
    EXPECT_EQ(h, 20 + 16 + 3);
}

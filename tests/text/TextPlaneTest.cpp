// Text planes and the page renderers' own operations: rendering into fast
// planes of every layout, the render mode and the restore hook, loaded
// images, glyphs and gaiji on the page plane.
#include "TextTestSupport.h"

#include "draw/DrawTestSupport.h"
#include "images/ImageTestSupport.h"
#include "sprite/SSpriteFrame.h"
#include "text/CTextDIB32.h"
#include "text/CTextDrawContext.h"
#include "text/CTextDrawFastPlane.h"
#include "text/CTextDrawFastPlaneA.h"
#include "text/CTextFastPlane.h"
#include "draw/SurfaceType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drawtest;

namespace {

// Each test gets a new FakeFontBackend installed after the screen is set up, so every glyph size
// follows the fake font's rules: a cell of h rows, an advance of h / 2 for single-byte characters
// and h for double-byte ones. The fixture owns the backend, which keeps the pointer given to
// SetFontBackend valid for the whole test.
class TextPlaneTest : public ScreenTest
{
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_lpBackend = std::make_unique<platform::FakeFontBackend>();
        platform::SetFontBackend(m_lpBackend.get());
    }
    void TearDown() override
    {
        // The global backend is cleared before the fixture's unique_ptr frees the fake, so no
        // later test starts with a pointer to a destroyed backend.
        platform::SetFontBackend(nullptr);
        ScreenTest::TearDown();
    }
    std::unique_ptr<platform::FakeFontBackend> m_lpBackend;
};

// The bytes a plane of the type holds for a DIB pixel 0xAARRGGBB (types 10
// and 11: their three written bytes).
std::vector<BYTE> Expected(int type, DWORD dib)
{
    // Splits 0xAARRGGBB into its colour bytes and alpha. For example, 0x80E8741C gives Rgb{0xE8,
    // 0x74, 0x1C} with alpha 0x80, and PixelBytes lays these out in the byte order of the given
    // surface type.
    const imagetest::Rgb c{static_cast<BYTE>(dib >> 16), static_cast<BYTE>(dib >> 8), static_cast<BYTE>(dib)};
    return imagetest::PixelBytes(type, c, static_cast<int>(dib >> 24));
}

// Every pixel of the plane's top-left corner against the DIB's pixels.
void ExpectPlaneHolds(CFastPlane& plane, CDIB32& dib, int left = 0, int top = 0)
{
    // Checks every DIB pixel against the plane pixel at (left + x, top + y). The plane's bytes are
    // resized to the expected length, so bytes outside the layout's written ones are not compared.
    // Only the first five mismatches are reported by position, but all of them are counted.
    int w = 0, h = 0;
    dib.GetSize(&w, &h);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::vector<BYTE> want =
                Expected(plane.GetSurfaceType(), dib.GetDIB32BasePtr()->GetPixel(x, y));
            std::vector<BYTE> got = GetPixel(plane, left + x, top + y);
            got.resize(want.size());
            if (got != want && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y;
        }
    EXPECT_EQ(wrong, 0);
}

// Sets the four font settings the tests vary. The tests use a shadow colour of -1 for text without
// a shadow.
void SetText(CFont& f, const std::string& text, int size, COLORREF colour, int shadow)
{
    f.SetText(text);
    f.SetSize(size);
    f.SetColor(static_cast<int>(colour));
    f.SetShadowColor(shadow);
}

// RGB puts red in the low byte, so texttest::PixelOf turns kInk into the pixel value 0x00E8741C.
constexpr COLORREF kInk = RGB(0xE8, 0x74, 0x1C);

} // namespace

// For each display and each of the three renderings (1 plain DIB, 2 the 2 x 2 antialiasing, 3 the
// 4 x 4 antialiasing), the plane gets the display's own layout or its alpha layout. Its pixels
// must equal a CTextDIB32 rendered from a copy of the same font.
TEST_F(TextPlaneTest, EachRenderingFillsAPlaneOfTheDisplaysLayout)
{
    // display type -> alpha layout
    const struct
    {
        // Pairs each display surface type with the alpha layout an antialiased plane gets on it.
        // Types 5 and 7 share layout 12, and types 6 and 8 share layout 13.
        int display, alpha;
    } displays[] = {{3, 10}, {4, 11}, {5, 12}, {6, 13}, {7, 12}, {8, 13}};
    for (const auto& d : displays)
        for (int mode = 1; mode <= 3; ++mode) {
            SCOPED_TRACE("display " + std::to_string(d.display) + " mode " + std::to_string(mode));
            SetDisplay(d.display);
            CTextFastPlane plane;
            SetText(*plane.GetFont(), "AB A", 10, kInk, 0x3060C0);
            // The same (1, 1) is given to the DIB through SetPos, so the two pictures line up
            // pixel for pixel.
            plane.SetTextPos(1, 1);
            ASSERT_EQ(mode == 1   ? plane.UpdateTextDIB()
                      : mode == 2 ? plane.UpdateTextAA()
                                  : plane.UpdateTextAAFine(),
                      0);
            EXPECT_EQ(plane.GetRenderMode(), mode);
            EXPECT_EQ(plane.GetSurfaceType(), mode == 1 ? d.display : d.alpha);
            EXPECT_EQ(plane.IsAlpha(), mode != 1);
            int w = 0, h = 0;
            plane.GetSize(&w, &h);
            // "AB A" is four single-byte characters with an advance of 10 / 2 = 5 each, so 4 x 5 =
            // 20, plus 3.
            EXPECT_EQ(w, 4 * 5 + 3);
            EXPECT_EQ(h, 10 + 3);

            CTextDIB32 dib;
            *dib.GetFont() = *plane.GetFont();
            dib.SetPos(1, 1);
            ASSERT_EQ(mode == 1   ? dib.UpdateText()
                      : mode == 2 ? dib.UpdateTextAA()
                                  : dib.UpdateTextAAFine(),
                      0);
            ExpectPlaneHolds(plane, dib);
        }
}

TEST_F(TextPlaneTest, AlphaSixteenLayoutsKeepTheTopFourBitsOfTheAlpha)
{
    // On display 3 the antialiased plane takes layout 10, whose alpha has only four bits.
    SetDisplay(3);
    CTextFastPlane plane;
    SetText(*plane.GetFont(), "A", 5, kInk, -1);
    plane.GetFont()->SetStrikeOut(true);
    ASSERT_EQ(plane.UpdateTextAA(), 0);
    ASSERT_EQ(plane.GetSurfaceType(), 10);
    // Alphas 63, 127, 191 and 255 of the 2 x 2 rendering (see the DIB tests)
    // are stored as 3, 7, 11 and 15.
    const struct
    {
        int x, y, alpha4;
    } cases[] = {{0, 0, 3}, {1, 0, 7}, {0, 2, 11}, {1, 1, 15}, {3, 0, 0}};
    for (const auto& c : cases) {
        // Byte 2 of a layout-10 pixel holds the four-bit alpha. GetAlphaAt returns it times 16, so
        // a stored 15 reads back as 240, not 255, and (3, 0) outside the ink reads 0.
        EXPECT_EQ(GetPixel(plane, c.x, c.y)[2], c.alpha4) << c.x << "," << c.y;
        EXPECT_EQ(plane.GetAlphaAt(c.x, c.y), c.alpha4 * 16) << c.x << "," << c.y;
    }
}

TEST_F(TextPlaneTest, VerticalWritingExchangesThePlanesSides)
{
    // On display 7 the antialiased plane takes layout 12. Both sides come to 13 here: 2 x 5 + 3
    // along the text and 10 + 3 across it. The vertical layout is therefore checked by the pixel
    // comparison with a vertical DIB, not by the size.
    SetDisplay(7);
    CTextFastPlane plane;
    SetText(*plane.GetFont(), "AB", 10, kInk, -1);
    plane.SetVertical(true);
    ASSERT_EQ(plane.UpdateTextAA(), 0);
    int w = 0, h = 0;
    plane.GetSize(&w, &h);
    EXPECT_EQ(w, 13);
    EXPECT_EQ(h, 13);
    CTextDIB32 dib;
    *dib.GetFont() = *plane.GetFont();
    dib.SetVertical(true);
    ASSERT_EQ(dib.UpdateTextAA(), 0);
    ExpectPlaneHolds(plane, dib);
}

TEST_F(TextPlaneTest, TheRestoreHookRepeatsTheLastRenderingWithTheFontAsItIsThen)
{
    // Before any rendering, the plane reports render mode 0 and a width of 0.
    SetDisplay(3);
    CTextFastPlane plane;
    // Before any rendering the hook does nothing.
    EXPECT_EQ(plane.OnRestore(), 0);
    EXPECT_EQ(plane.GetRenderMode(), 0);
    int w = -1, h = -1;
    plane.GetSize(&w, &h);
    EXPECT_EQ(w, 0);

    SetText(*plane.GetFont(), "A", 10, kInk, -1);
    ASSERT_EQ(plane.UpdateTextAA(), 0);
    ASSERT_EQ(plane.GetSurfaceType(), 10);

    // A new text and a new display: the plane is re-made in the new alpha
    // layout and shows the new text.
    plane.GetFont()->SetText("ABC");
    // Changing the display runs the restore hook on its own. It repeats the 2 x 2 rendering (mode
    // 2) with the font's current text "ABC", which is 3 x 5 + 3 = 18 wide, in display 7's alpha
    // layout 12.
    SetDisplay(7);
    EXPECT_EQ(plane.GetSurfaceType(), 12);
    EXPECT_EQ(plane.GetRenderMode(), 2);
    plane.GetSize(&w, &h);
    EXPECT_EQ(w, 15 + 3);
    CTextDIB32 dib;
    *dib.GetFont() = *plane.GetFont();
    ASSERT_EQ(dib.UpdateTextAA(), 0);
    ExpectPlaneHolds(plane, dib);

    // The hook itself repeats the rendering.
    plane.GetFont()->SetText("AB");
    EXPECT_EQ(plane.OnRestore(), 0);
    plane.GetSize(&w, &h);
    EXPECT_EQ(w, 10 + 3);
}

TEST_F(TextPlaneTest, APlaneThatCannotBeMadeKeepsItsRenderMode)
{
    // The first rendering succeeds and sets render mode 1. The failed 2 x 2 rendering returns 1
    // and leaves that mode in place.
    SetDisplay(7);
    CTextFastPlane plane;
    SetText(*plane.GetFont(), "A", 10, kInk, -1);
    ASSERT_EQ(plane.UpdateTextDIB(), 0);
    // More than the largest surface a display device makes.
    SetText(*plane.GetFont(), std::string(30000, 'A'), 2000, kInk, -1);
    EXPECT_EQ(plane.UpdateTextAA(), 1);
    EXPECT_EQ(plane.GetRenderMode(), 1);
}

TEST(TextPlaneWithoutScreen, CannotBeMade)
{
    // Without the ScreenTest fixture no display has been set, so making the plane fails with 1 and
    // the render mode stays 0. The stack backend is removed before it goes out of scope.
    platform::FakeFontBackend backend;
    platform::SetFontBackend(&backend);
    CTextFastPlane plane;
    plane.GetFont()->SetText("A");
    EXPECT_EQ(plane.UpdateTextDIB(), 1);
    EXPECT_EQ(plane.GetRenderMode(), 0);
    platform::SetFontBackend(nullptr);
}

// A loaded bitmap fixes the plane's size at kW x kH, and the text is drawn over its top-left
// corner.
TEST_F(TextPlaneTest, ALoadedImageKeepsItsSizeAndShowsBesideTheText)
{
    SetDisplay(7);
    const std::vector<imagetest::Rgb> colours = imagetest::ExpectedColours("bgr24.bmp");
    for (const char* text : {"A", "AAAAAAAAAAAA"}) {
        CTextFastPlane plane;
        ASSERT_EQ(plane.Load(imagetest::KitFixture("bgr24.bmp"), false), 0);
        SetText(*plane.GetFont(), text, 10, kInk, -1);
        ASSERT_EQ(plane.UpdateTextDIB(), 0);
        int w = 0, h = 0;
        plane.GetSize(&w, &h);
        EXPECT_EQ(w, imagetest::kW);
        EXPECT_EQ(h, imagetest::kH);
        // The text's own picture (5 + 3 wide for "A") covers the left; the
        // image shows right of it.
        EXPECT_EQ(GetPixel(plane, 1, 1), Expected(7, texttest::PixelOf(kInk)));
        const imagetest::Rgb c = colours[imagetest::kW - 1];
        const std::vector<BYTE> image = imagetest::PixelBytes(7, c);
        // A single "A" is 5 + 3 = 8 wide, so the image's last column still shows. Twelve of them
        // are 12 x 5 + 3 = 63 wide, and the test expects them to cover that column.
        if (std::string(text) == "A")
            EXPECT_EQ(GetPixel(plane, imagetest::kW - 1, 0), image);
        else
            EXPECT_NE(GetPixel(plane, imagetest::kW - 1, 0), image);
    }
}

TEST_F(TextPlaneTest, SetupFontTakesTheContextOrTheBackLogColours)
{
    CTextDrawFastPlane drawer;
    CTextDrawContext ctx;
    ctx.m_bBold = true;
    ctx.m_bItalic = true;
    ctx.m_bUnderline = true;
    ctx.m_bStrike = true;
    ctx.m_nFace = 2;
    ctx.m_nFontSize = 20;
    ctx.m_nColor = 0x102030;
    ctx.m_nShadowColor = 0x405060;
    CFont font;
    // The quality is set to 3 before SetupFont so that the check below shows SetupFont replacing
    // it with NONANTIALIASED_QUALITY.
    font.SetQuality(3);
    drawer.SetupFont(font, ctx, "X");
    EXPECT_EQ(font.GetText(), "X");
    EXPECT_EQ(font.GetWeight(), 700);
    EXPECT_EQ(font.GetFontSize(), 20);
    // Face index 2 in the context selects this face name.
    EXPECT_EQ(font.GetFaceName(), "ＭＳ 明朝");
    EXPECT_EQ(font.GetColor(), 0x102030);
    EXPECT_EQ(font.GetShadowColor(), 0x405060);
    EXPECT_TRUE(font.IsItalic());
    EXPECT_TRUE(font.IsUnderline());
    EXPECT_TRUE(font.IsStrikeOut());
    EXPECT_EQ(font.GetQuality(), platform::NONANTIALIASED_QUALITY);

    ctx.m_bBold = false;
    // In backlog mode the colours no longer come from the context. They default to 0x808080 with
    // no shadow (-1) until the backlog colours are set, while the weight still follows the
    // context's bold flag.
    drawer.SetBackLogMode(true);
    drawer.SetupFont(font, ctx, "Y");
    EXPECT_EQ(font.GetWeight(), 400);
    EXPECT_EQ(font.GetColor(), 0x808080);
    EXPECT_EQ(font.GetShadowColor(), -1);
    drawer.SetBackLogColor(0x111111);
    drawer.SetBackLogShadowColor(0x222222);
    drawer.SetupFont(font, ctx, "Y");
    EXPECT_EQ(font.GetColor(), 0x111111);
    EXPECT_EQ(font.GetShadowColor(), 0x222222);
}

// Covers every display layout, the plain and antialiased drawers, and both writing directions. The
// page plane has the requested 40 x 30 size and is an alpha plane only for the antialiased drawer.
TEST_F(TextPlaneTest, DrawCharPutsTheGlyphAtTheRectangleAndSetsItsExtent)
{
    for (const int display : {3, 4, 5, 6, 7, 8})
        for (const bool antialiased : {false, true})
            for (const bool vertical : {false, true}) {
                SCOPED_TRACE("display " + std::to_string(display) + (antialiased ? " A" : "") +
                             (vertical ? " vertical" : ""));
                SetDisplay(display);
                std::unique_ptr<CTextDrawFastPlane> drawer(antialiased ? new CTextDrawFastPlaneA
                                                                       : new CTextDrawFastPlane);
                drawer->SetVertical(vertical);
                ASSERT_EQ(drawer->CreatePlane(40, 30), 0);
                CFastPlane* page = drawer->GetPlane();
                int w = 0, h = 0;
                page->GetSize(&w, &h);
                EXPECT_EQ(w, 40);
                EXPECT_EQ(h, 30);
                EXPECT_EQ(page->IsAlpha(), antialiased);
                CTextDrawContext ctx;
                ctx.m_nFontSize = 10;
                ctx.m_nColor = static_cast<int>(kInk);
                ctx.m_nShadowColor = 0x3060C0;
                // "あ" as a character value: lead + 256 x trail.
                for (const int character : {int{'A'}, 0x82 + 256 * 0xA0}) {
                    // DrawChar reads only left and top, and it writes the glyph's extent into
                    // right and bottom. In vertical writing the extent's two sides are swapped.
                    RECT rect = {7, 5, 0, 0};
                    drawer->DrawChar(ctx, character, rect);
                    const int across = character == 'A' ? 5 + 3 : 10 + 3, down = 10 + 3;
                    EXPECT_EQ(rect,
                              (RECT{7, 5, 7 + (vertical ? down : across), 5 + (vertical ? across : down)}));

                    CTextDIB32 dib;
                    drawer->SetupFont(*dib.GetFont(), ctx,
                                      character == 'A' ? std::string("A") : std::string("\x82\xA0"));
                    dib.SetVertical(vertical);
                    ASSERT_EQ(antialiased ? dib.UpdateTextAA() : dib.UpdateText(), 0);
                    ExpectPlaneHolds(*page, dib, 7, 5);
                }
            }
}

TEST_F(TextPlaneTest, APageKeepsItsGlyphsWhenTheDisplayChangesItsLayout)
{
    // A page is laid out and drawn once, then shown every frame until the
    // next page: a switch between window and full screen re-makes every plane
    // in the new display layout, and the page must come back with its text.
    // From a 32-bit display the glyph is converted exactly as the DIB would
    // be; from 16 bits every pixel of ink stays ink.
    struct Case
    {
        int from, to;
    } cases[] = {{7, 3}, {8, 4}, {3, 7}, {4, 8}};
    for (const Case& c : cases)
        for (const bool antialiased : {false, true}) {
            SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to) + (antialiased ? " A" : ""));
            SetDisplay(c.from);
            std::unique_ptr<CTextDrawFastPlane> drawer(antialiased ? new CTextDrawFastPlaneA
                                                                   : new CTextDrawFastPlane);
            ASSERT_EQ(drawer->CreatePlane(40, 30), 0);
            CFastPlane* page = drawer->GetPlane();
            CTextDrawContext ctx;
            ctx.m_nFontSize = 10;
            ctx.m_nColor = static_cast<int>(kInk);
            ctx.m_nShadowColor = 0x3060C0;
            RECT rect = {7, 5, 0, 0};
            drawer->DrawChar(ctx, 'A', rect);
            // (0, 0) lies outside the glyph: the plane as it was made.
            const std::vector<BYTE> blankBefore = GetPixel(*page, 0, 0);
            std::vector<POINT> ink;
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x)
                    if (GetPixel(*page, x, y) != blankBefore) ink.push_back(POINT{x, y});
            // The glyph must leave more than 20 pixels of ink, so the later check on lost ink has
            // something to test.
            ASSERT_GT(ink.size(), 20u);

            SetDisplay(c.to);
            // After the switch the page takes the new display's type, or for the antialiased
            // drawer that display's alpha layout.
            ASSERT_EQ(page->GetSurfaceType(), antialiased ? SurfaceType::AlphaLayoutOf(c.to) : c.to);
            const std::vector<BYTE> blankAfter = GetPixel(*page, 0, 0);
            int lost = 0;
            for (const POINT& p : ink)
                if (GetPixel(*page, p.x, p.y) == blankAfter) ++lost;
            EXPECT_EQ(lost, 0) << "of " << ink.size() << " pixels of ink";
            // The exact comparison runs only for cases starting on display 7 or 8, the 32-bit
            // starting displays in this table.
            if (c.from >= 7) {
                CTextDIB32 dib;
                drawer->SetupFont(*dib.GetFont(), ctx, "A");
                ASSERT_EQ(antialiased ? dib.UpdateTextAA() : dib.UpdateText(), 0);
                ExpectPlaneHolds(*page, dib, 7, 5);
            }
        }
}

// The source is a 4 x 3 checkerboard with red where x + y is odd and the key colour elsewhere. Its
// colour key is taken from pixel (0, 0), so the key-coloured pixels are transparent.
TEST_F(TextPlaneTest, GaijiFramesAreCopiedOrKeyed)
{
    SetDisplay(7);
    CFastPlane source;
    ASSERT_EQ(source.Create(4, 3), 0);
    const std::vector<BYTE> key{0, 0, 0, 0}, red{0, 0, 255, 0}, grey{9, 9, 9, 0};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            PutPixel(source, x, y, (x + y) % 2 ? red : key);
    ASSERT_EQ(source.SetColorKeyPos(0, 0), 0);
    for (const bool copy : {true, false}) {
        CTextDrawFastPlane drawer;
        ASSERT_EQ(drawer.CreatePlane(20, 10), 0);
        CFastPlane* page = drawer.GetPlane();
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                PutPixel(*page, x, y, grey);
        SSpriteFrame frame;
        frame.lpPlane = &source;
        // The frame is the 3 x 2 source region from column 1. Drawn at (5, 4) with origin offsets
        // (2, -1), it lands at (5 + 2, 4 - 1) = (7, 3).
        frame.rcRect = {1, 0, 4, 2};
        frame.nOx = 2;
        frame.nOy = -1;
        frame.bCopyBlt = copy;
        EXPECT_EQ(drawer.DrawGaiji(&frame, 5, 4), 0);
        // The frame's 3 x 2 pixels land at (7, 3).
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                std::vector<BYTE> want = grey;
                if (x >= 7 && x < 10 && y >= 3 && y < 5) {
                    // Page (x, y) shows source (x - 7 + 1, y - 3). For example, page (7, 3) takes
                    // source (1, 0), where 1 + 0 is odd, so it is red. A copy blit writes the key
                    // pixels as they are, while a keyed blit leaves the grey underneath.
                    const bool isRed = (x - 7 + 1 + y - 3) % 2;
                    want = isRed ? red : copy ? key : grey;
                }
                ASSERT_EQ(GetPixel(*page, x, y), want) << copy << " " << x << "," << y;
            }
        // A null frame draws nothing and returns 1.
        EXPECT_EQ(drawer.DrawGaiji(nullptr, 0, 0), 1);
    }
}

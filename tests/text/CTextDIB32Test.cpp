// Text rendered into 32-bit DIBs: plain, antialiased 2 x 2 and 4 x 4, the
// shadow composite and vertical writing, against a naive model of the fake
// glyphs written from the rendering rules.
#include "TextTestSupport.h"

#include "dib/CDIB32Base.h"
#include "platform/files/FileSystem.h"
#include "support/TestPaths.h"
#include "text/CTextDIB32.h"
#include "tools/KzbWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace texttest;

namespace {

class TextDIB : public FakeFontTest
{
};

// A whole DIB: width, height and its pixels 0xAARRGGBB, top row first.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<DWORD> px;
    DWORD At(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const Image&) const = default;
};

Image Read(CDIB32& dib)
{
    Image img;
    dib.GetSize(&img.width, &img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.px.push_back(dib.GetDIB32BasePtr()->GetPixel(x, y));
    return img;
}

void ExpectSame(const Image& got, const Image& want)
{
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    int wrong = 0;
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x)
            if (got.At(x, y) != want.At(x, y) && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got.At(x, y) << " not "
                              << want.At(x, y);
    EXPECT_EQ(wrong, 0);
}

DWORD DibColour(COLORREF c)
{
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// ---- the model: fake glyphs of single-byte, non-space characters
// A font of height h: cell h, advance h / 2, ascent h * 80 / 100; ink is the
// advance x cell box less one pixel on each side; the strike-out line is
// the row ascent / 2 across the text. A text's measure is (advances + 3) x
// (cell + 3).
struct Look
{
    std::string text;
    int size = 10;
    bool strike = false;
};

int Advance(int size)
{
    return size / 2;
}
SIZE Measured(const Look& l, int size)
{
    return {static_cast<LONG>(l.text.size() * Advance(size) + 3), size + 3};
}

// The samples of the text drawn at (x, y) at the given height, on a picture
// of the given size: 1 where ink is.
std::vector<std::vector<int>> Samples(const Look& l, int size, int x, int y, SIZE picture)
{
    std::vector<std::vector<int>> s(picture.cy, std::vector<int>(picture.cx, 0));
    auto mark = [&](int left, int top, int right, int bottom) {
        for (int r = std::max(top, 0); r < std::min<int>(bottom, picture.cy); ++r)
            for (int c = std::max(left, 0); c < std::min<int>(right, picture.cx); ++c)
                s[r][c] = 1;
    };
    const int adv = Advance(size);
    for (std::size_t i = 0; i < l.text.size(); ++i)
        if (l.text[i] != ' ') mark(x + int(i) * adv + 1, y + 1, x + int(i + 1) * adv - 1, y + size - 1);
    if (l.strike) {
        const int row = y + size * 80 / 100 / 2;
        mark(x, row, x + int(l.text.size()) * adv, row + 1);
    }
    return s;
}

// The antialiased rendering of the model: the text drawn factor times
// larger, each block of factor x factor samples averaged into the alpha of
// the colour, over the DIB and half (quarter) the scratch picture.
Image Antialiased(const Look& l, int factor, int x, int y, COLORREF colour)
{
    const SIZE dib = Measured(l, l.size);
    const SIZE scratch = Measured(l, l.size * factor);
    const auto s = Samples(l, l.size * factor, factor * x, factor * y, scratch);
    Image img{dib.cx, dib.cy, std::vector<DWORD>(static_cast<std::size_t>(dib.cx) * dib.cy, 0)};
    for (int i = 0; i < std::min<int>(dib.cy, scratch.cy / factor); ++i)
        for (int j = 0; j < std::min<int>(dib.cx, scratch.cx / factor); ++j) {
            int sum = 0;
            for (int a = 0; a < factor; ++a)
                for (int b = 0; b < factor; ++b)
                    sum += 255 * s[factor * i + a][factor * j + b];
            img.px[static_cast<std::size_t>(i) * dib.cx + j] =
                (static_cast<DWORD>(sum / (factor * factor)) << 24) | DibColour(colour);
        }
    return img;
}

// The text laid over its shadow, pixel by pixel over the averaged area.
Image OverShadow(const Look& l, int factor, COLORREF colour, COLORREF shadow, POINT offset)
{
    Image t = Antialiased(l, factor, 0, 0, colour);
    const Image s = Antialiased(l, factor, offset.x, offset.y, shadow);
    const SIZE scratch = Measured(l, l.size * factor);
    for (int i = 0; i < std::min<int>(t.height, scratch.cy / factor); ++i)
        for (int j = 0; j < std::min<int>(t.width, scratch.cx / factor); ++j) {
            const DWORD T = t.At(j, i), S = s.At(j, i);
            const DWORD A = T >> 24, c = (S >> 24) * (255 - A) / 255, d = A + c;
            if (d == 0 || c == 0) continue;
            DWORD out = d << 24;
            for (int k = 0; k < 24; k += 8)
                out |= ((((T >> k) & 255) * A + ((S >> k) & 255) * c) / d) << k;
            t.px[static_cast<std::size_t>(i) * t.width + j] = out;
        }
    return t;
}

void SetLook(CFont& f, const Look& l, int colour, int shadow)
{
    f.SetText(l.text);
    f.SetSize(l.size);
    f.SetStrikeOut(l.strike);
    f.SetColor(colour);
    f.SetShadowColor(shadow);
}

// Every field of a font, for checking that a rendering gives it back.
std::string Fields(const CFont& f)
{
    return f.GetText() + "|" + f.GetFaceName() + "|" + std::to_string(f.GetQuality()) + "|" +
           std::to_string(f.GetColor()) + "|" + std::to_string(f.GetShadowColor()) + "|" +
           std::to_string(f.GetBackColor()) + "|" + std::to_string(f.GetFontSize()) + "|" +
           std::to_string(f.GetLineHeight()) + "|" + std::to_string(f.GetWeight()) + "|" +
           std::to_string(f.IsItalic()) + std::to_string(f.IsUnderline()) + std::to_string(f.IsStrikeOut()) +
           "|" + std::to_string(f.GetShadowOffsetX()) + "," + std::to_string(f.GetShadowOffsetY());
}

constexpr COLORREF kText = RGB(200, 100, 0);
constexpr COLORREF kShadow = RGB(0, 50, 250);

} // namespace

TEST_F(TextDIB, TwoByTwoCoverageGivesFiveAlphaSteps)
{
    // "A" of size 5, struck out: drawn at size 10 its ink is columns 1-3,
    // rows 1-8, and the strike-out row 4 spans columns 0-4.
    CTextDIB32 dib;
    SetLook(*dib.GetFont(), {"A", 5, true}, kText, -1);
    ASSERT_EQ(dib.UpdateTextAA(), 0);
    EXPECT_TRUE(dib.IsAlpha());
    const Image img = Read(dib);
    ASSERT_EQ(img.width, 2 + 3);
    ASSERT_EQ(img.height, 5 + 3);
    // Covered samples per block, worked out by hand: the output area is
    // min(5, 8 / 2) x min(8, 13 / 2) = 4 x 6; the rest stays clear.
    const int alpha[8][5] = {
        {63, 127, 0, 0, 0}, {127, 255, 0, 0, 0}, {191, 255, 63, 0, 0}, {127, 255, 0, 0, 0},
        {63, 127, 0, 0, 0}, {0, 0, 0, 0, 0},     {0, 0, 0, 0, 0},      {0, 0, 0, 0, 0},
    };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool area = x < 4 && y < 6;
            const DWORD want = area ? (static_cast<DWORD>(alpha[y][x]) << 24 | DibColour(kText)) : 0;
            EXPECT_EQ(img.At(x, y), want) << x << "," << y;
        }
    ExpectSame(img, Antialiased({"A", 5, true}, 2, 0, 0, kText));
}

TEST_F(TextDIB, FourByFourOneSampleIs15)
{
    platform::FakeFontBackend::Settings s;
    s.inset = {3, 3, 1, 1};
    Install(s);
    CTextDIB32 dib;
    SetLook(*dib.GetFont(), {"A", 5}, kText, -1);
    ASSERT_EQ(dib.UpdateTextAAFine(), 0);
    // At size 20 the ink is columns 3-8 and rows 3-18: the corner block
    // holds one sample, its neighbours four, the middle sixteen, and the
    // bottom blocks three rows.
    const struct
    {
        int x, y, alpha;
    } cases[] = {{0, 0, 15},  {1, 0, 63}, {2, 0, 15}, {0, 1, 63},
                 {1, 1, 255}, {2, 1, 63}, {0, 4, 47}, {1, 4, 191}};
    for (const auto& c : cases)
        EXPECT_EQ(dib.GetDIB32BasePtr()->GetPixel(c.x, c.y),
                  static_cast<DWORD>(c.alpha) << 24 | DibColour(kText))
            << c.x << "," << c.y;
    // The scratch is 13 wide: a fourth column of blocks is not there, the
    // DIB's pixel stays clear.
    EXPECT_EQ(dib.GetDIB32BasePtr()->GetPixel(3, 0), 0u);
}

TEST_F(TextDIB, AntialiasedRenderingsMatchTheModel)
{
    const struct
    {
        Look look;
        int factor;
        int x, y;
    } cases[] = {
        {{"AB", 10}, 2, 0, 0},        {{"A B", 7, true}, 2, 1, 2}, {{"ABC", 9}, 4, 0, 0},
        {{"AA", 11, true}, 4, -1, 1}, {{"A", 3}, 4, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look.text + " size " + std::to_string(c.look.size) + " x" + std::to_string(c.factor));
        CTextDIB32 dib;
        SetLook(*dib.GetFont(), c.look, kText, -1);
        dib.SetPos(c.x, c.y);
        ASSERT_EQ(c.factor == 2 ? dib.UpdateTextAA() : dib.UpdateTextAAFine(), 0);
        ExpectSame(Read(dib), Antialiased(c.look, c.factor, c.x, c.y, kText));
    }
}

TEST_F(TextDIB, TheShadowIsCompositedUnderTheText)
{
    const Look look = {"A", 5, true};
    // Offset (0, -1): the shadow's full block (1, 1) lies under the text's
    // block (0, 1) of alpha 127; offset (2, 0) puts it where the text has none.
    {
        CTextDIB32 dib;
        SetLook(*dib.GetFont(), look, kText, kShadow);
        dib.GetFont()->SetShadowOffset(0, -1);
        ASSERT_EQ(dib.UpdateTextAA(), 0);
        // d = 127 + 255 x 128 / 255 = 255; each channel (T x 127 + S x 128) / 255.
        EXPECT_EQ(dib.GetDIB32BasePtr()->GetPixel(1, 0), 0xFF000000u | (99u << 16) | (74u << 8) | 125u);
        // Opaque text: the shadow adds nothing.
        EXPECT_EQ(dib.GetDIB32BasePtr()->GetPixel(1, 1), 0xFF000000u | DibColour(kText));
        ExpectSame(Read(dib), OverShadow(look, 2, kText, kShadow, {0, -1}));
    }
    {
        CTextDIB32 dib;
        SetLook(*dib.GetFont(), look, kText, kShadow);
        dib.GetFont()->SetShadowOffset(2, 0);
        ASSERT_EQ(dib.UpdateTextAA(), 0);
        // Only the shadow covers: its colour with its alpha 255.
        EXPECT_EQ(dib.GetDIB32BasePtr()->GetPixel(3, 1), 0xFF000000u | DibColour(kShadow));
        ExpectSame(Read(dib), OverShadow(look, 2, kText, kShadow, {2, 0}));
    }
    for (const POINT offset : {POINT{2, 2}, POINT{-1, 3}, POINT{1, 0}}) {
        CTextDIB32 dib;
        SetLook(*dib.GetFont(), {"AB A", 9, true}, kText, kShadow);
        dib.GetFont()->SetShadowOffset(offset.x, offset.y);
        ASSERT_EQ(dib.UpdateTextAAFine(), 0);
        ExpectSame(Read(dib), OverShadow({"AB A", 9, true}, 4, kText, kShadow, offset));
    }
}

TEST_F(TextDIB, WithoutATextColourOnlyTheShadowIsRendered)
{
    CTextDIB32 dib;
    SetLook(*dib.GetFont(), {"AB", 10}, -1, kShadow);
    ASSERT_EQ(dib.UpdateTextAA(), 0);
    const Image shadow = Antialiased({"AB", 10}, 2, 2, 2, kShadow);
    const Image img = Read(dib);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const DWORD s = shadow.At(x, y);
            if (s >> 24)
                EXPECT_EQ(img.At(x, y), s) << x << "," << y;
            else
                EXPECT_EQ(img.At(x, y) >> 24, 0u) << x << "," << y;
        }
}

TEST_F(TextDIB, TheBackgroundBoxCountsItsBlueAsCoverage)
{
    CTextDIB32 dib;
    SetLook(*dib.GetFont(), {" ", 5}, kText, -1);
    dib.GetFont()->SetBackColor(RGB(7, 8, 100));
    ASSERT_EQ(dib.UpdateTextAA(), 0);
    // At size 10 the box is 5 x 10: columns 0-3 are whole blocks, column 4
    // half of one.
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(dib.GetDIB32BasePtr()->GetPixel(0, y), 100u << 24 | DibColour(kText)) << y;
        EXPECT_EQ(dib.GetDIB32BasePtr()->GetPixel(1, y), 100u << 24 | DibColour(kText)) << y;
        EXPECT_EQ(dib.GetDIB32BasePtr()->GetPixel(2, y), 50u << 24 | DibColour(kText)) << y;
    }
}

TEST_F(TextDIB, PlainRenderingIsTheTextAsDrawnWithoutAlpha)
{
    CTextDIB32 dib;
    SetLook(*dib.GetFont(), {"AB", 10}, kText, kShadow);
    dib.SetPos(1, 2);
    ASSERT_EQ(dib.UpdateText(), 0);
    EXPECT_FALSE(dib.IsAlpha());
    const Image img = Read(dib);
    ASSERT_EQ(img.width, 13);
    ASSERT_EQ(img.height, 13);
    const auto text = Samples({"AB", 10}, 10, 1, 2, {13, 13});
    const auto shadow = Samples({"AB", 10}, 10, 3, 4, {13, 13});
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x) {
            const DWORD want = text[y][x] ? DibColour(kText) : shadow[y][x] ? DibColour(kShadow) : 0;
            EXPECT_EQ(img.At(x, y), want) << x << "," << y;
        }
}

TEST_F(TextDIB, AnEmptyTextMakesOnePixel)
{
    for (int mode = 0; mode < 3; ++mode)
        for (const bool vertical : {false, true}) {
            CTextDIB32 dib;
            dib.SetVertical(vertical);
            ASSERT_EQ(mode == 0   ? dib.UpdateText()
                      : mode == 1 ? dib.UpdateTextAA()
                                  : dib.UpdateTextAAFine(),
                      0);
            int w = 0, h = 0;
            dib.GetSize(&w, &h);
            EXPECT_EQ(w, 1);
            EXPECT_EQ(h, 1);
        }
}

TEST_F(TextDIB, VerticalWritingTurnsTheUprightRenderingClockwise)
{
    // The upright reference is the same text drawn horizontally with the "@"
    // face and the shadow offset (sx, sy) taken as (sy, -sx).
    const char* const texts[] = {"A\x82\xA0"
                                 "B",
                                 "\x82\xA0\x82\xA2"};
    for (int mode = 0; mode < 3; ++mode)
        for (const char* text : texts) {
            SCOPED_TRACE(std::to_string(mode) + " " + text);
            auto render = [&](CTextDIB32& dib) {
                return mode == 0 ? dib.UpdateText() : mode == 1 ? dib.UpdateTextAA() : dib.UpdateTextAAFine();
            };
            CTextDIB32 upright;
            SetLook(*upright.GetFont(), {text, 10, true}, kText, kShadow);
            upright.GetFont()->SetFaceName("@ＭＳ ゴシック");
            upright.GetFont()->SetShadowOffset(1, -3);
            upright.SetPos(2, 1);
            ASSERT_EQ(render(upright), 0);
            const Image u = Read(upright);

            CTextDIB32 turned;
            SetLook(*turned.GetFont(), {text, 10, true}, kText, kShadow);
            turned.GetFont()->SetShadowOffset(3, 1);
            turned.SetPos(2, 1);
            turned.SetVertical(true);
            ASSERT_EQ(render(turned), 0);
            EXPECT_EQ(turned.IsAlpha(), mode != 0);
            const Image t = Read(turned);
            ASSERT_EQ(t.width, u.height);
            ASSERT_EQ(t.height, u.width);
            for (int r = 0; r < u.height; ++r)
                for (int c = 0; c < u.width; ++c)
                    ASSERT_EQ(t.At(t.width - 1 - r, c), u.At(c, r)) << "upright " << c << "," << r;
            // The face had no "@" and gets it only for the call.
            EXPECT_EQ(turned.GetFont()->GetFaceName(), "ＭＳ ゴシック");
        }
}

TEST_F(TextDIB, EveryRenderingGivesTheFontBack)
{
    for (int mode = 0; mode < 3; ++mode)
        for (const bool vertical : {false, true})
            for (const int shadow : {-1, 0x123456}) {
                CTextDIB32 dib;
                CFont& f = *dib.GetFont();
                SetLook(f, {"AB\nA", 9, true}, 0x445566, shadow);
                f.SetLineHeight(13);
                f.SetQuality(3);
                f.SetBackColor(0x010203);
                f.SetShadowOffset(3, -2);
                f.SetFace(2);
                f.SetWeight(700);
                f.SetItalic(true);
                const std::string before = Fields(f);
                dib.SetVertical(vertical);
                ASSERT_EQ(mode == 0   ? dib.UpdateText()
                          : mode == 1 ? dib.UpdateTextAA()
                                      : dib.UpdateTextAAFine(),
                          0);
                EXPECT_EQ(Fields(f), before) << mode << vertical << shadow;
            }
}

TEST_F(TextDIB, ALoadedImageKeepsItsSizeWhetherSmallerOrLargerThanTheText)
{
    const struct
    {
        int w, h;
    } sizes[] = {{3, 2}, {90, 70}, {1, 40}, {40, 1}};
    for (const auto& sz : sizes)
        for (int mode = 0; mode < 3; ++mode)
            for (const bool vertical : {false, true}) {
                SCOPED_TRACE(std::to_string(sz.w) + "x" + std::to_string(sz.h) + " mode " +
                             std::to_string(mode) + (vertical ? " vertical" : ""));
                std::vector<BYTE> pixels(static_cast<std::size_t>(sz.w) * sz.h * 4);
                for (std::size_t i = 0; i < pixels.size(); ++i)
                    pixels[i] = static_cast<BYTE>(i * 7 + 3);
                const std::string file = ScratchPath("text-dib-image.kzb");
                {
                    const std::vector<BYTE> bytes = vmo_tools::BuildKzb(sz.w, sz.h, pixels, false);
                    std::ofstream(file, std::ios::binary)
                        .write(reinterpret_cast<const char*>(bytes.data()),
                               static_cast<std::streamsize>(bytes.size()));
                }
                CTextDIB32 dib;
                ASSERT_EQ(dib.Load(platform::SystemToKitPath(file), false), 0);
                SetLook(*dib.GetFont(), {"ABCDEFGH", 12, true}, kText, kShadow);
                dib.SetVertical(vertical);
                ASSERT_EQ(mode == 0   ? dib.UpdateText()
                          : mode == 1 ? dib.UpdateTextAA()
                                      : dib.UpdateTextAAFine(),
                          0);
                const Image img = Read(dib);
                EXPECT_EQ(img.width, sz.w);
                EXPECT_EQ(img.height, sz.h);
                // The far corner of a large image lies beyond the text and keeps its pixel.
                if (sz.w == 90) {
                    DWORD p;
                    std::memcpy(
                        &p,
                        &pixels[(static_cast<std::size_t>(sz.h - 1) * sz.w + (vertical ? 0 : sz.w - 1)) * 4],
                        4);
                    EXPECT_EQ(img.At(vertical ? 0 : sz.w - 1, sz.h - 1), p);
                }
            }
}

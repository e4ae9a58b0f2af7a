// The text layer on the real FreeType faces (IPA fonts): face choice, GDI
// size semantics, bi-level and antialiased ink, bold, italic, lines,
// backgrounds, clipping and vertical writing.
#include "Canvas.h"

#include "platform/font/FontBackend.h"

#include <gtest/gtest.h>

#include <climits>

using platform::Font;

namespace {

const char* const kGothic = "ＭＳ ゴシック";
const char* const kPGothic = "ＭＳ Ｐゴシック";
const char* const kMincho = "ＭＳ 明朝";
const char* const kPMincho = "ＭＳ Ｐ明朝";
constexpr COLORREF kInk = RGB(250, 120, 30);

class RealFont : public ::testing::Test
{
  protected:
    void SetUp() override { platform::SetFontBackend(nullptr); }
};

Canvas Draw(const Font& font, const std::string& text, int w, int h, int x = 0, int y = 0,
            const platform::TextPaint& paint = Paint(kInk))
{
    Canvas c(w, h);
    font.TextOut(c.Target(), x, y, text, paint);
    return c;
}

bool IsInk(std::uint32_t v)
{
    return v == Drawn(kInk);
}

} // namespace

TEST(FaceNames, KitNamesChooseFaces)
{
    using platform::FaceKind;
    struct
    {
        const char* name;
        FaceKind kind;
        bool vertical;
    } const cases[] = {
        {"ＭＳ ゴシック", FaceKind::Gothic, false},
        {"ＭＳ Ｐゴシック", FaceKind::PGothic, false},
        {"ＭＳ 明朝", FaceKind::Mincho, false},
        {"ＭＳ Ｐ明朝", FaceKind::PMincho, false},
        {"@ＭＳ ゴシック", FaceKind::Gothic, true},
        {"@ＭＳ Ｐゴシック", FaceKind::PGothic, true},
        {"@ＭＳ 明朝", FaceKind::Mincho, true},
        {"@ＭＳ Ｐ明朝", FaceKind::PMincho, true},
        {"MS Mincho", FaceKind::Mincho, false},
        {"@MS PGothic", FaceKind::PGothic, true},
        {"", FaceKind::Gothic, false},
        {"@", FaceKind::Gothic, true},
        {"Arial", FaceKind::Gothic, false},
        {"ＭＳ 明朝 ", FaceKind::Gothic, false},
        {"ms mincho", FaceKind::Gothic, false},
        {"@@ＭＳ 明朝", FaceKind::Gothic, true},
    };
    for (const auto& c : cases) {
        const platform::FaceChoice choice = platform::ChooseFace(c.name);
        EXPECT_EQ(choice.kind, c.kind) << c.name;
        EXPECT_EQ(choice.vertical, c.vertical) << c.name;
    }
}

TEST_F(RealFont, EachKitFaceIsDrawnByItsIpaFace)
{
    struct
    {
        const char* name;
        const char* family;
    } const cases[] = {
        {kGothic, "IPAGothic"},   {kPGothic, "IPAPGothic"},    {kMincho, "IPAMincho"},
        {kPMincho, "IPAPMincho"}, {"@ＭＳ 明朝", "IPAMincho"}, {"Arial", "IPAGothic"},
    };
    for (const auto& c : cases) {
        const Font font = MakeFont(c.name, 16);
        ASSERT_TRUE(font.IsValid()) << c.name;
        EXPECT_EQ(font.GetFamilyName(), c.family) << c.name;
    }
    EXPECT_TRUE(MakeFont("@ＭＳ 明朝", 16).IsVertical());
    EXPECT_FALSE(MakeFont(kMincho, 16).IsVertical());
}

// A positive height is the cell (ascent + descent), a negative one the em.
// The IPA faces' full-width characters advance by one em, their half-width
// ones by half an em.
TEST_F(RealFont, HeightsFollowGdiCellAndEmSemantics)
{
    for (const char* face : {kGothic, kMincho}) {
        for (int h : {12, 16, 20, 28, 33, 48}) {
            const Font cell = MakeFont(face, h);
            const platform::FontMetrics m = cell.GetMetrics();
            EXPECT_EQ(m.nHeight, h) << face << h;
            EXPECT_EQ(m.nAscent + m.nDescent, h) << face << h;
            EXPECT_GT(m.nAscent, m.nDescent) << face << h;
            EXPECT_EQ(cell.GetTextExtent("あ").cy, h) << face << h;

            const Font em = MakeFont(face, -h);
            const platform::FontMetrics n = em.GetMetrics();
            EXPECT_EQ(n.nHeight - n.nInternalLeading, h) << face << -h;
            EXPECT_EQ(n.nAscent + n.nDescent, n.nHeight) << face << -h;
            EXPECT_EQ(em.GetCharWidth(CodeOf("あ")), h) << face << -h;
            EXPECT_EQ(em.GetTextExtent("漢字").cx, 2 * h) << face << -h;
            if (h % 2 == 0) {
                EXPECT_EQ(em.GetCharWidth('A'), h / 2) << face << -h;
            }
        }
    }
}

TEST_F(RealFont, ExtentIsTheSumOfCharacterWidths)
{
    const std::string chars[] = {"A", "i", "W", " ", "あ", "ー", "漢", "「", "ｱ", "\\", "~", "。"};
    for (const char* face : {kGothic, kPGothic, kMincho, kPMincho, "@ＭＳ Ｐゴシック"}) {
        for (int weight : {platform::FW_NORMAL, platform::FW_BOLD}) {
            const Font font = MakeFont(face, 28, weight);
            std::string text;
            int sum = 0;
            for (const std::string& c : chars) {
                text += c;
                sum += font.GetCharWidth(CodeOf(c));
                EXPECT_EQ(font.GetTextExtent(c).cx, font.GetCharWidth(CodeOf(c))) << face << c;
            }
            EXPECT_EQ(font.GetTextExtent(text).cx, sum) << face;
            EXPECT_EQ(font.GetTextExtent(text).cy, 28) << face;
        }
    }
    // Proportional faces differ from fixed-pitch ones.
    EXPECT_LT(MakeFont(kPGothic, 28).GetTextExtent("iii").cx, MakeFont(kGothic, 28).GetTextExtent("iii").cx);
    // Half-width katakana are half-width in the fixed-pitch face.
    EXPECT_EQ(MakeFont(kGothic, -28).GetCharWidth(0xB1), 14);
}

// Bi-level output has two values only: the text colour or untouched.
TEST_F(RealFont, BiLevelInkIsTextColourOrUntouched)
{
    for (const char* face : {kGothic, kPGothic, kMincho, kPMincho, "@ＭＳ ゴシック"}) {
        for (int quality :
             {platform::DEFAULT_QUALITY, platform::PROOF_QUALITY, platform::NONANTIALIASED_QUALITY}) {
            for (int weight : {platform::FW_NORMAL, platform::FW_BOLD}) {
                for (bool italic : {false, true}) {
                    const Font font = MakeFont(face, 21, weight, quality, italic);
                    const Canvas c = Draw(font, "裁判Ａｂ証言gy", 260, 30, 2, 2);
                    const auto ink = c.Find(IsInk);
                    EXPECT_GT(ink.count, 100) << face;
                    EXPECT_EQ(c.Touched().count, ink.count) << face << " quality " << quality;
                }
            }
        }
    }
}

TEST_F(RealFont, AntialiasedInkHasIntermediateLevels)
{
    const Font font = MakeFont(kMincho, 24, platform::FW_NORMAL, platform::ANTIALIASED_QUALITY);
    ASSERT_TRUE(font.IsAntialiased());
    Canvas c(200, 30, 0xFF000000u);
    font.TextOut(c.Target(), 1, 1, "明朝体の文字", Paint(RGB(255, 255, 255)));
    int partial = 0, full = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const std::uint32_t v = c.At(x, y);
            if (v == 0xFF000000u) continue;
            const unsigned b = v & 0xFF;
            // Grey levels only, and the fourth byte cleared like every drawn pixel.
            ASSERT_EQ(v, b | (b << 8) | (b << 16)) << x << "," << y;
            (b == 255 ? full : partial)++;
        }
    EXPECT_GT(partial, 100);
    EXPECT_GT(full, 100);
}

TEST_F(RealFont, BoldIsWiderAndHeavier)
{
    for (const char* face : {kGothic, kPMincho}) {
        for (int h : {16, 28, 40}) {
            const std::string text = "判決あいう";
            const Font regular = MakeFont(face, h);
            const Font bold = MakeFont(face, h, platform::FW_BOLD);
            const int grow = bold.GetTextExtent(text).cx - regular.GetTextExtent(text).cx;
            // Every character grows by the same whole number of pixels.
            EXPECT_GE(grow, 5) << face << h;
            EXPECT_EQ(grow % 5, 0) << face << h;
            const auto thin = Draw(regular, text, 6 * h, h + 4).Find(IsInk);
            const auto thick = Draw(bold, text, 6 * h, h + 4).Find(IsInk);
            EXPECT_GT(thick.count, thin.count * 11 / 10) << face << h;
        }
    }
}

// A vertical bar leans right at the top when italic; the advance stays.
TEST_F(RealFont, ItalicShearsWithoutChangingAdvances)
{
    const Font upright = MakeFont(kGothic, 40);
    const Font italic = MakeFont(kGothic, 40, platform::FW_NORMAL, platform::NONANTIALIASED_QUALITY, true);
    EXPECT_EQ(italic.GetTextExtent("|l|").cx, upright.GetTextExtent("|l|").cx);
    auto leftmost = [](const Canvas& c, int y) {
        for (int x = 0; x < c.width; ++x)
            if (IsInk(c.At(x, y))) return x;
        return -1;
    };
    const Canvas a = Draw(upright, "|", 60, 44, 10, 0);
    const Canvas b = Draw(italic, "|", 60, 44, 10, 0);
    const RECT box = a.Find(IsInk).box;
    const int top = box.top + 1, bottom = box.bottom - 2;
    EXPECT_EQ(leftmost(a, top), leftmost(a, bottom));
    // A shear of 1/4: the lean over the bar's height is a quarter of it.
    const int lean = leftmost(b, top) - leftmost(b, bottom);
    EXPECT_NEAR(lean, (bottom - top) / 4, 2);
}

// The underline is a full row in the descent, the strike-out one in the
// ascent, both from x to x + extent; plain text has no full row.
TEST_F(RealFont, UnderlineAndStrikeOutAreFullRows)
{
    for (const char* face : {kGothic, kPMincho}) {
        for (int h : {12, 16, 28, -28}) {
            const std::string text = "あいう";
            auto fullRows = [&](bool underline, bool strikeOut) {
                const Font font = MakeFont(face, h, platform::FW_NORMAL, platform::NONANTIALIASED_QUALITY,
                                           false, underline, strikeOut);
                const SIZE extent = font.GetTextExtent(text);
                const Canvas c = Draw(font, text, extent.cx + 8, extent.cy + 8, 3, 2);
                std::vector<int> rows;
                for (int y = 0; y < c.height; ++y) {
                    bool all = true;
                    for (int x = 3; x < 3 + extent.cx && all; ++x)
                        all = IsInk(c.At(x, y));
                    if (all) rows.push_back(y - 2);
                    EXPECT_EQ(c.At(2, y), Canvas::kMarker);
                    EXPECT_EQ(c.At(3 + extent.cx, y), Canvas::kMarker);
                }
                return rows;
            };
            const platform::FontMetrics m = MakeFont(face, h).GetMetrics();
            EXPECT_TRUE(fullRows(false, false).empty()) << face << h;
            const auto under = fullRows(true, false);
            ASSERT_FALSE(under.empty()) << face << h;
            EXPECT_GE(under.front(), m.nAscent) << face << h;
            EXPECT_LT(under.back(), m.nHeight) << face << h;
            const auto strike = fullRows(false, true);
            ASSERT_FALSE(strike.empty()) << face << h;
            EXPECT_GT(strike.front(), 0) << face << h;
            EXPECT_LT(strike.back(), m.nAscent) << face << h;
        }
    }
}

TEST_F(RealFont, BackgroundModes)
{
    const Font font = MakeFont(kPGothic, 20);
    const SIZE extent = font.GetTextExtent("背景ABC");
    const COLORREF back = RGB(0, 0, 200);
    const Canvas opaque = Draw(font, "背景ABC", 120, 30, 4, 5, Paint(kInk, platform::OPAQUE, back));
    const Canvas clear = Draw(font, "背景ABC", 120, 30, 4, 5, Paint(kInk, platform::TRANSPARENT, back));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool cell = x >= 4 && x < 4 + extent.cx && y >= 5 && y < 5 + extent.cy;
            const std::uint32_t o = opaque.At(x, y), t = clear.At(x, y);
            // The same ink either way; the rest of the cell is the background colour when opaque.
            ASSERT_EQ(IsInk(o), IsInk(t)) << x << "," << y;
            if (!IsInk(t)) {
                ASSERT_EQ(t, Canvas::kMarker);
            }
            if (!IsInk(o)) {
                ASSERT_EQ(o, cell ? Drawn(back) : Canvas::kMarker) << x << "," << y;
            }
        }
}

TEST_F(RealFont, ClippedOutputIsTheUnclippedOutputCut)
{
    const POINT places[] = {{0, 0}, {-13, -7}, {50, 18}, {-200, 3}, {INT_MAX - 3, 2}, {INT_MIN, INT_MIN}};
    const RECT clip = {11, 6, 47, 23};
    for (int quality : {platform::NONANTIALIASED_QUALITY, platform::ANTIALIASED_QUALITY}) {
        for (const char* face : {kGothic, "@ＭＳ Ｐ明朝"}) {
            const Font font = MakeFont(face, 22, platform::FW_BOLD, quality, true, true, true);
            for (const POINT& p : places) {
                Canvas full(64, 30);
                font.TextOut(full.Target(), p.x, p.y, "切り抜きgj", Paint(kInk));
                Canvas cut(64, 30);
                platform::TextTarget t = cut.Target();
                t.rcClip = clip;
                font.TextOut(t, p.x, p.y, "切り抜きgj", Paint(kInk));
                for (int y = 0; y < 30; ++y)
                    for (int x = 0; x < 64; ++x) {
                        const bool inside =
                            x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                        ASSERT_EQ(cut.At(x, y), inside ? full.At(x, y) : Canvas::kMarker)
                            << face << " at " << p.x << "," << p.y << " pixel " << x << "," << y;
                    }
            }
        }
    }
}

TEST_F(RealFont, ExactBuffersAreNeverOverrun)
{
    const Font font =
        MakeFont("@ＭＳ Ｐゴシック", 30, platform::FW_BOLD, platform::ANTIALIASED_QUALITY, true, true);
    for (int w : {1, 7, 29}) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * 9 * 4, 0);
        const platform::TextTarget t{pixels.data(), w, 9, w * 4, {-100, -100, 100, 100}};
        for (int x = -70; x <= w + 1; x += 2)
            for (int y = -31; y <= 10; y += 3)
                font.TextOut(t, x, y, "gjあ「ー」", Paint(kInk, platform::OPAQUE, 0));
    }
}

// In vertical writing a double-byte character is its horizontal glyph turned
// counter-clockwise in its cell: row r, column c of the horizontal cell goes
// to row (cell width - 1 - c), column r. The IPA Gothic cell is one em square.
TEST_F(RealFont, VerticalCharactersAreTurnedCounterClockwise)
{
    for (const char* text : {"あ", "漢", "証"}) {
        const Font flat = MakeFont(kGothic, 28);
        const Font tall = MakeFont("@ＭＳ ゴシック", 28);
        ASSERT_EQ(flat.GetCharWidth(CodeOf(text)), 28);
        ASSERT_EQ(tall.GetTextExtent(text).cx, 28);
        const Canvas h = Draw(flat, text, 28, 28);
        const Canvas v = Draw(tall, text, 28, 28);
        EXPECT_GT(h.Find(IsInk).count, 50);
        for (int r = 0; r < 28; ++r)
            for (int c = 0; c < 28; ++c)
                ASSERT_EQ(v.At(r, 27 - c), h.At(c, r)) << text << " " << r << "," << c;
    }
    // Single-byte characters stay as they are.
    const Canvas a = Draw(MakeFont(kGothic, 28), "Ag", 28, 28);
    const Canvas b = Draw(MakeFont("@ＭＳ ゴシック", 28), "Ag", 28, 28);
    EXPECT_EQ(a.bytes, b.bytes);
}

// The long vowel mark has a vertical-writing form (a vertical stroke), which
// turned into the line lies flat again; the horizontal glyph turned would stand.
TEST_F(RealFont, VerticalWritingUsesVerticalForms)
{
    for (const char* face : {"@ＭＳ ゴシック", "@ＭＳ 明朝"}) {
        const RECT box = Draw(MakeFont(face, 28), "ー", 28, 28).Find(IsInk).box;
        EXPECT_GT(box.right - box.left, 3 * (box.bottom - box.top)) << face;
    }
    const RECT flat = Draw(MakeFont(kGothic, 28), "ー", 28, 28).Find(IsInk).box;
    EXPECT_GT(flat.right - flat.left, 3 * (flat.bottom - flat.top));
}

// 0x5C is a backslash and 0x7E a tilde, as CP932 reads them (not yen sign and
// overline): the backslash falls from top left to bottom right, the tilde is a
// wave that leaves much of its box empty, where an overline fills it.
TEST_F(RealFont, SingleBytesFollowCp932)
{
    const Font font = MakeFont(kGothic, 40);
    const Canvas slash = Draw(font, "\\", 20, 40);
    const RECT box = slash.Find(IsInk).box;
    auto leftmost = [&](int y) {
        for (int x = 0; x < 20; ++x)
            if (IsInk(slash.At(x, y))) return x;
        return -1;
    };
    EXPECT_LT(leftmost(box.top), leftmost(box.bottom - 1) - 5);
    const auto tilde = Draw(font, "~", 20, 40).Find(IsInk);
    const int area = (tilde.box.right - tilde.box.left) * (tilde.box.bottom - tilde.box.top);
    EXPECT_GE(tilde.box.bottom - tilde.box.top, 4);
    EXPECT_LT(tilde.count * 10, area * 9);
}

TEST_F(RealFont, BrokenShiftJisIsDrawnSafely)
{
    const Font font = MakeFont(kGothic, 20);
    for (const std::string& text : {std::string("\x82"), std::string("A\x82"), std::string("\x82\0B", 3),
                                    std::string("\xFF\xFD\x80\xA0"), std::string("\x81\x7F")}) {
        Canvas c(80, 24);
        font.TextOut(c.Target(), 0, 0, text, Paint(kInk));
        EXPECT_GE(font.GetTextExtent(text).cx, 0);
    }
}

// Fonts are made for every draw; the same request gives the same output.
TEST_F(RealFont, RemadeFontsDrawTheSame)
{
    const Canvas first = Draw(MakeFont(kPMincho, 26, platform::FW_BOLD), "同じ文字", 120, 30);
    for (int i = 0; i < 3; ++i) {
        for (int h = 8; h < 80; ++h)
            (void)MakeFont(kPMincho, h).GetTextExtent("別");
        EXPECT_EQ(Draw(MakeFont(kPMincho, 26, platform::FW_BOLD), "同じ文字", 120, 30).bytes, first.bytes);
    }
}

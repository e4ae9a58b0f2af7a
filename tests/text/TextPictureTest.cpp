// Renders Japanese text with the kit's text DIBs on the real faces into a
// PNG in the build folder (text_sample.png), for people to look at: both
// Gothic faces, bold, shadows, 2 x 2 and 4 x 4 antialiasing and vertical
// writing.
#include "platform/font/Font.h"
#include "platform/font/FontBackend.h"
#include "platform/font/PngWriter.h"
#include "support/TestPaths.h"
#include "text/CTextDIB32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

struct Page
{
    int width, height;
    std::vector<BYTE> rgb;
    Page(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3, 255) {}

    // Lays the DIB on the page at (x, y): an antialiased one by its alpha, a
    // plain one by its non-black pixels. Returns the number of pixels inked.
    int Put(CDIB32& dib, int x, int y)
    {
        int w = 0, h = 0, inked = 0;
        dib.GetSize(&w, &h);
        const bool alpha = dib.IsAlpha();
        for (int r = 0; r < h && y + r < height; ++r)
            for (int c = 0; c < w && x + c < width; ++c) {
                const DWORD p = dib.GetDIB32BasePtr()->GetPixel(c, r);
                const int a = alpha ? static_cast<int>(p >> 24) : ((p & 0xFFFFFF) ? 255 : 0);
                if (a == 0) continue;
                ++inked;
                BYTE* out = &rgb[(static_cast<std::size_t>(y + r) * width + x + c) * 3];
                const int channel[3] = {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                                        static_cast<int>(p & 255)};
                for (int k = 0; k < 3; ++k)
                    out[k] = static_cast<BYTE>((channel[k] * a + out[k] * (255 - a)) / 255);
            }
        return inked;
    }
};

std::set<int> Alphas(CDIB32& dib)
{
    int w = 0, h = 0;
    dib.GetSize(&w, &h);
    std::set<int> a;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c)
            a.insert(static_cast<int>(dib.GetDIB32BasePtr()->GetPixel(c, r) >> 24));
    return a;
}

} // namespace

TEST(TextPicture, WritesJapaneseTextRenderedIntoDIBs)
{
    platform::SetFontBackend(nullptr);
    Page page(760, 440);
    struct Line
    {
        int face, weight, mode; // mode 0 plain, 1 2 x 2, 2 4 x 4
        int shadow;
        const char* text;
    } const lines[] = {
        {0, 400, 0, -1, "ゴシック：法廷で証言します。ABC 123"},
        {1, 400, 0, -1, "Ｐゴシック：異議あり！証拠を提出します。"},
        {0, 700, 0, 0x808080, "太字と影：被告人は無罪を主張した。"},
        {1, 400, 1, 0x808080, "２×２アンチエイリアスと影：判決を言い渡す。"},
        {0, 400, 1, -1, "２×２アンチエイリアス：開廷します。"},
        {1, 700, 2, 0x606060, "４×４アンチエイリアス太字：裁判長！"},
        {0, 400, 2, -1, "４×４アンチエイリアス：本日は晴天なり。"},
    };
    int y = 8;
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        CTextDIB32 dib;
        CFont& f = *dib.GetFont();
        f.SetText(l.text);
        f.SetSize(28);
        f.SetFace(l.face);
        f.SetWeight(l.weight);
        f.SetColor(0x603010);
        f.SetShadowColor(l.shadow);
        ASSERT_EQ(l.mode == 0   ? dib.UpdateText()
                  : l.mode == 1 ? dib.UpdateTextAA()
                                : dib.UpdateTextAAFine(),
                  0);
        EXPECT_GT(page.Put(dib, 8, y), 500);
        const std::set<int> alphas = Alphas(dib);
        // Plain text has no alpha; 2 x 2 without a shadow gives five steps,
        // 4 x 4 many more.
        if (l.mode == 0) {
            EXPECT_EQ(alphas, std::set<int>{0});
        } else if (l.mode == 1) {
            if (l.shadow == -1) {
                EXPECT_EQ(alphas, (std::set<int>{0, 63, 127, 191, 255}));
            }
        } else {
            EXPECT_GT(alphas.size(), 8u);
        }
        y += 36;
    }

    // Vertical writing, from the right edge leftwards.
    const struct
    {
        int mode;
        const char* face;
        const char* text;
    } columns[] = {
        {0, "ＭＳ ゴシック", "縦書き：「証言ー」、はい。"},
        {1, "ＭＳ ゴシック", "縦書き２×２：異議あり！"},
        {2, "ＭＳ Ｐゴシック", "縦書き４×４：被告人。"},
        {2, "ＭＳ 明朝", "明朝の縦書き：判決。"},
    };
    int right = page.width - 8;
    for (const auto& c : columns) {
        SCOPED_TRACE(c.text);
        CTextDIB32 dib;
        CFont& f = *dib.GetFont();
        f.SetText(c.text);
        f.SetSize(28);
        f.SetFaceName(c.face);
        f.SetColor(0x183060);
        f.SetShadowColor(0xA0A0A0);
        f.SetShadowOffset(2, 2);
        dib.SetVertical(true);
        ASSERT_EQ(c.mode == 0   ? dib.UpdateText()
                  : c.mode == 1 ? dib.UpdateTextAA()
                                : dib.UpdateTextAAFine(),
                  0);
        int w = 0, h = 0;
        dib.GetSize(&w, &h);
        EXPECT_GT(h, 8 * w);
        right -= w;
        EXPECT_GT(page.Put(dib, right, 8), 500);
        right -= 6;

        // A face that has its "@" already renders the same.
        CTextDIB32 again;
        *again.GetFont() = f;
        again.GetFont()->SetFaceName(std::string("@") + c.face);
        again.SetVertical(true);
        ASSERT_EQ(c.mode == 0   ? again.UpdateText()
                  : c.mode == 1 ? again.UpdateTextAA()
                                : again.UpdateTextAAFine(),
                  0);
        int w2 = 0, h2 = 0;
        again.GetSize(&w2, &h2);
        ASSERT_EQ(w2, w);
        ASSERT_EQ(h2, h);
        EXPECT_EQ(std::memcmp(again.GetDIB32BasePtr()->GetBits(), dib.GetDIB32BasePtr()->GetBits(),
                              static_cast<std::size_t>(w) * h * 4),
                  0);
    }
    ASSERT_TRUE(png::Write(BuildPath("text_sample.png"), page.width, page.height, page.rgb));
}

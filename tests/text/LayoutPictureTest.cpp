// Lays out a Japanese page on the real faces with the plain page renderer
// and writes the page plane to a PNG in the build folder
// (layout_sample.png) for people to look at: a centred heading, a line whose
// "。" hangs past the wrap width, a gaiji among mixed text and a coloured
// line.
#include "draw/DrawTestSupport.h"
#include "platform/font/FontBackend.h"
#include "platform/font/PngWriter.h"
#include "sprite/CSpriteChara.h"
#include "support/TestPaths.h"
#include "text/CFont.h"
#include "text/CTextDrawFastPlane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drawtest;

namespace {

class LayoutPictureTest : public ScreenTest
{
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        platform::SetFontBackend(nullptr);
    }
};

} // namespace

TEST_F(LayoutPictureTest, WritesALaidOutJapanesePage)
{
    SetDisplay(7); // bytes blue, green, red, unused

    // The gaiji: a 24 x 24 orange square drawn opaque.
    CFastPlane gaijiPlane;
    ASSERT_EQ(gaijiPlane.Create(24, 24), 0);
    const std::vector<BYTE> orange{0x20, 0x90, 0xF0, 0};
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            PutPixel(gaijiPlane, x, y,
                     (x - 12) * (x - 12) + (y - 12) * (y - 12) < 100 ? orange
                                                                     : std::vector<BYTE>{0, 0, 0, 0});
    auto* gaiji = new CSpriteChara;
    gaiji->m_aSpriteBase.Resize(1);
    gaiji->m_nSpriteMax = 1;
    SSpriteFrame frame;
    frame.lpPlane = &gaijiPlane;
    frame.rcRect = {0, 0, 24, 24};
    frame.bCopyBlt = true;
    gaiji->m_aSpriteBase[0].Add(frame);

    // The width of one full-width glyph as the layout measures it.
    CTextDrawFastPlane page;
    CFont font;
    page.SetupFont(font, page.GetPageContext(), "証");
    int w = 0, h = 0;
    ASSERT_EQ(font.GetSize(&w, &h), 0);
    ASSERT_GT(w, 10);

    static const char text[] = "<P align=\"center\">第一回　公判</P>"
                               "証人は法廷で証言した。<GAIJI 0>印の紙に ABC-123 と書かれていた。<BR>"
                               "<FONT color=\"#FF6060\">異議あり！</FONT><HR>";
    page.SetGaiji(smart_ptr<CSpriteChara>(gaiji));
    page.SetProhibitString("。、」！");
    page.GetPageContext().SetText(text);
    page.GetPageContext().m_nWidth = 10 * w; // ten full-width glyphs a line
    ASSERT_EQ(page.LayoutPage(true), 0);

    const std::vector<RECT>& g = page.GetGlyphList();
    ASSERT_GT(g.size(), 20u);
    // the heading (6 glyphs) is centred: 2 glyph widths on each side
    EXPECT_EQ(g[0].left, 2 * w);
    EXPECT_EQ(g[5].left, 7 * w);
    // ten glyphs fill the second line, and the "。" hangs at its end
    for (int i = 6; i < 16; ++i)
        EXPECT_EQ(g[i].left, (i - 6) * w);
    EXPECT_EQ(g[16].left, 10 * w);
    EXPECT_EQ(g[16].top, g[15].top);
    // the gaiji starts the third line, 24 high, drawn in its colour
    EXPECT_EQ(g[17].left, 0);
    EXPECT_GT(g[17].top, g[16].top);
    EXPECT_EQ(g[17].bottom - g[17].top, 24);
    EXPECT_EQ(GetPixel(*page.GetPlane(), 12, g[17].top + 12), orange);

    int pw = 0, ph = 0;
    page.GetPlane()->GetSize(&pw, &ph);
    EXPECT_EQ(pw, 11 * w); // the hanging "。" widens the page
    std::vector<BYTE> bytes = PlaneBytes(*page.GetPlane());
    ASSERT_EQ(page.GetPlane()->Lock(), 0);
    const int pitch = page.GetPlane()->GetSurfaceInfo()->lPitch;
    page.GetPlane()->Unlock();
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(pw) * ph * 3);
    int inked = 0;
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const BYTE* p = &bytes[static_cast<std::size_t>(y) * pitch + x * 4];
            std::uint8_t* out = &rgb[(static_cast<std::size_t>(y) * pw + x) * 3];
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
            inked += (p[0] | p[1] | p[2]) != 0;
        }
    EXPECT_GT(inked, 3000);
    ASSERT_TRUE(png::Write(BuildPath("layout_sample.png"), pw, ph, rgb));
}

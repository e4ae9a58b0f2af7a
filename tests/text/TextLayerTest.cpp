// Text layers and the frame-rate layer write their text onto the screen's
// back plane through its drawing context, in every display format.
#include "TextTestSupport.h"

#include "app/CFrameRateTimer.h"
#include "text/CFPSLayer.h"
#include "draw/CLayerList.h"
#include "draw/DrawTestSupport.h"
#include "text/CTextLayer.h"

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class TextLayerTest : public ScreenTest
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
        platform::SetFontBackend(nullptr);
        ScreenTest::TearDown();
    }
    // Clears the back plane to black and draws the screen's drawing-context layers on it.
    CFastPlane& DrawLayers()
    {
        CFastPlane& back = *m_lpScreen->GetSecondary();
        back.SetFillColor(0);
        back.ClearRect(nullptr);
        HDC dc = back.BeginPaint();
        EXPECT_NE(dc, nullptr);
        if (dc) m_lpScreen->GetHDCLayerList()->DrawHDCLayers(dc);
        back.EndPaint();
        return back;
    }
    std::unique_ptr<platform::FakeFontBackend> m_lpBackend;
};

// Colours whose channels survive every format's narrowing.
constexpr COLORREF kText = RGB(0xF8, 0x40, 0x88);
constexpr COLORREF kShadow = RGB(0x08, 0xC8, 0x30);

} // namespace

TEST_F(TextLayerTest, WritesItsFontsTextAtItsPositionOnEveryDisplay)
{
    for (int type : {3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(type);
        SetDisplay(type);
        CTextLayer layer;
        layer.GetFont()->SetText("AB");
        layer.GetFont()->SetSize(10);
        layer.GetFont()->SetColor(static_cast<int>(kText));
        layer.GetFont()->SetShadowColor(static_cast<int>(kShadow));
        layer.SetPos(6, 4);
        CFastPlane& back = DrawLayers();
        // Text ink of "A": [7, 10) x [5, 13); its shadow [9, 12) x [7, 15).
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool text = (x >= 7 && x < 10) || (x >= 12 && x < 15);
                const bool shadow = (x >= 9 && x < 12) || (x >= 14 && x < 17);
                COLORREF want = 0;
                if (text && y >= 5 && y < 13)
                    want = kText;
                else if (shadow && y >= 7 && y < 15)
                    want = kShadow;
                ASSERT_EQ(back.GetPixelColor(x, y), want) << x << "," << y;
            }
        // A disabled layer is not drawn.
        layer.SetEnable(false);
        EXPECT_EQ(DrawLayers().GetPixelColor(7, 5), 0u);
    }
}

TEST_F(TextLayerTest, TheFrameRateLayerDrawsInSize25WithItsShadow)
{
    SetDisplay(7);
    CFrameRateTimer timer;
    CFPSLayer layer(&timer);
    layer.SetPos(10, 5);
    CFastPlane& back = DrawLayers();
    EXPECT_EQ(layer.GetText().substr(0, 4), "FPS:");
    // Size 25: advance 12, cell 25. "F" inks [11, 21) x [6, 29), its shadow
    // [13, 23) x [8, 31); the shadow's last row shows below the text.
    EXPECT_EQ(back.GetPixelColor(11, 6), 0x80C080u);
    EXPECT_EQ(back.GetPixelColor(20, 28), 0x80C080u);
    EXPECT_EQ(back.GetPixelColor(13, 30), 0x408040u);
    EXPECT_EQ(back.GetPixelColor(22, 29), 0x408040u);
    EXPECT_EQ(back.GetPixelColor(10, 5), 0u);
}

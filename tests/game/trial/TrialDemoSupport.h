#pragma once

// The trial-object tests on the demo data (build/<preset>/demo-out): the fake
// owner with the demo's sprite sets, the data and background loaders, a text
// drawer for the bubbles, and PNG snapshots of the back plane left in the
// build folder for people to look at.
#include "TrialTestSupport.h"
#include "game/trial/CObjectCourtRecord.h"
#include "game/trial/CObjectCourtRecordWindow.h"
#include "game/trial/CObjectMessageWindow.h"
#include "game/trial/CObjectNamePlate.h"
#include "platform/files/FileSystem.h"
#include "platform/font/PngWriter.h"
#include "sprite/CSpriteChara.h"
#include "text/CTextDrawContext.h"
#include "text/CTextDrawFastPlaneA.h"

#include <algorithm>

namespace trialtest {

// The fake owner with the demo's sprite sets instead of sets in memory.
class DemoOwner : public objecttest::FakeObjectOwner
{
  public:
    CSpriteLoader& GetSpriteLoader() override { return sprites; }
    CSpriteLoader sprites;
};

class TrialDemo : public TrialTest
{
  protected:
    void SetUp() override
    {
        TrialTest::SetUp();
        ASSERT_TRUE(std::filesystem::is_directory(BuildPath("demo-out") + "/data"))
            << "the demo data was not made";
        SetCurrentDir(platform::SystemToKitPath(BuildPath("demo-out")));
        ASSERT_EQ(m_demo.sprites.LoadListFile("data/interface/sprite_define.txt"), 0);
        ASSERT_EQ(m_data.LoadListFile("data/interface/data_define.txt"), 0);
        ASSERT_EQ(m_bg.LoadListFile("data/interface/bg_define.txt"), 0);
        m_demo.dataLoader = &m_data;
        m_demo.mouse = &m_mouse;
    }
    template <class T> T* MakeDemo(int type) { return dynamic_cast<T*>(m_demo.CreateObject(type)); }

    // The courtroom behind the objects.
    void Background()
    {
        CPlaneBase* bg = m_bg.GetPlane(0);
        ASSERT_NE(bg, nullptr);
        m_lpBack->CopyBlt(bg, 0, 0);
    }
    // A text drawer holding one laid-out page in the bubbles' colour.
    smart_ptr<CTextDrawBase> Text(const char* page)
    {
        auto* text = new CTextDrawFastPlaneA;
        text->GetPageContext().SetFontSize(22);
        text->GetPageContext().m_nColor = 0x5A2323;
        text->GetPageContext().m_nWidth = 400;
        text->GetPageContext().SetText(page);
        EXPECT_EQ(text->LayoutPage(true), 0);
        return smart_ptr<CTextDrawBase>(text);
    }
    void Snapshot(const std::string& name)
    {
        std::vector<std::uint8_t> rgb;
        for (int py = 0; py < 480; ++py)
            for (int px = 0; px < 640; ++px) {
                const COLORREF c = Pixel(px, py);
                rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
            }
        EXPECT_TRUE(png::Write(BuildPath(name), 640, 480, rgb)) << name;
    }

    // Where an object that draws a motion of a sprite set at (x, y) puts its
    // first frame: the frame's size, moved by the frame's offset.
    RECT PartAt(int set, int motion, int x, int y)
    {
        EXPECT_NE(m_demo.sprites.GetSprite(set), nullptr) << "sprite set " << set; // loads the set
        CSpriteChara* chara = m_demo.sprites.GetChara(set);
        if (!chara || motion >= chara->GetSpriteMax() || !chara->m_aSpriteBase[motion].GetFrame(0)) {
            ADD_FAILURE() << "no motion " << motion << " in sprite set " << set;
            return RECT{x, y, x, y};
        }
        const SSpriteFrame& f = *chara->m_aSpriteBase[motion].GetFrame(0);
        const int left = x + f.nOx, top = y + f.nOy;
        return RECT{left, top, left + (f.rcRect.right - f.rcRect.left),
                    top + (f.rcRect.bottom - f.rcRect.top)};
    }
    // The part of the screen a picture changes when it is drawn at (x, y)
    // through its colour key or alpha, as the smallest rectangle round it
    // (an empty one at (x, y) when it draws nothing). The screen is drawn on,
    // once over black and once over white, so no colour of the picture
    // hides a pixel it draws.
    RECT DrawnAt(CPlaneBase* picture, int x, int y)
    {
        RECT drawn{640, 480, 0, 0};
        EXPECT_NE(picture, nullptr);
        if (!picture) return RECT{x, y, x, y};
        for (const COLORREF under : {RGB(0, 0, 0), RGB(255, 255, 255)}) {
            ClearBack(under);
            m_lpBack->TransparentBlt(picture, x, y);
            for (int py = 0; py < 480; ++py)
                for (int px = 0; px < 640; ++px)
                    if (Pixel(px, py) != under) {
                        drawn.left = std::min<LONG>(drawn.left, px);
                        drawn.top = std::min<LONG>(drawn.top, py);
                        drawn.right = std::max<LONG>(drawn.right, px + 1);
                        drawn.bottom = std::max<LONG>(drawn.bottom, py + 1);
                    }
        }
        ClearBack();
        return drawn.left < drawn.right ? drawn : RECT{x, y, x, y};
    }

    DemoOwner m_demo;
    CPlaneLoaderBase<CFastPlane> m_data;
    CPlaneLoaderBase<CFastPlane> m_bg;
};

} // namespace trialtest

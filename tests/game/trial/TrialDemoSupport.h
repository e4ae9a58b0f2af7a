#pragma once

// The trial-object tests on the demo data (build/<preset>/demo-out): the fake
// owner with the demo's sprite sets, the data and background loaders, a text
// drawer for the bubbles, and PNG snapshots of the back plane left in the
// build folder for people to look at. Besides, for the objects alone and for
// the real game run by the harness: where a sprite's frame and a picture
// are drawn, and the places the demo trial's parts stand at.
#include "TrialTestSupport.h"
#include "game/trial/CObjectCourtRecord.h"
#include "game/trial/CObjectCourtRecordWindow.h"
#include "game/trial/CObjectMessageWindow.h"
#include "game/trial/CObjectNamePlate.h"
#include "platform/files/FileSystem.h"
#include "platform/font/PngWriter.h"
#include "sprite/CSpriteChara.h"
#include "sprite/CSpriteLoader.h"
#include "sprite/SSpriteFrame.h"
#include "text/CTextDrawContext.h"
#include "text/CTextDrawFastPlaneA.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace trialtest {

// Where the game puts the parts of the demo trial that the tests place
// against each other. The court record's tab slides 96 down from (0, -92)
// and draws its kind label at + 20, + 12 and, while presenting, its present
// button at + 184, + 16 (glow + 192, + 24, label + 192, + 32); its window's
// pictures stand at (0, 86). The under-testimony caption and the
// prosecutor's evidence stand at (16, 16), the lawyer's at (448, 16). The
// gauge's marks stand 48 apart from (396, 4), 190 further left while the
// present button shows; the press and present buttons at (4, 4) and
// (466, 4) with their shadows + 8, + 8; the quest buttons 158 apart from
// (4, 4), moved + 4, + 4 under the pointer, their shadows + 4, + 8; the
// court record's button at (495, 316), its shadow + 2, + 2; the name
// plate's shadow + 8, + 10.
constexpr POINT kTab{0, -92 + 96};
constexpr POINT kRecordPictures{0, 86};
constexpr POINT kCaption{16, 16};
constexpr POINT kProsecutorItem{16, 16}, kLawyerItem{448, 16};
constexpr POINT kGauge{396, 4};
constexpr int kGaugeStep = 48, kGaugeAside = -190;
constexpr POINT kPress{4, 4}, kPresent{466, 4};
constexpr POINT kQuest{4, 4};
constexpr int kQuestStep = 158;
constexpr POINT kRecordButton{495, 316};

// Rectangles: whether two share a pixel, whether the first lies inside the
// second, the smallest one round both, and one as text.
inline bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
inline bool Inside(const RECT& a, const RECT& b)
{
    return a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
}
inline RECT Union(const RECT& a, const RECT& b)
{
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}
inline std::string Describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + ")";
}

// The first frame of a motion of a sprite set (the set is read on first
// use); null when the set has no such motion or frame.
inline const SSpriteFrame* FirstFrame(CSpriteLoader& sprites, int set, int motion)
{
    if (!sprites.GetSprite(set)) return nullptr; // reads the set
    CSpriteChara* chara = sprites.GetChara(set);
    if (!chara || motion < 0 || motion >= chara->GetSpriteMax()) return nullptr;
    return chara->m_aSpriteBase[motion].GetFrame(0);
}

// Where a frame drawn at (x, y) stands: the frame's size, moved by the
// frame's offset.
inline RECT FrameAt(const SSpriteFrame& f, int x, int y)
{
    const int left = x + f.nOx, top = y + f.nOy;
    return RECT{left, top, left + (f.rcRect.right - f.rcRect.left), top + (f.rcRect.bottom - f.rcRect.top)};
}

// What a picture (its srcRect part, when given) puts on a screen plane when
// it is drawn at (x, y) through its colour key or alpha.
struct SDrawn
{
    // The smallest rectangle round every pixel it changes; an empty one at
    // (x, y) when it draws nothing.
    RECT bounds{0, 0, 0, 0};
    // The pixels it covers whole (it leaves them the same over any
    // background), each with the colour the screen shows there.
    std::vector<std::pair<POINT, COLORREF>> solid;
};
// The screen is drawn on, once over black and once over white, so no colour
// of the picture hides a pixel it draws; it is left cleared to white.
inline SDrawn DrawnOn(CFastPlane& screen, CPlaneBase* picture, int x, int y, const RECT* srcRect = nullptr)
{
    SDrawn drawn{RECT{x, y, x, y}, {}};
    if (!picture) return drawn;
    int sw = 0, sh = 0, pw = 0, ph = 0;
    screen.GetSize(&sw, &sh);
    picture->GetSize(&pw, &ph);
    if (srcRect) pw = srcRect->right - srcRect->left, ph = srcRect->bottom - srcRect->top;
    // Only the picture's own rectangle can change.
    const int left = std::max(x, 0), top = std::max(y, 0), right = std::min(x + pw, sw),
              bottom = std::min(y + ph, sh);
    if (left >= right || top >= bottom) return drawn;
    // Black and white as the screen's pixel layout keeps them.
    COLORREF unders[2] = {RGB(0, 0, 0), RGB(255, 255, 255)};
    std::vector<COLORREF> over[2];
    for (int i = 0; i < 2; ++i) {
        screen.SetFillColor(unders[i]);
        screen.Clear();
        unders[i] = screen.GetPixelColor(left, top);
        screen.TransparentBlt(picture, x, y, srcRect);
        for (int py = top; py < bottom; ++py)
            for (int px = left; px < right; ++px)
                over[i].push_back(screen.GetPixelColor(px, py));
    }
    RECT bounds{right, bottom, left, top};
    std::size_t at = 0;
    for (int py = top; py < bottom; ++py)
        for (int px = left; px < right; ++px, ++at) {
            const COLORREF onBlack = over[0][at], onWhite = over[1][at];
            if (onBlack == unders[0] && onWhite == unders[1]) continue;
            bounds.left = std::min<LONG>(bounds.left, px);
            bounds.top = std::min<LONG>(bounds.top, py);
            bounds.right = std::max<LONG>(bounds.right, px + 1);
            bounds.bottom = std::max<LONG>(bounds.bottom, py + 1);
            if (onBlack == onWhite) drawn.solid.emplace_back(POINT{px, py}, onBlack);
        }
    if (bounds.left < bounds.right) drawn.bounds = bounds;
    return drawn;
}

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
        EXPECT_NE(m_demo.sprites.GetSprite(set), nullptr) << "sprite set " << set;
        const SSpriteFrame* f = FirstFrame(m_demo.sprites, set, motion);
        if (!f) {
            ADD_FAILURE() << "no motion " << motion << " in sprite set " << set;
            return RECT{x, y, x, y};
        }
        return FrameAt(*f, x, y);
    }
    // The part of the screen a picture changes when it is drawn at (x, y)
    // through its colour key or alpha, as the smallest rectangle round it
    // (an empty one at (x, y) when it draws nothing; see DrawnOn).
    RECT DrawnAt(CPlaneBase* picture, int x, int y)
    {
        EXPECT_NE(picture, nullptr);
        const RECT drawn = DrawnOn(*m_lpBack, picture, x, y).bounds;
        ClearBack();
        return drawn;
    }

    DemoOwner m_demo;
    CPlaneLoaderBase<CFastPlane> m_data;
    CPlaneLoaderBase<CFastPlane> m_bg;
};

} // namespace trialtest

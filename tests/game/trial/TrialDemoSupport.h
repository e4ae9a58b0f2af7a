#pragma once

// The trial-object tests on the demo data (build/<preset>/demo-out): the fake
// owner with the demo's sprite sets, the data and background loaders, a text
// drawer for the bubbles, and PNG snapshots of the back plane left in the
// build folder for people to look at. Besides, for the objects alone and for
// the real game run by the harness: where a sprite's frame and a picture
// are drawn, the places the demo trial's parts stand at, and the check that
// a page waiting for a click shows its blinking page-end mark.
#include "TrialTestSupport.h"
#include "../flow/FrameShows.h"
#include "game/app/CAppMain.h"
#include "game/scene/CSceneAdventure.h"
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
#include "util/CRootCounter.h"

#include <algorithm>
#include <cstdlib>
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

// The first frame of a motion of the game's sprite sets, and what it puts on
// a plane when it is drawn whole at (x, y).
inline const SSpriteFrame& Part(CAppMain& app, int set, int motion)
{
    static const SSpriteFrame kNone;
    const SSpriteFrame* f = FirstFrame(*app.GetSpriteLoader(), set, motion);
    EXPECT_TRUE(f && f->lpPlane) << "sprite set " << set << ", motion " << motion;
    return f && f->lpPlane ? *f : kNone;
}
inline SDrawn PartDrawn(CAppMain& app, CFastPlane& plane, int set, int motion, int x, int y)
{
    const SSpriteFrame& f = Part(app, set, motion);
    const RECT at = FrameAt(f, x, y);
    return DrawnOn(plane, f.lpPlane, at.left, at.top, &f.rcRect);
}

// How much of a part the player reads the screen shows where something
// else may stand (inside one of `where`): of the pixels the part covers
// whole there, outside `above` (where the part's own parts drawn over it
// stand), those that do not show the part's colour.
struct SPartShown
{
    std::string what;
    RECT bounds;
    int checked = 0, hidden = 0;
    POINT first{-1, -1}; // the first pixel hidden

    std::string Text() const
    {
        return what + " " + Describe(bounds) + ": " + std::to_string(hidden) + " of its " +
               std::to_string(checked) + " pixels covered, the first at (" + std::to_string(first.x) + ", " +
               std::to_string(first.y) + ")";
    }
};
inline SPartShown PartShown(CFastPlane& screen, const std::string& what, const SDrawn& part,
                            const std::vector<RECT>& where, const std::vector<RECT>& above = {})
{
    SPartShown shown{what, part.bounds};
    for (const auto& [p, colour] : part.solid) {
        const RECT pixel{p.x, p.y, p.x + 1, p.y + 1};
        const auto in = [&](const RECT& r) { return Inside(pixel, r); };
        if (std::none_of(where.begin(), where.end(), in) || std::any_of(above.begin(), above.end(), in))
            continue;
        ++shown.checked;
        if (screen.GetPixelColor(p.x, p.y) == colour) continue;
        if (shown.hidden++ == 0) shown.first = p;
    }
    return shown;
}

// ---- the page-end mark on a page of the real game (run by the harness)
//
// A page that waits for a click shows the layout's page-end mark (sprite set
// 1, motion 24, at the layout's "#mes_next" place) blinking: it is drawn
// blended at a ratio that runs from 0 up to 255 and back, one step a frame
// from the frame the page waits on. Two frames of one wait whose ratios lie
// well apart tell whether the player sees it: each pixel of the mark moves
// toward the mark's colour from the fainter frame to the stronger one by
// about what the blend asks, unless the mark is not drawn there or
// something drawn after it (the pointer too) stands over it.

// What a frame of the real game showed of the page-end mark, taken after the
// frame (PageEndMarkFrame).
struct SPageEndMarkFrame
{
    int page = -1; // the read offset of the page shown; -1 outside the trial
    // The blend ratio the mark was drawn at in the frame; -1 when the page
    // waits for no click (PageWaitsForClick) or the mark is not drawn yet.
    int ratio = -1;
    RECT place{0, 0, 0, 0};       // where the layout puts the mark
    std::vector<COLORREF> pixels; // the back plane's pixels in place, row by row

    COLORREF At(int x, int y) const
    {
        const int w = place.right - place.left;
        return pixels[static_cast<std::size_t>((y - place.top) * w + (x - place.left))];
    }
};

namespace pageendmark {

constexpr RECT kPicture{0, 0, 640, 480};
// The least difference of the ratios of the two frames compared, and the
// least change of a pixel (the sum of its channels') looked for.
constexpr int kPhasesApart = 96, kSeen = 48;

// The ratio the mark was drawn at in the frame just run: the value its
// counter stood at one step before it stands now (the frame draws the mark,
// then steps the counter). The counter starts afresh on each page, so a
// counter that has not stepped since (its start, not come back to it) gives
// -1: no mark drawn yet.
inline int RatioDrawn(const CRootCounter& now)
{
    CRootCounter walk = now;
    walk.Reset();
    const int steps = 2 * (walk.GetEnd() - walk.GetStart()) / std::max(walk.GetStep(), 1) + 4;
    for (int i = 0; i < steps; ++i) {
        const int before = walk.Get();
        walk.Inc();
        if (walk.Get() == now.Get() && walk.IsGoingBack() == now.IsGoingBack() &&
            walk.IsLapAround() == now.IsLapAround())
            return before;
    }
    return -1;
}

// The mark's picture: the first frame of its motion.
inline const SSpriteFrame* MarkPicture(CAppMain& app)
{
    const SSpriteFrame* frame =
        FirstFrame(*app.GetSpriteLoader(), CSceneAdventure::kNextMarkSet, CSceneAdventure::kNextMarkMotion);
    return frame && frame->lpPlane ? frame : nullptr;
}

} // namespace pageendmark

// Whether a page of the trial waits for a click that turns it: shown whole,
// no lock (a shout, a banner) holding it, the window not hidden by the
// player, the page input on (no court record, list or inspection waiting
// for the player instead). The pages PageEndMarkProblem judges.
inline bool PageWaitsForClick(CAppMain& app)
{
    CSceneAdventure* scene = flowshow::Adventure(app);
    return scene && flowshow::DrawFields::WaitsForClick(scene->GetDraw());
}

// Takes what the frame just run showed of the page-end mark: from the run
// harness's afterFrame (or afterLastFrame), on a page that waits for a click.
inline SPageEndMarkFrame PageEndMarkFrame(CAppMain& app)
{
    SPageEndMarkFrame f;
    CSceneAdventure* scene = flowshow::Adventure(app);
    if (!scene) return f;
    CMyScenarioDraw& draw = scene->GetDraw();
    if (smart_ptr<CTextDrawBase> text = draw.GetTextDraw()) f.page = text->GetPageContext().GetReadOffset();
    if (flowshow::DrawFields::WaitsForClick(draw))
        f.ratio = pageendmark::RatioDrawn(flowshow::DrawFields::MarkRatio(draw));
    const SSpriteFrame* picture = pageendmark::MarkPicture(app);
    CFastPlane* screen = app.GetScreen() ? app.GetScreen()->GetSecondary() : nullptr;
    if (!flowshow::DrawFields::MarkPlaced(draw) || !picture || !screen) return f;
    const POINT at = flowshow::DrawFields::MarkAt(draw);
    f.place = FrameAt(*picture, at.x, at.y);
    for (int y = f.place.top; y < f.place.bottom; ++y)
        for (int x = f.place.left; x < f.place.right; ++x)
            f.pixels.push_back(screen->GetPixelColor(x, y));
    return f;
}

// Whether the page the game waits on shows its page-end mark to the player:
// empty when it does, else what is wrong. Called after a frame of a page
// that waits for a click (the run harness's afterFrame or afterLastFrame),
// with what another frame of the same wait showed (PageEndMarkFrame) whose
// ratio lies at least 96 from this frame's. The ratio is 0 in the first
// frame of the wait that draws the mark, 255 sixteen frames later, and back
// at 0 after 32: the first frame and any of the 6th to 24th after it are
// such a pair (an answer names the ratios of both frames). The mark must be
// placed by the layout, inside the 640 x 480 picture, drawn, covered by
// nothing, and come out in the stronger frame. Nothing in the game changes.
inline std::string PageEndMarkProblem(CAppMain& app, const SPageEndMarkFrame& other)
{
    CSceneAdventure* scene = flowshow::Adventure(app);
    if (!scene) return "not a page of the trial: another scene runs";
    CMyScenarioDraw& draw = scene->GetDraw();
    const std::string where = "on the page of interface " + std::to_string(draw.GetInterfaceNo());
    if (!PageWaitsForClick(app)) return "the game waits for no click " + where;
    if (!flowshow::DrawFields::MarkPlaced(draw)) return "the layout places no page-end mark " + where;
    const SSpriteFrame* picture = pageendmark::MarkPicture(app);
    if (!picture) return "the page-end mark has no picture (sprite set 1, motion 24)";
    const SPageEndMarkFrame now = PageEndMarkFrame(app);
    const std::string mark = "the page-end mark at " + Describe(now.place) + " " + where;
    if (!Inside(now.place, pageendmark::kPicture)) return mark + " is not inside the 640 x 480 picture";
    const RECT& was = other.place;
    if (other.page != now.page || was.left != now.place.left || was.top != now.place.top ||
        was.right != now.place.right || was.bottom != now.place.bottom)
        return "the frame compared with shows another page or another place of the mark";
    const std::string ratios =
        " (ratios " + std::to_string(other.ratio) + " then " + std::to_string(now.ratio) + ")";
    if (other.ratio < 0 || now.ratio < 0) return mark + " was not drawn in both frames" + ratios;
    if (std::abs(now.ratio - other.ratio) < pageendmark::kPhasesApart)
        return "the two frames show " + mark + " in like phases of its blink" + ratios;
    const SPageEndMarkFrame& faint = now.ratio < other.ratio ? now : other;
    const SPageEndMarkFrame& strong = now.ratio < other.ratio ? other : now;

    // The mark's own colours, as its picture drawn whole leaves them.
    CFastPlane plane;
    if (plane.Create(640, 480) != 0) return "no plane to draw the mark's picture on";
    const SDrawn drawn = DrawnOn(plane, picture->lpPlane, now.place.left, now.place.top, &picture->rcRect);
    if (drawn.solid.empty()) return "the page-end mark's picture draws nothing";
    int due = 0, shown = 0;
    POINT firstMissing{-1, -1};
    for (const auto& [p, colour] : drawn.solid) {
        // The blend takes each pixel from where it stood toward the mark's
        // colour by the part of the way the ratios ask.
        const int from = flowshow::Distance(faint.At(p.x, p.y), colour);
        const int expected = from * (strong.ratio - faint.ratio) / (256 - faint.ratio);
        if (expected < pageendmark::kSeen) continue;
        ++due;
        if (from - flowshow::Distance(strong.At(p.x, p.y), colour) >= expected / 2)
            ++shown;
        else if (firstMissing.x < 0)
            firstMissing = p;
    }
    if (due * 2 < static_cast<int>(drawn.solid.size()))
        return mark + " has the colours of what lies under it: it cannot be told apart";
    if (shown * 10 < due * 9)
        return mark + ": " + std::to_string(due - shown) + " of its " + std::to_string(due) +
               " pixels do not come out in its stronger phase" + ratios + ", the first at (" +
               std::to_string(firstMissing.x) + ", " + std::to_string(firstMissing.y) +
               "): it is not drawn there, or something is drawn over it";
    return {};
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

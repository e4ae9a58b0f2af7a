// The press, present, gauge and quest panels: where the adventure scene puts
// them, their slides, hit areas and pushes, the press button's bubble, the
// gauge's icons, sideways slide and count.
#include "TrialSetsSupport.h"
#include "game/trial/CObjectHukidasi.h"
#include "game/trial/CObjectQuest.h"
#include "game/trial/CObjectSentiment.h"
#include "game/trial/CObjectShake.h"
#include "game/trial/CObjectThrust.h"
#include "game/trial/IQuest.h"
#include "game/trial/ISelect.h"
#include "game/trial/ISentiment.h"
#include "game/trial/IShake.h"
#include "game/trial/IThrust.h"

#include <limits>

using namespace trialtest;

namespace {

constexpr COLORREF kBody = RGB(90, 90, 200);
constexpr COLORREF kIcon = RGB(220, 40, 40);
constexpr COLORREF kQuest = RGB(40, 160, 40);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class Panels : public TrialSetsTest
{
  protected:
    void SetUp() override
    {
        TrialSetsTest::SetUp();
        // Press and present body 120 x 40; gauge icon 40 x 40; quest body
        // 150 x 60. Shadows and labels have no planes (they draw nothing).
        GiveSolid(1, 13, 120, 40, kBody);
        GiveSolid(1, 18, 40, 40, kIcon);
        GiveSolid(1, 15, 150, 60, kQuest);
        LoadSets();
    }

    // A panel made, placed at its base position, visible and started as
    // the adventure scene does.
    template <class T> T* Panel(int type)
    {
        T* panel = Make<T>(type);
        EXPECT_NE(panel, nullptr);
        panel->SetScenarioDraw(&m_host);
        panel->SetPos(T::kBasePos.x, T::kBasePos.y);
        panel->SetVisible(true);
        panel->SetState(eState_Start);
        Frame();
        return panel;
    }
    static POINT Where(CGameObject* object)
    {
        int ox = 0, oy = 0;
        object->GetOffset(ox, oy);
        return {ox, oy};
    }
    // How many objects of the type, made after the object with id since,
    // are live.
    static std::vector<CGameObject*> Made(int type, int since)
    {
        std::vector<CGameObject*> out;
        for (int id = since + 1; id <= CGameObject::GetIDCount(); ++id)
            if (CGameObject* object = GameObjectFindLive(id))
                if (object->GetType() == type) out.push_back(object);
        return out;
    }
};

} // namespace

TEST_F(Panels, FactoryMakesEachPanelWithItsInterfaceHidden)
{
    struct Case
    {
        int type;
        bool (*is)(CGameObject*);
        int layer;
    };
    const Case cases[] = {
        {15, [](CGameObject* o) { return dynamic_cast<IShake*>(o) != nullptr; }, 3},
        {16, [](CGameObject* o) { return dynamic_cast<IThrust*>(o) != nullptr; }, 3},
        {17, [](CGameObject* o) { return dynamic_cast<ISentiment*>(o) != nullptr; }, 2},
        {19, [](CGameObject* o) { return dynamic_cast<ISelect*>(o) != nullptr; }, 2},
        {20, [](CGameObject* o) { return dynamic_cast<IQuest*>(o) != nullptr; }, 3},
    };
    for (const Case& c : cases) {
        CGameObject* object = m_owner.CreateObject(c.type);
        ASSERT_NE(object, nullptr) << c.type;
        EXPECT_TRUE(c.is(object)) << c.type;
        EXPECT_EQ(object->GetLayerKey(), c.layer) << c.type;
        EXPECT_FALSE(object->IsVisible()) << c.type;
    }
    EXPECT_TRUE(LogMessages().empty());
}

TEST_F(Panels, BasePositionsAndSlides)
{
    // The base positions, and each panel's y after k frames of Show: 8 a
    // frame, stopping at 80; after Hide back by 8 a frame to 0.
    auto* shake = Panel<CObjectShake>(15);
    auto* thrust = Panel<CObjectThrust>(16);
    auto* gauge = Panel<CObjectSentiment>(17);
    auto* quest = Panel<CObjectQuest>(20);
    CGameObject* panels[] = {shake, thrust, gauge, quest};
    const POINT base[] = {{4, -76}, {466, -76}, {396, -76}, {4, -76}};
    for (int i = 0; i < 4; ++i) {
        int px = 0, py = 0;
        panels[i]->GetPos(px, py);
        EXPECT_EQ(px, base[i].x);
        EXPECT_EQ(py, base[i].y);
    }
    shake->Show();
    thrust->Show();
    gauge->Show();
    quest->Show();
    for (int k = 1; k <= 25; ++k) {
        Frame();
        for (CGameObject* p : panels)
            EXPECT_EQ(Where(p).y, std::min(8 * k, 80)) << p->GetType() << " " << k;
    }
    EXPECT_TRUE(shake->IsShown());
    shake->Hide();
    gauge->Hide();
    quest->Hide();
    EXPECT_FALSE(shake->IsShown());
    for (int k = 1; k <= 20; ++k) {
        Frame();
        EXPECT_EQ(Where(shake).y, std::max(80 - 8 * k, 0)) << k;
        EXPECT_EQ(Where(gauge).y, std::max(80 - 8 * k, 0)) << k;
        // The press button hides itself when its slide out ends; the gauge
        // and the quest panel stay visible above the screen.
        EXPECT_EQ(shake->IsVisible(), k < 20) << k;
        EXPECT_TRUE(gauge->IsVisible());
        EXPECT_TRUE(quest->IsVisible());
    }
    // Show makes the press button visible again.
    shake->Show();
    EXPECT_TRUE(shake->IsVisible());
}

TEST_F(Panels, PressHitAreaAndItsBubbleTenFramesLater)
{
    auto* shake = Panel<CObjectShake>(15);
    shake->Show();
    // A push during the slide does nothing.
    Frames(5);
    Click(4 + 8 + 10, 4 + 8 + 10);
    EXPECT_TRUE(m_host.Take().empty());
    Frames(15);
    ASSERT_EQ(shake->GetSlideIn(), 0);

    // The button stands at (4, 4); its push area is (12, 12)-(132, 52),
    // strict: the edges are outside.
    const RECT area = shake->GetPushRect();
    EXPECT_EQ(area.left, 12);
    EXPECT_EQ(area.top, 12);
    EXPECT_EQ(area.right, 132);
    EXPECT_EQ(area.bottom, 52);
    for (POINT p : {POINT{12, 30}, POINT{132, 30}, POINT{60, 12}, POINT{60, 52}}) {
        Click(p.x, p.y);
        EXPECT_TRUE(m_host.Take().empty()) << p.x << "," << p.y;
    }
    EXPECT_TRUE(m_owner.sounds.empty());

    const int since = CGameObject::GetIDCount();
    m_mouse.Set(13, 51, 2);
    Frame();
    m_mouse.SetButtons(0);
    EXPECT_EQ(m_host.Take(), std::vector<std::string>{"OnPress(0,0)"});
    EXPECT_EQ(m_owner.sounds, std::vector<int>{1});
    // The countdown runs 60 to 50 from the push's own step: the bubble comes
    // in the tenth step.
    for (int f = 2; f <= 10; ++f) {
        EXPECT_TRUE(Made(11, since).empty()) << f;
        Frame();
    }
    const std::vector<CGameObject*> bubbles = Made(11, since);
    ASSERT_EQ(bubbles.size(), 1u);
    auto* bubble = dynamic_cast<CObjectHukidasi*>(bubbles[0]);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetParam(), 0);
    EXPECT_EQ(bubble->GetSpeaker(), CObjectHukidasi::eSpeaker_Lawyer);
    int bx = 0, by = 0;
    bubble->GetPos(bx, by);
    EXPECT_EQ(bx, 32);
    EXPECT_EQ(by, 25);
    EXPECT_EQ(bubble->GetState(), eState_Start);
    Frame();
    EXPECT_EQ(m_owner.voices, std::vector<int>{0});

    // Drawn: the body at (4, 4).
    ClearBack();
    DrawLayers();
    EXPECT_EQ(Pixel(4, 4), kBody);
    EXPECT_EQ(Pixel(123, 43), kBody);
    EXPECT_EQ(Pixel(3, 4), kBlack);
}

TEST_F(Panels, PresentPushOpensTheCourtRecord)
{
    auto* thrust = Panel<CObjectThrust>(16);
    thrust->Show();
    Frames(20);
    // The object's size is the body's.
    int w = 0, h = 0;
    thrust->GetSize(w, h);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 40);
    Click(466 + 8 + 1, 4 + 8 + 1);
    EXPECT_EQ(m_host.Take(), std::vector<std::string>{"CourtRecordCommand(0,0)"});
    EXPECT_EQ(m_owner.sounds, std::vector<int>{1});
    Click(466 + 8, 4 + 8 + 1);
    EXPECT_TRUE(m_host.Take().empty());
}

TEST_F(Panels, GaugeIconsCountAndSideways)
{
    auto* gauge = Panel<CObjectSentiment>(17);
    gauge->Show();
    Frames(20);
    EXPECT_EQ(gauge->Get(), 5);
    // Icons every 48 pixels from (396, 4).
    auto icons = [&]() {
        ClearBack();
        DrawLayers();
        int n = 0;
        for (int i = 0; i < 6; ++i)
            if (396 + 48 * i < 640 && Pixel(396 + 48 * i, 4) == kIcon &&
                Pixel(396 + 48 * i + 39, 43) == kIcon)
                ++n;
        return n;
    };
    EXPECT_EQ(icons(), 5);
    EXPECT_EQ(Pixel(396 + 40, 4), kBlack);
    gauge->Inc();
    EXPECT_EQ(gauge->Get(), 5);
    for (int k = 4; k >= 0; --k) {
        gauge->Dec();
        EXPECT_EQ(gauge->Get(), k);
        EXPECT_EQ(icons(), k);
    }
    // Dec at 0 stays at 0 and still plays sound effect 20.
    gauge->Dec();
    EXPECT_EQ(gauge->Get(), 0);
    EXPECT_EQ(m_owner.sounds, std::vector<int>(6, 20));
    gauge->Inc();
    EXPECT_EQ(gauge->Get(), 1);

    // HideSub: 32 to the left a frame, stopping at -190 in the sixth frame;
    // ShowSub back to 0.
    gauge->HideSub();
    const int hide[] = {-32, -64, -96, -128, -160, -190, -190};
    for (int want : hide) {
        Frame();
        EXPECT_EQ(Where(gauge).x, want);
    }
    gauge->ShowSub();
    const int show[] = {-158, -126, -94, -62, -30, 0, 0};
    for (int want : show) {
        Frame();
        EXPECT_EQ(Where(gauge).x, want);
    }
}

// Set keeps the count as given (a saved 7 comes back as 7 and draws seven
// icons); drawing stops at the screen's right edge, and a negative count
// draws none. The gauge is slid 190 to the left, so that icons start at 206.
TEST_F(Panels, GaugeSetKeepsTheCountAndDrawsUpToTheRightEdge)
{
    auto* gauge = Panel<CObjectSentiment>(17);
    gauge->Show();
    gauge->HideSub();
    Frames(20);
    int gx = 0, gy = 0;
    gauge->GetScreenPos(gx, gy);
    ASSERT_EQ(gx, 396 - 190);
    ASSERT_EQ(gy, 4);
    // Icons whose left column lies on the screen, every 48 from x 206: ten.
    const auto icons = [&] {
        ClearBack();
        DrawLayers();
        int n = 0;
        for (int i = 0; gx + 48 * i < 640; ++i)
            if (Pixel(gx + 48 * i, gy) == kIcon) ++n;
        return n;
    };
    const struct
    {
        int set;
        int drawn;
    } cases[] = {{3, 3}, {0, 0}, {5, 5}, {7, 7}, {9, 9}, {-1, 0}, {-2000000000, 0}, {2000000000, 10}};
    for (const auto& c : cases) {
        gauge->Set(c.set);
        EXPECT_EQ(gauge->Get(), c.set);
        EXPECT_EQ(icons(), c.drawn) << c.set;
    }
    EXPECT_TRUE(LogMessages().empty());
}

// A saved count is kept as it was, but a step from it stays inside the
// gauge: Inc gives at most 5, Dec at least 0, whatever int the save held
// (one past either end of int would be undefined).
TEST_F(Panels, GaugeStepsFromAnySavedCountStayInsideTheGauge)
{
    auto* gauge = Panel<CObjectSentiment>(17);
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct
    {
        int saved;
        int afterInc;
        int afterDec;
    } cases[] = {{kMax, 5, kMax - 1}, {kMax - 1, 5, kMax - 2}, {6, 5, 5},          {5, 5, 4}, {0, 1, 0},
                 {-1, 0, 0},          {kMin + 1, kMin + 2, 0}, {kMin, kMin + 1, 0}};
    for (const auto& c : cases) {
        gauge->Set(c.saved);
        gauge->Inc();
        EXPECT_EQ(gauge->Get(), c.afterInc) << c.saved;
        gauge->Set(c.saved);
        gauge->Dec();
        EXPECT_EQ(gauge->Get(), c.afterDec) << c.saved;
    }
}

TEST_F(Panels, QuestButtonsHitAreasAndHover)
{
    auto* quest = Panel<CObjectQuest>(20);
    quest->Show();
    // Pushes during the slide are ignored; the hover still follows.
    m_mouse.Set(4 + 20, 30, 2);
    Frame();
    m_mouse.SetButtons(0);
    EXPECT_EQ(quest->GetHover(), -1); // still above: the panel is at y 4 - 72
    Frames(20);
    for (int i = 0; i < 4; ++i) {
        const int left = 4 + 158 * i;
        // Hit area: the 150 x 60 body inset by 8 on every side.
        const RECT r = quest->GetButtonRect(i);
        EXPECT_EQ(r.left, left + 8);
        EXPECT_EQ(r.top, 12);
        EXPECT_EQ(r.right, left + 142);
        EXPECT_EQ(r.bottom, 56);
        for (POINT p : {POINT{left + 8, 30}, POINT{left + 142, 30}, POINT{left + 50, 12},
                        POINT{left + 50, 56}, POINT{left + 3, 30}}) {
            Click(p.x, p.y);
            EXPECT_EQ(quest->GetHover(), -1) << i;
            EXPECT_TRUE(m_host.Take().empty()) << i;
        }
        m_mouse.Set(left + 9, 13, 0);
        Frame();
        EXPECT_EQ(quest->GetHover(), i);
        // The hovered button is drawn 4 further right and down.
        ClearBack();
        DrawLayers();
        EXPECT_EQ(Pixel(left + 4, 8), kQuest) << i;
        EXPECT_EQ(Pixel(left + 3, 8), kBlack) << i;
        EXPECT_EQ(Pixel(left + 4, 7), kBlack) << i;
        const int other = (i + 1) % 4;
        EXPECT_EQ(Pixel(4 + 158 * other, 4), kQuest) << i;
        Click(left + 141, 55);
        EXPECT_EQ(m_host.Take(), std::vector<std::string>{"JumpSpeakingOther(2," + std::to_string(i) + ")"});
    }
    EXPECT_EQ(m_owner.sounds, std::vector<int>(4, 1));
}

// A push that a panel acts on is taken from the rest of the frame: nothing
// that reads the mouse after the panel (the page under it) sees it. A push
// beside the panel stays for the others.
TEST_F(Panels, APushAPanelActsOnGoesNoFurther)
{
    struct Case
    {
        int type;
        POINT at;
        bool taken;
        const char* what;
    };
    const Case cases[] = {
        {15, {60, 30}, true, "the press button"},    {15, {300, 300}, false, "beside the press button"},
        {16, {520, 30}, true, "the present button"}, {16, {300, 300}, false, "beside the present button"},
        {20, {60, 30}, true, "a quest button"},      {20, {300, 300}, false, "beside the quest buttons"},
    };
    for (const Case& c : cases) {
        GameObjectsReset();
        CTrialPanel* panel = c.type == 15   ? static_cast<CTrialPanel*>(Panel<CObjectShake>(15))
                             : c.type == 16 ? static_cast<CTrialPanel*>(Panel<CObjectThrust>(16))
                                            : static_cast<CTrialPanel*>(Panel<CObjectQuest>(20));
        if (auto* shake = dynamic_cast<IShake*>(panel)) shake->Show();
        if (auto* thrust = dynamic_cast<IThrust*>(panel)) thrust->Show();
        if (auto* quest = dynamic_cast<IQuest*>(panel)) quest->Show();
        Frames(20);
        m_host.Take();
        m_mouse.Set(c.at.x, c.at.y, 2);
        Frame();
        EXPECT_EQ(m_host.Take().empty(), !c.taken) << c.what;
        EXPECT_EQ(m_mouse.IsLPush(), !c.taken) << c.what;
        m_mouse.SetButtons(0);
        Frame();
    }
}

TEST_F(Panels, MissingSetsAreLoggedAndThePanelsRunOn)
{
    m_owner.loader.SetSets({{{objecttest::Frame(1, 1)}}});
    auto* gauge = Panel<CObjectSentiment>(17);
    auto* quest = Panel<CObjectQuest>(20);
    EXPECT_EQ(LogMessages(),
              (std::vector<std::string>{"CObjectSentiment::OnInitでSPRITE_FIXWINDOWのロードに失敗",
                                        "CObjectQuest::OnInitでSPRITE_FIXWINDOWのロードに失敗",
                                        "CObjectQuest::OnInitでSPRITE_FIXTEXTのロードに失敗"}));
    gauge->Show();
    quest->Show();
    Frames(20);
    DrawLayers();
    EXPECT_EQ(Where(gauge).y, 80);
    EXPECT_EQ(Pixel(400, 10), kBlack);
}

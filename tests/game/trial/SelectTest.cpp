// The choice list: items every 64 pixels with their texts rendered so that
// they show, shown and listening only 20 frames after Show, a push jumping to
// the item's speaking and hiding the list in the same step, the trial-input
// flag, the chosen mark, and item indexes outside the five planes.
#include "TrialSetsSupport.h"
#include "game/trial/CObjectSelect.h"

using namespace trialtest;

namespace {

constexpr COLORREF kBack = RGB(230, 230, 230);
constexpr COLORREF kChosen = RGB(250, 120, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// The item text colour: red 0x32, green 0x46, blue 0x5A.
constexpr COLORREF kText = RGB(0x32, 0x46, 0x5A);

class Select : public TrialSetsTest
{
  protected:
    void SetUp() override
    {
        TrialSetsTest::SetUp();
        // The back plate 400 x 45; the chosen mark 16 x 16.
        GiveSolid(1, 23, 400, 45, kBack);
        GiveSolid(1, 27, 16, 16, kChosen);
        LoadSets();
        m_list = Make<CObjectSelect>(19);
        EXPECT_NE(m_list, nullptr);
        m_list->SetScenarioDraw(&m_host);
        m_list->SetPos(CObjectSelect::kBasePos.x, CObjectSelect::kBasePos.y);
        m_list->SetState(eState_Start);
        Frame();
    }
    // Three items, shown, and 20 frames on.
    void ShowThree()
    {
        m_list->SetItem(0, "はい");
        m_list->SetItem(1, "いいえ");
        m_list->SetItem(2, "Maybe");
        m_list->Show();
        Frames(20);
    }

    CObjectSelect* m_list = nullptr;
};

} // namespace

TEST_F(Select, ItemsAreDrawnEverySixtyFourPixelsWithTheirTextsCentred)
{
    EXPECT_EQ(CObjectSelect::kBasePos.x, 120);
    EXPECT_EQ(CObjectSelect::kBasePos.y, 100);
    ShowThree();
    ASSERT_TRUE(m_list->IsVisible());
    EXPECT_EQ(m_list->GetCount(), 3);
    EXPECT_EQ(m_list->GetItemText(1), "いいえ");
    EXPECT_EQ(m_list->GetItemText(3), "");
    EXPECT_EQ(m_list->GetItemText(-1), "");
    m_mouse.Set(0, 0, 0);
    Frame();
    ClearBack();
    DrawLayers();
    for (int i = 0; i < 3; ++i) {
        CTextFastPlane* plane = m_list->GetItemPlane(i);
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(plane->GetFont()->GetFontSize(), 24);
        EXPECT_EQ(plane->GetFont()->GetColor(), static_cast<int>(kText));
        int tw = 0, th = 0;
        plane->GetSize(&tw, &th);
        ASSERT_GT(tw, 0);
        ASSERT_LT(tw, 400);
        const int top = 100 + 64 * i;
        EXPECT_EQ(Pixel(120, top), kBack) << i;
        EXPECT_EQ(Pixel(519, top + 44), kBack) << i;
        EXPECT_EQ(Pixel(120, top + 45), kBlack) << i;
        // Ink inside the centred box (tx, ty, tw, th) and none outside it:
        // some pixels in the text colour itself.
        const int tx = 120 + (400 - tw) / 2;
        const int ty = top + (45 - th) / 2;
        int ink = 0, exact = 0, outside = 0;
        for (int py = top; py < top + 45; ++py)
            for (int px = 120; px < 520; ++px) {
                const COLORREF c = Pixel(px, py);
                if (c == kBack) continue;
                const bool in = px >= tx && px < tx + tw && py >= ty && py < ty + th;
                (in ? ink : outside) += 1;
                if (c == kText) ++exact;
            }
        EXPECT_GT(ink, 20) << i;
        EXPECT_GT(exact, 0) << i;
        EXPECT_EQ(outside, 0) << i;
    }
    EXPECT_EQ(Pixel(120, 100 + 64 * 3), kBlack);
}

TEST_F(Select, ShowsAndListensOnlyTwentyFramesAfterShow)
{
    m_list->SetItem(0, "A");
    m_list->SetItem(1, "B");
    m_list->Show();
    EXPECT_TRUE(m_list->IsShown());
    // Pushes on item 1 during the 20 frames are ignored, and nothing shows.
    for (int f = 1; f < 20; ++f) {
        m_mouse.Set(300, 100 + 64 + 20, f % 2 == 1 ? 2 : 0);
        Frame();
        EXPECT_FALSE(m_list->IsVisible()) << f;
        EXPECT_EQ(m_list->GetHover(), -1) << f;
    }
    EXPECT_TRUE(m_host.Take().empty());
    m_mouse.Set(300, 100 + 64 + 20, 0);
    Frame();
    EXPECT_TRUE(m_list->IsVisible());
    Frame();
    EXPECT_EQ(m_list->GetHover(), 1);
    // The hovered item is drawn 4 further right and down.
    ClearBack();
    DrawLayers();
    EXPECT_EQ(Pixel(124, 168), kBack);
    EXPECT_EQ(Pixel(123, 168), kBlack);
    EXPECT_EQ(Pixel(120, 100), kBack);

    // A push on item 1: JumpSpeaking (2, 0), sound effect 1, hidden in the
    // same step.
    m_mouse.Set(300, 100 + 64 + 20, 2);
    Frame();
    EXPECT_EQ(m_host.Take(), std::vector<std::string>{"JumpSpeaking(2,0)"});
    EXPECT_EQ(m_owner.sounds, std::vector<int>{1});
    EXPECT_FALSE(m_list->IsVisible());
    EXPECT_FALSE(m_list->IsShown());
}

TEST_F(Select, ItemEdgesAndTheTrialInputFlag)
{
    ShowThree();
    // Item 2's plate is (120, 228)-(520, 273); its edges are outside.
    for (POINT p : {POINT{120, 240}, POINT{520, 240}, POINT{300, 228}, POINT{300, 273}}) {
        Click(p.x, p.y);
        EXPECT_TRUE(m_host.Take().empty()) << p.x << "," << p.y;
    }
    // With the trial-input flag clear the list ignores the mouse.
    m_host.pageInputOn = false;
    Click(300, 240);
    EXPECT_TRUE(m_host.Take().empty());
    EXPECT_TRUE(m_list->IsVisible());
    m_host.pageInputOn = true;
    Click(121, 229);
    EXPECT_EQ(m_host.Take(), std::vector<std::string>{"JumpSpeaking(3,0)"});
}

TEST_F(Select, FlaggedItemsShowTheChosenMark)
{
    ShowThree();
    m_list->SetItemFlag(1, true);
    m_mouse.Set(0, 0, 0);
    Frame();
    DrawLayers();
    EXPECT_EQ(Pixel(120, 164), kChosen);
    EXPECT_EQ(Pixel(135, 179), kChosen);
    EXPECT_EQ(Pixel(120, 100), kBack);
    EXPECT_EQ(Pixel(120, 228), kBack);
}

TEST_F(Select, IndexesOutsideTheFivePlanesAreRefusedAndLogged)
{
    m_list->SetItem(4, "E");
    EXPECT_EQ(m_list->GetCount(), 5);
    for (int index : {5, -1, 1000000}) {
        m_list->SetItem(index, "X");
        EXPECT_EQ(LogMessages().back(),
                  "CObjectSelect::SetItemで範囲外の番号(" + std::to_string(index) + ")");
        m_list->SetItemFlag(index, true);
        EXPECT_EQ(LogMessages().back(),
                  "CObjectSelect::SetItemFlagで範囲外の番号(" + std::to_string(index) + ")");
        EXPECT_EQ(m_list->GetCount(), 5);
        EXPECT_EQ(m_list->GetItemText(index), "");
    }
    m_list->Show();
    Frames(21);
    DrawLayers();
}

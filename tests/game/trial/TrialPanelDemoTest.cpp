// The banners, bubbles and panels on the demo data: every sprite, sound
// effect and voice they ask for exists, and pictures of both banners mid-way,
// a bubble, the gauge and the choice list with three items are left in the
// build folder (trial_*.png) for people to look at.
#include "TrialDemoSupport.h"
#include "game/trial/CObjectHukidasi.h"
#include "game/trial/CObjectInterrogationStart.h"
#include "game/trial/CObjectSelect.h"
#include "game/trial/CObjectSentiment.h"
#include "game/trial/CObjectTestimonyStart.h"

#include <fstream>

using namespace trialtest;

namespace {

// The entries of a definition list of the demo: its lines that are neither
// empty nor comments.
int Entries(const std::string& list)
{
    std::ifstream in(BuildPath("demo-out") + "/data/interface/" + list);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.rfind("//", 0) != 0) ++n;
    }
    return n;
}

} // namespace

TEST_F(TrialDemo, EveryNumberTheBannersBubblesAndPanelsAskForExists)
{
    // Set 3: the three bubbles; set 2: the captions 15 and 16 (alpha) and
    // the halves 17 to 20 (keyed); set 1 up to motion 27.
    ASSERT_NE(m_demo.sprites.GetSprite(3), nullptr);
    EXPECT_EQ(m_demo.sprites.GetChara(3)->GetSpriteMax(), 3);
    ASSERT_NE(m_demo.sprites.GetSprite(2), nullptr);
    CSpriteChara* text = m_demo.sprites.GetChara(2);
    for (int m : {15, 16})
        EXPECT_TRUE(text->m_aSpriteBase[m].GetFrame(0)->lpPlane->IsAlpha()) << m;
    for (int m = 17; m <= 20; ++m) {
        const SSpriteFrame* half = text->m_aSpriteBase[m].GetFrame(0);
        EXPECT_FALSE(half->lpPlane->IsAlpha()) << m;
        EXPECT_EQ(half->rcRect.right - half->rcRect.left, CTrialBanner::kRightHalfX) << m;
    }
    ASSERT_NE(m_demo.sprites.GetSprite(1), nullptr);
    EXPECT_GE(m_demo.sprites.GetChara(1)->GetSpriteMax(), 28);
    // Sound effects up to 22, voices 0 to 7.
    EXPECT_GE(Entries("se_define.txt"), 23);
    EXPECT_GE(Entries("voice_define.txt"), 8);
    EXPECT_TRUE(LogMessages().empty()) << LogMessages().front();
}

TEST_F(TrialDemo, SnapshotsOfTheBannersABubbleTheGaugeAndTheChoiceList)
{
    // Both banners, each half-way out (step 48), over the courtroom.
    for (int type : {8, 10}) {
        Background();
        CGameObject* banner = m_demo.CreateObject(type);
        ASSERT_NE(banner, nullptr);
        banner->SetPos(115, 187);
        dynamic_cast<CObjectSimple*>(banner)->SetLifeTime(0, 60);
        banner->SetState(eState_Start);
        Frames(type == 8 ? 30 : 46);
        DrawLayers();
        Snapshot(type == 8 ? "trial_testimony_banner.png" : "trial_interrogation_banner.png");
        GameObjectsReset();
    }

    // The prosecutor's objection bubble.
    Background();
    auto* bubble = MakeDemo<CObjectHukidasi>(11);
    ASSERT_NE(bubble, nullptr);
    bubble->SetParam(1);
    bubble->SetSpeaker(CObjectHukidasi::eSpeaker_Prosecutor);
    bubble->SetPos(358, 25);
    bubble->SetLifeTime(5, 50);
    bubble->SetState(eState_Start);
    Frames(30);
    DrawLayers();
    Snapshot("trial_bubble.png");
    GameObjectsReset();

    // The gauge slid into view with three icons, and the choice list with
    // three items, the second hovered and the first chosen before.
    Background();
    auto* gauge = MakeDemo<CObjectSentiment>(17);
    ASSERT_NE(gauge, nullptr);
    gauge->SetPos(CObjectSentiment::kBasePos.x, CObjectSentiment::kBasePos.y);
    gauge->SetVisible(true);
    gauge->SetState(eState_Start);
    auto* list = MakeDemo<CObjectSelect>(19);
    ASSERT_NE(list, nullptr);
    list->SetScenarioDraw(&m_host);
    list->SetPos(CObjectSelect::kBasePos.x, CObjectSelect::kBasePos.y);
    list->SetState(eState_Start);
    Frame();
    gauge->Show();
    gauge->Set(3);
    list->SetItem(0, "証言を聞く");
    list->SetItem(1, "異議を唱える");
    list->SetItem(2, "証拠品を見せる");
    list->SetItemFlag(0, true);
    list->Show();
    m_mouse.Set(120 + 10, 100 + 64 + 10, 0);
    Frames(22);
    ASSERT_TRUE(list->IsVisible());
    EXPECT_EQ(list->GetHover(), 1);
    DrawLayers();
    Snapshot("trial_gauge_and_choices.png");
}

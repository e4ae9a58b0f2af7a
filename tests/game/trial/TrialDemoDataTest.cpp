// The trial objects on the demo data (build/<preset>/demo-out): every sprite
// set, name, record and picture they ask for exists, and pictures of the
// three bubble styles, the plain window with its name plate and the open
// court record are left in the build folder (trial_*.png) for people to
// look at.
#include "TrialDemoSupport.h"

using namespace trialtest;

TEST_F(TrialDemo, EveryNumberTheTrialObjectsAskForExists)
{
    // The fixed-window set (motions up to 26) and the fixed-text set
    // (labels up to motion 8, and 21 in all for the other trial screens).
    ASSERT_NE(m_demo.sprites.GetSprite(1), nullptr);
    EXPECT_GE(m_demo.sprites.GetChara(1)->GetSpriteMax(), 28);
    ASSERT_NE(m_demo.sprites.GetSprite(2), nullptr);
    CSpriteChara* text = m_demo.sprites.GetChara(2);
    EXPECT_GE(text->GetSpriteMax(), 21);
    EXPECT_TRUE(text->m_aSpriteBase[0].GetFrame(0)->lpPlane->IsAlpha());

    CObjectNamePlate plate;
    plate.ReadNames(CObjectNamePlate::kNameList);
    EXPECT_GE(plate.GetNames().size(), 4u);

    const CCourtRecordTable& table = m_host.GetCourtRecordTable();
    ASSERT_GE(table.GetCount(), 5);
    int people = 0;
    int withoutPicture = 0;
    for (int i = 0; i < table.GetCount(); ++i) {
        const smart_ptr<SCourtRecordData> r = table.Get(i);
        SCOPED_TRACE(r->name);
        EXPECT_TRUE(r->kind == 0 || r->kind == 1);
        people += r->kind == 1;
        // The list picture: 640 wide, with transparent parts.
        CPlaneBase* list = m_data.GetPlane(i);
        ASSERT_TRUE(list != nullptr && list->IsLoaded());
        int w = 0, h = 0;
        list->GetSize(&w, &h);
        EXPECT_EQ(w, 640);
        EXPECT_TRUE(list->IsAlpha());
        EXPECT_EQ(list->GetAlphaAt(0, 0), 0);
        if (r->defineIndex == -1) {
            ++withoutPicture;
            continue;
        }
        CPlaneBase* detail = m_data.GetPlane(r->defineIndex);
        ASSERT_TRUE(detail != nullptr && detail->IsLoaded());
        detail->GetSize(&w, &h);
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 480);
    }
    EXPECT_GE(people, 2);
    EXPECT_GE(withoutPicture, 1);
    EXPECT_TRUE(LogMessages().empty()) << LogMessages().front();
}

TEST_F(TrialDemo, SnapshotsOfTheBubblesThePlainWindowAndTheCourtRecord)
{
    // The three bubble styles, one per speaker window, locked so that all
    // three stay up.
    Background();
    const char* pages[3] = {"異議あり！<HR>", "待った！その証言、<BR>おかしくないか？<HR>", "……ふむ。<HR>"};
    std::vector<smart_ptr<CTextDrawBase>> texts;
    for (int n = 0; n < 3; ++n) {
        auto* window = MakeDemo<CObjectMessageWindow>(4);
        ASSERT_NE(window, nullptr);
        texts.push_back(Text(pages[n]));
        window->SetTextDraw(texts.back());
        window->SetScenarioDraw(&m_host);
        window->SetStyle(n);
        window->SetWindowNo(n);
        window->SetLock(true);
        window->SetState(eState_Start);
    }
    m_host.currentWindow = 1;
    m_host.messageCount = 1000;
    Frames(3);
    DrawLayers();
    Snapshot("trial_bubbles.png");
    GameObjectsReset();

    // The plain window with the name plate.
    Background();
    auto* plain = MakeDemo<CObjectMessageWindow>(4);
    ASSERT_NE(plain, nullptr);
    plain->SetScenarioDraw(&m_host);
    plain->SetStyle(3);
    plain->SetPos(40, 340);
    plain->SetVisible(true);
    plain->SetState(eState_Start);
    auto* plate = MakeDemo<CObjectNamePlate>(5);
    ASSERT_NE(plate, nullptr);
    plate->SetTextDraw(smart_ptr<CTextDrawBase>(new CTextDrawFastPlaneA));
    plate->SetTextDrawContext(smart_ptr<CTextDrawContext>(new CTextDrawContext));
    plate->SetPos(40, 300);
    plate->SetNameNo(1);
    plate->SetVisible(true);
    plate->SetState(eState_Start);
    Frames(2);
    DrawLayers();
    Snapshot("trial_plain_window.png");
    GameObjectsReset();

    // The court record opened on its items by a click on its button.
    for (int i = 0; i < m_host.GetCourtRecordTable().GetCount(); ++i)
        m_host.GetCourtRecordTable().Get(i)->held = true;
    auto* record = MakeDemo<CObjectCourtRecord>(14);
    ASSERT_NE(record, nullptr);
    record->SetScenarioDraw(&m_host);
    record->SetPos(655, 316);
    record->SetState(eState_Start);
    Frames(2);
    record->Show();
    Frames(20);
    Click(495 + 8, 316 + 8);
    Frames(25);
    ASSERT_EQ(record->GetRecordState(), 1);
    Background();
    DrawLayers();
    Snapshot("trial_court_record.png");
}

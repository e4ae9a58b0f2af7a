// The testimony and cross-examination banners step by step, the blinking
// under-testimony mark, and the speech bubbles with their voices, sound
// effect and shake.
#include "TrialSetsSupport.h"
#include "game/trial/CObjectCourtRecord.h"
#include "game/trial/CObjectHukidasi.h"
#include "game/trial/CObjectInterrogationStart.h"
#include "game/trial/CObjectTestimonyStart.h"
#include "game/trial/CObjectUnderTestimony.h"

using namespace trialtest;

namespace {

constexpr COLORREF kLeft = RGB(200, 0, 0);
constexpr COLORREF kRight = RGB(0, 200, 0);
constexpr COLORREF kCaption = RGB(0, 0, 200);
constexpr COLORREF kMark = RGB(200, 200, 0);
constexpr COLORREF kBubble = RGB(0, 200, 200);

class Banners : public TrialSetsTest
{
  protected:
    void SetUp() override
    {
        TrialSetsTest::SetUp();
        // Both banners' halves are 205 x 100; the captions 64 x 16.
        for (int m : {17, 19})
            GiveSolid(2, m, 205, 100, kLeft);
        for (int m : {18, 20})
            GiveSolid(2, m, 205, 100, kRight);
        for (int m : {15, 16})
            GiveLabel(2, m, 64, 16, kCaption);
        GiveSolid(1, 17, 24, 24, kMark);
        for (int m = 0; m < 3; ++m)
            GiveSolid(3, m, 100 + m, 60, kBubble);
        LoadSets();
    }

    // A banner as the court record makes it: at (115, 187), life time 60.
    template <class T> T* Banner(int type)
    {
        T* banner = Make<T>(type);
        EXPECT_NE(banner, nullptr);
        banner->SetPos(115, 187);
        banner->SetLifeTime(0, 60);
        banner->SetState(eState_Start);
        return banner;
    }

    // A started bubble of the kind and speaker at (x, y), delay 5, life 50.
    CObjectHukidasi* Bubble(int kind, int speaker, int px, int py)
    {
        auto* bubble = Make<CObjectHukidasi>(11);
        EXPECT_NE(bubble, nullptr);
        bubble->SetParam(kind);
        bubble->SetSpeaker(speaker);
        bubble->SetPos(px, py);
        bubble->SetLifeTime(5, 50);
        bubble->SetState(eState_Start);
        return bubble;
    }
};

// Where the halves stand after step n: in by 40 a step on steps 1 to 16, out
// by 40 a step on steps 41 to 56 (sideways for the testimony banner, up and
// down for the cross-examination banner).
struct Halves
{
    POINT left;
    POINT right;
};
Halves Expected(int n, bool vertical)
{
    const int in = std::min(n, 16);
    const int out = std::clamp(n - 40, 0, 16);
    Halves h{{-640 + 40 * in, 0}, {640 - 40 * in, 0}};
    if (vertical) {
        h.left.y = -40 * out;
        h.right.y = 40 * out;
    } else {
        h.left.x += 40 * out;
        h.right.x -= 40 * out;
    }
    return h;
}

} // namespace

TEST_F(Banners, BothBannersStepByStep)
{
    for (bool vertical : {false, true}) {
        GameObjectsReset();
        m_owner.sounds.clear();
        CTrialBanner* banner = vertical ? static_cast<CTrialBanner*>(Banner<CObjectInterrogationStart>(10))
                                        : Banner<CObjectTestimonyStart>(8);
        for (int n = 1; n <= 61; ++n) {
            Frame();
            const Halves want = Expected(n, vertical);
            EXPECT_EQ(banner->GetLeft().x, want.left.x) << n;
            EXPECT_EQ(banner->GetLeft().y, want.left.y) << n;
            EXPECT_EQ(banner->GetRight().x, want.right.x) << n;
            EXPECT_EQ(banner->GetRight().y, want.right.y) << n;
            EXPECT_EQ(banner->GetState() == eState_Destroy, n == 61) << n;
            // Sound effect 21 on step 24, 22 on step 52.
            std::vector<int> sounds;
            if (n >= 24) sounds.push_back(21);
            if (n >= 52) sounds.push_back(22);
            EXPECT_EQ(m_owner.sounds, sounds) << n;

            // The caption shows at (x + 18, y + 64) on steps 17 to 40 only.
            ClearBack();
            DrawLayers();
            EXPECT_EQ(Pixel(115 + 18, 187 + 64) == kCaption, n >= 17 && n <= 40) << n;
            EXPECT_EQ(Pixel(115 + 18 + 63, 187 + 64 + 15) == kCaption, n >= 17 && n <= 40) << n;
            EXPECT_NE(Pixel(115 + 17, 187 + 63), kCaption) << n;
        }
        EXPECT_TRUE(LogMessages().empty());
        const int id = banner->GetID();
        Frame();
        EXPECT_EQ(GameObjectFindLive(id), nullptr);
    }
}

TEST_F(Banners, HalvesAreDrawnWhereTheyStand)
{
    Banner<CObjectTestimonyStart>(8);
    Frames(10);
    // After step 10 the left half stands at 115 - 240 (its right edge at
    // 80), the right half at 115 + 240 + 205.
    DrawLayers();
    EXPECT_EQ(Pixel(79, 190), kLeft);
    EXPECT_EQ(Pixel(80, 190), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(560, 190), kRight);
    EXPECT_EQ(Pixel(559, 190), RGB(0, 0, 0));
    Frames(6);
    ClearBack();
    DrawLayers();
    // Met: the halves side by side at 115 and 320.
    EXPECT_EQ(Pixel(115, 187), kLeft);
    EXPECT_EQ(Pixel(319, 286), kLeft);
    EXPECT_EQ(Pixel(320, 187), kRight);
    EXPECT_EQ(Pixel(524, 286), kRight);
    EXPECT_EQ(Pixel(114, 187), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(115, 186), RGB(0, 0, 0));
}

TEST_F(Banners, AMissingFixedTextSetIsLoggedAndDrawsNothing)
{
    m_owner.loader.SetSets({{{objecttest::Frame(1, 1)}}});
    Banner<CObjectTestimonyStart>(8);
    Banner<CObjectInterrogationStart>(10);
    EXPECT_EQ(LogMessages(),
              (std::vector<std::string>{"CObjectTestimonyStart::OnInitでSPRITE_FIXTEXTのロードに失敗",
                                        "CObjectInterrogationStart::OnInitでSPRITE_FIXTEXTのロードに失敗"}));
    Frames(24);
    DrawLayers();
    EXPECT_EQ(Pixel(200, 200), RGB(0, 0, 0));
    // Both banners run on: each plays its sound effect.
    EXPECT_EQ(m_owner.sounds, (std::vector<int>{21, 21}));
}

TEST_F(Banners, TheMarkBlinksFifteenFramesOnAndFifteenOff)
{
    auto* mark = Make<CObjectUnderTestimony>(9);
    ASSERT_NE(mark, nullptr);
    mark->SetPos(16, 16);
    mark->SetState(eState_Start);
    // The counter runs 0 to 15 and back: shown while it runs forward, that
    // is on steps 1 to 14, hidden on 15 to 29 (15 reached, then back to 1),
    // shown again from 30 (back at 0) to 44, and so on.
    for (int n = 1; n <= 95; ++n) {
        Frame();
        ClearBack();
        DrawLayers();
        const bool shown = n % 30 < 15;
        EXPECT_EQ(Pixel(16, 16) == kMark, shown) << n;
        EXPECT_EQ(Pixel(39, 39) == kMark, shown) << n;
    }
    EXPECT_EQ(mark->GetState(), eState_Active);

    // Hidden by the court record, it stays hidden while the blink goes on.
    mark->SetVisible(false);
    const int before = mark->GetBlink().Get();
    for (int n = 0; n < 40; ++n) {
        Frame();
        ClearBack();
        DrawLayers();
        EXPECT_EQ(Pixel(16, 16), RGB(0, 0, 0)) << n;
    }
    EXPECT_NE(mark->GetBlink().Get(), before);
}

TEST_F(Banners, AnObjectionBubbleStepByStep)
{
    CObjectHukidasi* bubble = Bubble(1, CObjectHukidasi::eSpeaker_Prosecutor, 358, 25);
    for (int n = 1; n <= 51; ++n) {
        Frame();
        EXPECT_EQ(bubble->GetSpriteNo(), 1);
        EXPECT_EQ(m_owner.voices, std::vector<int>{4}) << n;
        EXPECT_EQ(m_owner.sounds, n < 5 ? std::vector<int>{} : std::vector<int>{4}) << n;
        // The jitter: 4, -4, 4, ... on both axes while the count is below
        // 25, then it stands where the last shake left it.
        int ox = 0, oy = 0;
        bubble->GetOffset(ox, oy);
        const int want = n < 25 ? (n % 2 == 1 ? 4 : -4) : -4;
        EXPECT_EQ(ox, want) << n;
        EXPECT_EQ(oy, want) << n;
        EXPECT_EQ(bubble->GetState() == eState_Destroy, n == 51) << n;

        // Nothing is drawn during the start delay, nor once it has ended.
        ClearBack();
        DrawLayers();
        EXPECT_EQ(Pixel(358 + 50, 25 + 30) == kBubble, n >= 5 && n < 51) << n;
    }
    const int id = bubble->GetID();
    Frame();
    EXPECT_EQ(GameObjectFindLive(id), nullptr);
}

TEST_F(Banners, BubbleVoiceTable)
{
    // Voice of speaker x kind: the kind for the lawyer, kind + 3 for the
    // prosecutor, kind + 5 for the second prosecutor.
    const int want[3][3] = {{0, 1, 2}, {3, 4, 5}, {5, 6, 7}};
    for (int speaker = 0; speaker < 3; ++speaker)
        for (int kind = 0; kind < 3; ++kind) {
            m_owner.voices.clear();
            Bubble(kind, speaker, 32, 25);
            Frame();
            EXPECT_EQ(m_owner.voices, std::vector<int>{want[speaker][kind]}) << speaker << " " << kind;
            Frames(60);
        }
    m_owner.voices.clear();
    Bubble(1, 3, 0, 0);
    Frames(3);
    EXPECT_TRUE(m_owner.voices.empty());
}

TEST_F(Banners, CourtRecordObjectionGivesTheSpeakersBubble)
{
    auto* record = Make<CObjectCourtRecord>(14);
    ASSERT_NE(record, nullptr);
    record->Objection(2, 0);
    auto* bubble = dynamic_cast<CObjectHukidasi*>(CGameObject::FindByID(record->GetID() + 1));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetSpeaker(), 2);
    EXPECT_EQ(bubble->GetParam(), 1);
    Frame();
    EXPECT_EQ(m_owner.voices, std::vector<int>{6});
}

// The demo trial's layout in the real game (the run harness on the demo
// data): what the player looks at is not covered by what the page draws
// after it. The open court record stands over the evidence held up beside
// the speaker, and a page that waits for a click shows its blinking page-end
// mark, in each of the three layouts.
#include "TrialDemoSupport.h"
#include "../flow/FlowPlayer.h"
#include "../scene/DemoSceneRun.h"

#include "game/object/CGameObjectRegistry.h"
#include "game/scene/CSceneAdventure.h"
#include "game/trial/CObjectHukidasi.h"
#include "game/trial/CObjectProsecutorItem.h"

#include "support/PlanePng.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace trialtest;

namespace {

using scenerun::DemoSceneRun;

constexpr int kAdventure = 5;
// Where a click turns a page: the middle of the picture, clear of every
// button the demo's pages show.
constexpr POINT kPage{320, 240};

POINT Centre(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The real game started in the adventure scene on the demo trial's first
// page, whose player clicks as a person would: the button goes down in one
// frame and comes up in the next.
class TrialRun
{
  public:
    explicit TrialRun(const std::string& name) : m_demo(name, kAdventure, false)
    {
        m_demo.harness.makeApp = [] { return std::make_unique<CAppMain>(); };
        m_demo.harness.afterFrame = [this](CAppMain& app, int frame) {
            if (m_bRelease) m_demo.harness.Play(frame + 1, "left up");
            m_bRelease = false;
            if (CSceneAdventure* scene = DemoSceneRun::SceneOf<CSceneAdventure>(app))
                step(app, *scene, frame);
        };
    }
    // Called after each frame of the adventure scene.
    std::function<void(CAppMain&, CSceneAdventure&, int)> step;

    // A click at the point, beginning with the next frame.
    void Click(int frame, POINT p)
    {
        m_demo.harness.Play(frame + 1, "mouse " + std::to_string(p.x) + " " + std::to_string(p.y));
        m_demo.harness.Play(frame + 1, "left down");
        m_bRelease = true;
    }
    apptest::SRun Run(int frames) { return m_demo.Run("", frames); }

  private:
    DemoSceneRun m_demo;
    bool m_bRelease = false;
};

// The prosecutor holds the clock's card up beside him on the court's second
// page; the player opens the court record on its items with the record's
// button. While the record is open, its panel (the list picture of the entry
// it shows) and its tab (the body and the 証拠品 label) show whole where a
// card held up hangs, on either side: the card, which hangs where the
// panel's top-left corner stands, is not drawn over them. Once the record
// has closed, the card shows again.
TEST(TrialDemoRun, TheOpenCourtRecordStandsOverTheEvidenceHeldUp)
{
    TrialRun run("held-up-card");
    enum { eToTheCard, eOpening, eClosing, eDone } phase = eToTheCard;
    int since = 0;
    bool cardUp = false, checkedOpen = false, checkedClosed = false;
    std::vector<std::string> open, closed;
    run.step = [&](CAppMain& app, CSceneAdventure& scene, int frame) {
        CMyScenarioDraw& draw = scene.GetDraw();
        if (frame == 2) draw.JumpLabel("court");
        if (frame < 10) return;
        auto* record = dynamic_cast<CObjectCourtRecord*>(GameObjectFindLive(scene.GetCourtRecordObj()));
        ASSERT_NE(record, nullptr);
        CObjectCourtRecordWindow* window = record->GetWindow();
        ASSERT_NE(window, nullptr);
        auto* card = dynamic_cast<CObjectProsecutorItem*>(GameObjectFindLive(record->GetPictureId()));
        cardUp = card && card->IsVisible() && card->GetFade() == 255 && card->GetPicture() >= 0;
        CFastPlane& screen = *app.GetScreen()->GetSecondary();
        CFastPlane plane;
        switch (phase) {
        case eToTheCard:
            // Pages turned until the card comes; once it is up, the record's
            // button.
            if (!card || !card->IsVisible()) {
                if (frame % 4 == 0) run.Click(frame, kPage);
                return;
            }
            if (!cardUp) return;
            run.Click(frame, Centre(FrameAt(Part(app, 1, 4), kRecordButton.x, kRecordButton.y)));
            phase = eOpening;
            since = frame;
            return;
        case eOpening: {
            // The window and its tab have slid in.
            if (frame < since + 30) return;
            ASSERT_TRUE(window->IsVisible() && !window->IsSliding()) << "the record opened";
            EXPECT_EQ(window->GetKind(), 0) << "the record opened on its items";
            EXPECT_TRUE(cardUp) << "the card is still held up";
            ASSERT_EQ(plane.Create(640, 480), 0);
            const SDrawn panel = DrawnOn(plane, window->ShownPicture(), kRecordPictures.x, kRecordPictures.y);
            const SDrawn tab = PartDrawn(app, plane, 1, 9, kTab.x, kTab.y);
            const SDrawn tabShadow = PartDrawn(app, plane, 1, 10, kTab.x + 8, kTab.y + 8);
            const SDrawn label = PartDrawn(app, plane, 2, 8, kTab.x + 20, kTab.y + 12);
            // Where the card hangs, on the prosecutor's side and on the
            // lawyer's.
            CPlaneBase* picture = app.GetDataLoader()->GetPlane(card->GetPicture());
            const std::vector<RECT> held = {
                DrawnOn(plane, picture, kProsecutorItem.x, kProsecutorItem.y).bounds,
                DrawnOn(plane, picture, kLawyerItem.x, kLawyerItem.y).bounds};
            int under = 0;
            for (const SPartShown& part :
                 {PartShown(screen, "the record's panel", panel, held, {tab.bounds, tabShadow.bounds}),
                  PartShown(screen, "the record's tab", tab, held, {label.bounds}),
                  PartShown(screen, "the tab's label 証拠品", label, held)}) {
                under += part.checked;
                if (part.hidden > 0) open.push_back(part.Text());
            }
            EXPECT_GT(under, 0) << "the record stands where the card hangs";
            checkedOpen = true;
            // Closed by a click on the picture it shows.
            run.Click(frame, Centre(window->GetPictureRect()));
            phase = eClosing;
            since = frame;
            return;
        }
        case eClosing: {
            if (frame < since + 30) return;
            ASSERT_FALSE(window->IsVisible()) << "the record closed";
            ASSERT_TRUE(cardUp) << "the card is still held up";
            ASSERT_EQ(plane.Create(640, 480), 0);
            const SDrawn picture = DrawnOn(plane, app.GetDataLoader()->GetPlane(card->GetPicture()),
                                           kProsecutorItem.x, kProsecutorItem.y);
            // The card fades in to the screen transition's phase 255, which
            // leaves out its last row and column.
            const SPartShown held = PartShown(screen, "the card held up", picture, {picture.bounds});
            EXPECT_GT(held.checked, 0);
            if (held.hidden * 50 > held.checked) closed.push_back(held.Text());
            checkedClosed = true;
            phase = eDone;
            return;
        }
        case eDone:
            return;
        }
    };
    const apptest::SRun result = run.Run(400);
    ASSERT_TRUE(checkedOpen) << "the card held up and the record opened";
    EXPECT_TRUE(open.empty()) << "with the record open: " << testing::PrintToString(open);
    ASSERT_TRUE(checkedClosed) << "the record closed";
    EXPECT_TRUE(closed.empty()) << "with the record closed: " << testing::PrintToString(closed);
    EXPECT_TRUE(result.log.empty()) << result.log.front();
}

// The page after the prosecutor's takes the clock's card away
// ("ProsecutorItemHide") and has the lawyer shout 待った！: the message window
// goes as the page turns and the shout's bubble comes a few frames later.
// The card leaves with its page: no frame from the page turned to the
// bubble on the screen holds any of its pixels (a corner of it, cut at the
// right and the bottom, stood there meanwhile). The frames are written as
// PNG files into the test's scratch folder (card-taken-away/).
TEST(TrialDemoRun, ACardTakenAwayLeavesWithItsPageBeforeTheShout)
{
    constexpr int kBubbleDelay = 5;
    TrialRun run("card-taken-away");
    enum { eToTheCard, eReading, eTurned, eDone } phase = eToTheCard;
    int since = 0, between = 0;
    bool shoutPage = false; // the page drawn by the frame: the shout's (read after the frame before)
    SDrawn card;            // the card's pixels where it hangs
    std::vector<std::string> seen;
    run.step = [&](CAppMain& app, CSceneAdventure& scene, int frame) {
        CMyScenarioDraw& draw = scene.GetDraw();
        if (frame == 2) draw.JumpLabel("court");
        if (frame < 10) return;
        auto* record = dynamic_cast<CObjectCourtRecord*>(GameObjectFindLive(scene.GetCourtRecordObj()));
        ASSERT_NE(record, nullptr);
        auto* held = dynamic_cast<CObjectProsecutorItem*>(GameObjectFindLive(record->GetPictureId()));
        CFastPlane& screen = *app.GetScreen()->GetSecondary();
        const bool drewShoutPage = shoutPage;
        shoutPage = flowplay::FlowPlayer::PageHas(scene, "LawyerWait");
        switch (phase) {
        case eToTheCard:
            // Pages turned until the card is up.
            if (!held || !held->IsVisible()) {
                if (frame % 4 == 0) run.Click(frame, kPage);
                return;
            }
            if (held->GetFade() == 255 && held->GetPicture() >= 0) {
                phase = eReading;
                since = frame;
            }
            return;
        case eReading: {
            // The player reads the page a while, then turns it.
            if (frame < since + 20 || !PageWaitsForClick(app)) return;
            CFastPlane plane;
            ASSERT_EQ(plane.Create(640, 480), 0);
            card = DrawnOn(plane, app.GetDataLoader()->GetPlane(held->GetPicture()), kProsecutorItem.x,
                           kProsecutorItem.y);
            ASSERT_GT(card.solid.size(), 1000u) << "the card's picture";
            // The card fades in to the screen transition's phase 255, which
            // leaves out its last row and column.
            const SPartShown up = PartShown(screen, "the card held up", card, {card.bounds});
            ASSERT_LE(up.hidden * 50, up.checked) << up.Text();
            EXPECT_TRUE(WritePlanePng(screen, ScratchPath("card-taken-away/held-up.png")));
            run.Click(frame, kPage);
            phase = eTurned;
            since = frame;
            return;
        }
        case eTurned: {
            if (!drewShoutPage) {
                ASSERT_LT(frame, since + 10) << "the page after the card's is not the shout's";
                return;
            }
            // Until the shout's bubble stands on the screen: the court record
            // makes it as the page turns, with a start delay of 5 frames, so
            // the frame that draws it first leaves its frame count at 6.
            bool shout = false;
            CGameObjectRegistry::Walk([&](CGameObjectBase& base) {
                auto* bubble = dynamic_cast<CObjectHukidasi*>(&base);
                shout = shout || (bubble && bubble->IsAlive() && bubble->GetFrameCount() > kBubbleDelay);
            });
            if (shout) {
                phase = eDone;
                return;
            }
            ASSERT_LT(frame, since + 60) << "the shout's bubble never came";
            ++between;
            EXPECT_TRUE(WritePlanePng(
                screen, ScratchPath("card-taken-away/frame-" + std::to_string(frame) + ".png")));
            // The court behind the card has a few pixels of its colours
            // (about 60 of its 18,000): a hundredth of them is a part of it.
            const SPartShown left = PartShown(screen, "the card", card, {card.bounds});
            const int shown = left.checked - left.hidden;
            if (shown * 100 > left.checked)
                seen.push_back("frame " + std::to_string(frame) + ": " + std::to_string(shown) + " of its " +
                               std::to_string(left.checked) + " pixels");
            return;
        }
        case eDone:
            return;
        }
    };
    const apptest::SRun result = run.Run(300);
    ASSERT_EQ(phase, eDone) << "the card held up, its page turned and the shout shown";
    EXPECT_GT(between, 0) << "frames before the shout";
    EXPECT_TRUE(seen.empty()) << "the card taken away stays on the screen: " << testing::PrintToString(seen);
    EXPECT_TRUE(result.log.empty()) << result.log.front();
}

// A page that waits for a click shows its page-end mark blinking where the
// player sees it, in every layout: the full-screen one (the part's first
// page, its title), the window (the court's first page) and the speech
// bubbles (the lobby's talk about the stopped clock, the page in the bubble
// layout). The mark is compared between the first frame of the wait that
// draws it (ratio 0) and the 12th after it.
TEST(TrialDemoRun, AWaitingPageShowsItsBlinkingPageEndMarkInEveryLayout)
{
    struct SCase
    {
        const char* page;
        // Jumped to one after the other from the part's first page, 40
        // frames apart; none: that page.
        std::vector<const char*> labels;
        int interfaceNo;
    };
    const SCase cases[] = {
        {"the title, full screen", {}, 0},
        {"the judge's first words, in the window", {"court"}, 1},
        {"the talk about the stopped clock, in a bubble over the lobby",
         {"lobby", "SPEAKING_ロビー_止まった時計"},
         2},
    };
    constexpr int kJumpFrames = 40;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.page);
        TrialRun run("page-end-mark");
        std::optional<SPageEndMarkFrame> first;
        int firstFrame = -1, interfaceNo = -1;
        std::optional<std::string> problem;
        const int jumps = static_cast<int>(c.labels.size());
        run.step = [&](CAppMain& app, CSceneAdventure& scene, int frame) {
            if (frame % kJumpFrames == 2 && frame / kJumpFrames < jumps)
                scene.GetDraw().JumpLabel(c.labels[static_cast<std::size_t>(frame / kJumpFrames)]);
            if (frame <= kJumpFrames * std::max(jumps - 1, 0) + 2 || problem) return;
            if (!first) {
                const SPageEndMarkFrame now = PageEndMarkFrame(app);
                if (now.ratio == 0) first = now, firstFrame = frame;
            } else if (frame == firstFrame + 12) {
                interfaceNo = scene.GetDraw().GetInterfaceNo();
                problem = PageEndMarkProblem(app, *first);
            }
        };
        const apptest::SRun result = run.Run(400);
        ASSERT_TRUE(problem.has_value()) << "the page never waited for a click with its mark";
        EXPECT_EQ(interfaceNo, c.interfaceNo);
        EXPECT_EQ(*problem, "");
        EXPECT_TRUE(result.log.empty()) << result.log.front();
    }
}

} // namespace

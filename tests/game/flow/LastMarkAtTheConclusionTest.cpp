// The last mark of the gauge lost at the conclusion: the flow player plays
// the own flow with two more wrong items presented in the cross-examination
// (four marks lost with the own flow's two), so that one mark is left when
// the closing selection asks, and takes a wrong answer. The judge's reproach
// takes the last mark and the game-over script gives the verdict of guilty,
// then its closing page. The selection was answered: neither page shows it,
// however long the player reads them. Each page's last frame read is written
// as a PNG file into the test's scratch folder (last-mark-at-the-conclusion/).
#include "FlowPlayer.h"
#include "FrameShows.h"

#include "../app/DemoRunSupport.h"
#include "../trial/TrialDemoSupport.h"
#include "game/trial/ISentiment.h"
#include "game/trial/TrialDraw.h"
#include "support/PlanePng.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using apptest::AppHarness;

constexpr int kTitle = 3;
// The selection's answers: the first is right, the second wrong.
constexpr int kWrongAnswer = 1;
// The frames the player reads each page of the game-over script before it
// clicks: a list that a page's commands show comes 20 frames after them.
constexpr int kReadFrames = 45;

// What the screen shows of the list's answers, one line for each part
// drawn: an answer's plate (the fixed-window set's motion 23) and its text
// centred in 400 x 45 on it, where the answer stands and where the pointer
// moves it (4 further right and down). A part counts as drawn when a tenth
// of the pixels it covers whole show its colours.
std::vector<std::string> AnswersShown(CAppMain& app, CObjectSelect& select)
{
    CFastPlane& screen = *app.GetScreen()->GetSecondary();
    CFastPlane plane;
    if (plane.Create(640, 480) != 0) return {"no plane to draw the answers on"};
    std::vector<std::string> shown;
    for (int i = 0; i < select.GetCount(); ++i) {
        const RECT at = select.GetItemRect(i);
        CTextFastPlane* text = select.GetItemPlane(i);
        int tw = 0, th = 0;
        text->GetSize(&tw, &th);
        for (const int shift : {0, 4}) {
            const int x = at.left + shift, y = at.top + shift;
            const std::string answer = "answer " + std::to_string(i + 1);
            const trialtest::SDrawn plate = trialtest::PartDrawn(app, plane, trial::kSetFixWindow, 23, x, y);
            const trialtest::SDrawn words =
                trialtest::DrawnOn(plane, text, x + (CObjectSelect::kTextBoxWidth - tw) / 2,
                                   y + (CObjectSelect::kTextBoxHeight - th) / 2);
            for (const trialtest::SPartShown& part :
                 {trialtest::PartShown(screen, answer + "'s plate", plate, {plate.bounds}),
                  trialtest::PartShown(screen, answer + "'s text", words, {words.bounds})}) {
                const int same = part.checked - part.hidden;
                if (same * 10 > part.checked)
                    shown.push_back(part.what + " " + trialtest::Describe(part.bounds) + ": " +
                                    std::to_string(same) + " of its " + std::to_string(part.checked) +
                                    " pixels");
            }
        }
    }
    return shown;
}

TEST(LastMarkAtTheConclusion, TheVerdictAndTheGameOverShowNoAnswerOfTheSelection)
{
    AppHarness h("last-mark-at-the-conclusion");
    apptest::UseDemoData(h);
    flowplay::SPlan plan;
    plan.moreWrongItems = 2;
    plan.conclusion = kWrongAnswer;
    flowplay::FlowPlayer player(h, plan);
    int playerFrame = 0;

    int marksAsked = -1;           // the gauge when the selection first takes answers
    std::map<int, int> readFrames; // frames of the game-over script, by interface (1 the verdict, 0 the end)
    std::map<int, bool> answersShown; // a frame of that page showed the list or an answer
    std::vector<std::string> problems;
    h.afterFrame = [&](CAppMain& app, int frame) {
        CSceneAdventure* scene = flowshow::Adventure(app);
        CMyScenarioDraw* draw = scene ? &scene->GetDraw() : nullptr;
        auto* select =
            scene ? dynamic_cast<CObjectSelect*>(GameObjectFindLive(scene->GetSelectObj())) : nullptr;
        if (draw && select && !draw->IsGameOverPending() && marksAsked < 0 && select->IsVisible() &&
            draw->IsPageInputOn()) {
            auto* gauge = dynamic_cast<ISentiment*>(GameObjectFindLive(scene->GetSentimentObj()));
            marksAsked = gauge ? gauge->Get() : -1;
        }
        if (draw && select && draw->IsGameOverPending()) {
            const int page = draw->GetInterfaceNo();
            const int read = readFrames[page]++;
            const std::vector<std::string> shown = AnswersShown(app, *select);
            const std::string where = "frame " + std::to_string(frame) + " of the " +
                                      (page == 1 ? "verdict" : "game over") + " page";
            if (select->IsVisible()) problems.push_back(where + ": the list is visible");
            for (const std::string& part : shown)
                problems.push_back(where + ": " + part);
            if (read + 1 == kReadFrames) {
                EXPECT_TRUE(
                    WritePlanePng(*app.GetScreen()->GetSecondary(),
                                  ScratchPath("last-mark-at-the-conclusion/" +
                                              std::string(page == 1 ? "verdict" : "game-over") + ".png")));
            }
            // The player reads the page before it clicks.
            if (read < kReadFrames && player.Idle()) return;
        }
        player(app, playerFrame++);
    };
    const apptest::SRun run = h.Run("", 4000);
    ASSERT_TRUE(run.setUp);

    for (const char* step : {"wrong", "more-wrong1", "more-wrong2", "kurae-wrong", "select"})
        EXPECT_TRUE(player.Done().count(step)) << step;
    EXPECT_EQ(marksAsked, 1) << "the marks left when the selection asked";
    EXPECT_GE(readFrames[1], kReadFrames) << "the verdict page";
    EXPECT_GE(readFrames[0], kReadFrames) << "the game-over page";
    EXPECT_TRUE(problems.empty()) << problems.size() << " times the selection showed, first "
                                  << problems.front();
    ASSERT_FALSE(run.frames.empty());
    EXPECT_EQ(run.frames.back().scene, kTitle) << "the game over goes back to the title";
    EXPECT_TRUE(run.ended) << "quit on the title ends the game";
    EXPECT_TRUE(run.log.empty()) << run.log.front();
}

} // namespace

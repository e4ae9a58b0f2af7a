// The demo trial played headless by the real game from the adventure scene's
// start to its end: page turns by scripted clicks, the trial's choices made
// as the trial objects offer them, save and load in the middle of a part, and
// game over by the gauge on a second run.
#include "AdventureCommands.h"
#include "DemoSceneRun.h"
#include "game/effect/CMyScenarioEffectFactory.h"
#include "game/object/GameObjects.h"
#include "game/scene/CSceneAdventure.h"
#include "game/trial/CObjectCourtRecord.h"
#include "game/trial/CObjectCourtRecordWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using scenerun::DemoSceneRun;
using scenerun::ExpectNoSceneLog;

constexpr int kAdventure = 5;
constexpr int kTitle = 3;

// The labels of the page the player shows now (quoted JUMPLABEL arguments).
std::set<std::string> PageLabels(CSceneAdventure& scene)
{
    std::set<std::string> labels;
    smart_ptr<CTextDrawBase> text = scene.GetDraw().GetTextDraw();
    if (!text) return labels;
    for (int i = 0; i < static_cast<int>(text->GetCommandList().size()); ++i) {
        const std::string line = text->GetCommand(i);
        if (line.rfind("JUMPLABEL \"", 0) != 0) continue;
        const std::size_t end = line.find('"', 11);
        labels.insert(line.substr(11, end - 11));
    }
    return labels;
}

// The first words of the command lines of the page the player shows now.
std::set<std::string> PageCommandWords(CSceneAdventure& scene)
{
    std::set<std::string> words;
    smart_ptr<CTextDrawBase> text = scene.GetDraw().GetTextDraw();
    if (!text) return words;
    for (int i = 0; i < static_cast<int>(text->GetCommandList().size()); ++i) {
        const std::string line = text->GetCommand(i);
        words.insert(line.substr(0, line.find(' ')));
    }
    return words;
}

CObjectCourtRecordWindow* RecordWindow(CSceneAdventure& scene)
{
    auto* record = dynamic_cast<CObjectCourtRecord*>(GameObjectFindLive(scene.GetCourtRecordObj()));
    return record ? record->GetWindow() : nullptr;
}

// The kit's page commands (the engine runs them on every page it shows).
const char* const kPageCommands[] = {"BGCG",          "FGCG",      "LayerCG",    "StandCharaIn",
                                     "StandCharaOut", "NamePlate", "FaceMark",   "SEPLAY",
                                     "SESTOP",        "BGMPLAY",   "BGMSTOP",    "VOICEPLAY",
                                     "AUTOPLAY",      "DEMOPLAY",  "EFFECTON",   "EFFECTCHANGE",
                                     "EFFECTOFF",     "EFFECTBG",  "GAMEOPTION", "SetReadPosition",
                                     "TypeWriter"};

using adventuretest::kGameCommands;

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// How the trial answered a presentation, known by the command words of the
// page it turned to: the counter ("異議あり！" or "くらえ！", the page that
// starts its effect), a penalty on the gauge, or neither.
std::string Answer(const std::set<std::string>& words)
{
    if (words.count("EFFECTON")) return "counter";
    if (words.count("DecSentiment")) return "penalty";
    return "neither";
}

// The commands that hold their page for 60 frames while a bubble or a
// banner shows; the page then turns by itself, so it holds no text.
const char* const kLockCommands[] = {
    "LawyerWait",          "LawyerObjection",       "ProsecutorWait",
    "ProsecutorObjection", "ProsecutorTernaviWait", "ProsecutorTernaviObjection",
    "TestimonyStart",      "InterrogationStart"};

// The glyphs laid out on the page shown now.
int PageGlyphs(CSceneAdventure& scene)
{
    smart_ptr<CTextDrawBase> text = scene.GetDraw().GetTextDraw();
    return text ? text->GetGlyphCount() : 0;
}

// Where the player clicks when nothing else is asked for: the page.
constexpr POINT kPage{300, 200};
// The lobby clock's cell of the inspection mask (colour FF0088).
constexpr POINT kLobbyClock{560, 240};

// What one play showed.
struct SPlay
{
    apptest::SRun run;
    std::set<std::string> done;              // the steps taken
    std::map<std::string, int> game;         // game commands run, by keyword
    std::set<std::string> page;              // page commands walked
    std::map<std::string, std::uint64_t> at; // back-plane hash at each step
    std::set<std::string> labels;            // every label shown
    std::set<std::string> lines;             // every command line walked
    int endFrame = -1;                       // the first frame out of the adventure
    bool gameEffects = false;                // the scenario draw makes the game's effects
    bool gameOver = false;                   // a game over was under way
    // For each presentation, the command words of the page it turned to,
    // and the glyphs of that page.
    std::map<std::string, std::set<std::string>> answer;
    std::map<std::string, int> answerGlyphs;
    // The glyphs of the page with each lock command.
    std::map<std::string, int> lockPageGlyphs;
};

// Plays the demo trial. The player turns pages by clicking, closes the court
// record by clicking its picture, and makes the trial's choices as the trial
// objects pass them on. `toGameOver`: every presentation is wrong, until the
// gauge runs out.
SPlay Play(bool toGameOver)
{
    SPlay play;
    DemoSceneRun demo(toGameOver ? "adventure-gameover" : "adventure-play", kAdventure, false);
    // The real adventure scene (the scene runs keep it empty by default).
    demo.harness.makeApp = [] { return std::make_unique<CAppMain>(); };
    bool observed = false;
    int present = -1;        // the entry to present when the record opens
    std::string presentStep; // the step that asked for it
    int pressFrame = 0;
    int kuraeFrame = 0;
    bool wasOnSecond = false;
    const CMyScenarioDraw* observedDraw = nullptr;
    bool wasOnLobby = false;
    int lobbyVisit = 0;
    int lobbyFrame = 0;
    demo.harness.afterFrame = [&](CAppMain& app, int frame) {
        auto* scene = DemoSceneRun::SceneOf<CSceneAdventure>(app);
        if (!scene) {
            if (play.endFrame < 0 && observed) play.endFrame = frame;
            return;
        }
        CMyScenarioDraw& draw = scene->GetDraw();
        // The observer goes on every scenario draw the run makes (a load
        // builds the scene again).
        if (observedDraw != &draw) {
            observed = true;
            observedDraw = &draw;
            // A loaded game shows the saved page at once: a new visit of
            // the lobby when it was saved there.
            wasOnLobby = false;
            play.gameEffects =
                play.gameEffects || dynamic_cast<CMyScenarioEffectFactory*>(draw.GetEffectFactory());
            draw.SetCommandObserver([&play](const std::string& line, const char* keyword) {
                play.lines.insert(line);
                if (keyword) {
                    ++play.game[keyword];
                    return;
                }
                for (const char* word : kPageCommands)
                    if (Upper(line).rfind(Upper(word), 0) == 0) play.page.insert(word);
            });
        }
        play.gameOver = play.gameOver || draw.IsGameOverPending();
        const std::set<std::string> labels = PageLabels(*scene);
        // The page shown, known by its commands.
        const std::set<std::string> page = PageCommandWords(*scene);
        play.labels.insert(labels.begin(), labels.end());
        // (The page's glyphs are laid out when it is drawn, after the frame
        // its commands ran in: the fewest glyphs seen while it shows.)
        for (const char* word : kLockCommands)
            if (page.count(word)) {
                const auto seen = play.lockPageGlyphs.find(word);
                const int glyphs = PageGlyphs(*scene);
                play.lockPageGlyphs[word] =
                    seen == play.lockPageGlyphs.end() ? glyphs : std::min(seen->second, glyphs);
            }
        const auto once = [&](const std::string& key, const std::function<void()>& act) {
            if (!play.done.insert(key).second) return;
            // The picture the step was taken on.
            play.at[key] = apptest::PlaneHash(*app.GetScreen()->GetSecondary());
            act();
        };
        // Where the next scripted click lands: on the court-record picture to
        // close it, on the lobby's clock while inspection waits for a click,
        // else on the page.
        CObjectCourtRecordWindow* window = RecordWindow(*scene);
        const bool windowOpen = window && window->IsVisible();
        POINT click = kPage;
        // The court-record window closes by a click on the middle of its picture.
        if (windowOpen) {
            const RECT r = window->GetPictureRect();
            click = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
        if (draw.IsInspectArmed()) click = kLobbyClock;
        demo.harness.cursor.position = click;
        // A presentation: the record opened in a present mode, the entry
        // chosen and presented once the window has slid in.
        if (present >= 0 && windowOpen && !window->IsSliding() && window->GetCursorMode() != 0) {
            window->SetIndex(present);
            window->Present();
            present = -1;
            play.answer[presentStep] = PageCommandWords(*scene);
            play.answerGlyphs[presentStep] = PageGlyphs(*scene);
        }
        const auto presentItem = [&](const std::string& step, int item, bool openRecord) {
            present = item;
            presentStep = step;
            if (openRecord) draw.CourtRecordCommand(0, 0); // the thrust panel's button
        };

        if (toGameOver) {
            // A wrong item on every visit of the second statement.
            const bool onSecond = page.count("OrderCursorShow") > 0;
            if (onSecond && !wasOnSecond) {
                const std::string step = "wrong" + std::to_string(frame);
                once(step, [&] { presentItem(step, 1, true); });
            }
            wasOnSecond = onSecond;
            return;
        }
        // Cross-examination: press on the first visit of the second
        // statement, a wrong presentation on a later one.
        if (page.count("OrderCursorShow") && !play.done.count("press")) {
            once("press", [&] { draw.OnPress(0, 0); }); // the shake panel's button
            pressFrame = frame;
        } else if (page.count("OrderCursorShow") && frame > pressFrame + 60) {
            once("wrong", [&] { presentItem("wrong", 1, true); });
        }
        if (page.count("OrderCursorEnd") && play.done.count("wrong"))
            once("right", [&] { presentItem("right", 0, true); });
        // The counter-attack, one try on each visit of the choice's page: an
        // item the kurae does not offer, an offered but wrong one, the right one.
        static constexpr struct
        {
            const char* step;
            int item;
        } kKuraeTries[] = {{"kurae-wrong", 0}, {"kurae-offered", 2}, {"kurae", 1}};
        if (page.count("KuraeItemSelect") && (kuraeFrame == 0 || frame > kuraeFrame + 60)) {
            for (const auto& t : kKuraeTries) {
                if (play.done.count(t.step)) continue;
                once(t.step, [&] { presentItem(t.step, t.item, false); });
                kuraeFrame = frame;
                break;
            }
        }
        // The lobby: one step on each visit, a few frames after it shows.
        const bool onLobby = page.count("StartQuest") > 0;
        if (onLobby && !wasOnLobby) {
            ++lobbyVisit;
            lobbyFrame = frame;
        }
        wasOnLobby = onLobby;
        if (onLobby && frame == lobbyFrame + 10 && lobbyVisit == 1) once("save", [&] { app.RequestSave(); });
        if (onLobby && frame == lobbyFrame + 30 && lobbyVisit == 1)
            once("talk", [&] {
                draw.JumpSpeakingOther(2, 2);
                draw.JumpSpeaking(2, 0); // the second topic
            });
        if (onLobby && frame == lobbyFrame + 10 && lobbyVisit == 2) once("load", [&] { app.RequestLoad(); });
        if (onLobby && frame == lobbyFrame + 10 && lobbyVisit == 3)
            once("present", [&] {
                draw.JumpSpeakingOther(2, 3);
                presentItem("present", 1, false);
            });
        if (onLobby && frame == lobbyFrame + 10 && lobbyVisit == 4)
            once("inspect", [&] { draw.JumpSpeakingOther(2, 0); });
        if (onLobby && frame == lobbyFrame + 10 && lobbyVisit == 5)
            once("office", [&] {
                draw.JumpSpeakingOther(2, 1);
                draw.JumpSpeaking(2, 0); // the second destination, the office
            });
        if (onLobby && frame == lobbyFrame + 10 && lobbyVisit == 6)
            once("move", [&] {
                draw.JumpSpeakingOther(2, 1);
                draw.JumpSpeaking(1, 0); // the first destination, the court
            });
        if (page.count("AddSelectItem")) once("select", [&] { draw.JumpSpeaking(1, 0); });
    };
    std::string script;
    for (int f = 20; f < 3000; f += 4)
        script += std::to_string(f) + " left down\n" + std::to_string(f + 1) + " left up\n";
    play.run = demo.Run(script, 3000);
    return play;
}

TEST(AdventurePlay, TheDemoTrialRunsToItsEnd)
{
    const SPlay play = Play(false);
    ASSERT_TRUE(play.run.setUp);
    ExpectNoSceneLog(play.run);
    for (const char* step : {"press", "wrong", "right", "kurae-wrong", "kurae-offered", "kurae", "save",
                             "office", "talk", "load", "present", "inspect", "move", "select"})
        EXPECT_TRUE(play.done.count(step)) << step;
    // Each presentation in court turned to its own answer: the right item to
    // the counter, an item the testimony or the kurae does not take to a
    // penalty, the kurae's offered but wrong item to neither.
    const struct
    {
        const char* step;
        const char* answer;
    } answers[] = {{"wrong", "penalty"},
                   {"right", "counter"},
                   {"kurae-wrong", "penalty"},
                   {"kurae-offered", "neither"},
                   {"kurae", "counter"}};
    for (const auto& a : answers) {
        ASSERT_TRUE(play.answer.count(a.step)) << a.step;
        EXPECT_EQ(Answer(play.answer.at(a.step)), a.answer) << a.step;
        // The page a presentation turns to is held for 60 frames while the
        // bubble shows and then turns by itself: it has nothing to read.
        EXPECT_EQ(play.answerGlyphs.at(a.step), 0) << a.step;
    }
    // So is every page a bubble or a banner holds; each of them was shown.
    for (const char* word : kLockCommands) {
        ASSERT_TRUE(play.lockPageGlyphs.count(word)) << word;
        EXPECT_EQ(play.lockPageGlyphs.at(word), 0) << word;
    }
    ASSERT_GT(play.endFrame, 0) << "the trial did not end";
    EXPECT_EQ(play.run.frames[play.endFrame].scene, kTitle) << "the end of the only part goes to the title";
    EXPECT_FALSE(play.run.saveFile.empty());
    for (const char* keyword : kGameCommands)
        EXPECT_TRUE(play.game.count(keyword)) << keyword;
    for (const char* keyword : kPageCommands)
        EXPECT_TRUE(play.page.count(keyword)) << keyword;
    EXPECT_TRUE(play.gameEffects) << "the scenario draw has not the game's effect factory";
    // The lobby clock's page (the only one with sound effect 5) was shown.
    EXPECT_TRUE(play.lines.count("SEPLAY 5"));

    // A second play shows the same pictures at every step.
    const SPlay again = Play(false);
    EXPECT_EQ(again.at, play.at);
    EXPECT_EQ(again.endFrame, play.endFrame);
}

// Wrong presentations drain the gauge until the game is over; the game-over
// script runs and the adventure ends.
TEST(AdventurePlay, WrongPresentationsEndInGameOver)
{
    const SPlay play = Play(true);
    ASSERT_TRUE(play.run.setUp);
    ExpectNoSceneLog(play.run);
    EXPECT_TRUE(play.gameOver);
    EXPECT_GE(play.done.size(), 2u);
    EXPECT_GT(play.endFrame, 0) << "the adventure did not end";
}

} // namespace

// The demo trial played headless by the real game from the adventure scene's
// start to its end: page turns by scripted clicks, the trial's choices made
// as the trial objects offer them, save and load in the middle of a part, and
// game over by the gauge on a second run.
#include "AdventureCommands.h"
#include "DemoSceneRun.h"
#include "draw/CFastPlane.h"
#include "game/effect/CMyScenarioEffectFactory.h"
#include "game/object/GameObjects.h"
#include "game/scene/CSceneAdventure.h"
#include "game/trial/CObjectCourtRecord.h"
#include "game/trial/CObjectCourtRecordWindow.h"
#include "game/trial/CObjectSelect.h"
#include "game/trial/ISentiment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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

// How the trial answered a presentation: the counter ("異議あり！" or
// "くらえ！", known by the page it turned to, which starts its effect), a
// penalty of one mark before the next presentation, or neither.
std::string Answer(const std::set<std::string>& words, int marksLost)
{
    if (words.count("EFFECTON")) return "counter";
    if (marksLost == 1) return "penalty";
    if (marksLost == 0) return "neither";
    return std::to_string(marksLost) + " marks lost";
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
// The judge's name on the plate.
constexpr int kJudge = 0;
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
    int gameOverFrame = -1; // the first frame of the game-over pages
    int marks = -1;         // the gauge's marks in the last frame of the trial
    // Each presentation in court with the marks the gauge held then.
    std::vector<std::pair<std::string, int>> presented;
    // The last page read whole before the game-over pages: its speaker (the
    // name plate's number) and the first words of its command lines.
    int lastReadSpeaker = -1;
    std::set<std::string> lastReadWords;
    // Frames in which a page of the judge was read with the statements'
    // cursors up (a way back to the statements past a reproach's penalty).
    int judgeWithCursors = 0;
    // The fewest entries the court record held of each kind (items, people)
    // while its button showed, and how many it held at the end.
    int fewestHeld[2] = {-1, -1};
    int held[2] = {0, 0};
    // The frames the player looked for the spot the witness pointed at (the
    // page's "ClickImage" awaiting the click), the fewest pixels that
    // differed then from the bare lobby and the pointer's size, and the
    // foreground on the page the click led to.
    int pointing = 0;
    int fewestOverLobby = -1;
    int pointerArea = 0;
    int foregroundAfterPointing = -2;
};

// How a play goes: to the end of the trial, or lost by presenting wrong
// items until the gauge is empty, or lost by a wrong conclusion with the
// last mark left.
enum class EPlay { Win, LoseByPresenting, LoseByConclusion };

// Plays the demo trial. The player turns pages by clicking, closes the court
// record by clicking its picture, and makes the trial's choices as the trial
// objects pass them on. LoseByPresenting: every presentation is wrong, until
// the gauge runs out. LoseByConclusion: the play starts at the conclusion
// with one mark left and gives the wrong one.
SPlay Play(EPlay how)
{
    SPlay play;
    const bool toGameOver = how == EPlay::LoseByPresenting;
    DemoSceneRun demo(how == EPlay::Win ? "adventure-play"
                      : toGameOver      ? "adventure-gameover"
                                        : "adventure-wrong-conclusion",
                      kAdventure, false);
    // The real adventure scene (the scene runs keep it empty by default).
    demo.harness.makeApp = [] { return std::make_unique<CAppMain>(); };
    bool observed = false;
    int present = -1;        // the entry to present when the record opens
    std::string presentStep; // the step that asked for it
    int pressFrame = 0;
    int kuraeFrame = 0;
    bool wasOnSecond = false;
    int secondFrame = 0;
    std::set<std::string> previousPage;
    bool wasPointing = false;
    CFastPlane lobby;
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
        auto* gauge = dynamic_cast<ISentiment*>(GameObjectFindLive(scene->GetSentimentObj()));
        if (gauge) play.marks = gauge->Get();
        auto* record = dynamic_cast<CObjectCourtRecord*>(GameObjectFindLive(scene->GetCourtRecordObj()));
        // A page read whole, known once it has been drawn (its glyphs are
        // laid out when it is first drawn).
        if (draw.IsGameOverPending()) {
            if (play.gameOverFrame < 0) play.gameOverFrame = frame;
        } else if (page == previousPage && PageGlyphs(*scene) > 0 &&
                   draw.GetMessageCount() >= PageGlyphs(*scene)) {
            play.lastReadSpeaker = draw.GetNamePlate();
            play.lastReadWords = page;
            if (play.lastReadSpeaker == kJudge && record && record->GetCursorMode() != 0)
                ++play.judgeWithCursors;
        }
        previousPage = page;
        // Looking for the witness's spot: what stands over the lobby picture
        // (counted from the second frame, once the page has been drawn).
        const bool pointing = draw.IsInspectArmed() && page.count("ClickImage");
        if (pointing && wasPointing) {
            if (play.pointing++ == 0) {
                if (lobby.Load("data/images/bg/bg_lobby.bmp", false) != 0)
                    ADD_FAILURE() << "the lobby's picture";
                CFastPlane pointer;
                int w = 0, h = 0;
                if (pointer.Load("data/images/pointer.bmp", false) == 0) pointer.GetSize(&w, &h);
                play.pointerArea = w * h;
            }
            CFastPlane* screen = app.GetScreen()->GetSecondary();
            int differing = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x)
                    differing += screen->GetPixelColor(x, y) != lobby.GetPixelColor(x, y);
            if (play.fewestOverLobby < 0 || differing < play.fewestOverLobby)
                play.fewestOverLobby = differing;
        }
        if (!pointing && wasPointing) play.foregroundAfterPointing = draw.GetFG();
        wasPointing = pointing;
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
        if (record) {
            const CCourtRecordTable& table = draw.GetCourtRecordTable();
            play.held[0] = play.held[1] = 0;
            for (int i = 0; i < table.GetCount(); ++i)
                if (table.Get(i)->held && (table.Get(i)->kind == 0 || table.Get(i)->kind == 1))
                    ++play.held[table.Get(i)->kind];
            for (int kind = 0; kind < 2 && record->IsShown(); ++kind)
                if (play.fewestHeld[kind] < 0 || play.held[kind] < play.fewestHeld[kind])
                    play.fewestHeld[kind] = play.held[kind];
        }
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
            play.presented.emplace_back(presentStep, play.marks);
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

        if (how == EPlay::LoseByConclusion) {
            // Straight to the conclusion; there the last mark left and a
            // click on the second answer, which the evidence does not bear
            // out.
            if (labels.count("start")) once("to-conclusion", [&] { draw.JumpLabel("final"); });
            if (page.count("AddSelectItem"))
                once("last-mark", [&] {
                    ASSERT_NE(gauge, nullptr);
                    gauge->Set(1);
                });
            auto* select = dynamic_cast<CObjectSelect*>(GameObjectFindLive(scene->GetSelectObj()));
            if (select && select->IsVisible() && select->GetCount() > 1) {
                const RECT r = select->GetItemRect(1);
                demo.harness.cursor.position = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                play.done.insert("wrong-conclusion");
            }
            return;
        }
        if (toGameOver) {
            // A wrong item on every visit of the second statement, once
            // it has been drawn.
            const bool onSecond = page.count("OrderCursorShow") > 0;
            if (onSecond && !wasOnSecond) secondFrame = frame;
            if (onSecond && frame == secondFrame + 1) {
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
    const int frames = how == EPlay::LoseByConclusion ? 600 : 3000;
    // (At the conclusion the first click waits for the list of answers,
    // which shows 20 frames after its page.)
    const int firstClick = how == EPlay::LoseByConclusion ? 40 : 20;
    std::string script;
    for (int f = firstClick; f < frames; f += 4)
        script += std::to_string(f) + " left down\n" + std::to_string(f + 1) + " left up\n";
    play.run = demo.Run(script, frames);
    return play;
}

// The requests made of the audio manager from a frame on.
std::vector<std::string> AudioFrom(const apptest::SRun& run, int from)
{
    std::vector<std::string> requests;
    for (const std::string& line : run.audio) {
        const std::size_t blank = line.find(' ');
        const std::string when = line.substr(0, blank);
        if (!when.empty() && std::isdigit(static_cast<unsigned char>(when[0])) && std::stoi(when) >= from)
            requests.push_back(line.substr(blank + 1));
    }
    return requests;
}

// What every lost play shows: the judge's reproach read whole before the
// verdict, and a verdict that no shout plays over: a shout's voice and shock
// (sound effect 4) are done before the game-over pages come.
void ExpectTheJudgeSpeaksBeforeTheVerdict(const SPlay& play)
{
    ASSERT_GE(play.gameOverFrame, 0) << "no game over";
    EXPECT_EQ(play.lastReadSpeaker, kJudge);
    EXPECT_FALSE(play.lastReadWords.count("AddSelectItem")) << "the page read last offers the choices";
    EXPECT_FALSE(play.lastReadWords.count("OrderCursorShow")) << "the page read last is a statement";
    EXPECT_EQ(play.judgeWithCursors, 0) << "the judge's reproach offers the way back to the statements";
    for (const std::string& request : AudioFrom(play.run, play.gameOverFrame)) {
        EXPECT_NE(request.rfind("PlayVoice", 0), 0u) << request;
        EXPECT_FALSE(request.rfind("PlaySE", 0) == 0 && request.substr(request.rfind(' ') + 1) == "4")
            << request;
    }
}

TEST(AdventurePlay, TheDemoTrialRunsToItsEnd)
{
    const SPlay play = Play(EPlay::Win);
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
    // The marks each presentation cost: those it found less those the next
    // one found (or the trial's end).
    std::map<std::string, int> lost;
    for (std::size_t i = 0; i < play.presented.size(); ++i)
        lost[play.presented[i].first] =
            play.presented[i].second -
            (i + 1 < play.presented.size() ? play.presented[i + 1].second : play.marks);
    for (const auto& a : answers) {
        ASSERT_TRUE(play.answer.count(a.step)) << a.step;
        EXPECT_EQ(Answer(play.answer.at(a.step), lost[a.step]), a.answer) << a.step;
        // The page a presentation turns to is held for 60 frames while the
        // bubble shows and then turns by itself: it has nothing to read.
        EXPECT_EQ(play.answerGlyphs.at(a.step), 0) << a.step;
    }
    // So is every page a bubble or a banner holds; each of them was shown.
    for (const char* word : kLockCommands) {
        ASSERT_TRUE(play.lockPageGlyphs.count(word)) << word;
        EXPECT_EQ(play.lockPageGlyphs.at(word), 0) << word;
    }
    // While the player looks for the spot the witness pointed at, the
    // prompt stands over the lobby (more of the picture differs from the bare
    // lobby than the pointer covers); the page the click leads to has it no
    // more.
    EXPECT_GT(play.pointing, 0);
    EXPECT_GT(play.fewestOverLobby, play.pointerArea);
    EXPECT_EQ(play.foregroundAfterPointing, -1);
    // Both pages of the court record have something to show whenever its
    // button does; by the end it knows the case's people: the defendant, the
    // witness and the victim.
    EXPECT_GE(play.fewestHeld[0], 1) << "items";
    EXPECT_GE(play.fewestHeld[1], 1) << "people";
    EXPECT_EQ(play.held[1], 3) << "people";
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
    const SPlay again = Play(EPlay::Win);
    EXPECT_EQ(again.at, play.at);
    EXPECT_EQ(again.endFrame, play.endFrame);
}

// Wrong presentations drain the gauge until the game is over, one of the
// five marks each; the game-over script runs and the adventure ends.
TEST(AdventurePlay, WrongPresentationsEndInGameOver)
{
    const SPlay play = Play(EPlay::LoseByPresenting);
    ASSERT_TRUE(play.run.setUp);
    ExpectNoSceneLog(play.run);
    EXPECT_TRUE(play.gameOver);
    EXPECT_EQ(play.done.size(), 5u) << "wrong presentations until the gauge was empty";
    ExpectTheJudgeSpeaksBeforeTheVerdict(play);
    EXPECT_GT(play.endFrame, 0) << "the adventure did not end";
}

// A wrong conclusion with the last mark left: the judge's reproach, then the
// verdict.
TEST(AdventurePlay, AWrongConclusionIsReproachedBeforeTheVerdict)
{
    const SPlay play = Play(EPlay::LoseByConclusion);
    ASSERT_TRUE(play.run.setUp);
    ExpectNoSceneLog(play.run);
    EXPECT_TRUE(play.done.count("wrong-conclusion"));
    ExpectTheJudgeSpeaksBeforeTheVerdict(play);
    EXPECT_GT(play.endFrame, 0) << "the adventure did not end";
}

// The conclusion waits for an answer from its list: clicks on the page, made
// before the list has come and while it shows, turn nothing and cost no
// mark; a click on the first answer then gives the lawyer's objection.
TEST(AdventurePlay, TheConclusionWaitsForAnAnswerFromItsList)
{
    DemoSceneRun demo("adventure-conclusion-waits", kAdventure, false);
    demo.harness.makeApp = [] { return std::make_unique<CAppMain>(); };
    constexpr int kAnswerFrame = 150;  // the clicks before it land on the page
    constexpr POINT kWindow{320, 420}; // the message window, below the list
    int conclusionFrame = -1;
    int marksBeforeAnswer = -1;
    bool listShown = false;
    bool leftBeforeAnswer = false;
    bool objection = false;
    demo.harness.afterFrame = [&](CAppMain& app, int frame) {
        auto* scene = DemoSceneRun::SceneOf<CSceneAdventure>(app);
        if (!scene) return;
        CMyScenarioDraw& draw = scene->GetDraw();
        const std::set<std::string> page = PageCommandWords(*scene);
        if (PageLabels(*scene).count("start")) {
            draw.JumpLabel("final");
            return;
        }
        if (page.count("AddSelectItem") && conclusionFrame < 0) conclusionFrame = frame;
        if (conclusionFrame < 0) return;
        auto* select = dynamic_cast<CObjectSelect*>(GameObjectFindLive(scene->GetSelectObj()));
        auto* gauge = dynamic_cast<ISentiment*>(GameObjectFindLive(scene->GetSentimentObj()));
        if (frame < kAnswerFrame) {
            listShown = listShown || (select && select->IsVisible());
            leftBeforeAnswer = leftBeforeAnswer || !page.count("AddSelectItem");
            if (gauge) marksBeforeAnswer = gauge->Get();
            demo.harness.cursor.position = kWindow;
        } else if (frame == kAnswerFrame && select && select->IsVisible()) {
            const RECT r = select->GetItemRect(0);
            demo.harness.cursor.position = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        }
        objection = objection || page.count("LawyerObjection");
    };
    std::string script;
    for (int f = 2; f < 200; f += 4)
        script += std::to_string(f) + " left down\n" + std::to_string(f + 1) + " left up\n";
    const apptest::SRun run = demo.Run(script, 200);
    ASSERT_TRUE(run.setUp);
    ExpectNoSceneLog(run);
    ASSERT_GE(conclusionFrame, 0) << "the conclusion was not reached";
    ASSERT_LT(conclusionFrame, 30);
    EXPECT_TRUE(listShown);
    EXPECT_FALSE(leftBeforeAnswer) << "a click on the page turned the conclusion";
    EXPECT_EQ(marksBeforeAnswer, 5);
    EXPECT_TRUE(objection) << "the first answer did not lead to the objection";
}

// The pages that end the trial, won or lost, are pages a player may stay
// on: their music goes on (looping) for as long as the player stays, and no
// frame from the verdict on is silent. The player reads the verdict whole,
// turns it and then stays on the last page for more than a minute.
TEST(AdventurePlay, TheLastPagesOfTheTrialKeepTheirMusicWhileThePlayerStays)
{
    struct Case
    {
        const char* name;
        // Leads to the verdict from the first page of the trial.
        std::function<void(CSceneAdventure&)> toVerdict;
    };
    const Case cases[] = {
        // Back in court (its music playing), then the verdict.
        {"won",
         [](CSceneAdventure& scene) {
             scene.GetDraw().JumpLabel("法廷へ");
             scene.GetDraw().JumpLabel("verdict");
         }},
        // The gauge empty: game over opens its pages in the next frame.
        {"lost",
         [](CSceneAdventure& scene) {
             auto* gauge = dynamic_cast<ISentiment*>(GameObjectFindLive(scene.GetSentimentObj()));
             ASSERT_NE(gauge, nullptr);
             gauge->Set(0);
         }},
    };
    // The verdict from frame 2 on.
    constexpr int kVerdict = 2, kFrames = 2100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DemoSceneRun demo(std::string("adventure-last-pages-") + c.name, kAdventure, false);
        demo.harness.makeApp = [] { return std::make_unique<CAppMain>(); };
        demo.harness.afterFrame = [&](CAppMain& app, int frame) {
            auto* scene = DemoSceneRun::SceneOf<CSceneAdventure>(app);
            if (scene && frame == 0) c.toVerdict(*scene);
        };
        // The verdict, typed out whole by then, turned once; the pages after
        // it turn by themselves or wait.
        const apptest::SRun run = demo.Run("40 left down\n41 left up\n", kFrames);
        ASSERT_TRUE(run.setUp);
        ExpectNoSceneLog(run);
        ASSERT_EQ(static_cast<int>(run.frames.size()), kFrames);
        EXPECT_EQ(run.frames.back().scene, kAdventure) << "the player stays on the last page";
        int silent = 0, firstSilent = -1;
        for (int f = kVerdict; f < kFrames; ++f)
            if (run.frames[f].peak == 0) {
                ++silent;
                if (firstSilent < 0) firstSilent = f;
            }
        EXPECT_EQ(silent, 0) << "silent frames, the first at frame " << firstSilent;
    }
}

} // namespace

#pragma once

// A player for the run harness that plays the game's own flow by input only:
// after each frame it looks at the game (the scene, the trial's panels and
// their rectangles, the page's commands) and decides the keys, cursor moves,
// clicks, menu commands and message-box answers of the next frame, through
// AppHarness::Play. What it played is an input script: replayed without the
// player, it gives the same run. This is how the flow scripts beside this
// file were made (tools/record makes the same kind of script from a person's
// play in a window).
//
// Every click is at the middle of what it stands for: the title's item, the
// scenario select's card, a panel's button, a list's item, the court
// record's picture, the lobby's clock, and the middle of the picture to turn
// a page.
//
// The own flow: the logo and the opening demo skipped with Enter, new game
// clicked on the title, the first card clicked on the scenario select, then
// the demo trial: pages turned by clicks; on the cross-examination's second
// statement a press, later a wrong item presented; the right one at the end
// of the testimony; the counter-attack ("kurae") with a wrong item first;
// the lobby: save (menu and Yes), talk about the second topic, load (menu and
// Yes), talk about the first topic (the page of speech bubbles), present an
// item, inspect the clock, go to the office and back to the court; the
// selection's first answer; at the end of the part the title
// again, and quit clicked there. Losing: every visit of the second statement
// presents a wrong item until the gauge runs out. A plan may add to the own
// flow wrong items presented on the later visits of the second statement
// and another answer of the selection (a wrong one that takes the last
// mark, say: the own flow loses two). A lobby visit ends with the
// step that leaves the lobby (a choice, a presentation, an inspection): the
// page it leads to may be gone before the player looks again.
#include "../app/AppHarness.h"

#include "game/app/CAppMain.h"
#include "game/app/MenuResources.h"
#include "game/object/GameObjects.h"
#include "game/scene/CSceneAdventure.h"
#include "game/scene/CSceneControl.h"
#include "game/scene/CSceneSelect.h"
#include "game/scene/CSceneTitle.h"
#include "game/trial/CObjectCourtRecord.h"
#include "game/trial/CObjectCourtRecordType.h"
#include "game/trial/CObjectCourtRecordWindow.h"
#include "game/trial/CObjectQuest.h"
#include "game/trial/CObjectSelect.h"
#include "game/trial/CTrialButton.h"

#include <iterator>
#include <map>
#include <set>
#include <string>

namespace flowplay {

constexpr int kLogo = 0, kOpeningDemo = 1, kTitle = 3, kAdventure = 5, kScenarioSelect = 14;

// What the player does besides the own flow.
struct SPlan
{
    bool loseByGauge = false; // the losing play instead
    int moreWrongItems = 0;   // wrong items presented on later visits of the second statement
    int conclusion = 0;       // the selection's answer taken (0: the first, the right one)
};

class FlowPlayer
{
  public:
    FlowPlayer(apptest::AppHarness& harness, bool loseByGauge) : FlowPlayer(harness, SPlan{loseByGauge}) {}
    FlowPlayer(apptest::AppHarness& harness, const SPlan& plan) : m_h(harness), m_plan(plan) {}

    // The steps of the trial taken so far.
    const std::set<std::string>& Done() const { return m_done; }
    // Between two pushes: no button or key left to let go, no push whose
    // frames still run.
    bool Idle() const { return m_release.empty() && m_nNext >= m_nBusyUntil; }
    // The game goes on in another adventure scene that shows the page this
    // one showed (saved there and loaded into a new run of the program): the
    // same visit of it, not a new one.
    void ContinueIn(const CMyScenarioDraw& draw) { m_lpDraw = &draw; }

    // Whether a command line of the page shown now starts with the word.
    static bool PageHas(CSceneAdventure& scene, const char* word)
    {
        smart_ptr<CTextDrawBase> text = scene.GetDraw().GetTextDraw();
        if (!text) return false;
        const std::string prefix = std::string(word) + " ";
        for (int i = 0; i < static_cast<int>(text->GetCommandList().size()); ++i) {
            const std::string line = text->GetCommand(i);
            if (line == word || line.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }

    // Called after frame `frame`: decides the input of the next one.
    void operator()(CAppMain& app, int frame)
    {
        const int scene = app.GetSceneControl() ? app.GetSceneControl()->GetSceneNo() : -1;
        if (scene != m_nScene) {
            m_nScene = scene;
            m_nSceneFrame = frame;
            ++m_visits[scene];
        }
        m_nNext = frame + 1;
        // A button or key let go in the frame after it went down.
        if (!m_release.empty()) {
            m_h.Play(m_nNext, m_release);
            m_release.clear();
            return;
        }
        if (frame < m_nBusyUntil) return;
        const int inScene = frame - m_nSceneFrame;
        switch (scene) {
        case kLogo:
        case kOpeningDemo:
            if (inScene >= 10) Key(28); // Enter skips both
            break;
        case kTitle:
            if (inScene < 30 || m_bQuitting) break;
            // New game on the first visit, quit after the trial.
            if (m_visits[kTitle] == 1) {
                Click(TitleItem(app, kNewGameItem));
            } else {
                Click(TitleItem(app, kQuitItem));
                m_bQuitting = true;
            }
            break;
        case kScenarioSelect:
            if (inScene >= 30) Click(kCard);
            break;
        case kAdventure:
            if (auto* adventure = dynamic_cast<CSceneAdventure*>(app.GetSceneControl()->GetScene()))
                Trial(*adventure, frame);
            break;
        default:
            break;
        }
    }

  private:
    // Where the player clicks when nothing else is asked for: the middle of
    // the page's picture.
    static constexpr POINT kPage{320, 240};
    // The middle of the clock's tile in the lobby's picture (the demo's
    // bg_lobby.bmp: x 502-618, y 182-278), inside its cell of the mask.
    static constexpr POINT kLobbyClock{560, 230};
    // The middle of the scenario select's card.
    static constexpr POINT kCard{CSceneSelect::kCardX + CSceneSelect::kCardWidth / 2,
                                 CSceneSelect::kCardY + CSceneSelect::kCardHeight / 2};
    static constexpr int kNewGameItem = 0, kQuitItem = 3;

    // The middle of a title item: its place and the size of its picture.
    static POINT TitleItem(CAppMain& app, int item)
    {
        const POINT at = CSceneTitle::titleItemPos[item];
        const SIZE size = app.GetSceneMemory().titleItemSize[item];
        return POINT{at.x + size.cx / 2, at.y + size.cy / 2};
    }
    // Entries of the court record: the one the testimony contradicts, and
    // the one that answers the counter-attack.
    static constexpr int kRightItem = 0, kOtherItem = 1;

    static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    template <class T> static T* Live(int id) { return dynamic_cast<T*>(GameObjectFindLive(id)); }

    void Key(int code)
    {
        m_h.Play(m_nNext, "key " + std::to_string(code) + " down");
        m_release = "key " + std::to_string(code) + " up";
        m_nBusyUntil = m_nNext + 2;
    }
    void Click(POINT p)
    {
        if (!m_bCursorKnown || p.x != m_cursor.x || p.y != m_cursor.y)
            m_h.Play(m_nNext, "mouse " + std::to_string(p.x) + " " + std::to_string(p.y));
        m_bCursorKnown = true;
        m_cursor = p;
        m_h.Play(m_nNext, "left down");
        m_release = "left up";
        m_nBusyUntil = m_nNext + 3;
    }
    void Menu(int command)
    {
        m_h.Play(m_nNext, "answer yes");
        m_h.Play(m_nNext, "command " + std::to_string(command));
        m_nBusyUntil = m_nNext + 4;
    }
    bool Once(const std::string& step) { return m_done.insert(step).second; }

    void Trial(CSceneAdventure& scene, int frame)
    {
        CMyScenarioDraw& draw = scene.GetDraw();
        auto* record = Live<CObjectCourtRecord>(scene.GetCourtRecordObj());
        CObjectCourtRecordWindow* window = record ? record->GetWindow() : nullptr;
        const bool windowOpen = window && window->IsVisible();
        auto* select = Live<CObjectSelect>(scene.GetSelectObj());
        // A presentation under way: the wanted entry paged to with the
        // record's arrow, then the tab's present button.
        if (m_nPresent >= 0 && windowOpen) {
            if (window->IsSliding() || window->GetCursorMode() == 0) return;
            if (window->GetIndex() != m_nPresent) {
                Click(Centre(record->GetArrowRect(1)));
            } else if (CObjectCourtRecordType* tab = window->GetTab()) {
                Click(Centre(tab->GetPresentRect()));
                m_nPresent = -1;
                m_bWasOnLobby = false; // a presentation in the lobby leaves it
            }
            return;
        }
        // A choice of the list under way (given up when no list shows).
        if (m_nChoose >= 0 && frame > m_nChooseFrame + 90) m_nChoose = -1;
        if (m_nChoose >= 0) {
            if (select && select->IsVisible() && draw.IsPageInputOn() && select->GetCount() > m_nChoose) {
                Click(Centre(select->GetItemRect(m_nChoose)));
                m_nChoose = -1;
                m_bWasOnLobby = false; // so does a destination or a topic
            }
            return;
        }
        auto* shake = Live<CTrialButton>(scene.GetShakeObj());
        auto* thrust = Live<CTrialButton>(scene.GetThrustObj());
        auto* quest = Live<CObjectQuest>(scene.GetQuestObj());
        // A panel takes pushes once it is shown and its slide has ended.
        const auto ready = [](CTrialPanel* p) {
            return p && p->IsVisible() && p->GetSlideIn() == 0 && p->GetSlideOut() == 0;
        };
        const auto present = [&](int item) {
            m_nPresent = item;
            Click(Centre(thrust->GetPushRect()));
        };

        const bool onSecond = PageHas(scene, "OrderCursorShow");
        const bool onLast = PageHas(scene, "OrderCursorEnd");
        const bool onKurae = PageHas(scene, "KuraeItemSelect");
        if (onSecond && !m_bWasOnSecond)
            m_bWrongWanted =
                m_plan.loseByGauge || (m_done.count("wrong") && m_nMoreWrong < m_plan.moreWrongItems);
        m_bWasOnSecond = onSecond;
        const bool onLobby = PageHas(scene, "StartQuest");
        // A loaded game is a new scene that shows the saved page at once: a
        // visit of the lobby when it was saved there.
        if (&draw != m_lpDraw) m_bWasOnLobby = false;
        m_lpDraw = &draw;
        if (onLobby && !m_bWasOnLobby) {
            ++m_nLobbyVisit;
            m_nLobbyFrame = frame;
        }
        m_bWasOnLobby = onLobby;
        const int inLobby = frame - m_nLobbyFrame;

        // Each step waits on its page (no page turned) until what it pushes
        // takes pushes.
        if (m_plan.loseByGauge) {
            if (onSecond && m_bWrongWanted) {
                if (!ready(thrust)) return;
                m_bWrongWanted = false;
                Once("wrong" + std::to_string(frame));
                return present(kOtherItem);
            }
        } else if (onSecond && !m_done.count("press")) {
            if (!ready(shake)) return;
            Once("press");
            m_nPressFrame = frame;
            return Click(Centre(shake->GetPushRect()));
        } else if (onSecond && frame > m_nPressFrame + 60 && !m_done.count("wrong")) {
            if (!ready(thrust)) return;
            Once("wrong");
            return present(kOtherItem);
        } else if (onSecond && m_bWrongWanted) {
            if (!ready(thrust)) return;
            m_bWrongWanted = false;
            Once("more-wrong" + std::to_string(++m_nMoreWrong));
            return present(kOtherItem);
        } else if (onLast && m_done.count("wrong") && !m_done.count("right")) {
            if (!ready(thrust)) return;
            Once("right");
            return present(kRightItem);
        } else if (onKurae && !m_done.count("kurae-wrong")) {
            if (!windowOpen) return;
            Once("kurae-wrong");
            m_nKuraeFrame = frame;
            m_nPresent = kRightItem; // not what this counter-attack asks for
            return;
        } else if (onKurae && !m_done.count("kurae")) {
            if (!windowOpen || frame <= m_nKuraeFrame + 60) return;
            Once("kurae");
            m_nPresent = kOtherItem;
            return;
        } else if (onLobby) {
            // One step on each visit of the lobby, a little after it shows:
            // the step's name, the quest button, the list item to choose.
            struct SLobbyStep
            {
                const char* name;
                int button; // -1: the menu
                int choose; // -1: none
                int present;
            };
            static constexpr SLobbyStep kSteps[] = {
                {"save", -1, -1, -1},     {"load", -1, -1, -1},
                {"talk-clock", 2, 0, -1}, {"present", 3, -1, kOtherItem},
                {"inspect", 0, -1, -1},   {"office", 1, 1, -1},
                {"move", 1, 0, -1},
            };
            // The first visit also talks about the second topic, later.
            if (m_nLobbyVisit == 1 && inLobby >= 30 && !m_done.count("talk")) {
                if (!ready(quest)) return;
                Once("talk");
                m_nChoose = 1;
                m_nChooseFrame = frame;
                return Click(Centre(quest->GetButtonRect(2)));
            }
            const int visit = m_nLobbyVisit - 1;
            if (visit >= 0 && visit < static_cast<int>(std::size(kSteps)) && inLobby >= 10 &&
                !m_done.count(kSteps[visit].name)) {
                const SLobbyStep& step = kSteps[visit];
                if (step.button < 0) {
                    Once(step.name);
                    return Menu(visit == 0 ? menu::kSave : menu::kLoad);
                }
                if (!ready(quest)) return;
                Once(step.name);
                m_nChoose = step.choose;
                m_nChooseFrame = frame;
                m_nPresent = step.present;
                return Click(Centre(quest->GetButtonRect(step.button)));
            }
            if (inLobby < 40) return;
        } else if (PageHas(scene, "AddSelectItem") && !m_done.count("select")) {
            Once("select");
            m_nChoose = m_plan.conclusion;
            m_nChooseFrame = frame;
            return;
        }

        // Otherwise a click every four frames: on the record's picture to
        // close it, on the clock while inspection waits for a click, else on
        // the page.
        if (frame % 4 != 3) return;
        POINT click = kPage;
        // The court-record window closes by a click on the picture it shows.
        if (windowOpen) click = Centre(window->GetPictureRect());
        if (draw.IsInspectArmed()) {
            click = kLobbyClock;
            m_bWasOnLobby = false; // and an inspection
        }
        Click(click);
    }

    apptest::AppHarness& m_h;
    SPlan m_plan;
    int m_nScene = -2;
    int m_nSceneFrame = 0;
    std::map<int, int> m_visits;
    int m_nNext = 0;
    std::string m_release;
    int m_nBusyUntil = 0;
    bool m_bQuitting = false;
    bool m_bCursorKnown = false;
    POINT m_cursor{0, 0};
    std::set<std::string> m_done;
    int m_nPresent = -1;
    int m_nChoose = -1;
    int m_nChooseFrame = 0;
    bool m_bWasOnSecond = false;
    bool m_bWrongWanted = false;
    int m_nMoreWrong = 0; // of the plan's
    bool m_bWasOnLobby = false;
    const CMyScenarioDraw* m_lpDraw = nullptr;
    int m_nLobbyVisit = 0;
    int m_nLobbyFrame = 0;
    int m_nPressFrame = 0;
    int m_nKuraeFrame = 0;
};

} // namespace flowplay

// A game saved on any page where the player is waited for comes back as it
// was: the own flow and the play lost by the gauge are played by the flow
// player (FlowPlayer.h) twice.
//
// - Unbroken: at every page where the game waits for the player, the play
//   stands still while the page settles, the picture is kept, the game is
//   saved through the menu (the file's bytes kept), and the save data in
//   memory is put back as it was, so that the play's own save and load in the
//   lobby still meet their own snapshot. Then the play goes on.
// - Chained: the same play, but after each such save the program ends and a
//   new run of it loads the file from the title's menu (ファイル → ロード),
//   waits for the page to settle and compares it with the unbroken play's
//   picture of that page; then the player plays on from the loaded game to
//   the next waiting page, where the picture and the save file must again be
//   the unbroken play's, and so on to the route's end. So every stretch of
//   the route is played by a loaded game, and a state a load loses shows
//   where it first matters.
//
// Pictures are compared pixel by pixel, all but the rectangles of what
// blinks (the page-end mark, the testimony's caption, whose being up is
// compared instead); an effect that moves the picture from one frame to the
// next (the shake draws the background 8 pixels aside in turn) is met by
// taking the unbroken play's picture on two frames in a row, either of
// which the other picture must be. Where they differ, both are written as
// PNG files into the test's scratch folder (save-load/<route>/).
#include "FlowPlayer.h"
#include "FrameShows.h"

#include "../app/DemoRunSupport.h"
#include "../trial/TrialDemoSupport.h"
#include "game/app/MenuResources.h"
#include "game/audio/CAudioManager.h"
#include "game/save/CSaveData.h"
#include "scenario/SScenarioDrawState.h"
#include "platform/font/PngWriter.h"
#include "sound/CBGMLoader.h"
#include "sound/CSELoader.h"
#include "sound/CSoundBase.h"
#include "game/trial/CObjectCourtRecord.h"
#include "game/trial/CObjectCourtRecordWindow.h"
#include "game/trial/CObjectSelect.h"
#include "sprite/CSprite.h"
#include "sprite/CSpriteChara.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using apptest::AppHarness;
using flowshow::Adventure;
using flowshow::DrawFields;

constexpr int kLogo = 0, kOpeningDemo = 1, kTitle = 3, kAdventure = 5;
// Frames a waiting page is left alone before its picture is taken: long
// enough for the panels to slide in, faces and characters to fade in and the
// load's transition and mouse guard to end.
constexpr int kSettleFrames = 45;
// Frames a save asked through the menu may take to be carried out (the box
// is answered in the frame's message pump; the scene saves in its next step
// after the mouse guard that follows a box).
constexpr int kSaveFrames = 60;
// Frames a chained run may take to reach the next waiting page.
constexpr int kMaxRunFrames = 6000;

// The game waits for the player, with no transition, shout or mouse guard
// under way: a page shown whole that a push turns, a list of answers or
// places or topics, an inspection, or the court record open to present an
// item or to be looked at.
bool WaitsForThePlayer(CAppMain& app)
{
    CSceneAdventure* scene = Adventure(app);
    if (!scene) return false;
    if (app.GetTransiter() && app.GetTransiter()->IsTransiting()) return false;
    if (app.GetMouse()->IsGuardTime()) return false;
    CMyScenarioDraw& draw = scene->GetDraw();
    if (DrawFields::Lock(draw) > 0 || DrawFields::Skip(draw)) return false;
    if (draw.IsInspectArmed()) return true;
    auto* record = dynamic_cast<CObjectCourtRecord*>(GameObjectFindLive(scene->GetCourtRecordObj()));
    CObjectCourtRecordWindow* window = record ? record->GetWindow() : nullptr;
    if (window && window->IsVisible()) return !window->IsSliding() && record->GetOverlay() == nullptr;
    if (!draw.IsPageInputOn()) return false;
    // A list of answers (the conclusion's) waits for its choice.
    auto* select = dynamic_cast<CObjectSelect*>(GameObjectFindLive(scene->GetSelectObj()));
    if (select && select->IsVisible() && select->GetSlideIn() == 0 && select->GetSlideOut() == 0) return true;
    return DrawFields::Waiting(draw);
}

// One page of the route, told apart from the pages before and after it.
std::pair<const void*, unsigned> PageKey(CAppMain& app)
{
    CSceneAdventure* scene = Adventure(app);
    smart_ptr<CTextDrawBase> text = scene ? scene->GetDraw().GetTextDraw() : smart_ptr<CTextDrawBase>();
    return {scene ? &scene->GetDraw() : nullptr, text ? text->GetDrawnPages() : 0u};
}

// The rectangle of a sprite's first frame drawn at (x, y), a little larger
// (empty without the frame).
RECT Around(const SSpriteFrame* frame, int x, int y)
{
    if (!frame) return RECT{0, 0, 0, 0};
    const RECT r = trialtest::FrameAt(*frame, x, y);
    return RECT{r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
}

// Where the page-end mark stands.
RECT NextMarkRect(CAppMain& app)
{
    CSceneAdventure* scene = Adventure(app);
    if (!scene) return RECT{0, 0, 0, 0};
    const POINT at = DrawFields::MarkAt(scene->GetDraw());
    return Around(trialtest::pageendmark::MarkPicture(app), at.x, at.y);
}

// The testimony's caption, which blinks while it is up: its rectangle, and
// whether it is up.
CObjectCourtRecord* Record(CAppMain& app)
{
    CSceneAdventure* scene = Adventure(app);
    return scene ? dynamic_cast<CObjectCourtRecord*>(GameObjectFindLive(scene->GetCourtRecordObj()))
                 : nullptr;
}
RECT CaptionRect(CAppMain& app)
{
    // The caption draws motion 17 of the fixed-window set at its place.
    constexpr int kSet = 1, kMotion = 17;
    CObjectCourtRecord* record = Record(app);
    CGameObject* caption = record ? GameObjectFindLive(record->GetMarkId()) : nullptr;
    if (!caption) return RECT{0, 0, 0, 0};
    int x = 0, y = 0;
    caption->GetPos(x, y);
    return Around(trialtest::FirstFrame(*app.GetSpriteLoader(), kSet, kMotion), x, y);
}
bool CaptionUp(CAppMain& app)
{
    CObjectCourtRecord* record = Record(app);
    return record && record->IsTestimonyCaptionShown();
}

struct SPicture
{
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
};

SPicture Capture(CAppMain& app)
{
    SPicture p;
    CFastPlane* plane = app.GetScreen()->GetSecondary();
    plane->GetSize(&p.width, &p.height);
    p.pixels.reserve(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels.push_back(plane->GetPixelColor(x, y));
    return p;
}

void WritePng(const SPicture& p, const std::string& path)
{
    std::vector<std::uint8_t> rgb;
    for (COLORREF c : p.pixels)
        rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    png::Write(path, p.width, p.height, rgb);
}

// The pixels that differ outside the rectangles left out, and their bounds.
struct SDifference
{
    int count = 0;
    RECT bounds{640, 480, 0, 0};
};

SDifference Compare(const SPicture& a, const SPicture& b, const std::vector<RECT>& leftOut)
{
    SDifference d;
    if (a.width != b.width || a.height != b.height) {
        d.count = -1;
        return d;
    }
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * a.width + x;
            if (a.pixels[i] == b.pixels[i]) continue;
            const bool out = std::any_of(leftOut.begin(), leftOut.end(), [&](const RECT& r) {
                return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            });
            if (out) continue;
            ++d.count;
            d.bounds = RECT{std::min<LONG>(d.bounds.left, x), std::min<LONG>(d.bounds.top, y),
                            std::max<LONG>(d.bounds.right, x + 1), std::max<LONG>(d.bounds.bottom, y + 1)};
        }
    return d;
}

// A save file with what is no state left out: the engine writes an effect
// layer that was switched off with the kind, picture and counter it had,
// and reads nothing of it back; a game that never had the effect writes
// zeros there.
std::vector<unsigned char> WithoutDeadLayers(std::vector<unsigned char> save)
{
    // The engine's words begin the CONTEXT list (CSaveData.h: its count at
    // 254, its words from 258).
    constexpr std::size_t kContextAt = 258, kLayerBytes = sizeof(SScenarioDrawState::SEffectLayer);
    constexpr std::size_t kLayers = kContextAt + offsetof(SScenarioDrawState, aEffect);
    for (std::size_t j = 0; j < std::size(SScenarioDrawState{}.aEffect); ++j) {
        const std::size_t at = kLayers + j * kLayerBytes;
        if (at + kLayerBytes > save.size()) break;
        if (save[at] == 0 && save[at + 1] == 0 && save[at + 2] == 0 && save[at + 3] == 0)
            std::fill(save.begin() + static_cast<long>(at),
                      save.begin() + static_cast<long>(at + kLayerBytes), 0);
    }
    return save;
}

// Where two save files first differ, told by the fields at fixed places
// (CSaveData.h gives them).
std::string FirstDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size()) return "none";
    // A list begins with its count; its elements follow.
    struct SField
    {
        std::size_t at;
        const char* name;
        int size; // of an element, for its number (0: no list)
    };
    static constexpr SField kFields[] = {{0, "the options", 0},
                                         {38, "CG", 1},
                                         {242, "Story", 0},
                                         {246, "Scenario", 0},
                                         {250, "Line", 0},
                                         {254, "CONTEXT", 4},
                                         {1282, "FLAG", 1},
                                         {1318, "DATA", 1},
                                         {1578, "the shown states", 0},
                                         {1584, "the lists and the later fields", 0}};
    const SField* field = &kFields[0];
    for (const SField& f : kFields)
        if (f.at <= i) field = &f;
    std::string where = "byte " + std::to_string(i) + " (" + field->name;
    const std::size_t first = field->at + 4;
    if (field->size > 0 && i >= first) {
        const std::size_t entry = (i - first) / field->size;
        where += " entry " + std::to_string(entry);
        if (field->size == 4) {
            const std::size_t w = first + 4 * entry;
            const auto word = [w](const std::vector<unsigned char>& v) {
                return w + 4 > v.size() ? 0
                                        : static_cast<int>(v[w] | v[w + 1] << 8 | v[w + 2] << 16 |
                                                           static_cast<unsigned>(v[w + 3]) << 24);
            };
            where += ": " + std::to_string(word(a)) + " against " + std::to_string(word(b));
        }
    }
    return where + "), sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

// What plays: the music (its number, whether it plays, whether it loops)
// and the sound effects that loop (a place's sound).
struct SMusic
{
    int piece = -1;
    bool playing = false;
    bool looping = false;
    std::vector<int> loops;
    bool operator==(const SMusic&) const = default;
};

SMusic Music(CAppMain& app)
{
    SMusic m;
    CAudioManager* audio = app.GetAudioManager();
    if (smart_ptr<CBGMLoader> bgm = audio->GetBGMLoader()) {
        m.piece = bgm->GetCurrent();
        if (CSoundBase* sound = m.piece >= 0 ? bgm->GetSound(m.piece) : nullptr) {
            m.playing = sound->IsPlay();
            m.looping = sound->IsLoopPlay();
        }
    }
    if (smart_ptr<CSELoader> se = audio->GetSELoader())
        for (int n = 0; n < se->GetSize(); ++n)
            if (se->IsLooping(n)) m.loops.push_back(n);
    return m;
}

std::string Describe(const SMusic& m)
{
    std::string d = m.piece < 0 ? std::string("no music")
                                : "music " + std::to_string(m.piece) + (m.playing ? " playing" : " silent") +
                                      (m.looping ? " looping" : " once");
    d += ", looping effects {";
    for (std::size_t i = 0; i < m.loops.size(); ++i)
        d += (i ? " " : "") + std::to_string(m.loops[i]);
    return d + "}";
}

// A waiting page of the unbroken play.
struct SPage
{
    int frame = 0; // of the unbroken run, when its picture was taken
    int line = 0;  // where the page starts in its scenario text
    POINT cursor{0, 0};
    SPicture pictures[2];     // on two frames in a row
    RECT mark{0, 0, 0, 0};    // the page-end mark: left out of the comparisons
    RECT caption{0, 0, 0, 0}; // the testimony's caption: left out too
    bool captionUp = false;
    SMusic music;
    std::vector<unsigned char> save;
};

std::string Describe(const SPage& page, std::size_t index)
{
    return "waiting page " + std::to_string(index) + " (frame " + std::to_string(page.frame) +
           " of the unbroken play, line " + std::to_string(page.line) + ")";
}

int PageLine(CAppMain& app)
{
    CSceneAdventure* scene = Adventure(app);
    smart_ptr<CTextDrawBase> text = scene ? scene->GetDraw().GetTextDraw() : smart_ptr<CTextDrawBase>();
    return text ? text->GetPageContext().GetReadOffset() : -1;
}

// Watches the page-end mark over the frames a waiting page settles: a page
// that waits for a click shows its mark, inside the picture, uncovered and
// blinking (trialtest::PageEndMarkProblem, which needs two frames of the
// wait whose blends lie apart: some pair of the settling frames does).
class MarkWatch
{
  public:
    void Start(CAppMain& app)
    {
        m_bWaits = trialtest::PageWaitsForClick(app);
        m_first = trialtest::PageEndMarkFrame(app);
        m_bSeen = false;
        m_problem = "no second frame looked at";
    }
    void Look(CAppMain& app)
    {
        if (!m_bWaits || m_bSeen) return;
        m_problem = trialtest::PageEndMarkProblem(app, m_first);
        m_bSeen = m_problem.empty();
    }
    // Empty when the page waits for no click or its mark showed.
    std::string Problem() const { return !m_bWaits || m_bSeen ? std::string() : m_problem; }

  private:
    bool m_bWaits = false;
    bool m_bSeen = false;
    trialtest::SPageEndMarkFrame m_first;
    std::string m_problem;
};

// Plays a route with the flow player, stopping at each waiting page: the
// page settles (its page-end mark is watched meanwhile), `atPage` is told on
// two frames in a row (0, then 1: the pictures may be taken there), the
// game is saved through the menu, and `saved` is told when the file is
// written; it may end the run (by closing the window) by returning false.
class PausingPlay
{
  public:
    PausingPlay(AppHarness& h, flowplay::FlowPlayer& player, int& playerFrame)
        : m_h(h), m_player(player), m_nPlayerFrame(playerFrame)
    {
    }

    std::function<void(CAppMain&, int shot)> atPage;
    std::function<bool(CAppMain&)> saved;

    // The page shown now was already stood at (a loaded game's first page).
    void Handled(CAppMain& app) { m_handled.insert(PageKey(app)); }
    // The page-end mark of the page stood at last.
    MarkWatch mark;

    void Step(CAppMain& app, int frame)
    {
        switch (m_phase) {
        case Phase::Play:
            if (WaitsForThePlayer(app) && m_player.Idle() && m_handled.insert(PageKey(app)).second) {
                m_phase = Phase::Settle;
                m_nSince = frame;
                mark.Start(app);
                return;
            }
            m_player(app, m_nPlayerFrame++);
            return;
        case Phase::Settle:
            mark.Look(app);
            if (frame - m_nSince < kSettleFrames) return;
            if (atPage) atPage(app, frame - m_nSince - kSettleFrames);
            if (frame - m_nSince < kSettleFrames + 1) return;
            m_h.Play(frame + 1, "answer yes");
            m_h.Play(frame + 1, "command " + std::to_string(menu::kSave));
            m_phase = Phase::Save;
            m_nSince = frame;
            return;
        case Phase::Save:
            // The box's answer guards the mouse for some frames, and the
            // scene takes no request meanwhile.
            if (app.m_bySaveRequest != 0 || frame - m_nSince < 2) {
                if (frame - m_nSince < kSaveFrames) return;
                ADD_FAILURE() << "the save asked at frame " << m_nSince << " was not carried out";
            }
            m_phase = Phase::Play;
            if (saved && !saved(app)) {
                m_h.Play(frame + 1, "close");
                m_phase = Phase::Ended;
            }
            return;
        case Phase::Ended:
            return;
        }
    }

  private:
    enum class Phase { Play, Settle, Save, Ended };
    AppHarness& m_h;
    flowplay::FlowPlayer& m_player;
    int& m_nPlayerFrame;
    Phase m_phase = Phase::Play;
    int m_nSince = 0;
    std::set<std::pair<const void*, unsigned>> m_handled;
};

// The route played without a break: its waiting pages.
std::vector<SPage> PlayUnbroken(const char* route, bool lose, int frames, bool& ended)
{
    AppHarness h(std::string("save-load-unbroken-") + route);
    apptest::UseDemoData(h);
    flowplay::FlowPlayer player(h, lose);
    int playerFrame = 0;
    PausingPlay play(h, player, playerFrame);
    std::vector<SPage> pages;
    CSaveData before;
    int frame = 0;
    play.atPage = [&](CAppMain& app, int shot) {
        if (shot == 1) {
            pages.back().pictures[1] = Capture(app);
            return;
        }
        SPage page;
        page.frame = frame;
        page.line = PageLine(app);
        const std::string mark = play.mark.Problem();
        EXPECT_TRUE(mark.empty()) << route << ": waiting page " << pages.size() << " (frame " << frame
                                  << ", line " << page.line << "): " << mark;
        page.cursor = h.cursor.position;
        page.pictures[0] = Capture(app);
        page.mark = NextMarkRect(app);
        page.caption = CaptionRect(app);
        page.captionUp = CaptionUp(app);
        page.music = Music(app);
        pages.push_back(std::move(page));
        before = *app.GetSaveData();
    };
    play.saved = [&](CAppMain& app) {
        pages.back().save = h.SaveFileBytes();
        // The play's own snapshot (its save in the lobby) stays the one its
        // load finds.
        *app.GetSaveData() = before;
        return true;
    };
    h.afterFrame = [&](CAppMain& app, int f) {
        frame = f;
        play.Step(app, f);
    };
    const apptest::SRun run = h.Run("", frames);
    EXPECT_TRUE(run.setUp);
    ended = run.ended;
    EXPECT_TRUE(run.log.empty()) << run.log.front();
    return pages;
}

// A side trip from a waiting page of the chained play, once it has saved
// there: the player clicks ▶▶ and lets skip turn the pages for some frames,
// or lets skip run until it ends on the player's turn, or turns pages with
// clicks up to a page wanted, and saves again through the menu; that save is
// loaded into a run of its own, which must show the page the screen showed
// when the menu's command was taken.
struct SDetour
{
    const char* name;
    // The first waiting page this holds for is the one it starts from.
    bool (*from)(CAppMain&);
    // Frames skip is on before the save is asked for. kUntilItEnds: skip
    // runs until it ends on the player's turn, on the page `to` holds for
    // (none: on the page it started from, at once), and that page settles
    // and is saved. 0: no skip, clicks turn the pages up to the page `to`
    // holds for, which is saved.
    int skipFrames;
    bool (*to)(CAppMain&) = nullptr;
};
constexpr int kUntilItEnds = -1;

// The middle of ▶▶, the skip button of the message window, and its
// rectangle (lit while skip is on); the picture above the message window
// and its name plate.
constexpr POINT kSkipButton{542, 292};
constexpr RECT kSkipButtonRect{522, 272, 562, 312};
constexpr RECT kAboveTheWindow{0, 0, 640, 286};

struct SRoute
{
    const char* name;
    bool lose;
    int frames; // of the unbroken play, pauses included
    std::vector<SDetour> detours;
};

bool OnPage(CAppMain& app, const char* command)
{
    CSceneAdventure* scene = Adventure(app);
    return scene && flowplay::FlowPlayer::PageHas(*scene, command);
}
// A page of the testimony (its caption up), a statement of the
// cross-examination, its last statement, a court page of neither in the
// message window (whose ▶▶ skips; the full-screen pages have none), each
// waiting for a click.
constexpr int kWindowInterface = 1;
bool InTestimony(CAppMain& app)
{
    return CaptionUp(app) && trialtest::PageWaitsForClick(app);
}
bool OnStatement(CAppMain& app)
{
    return (OnPage(app, "OrderCursorStart") || OnPage(app, "OrderCursorShow") ||
            OnPage(app, "OrderCursorEnd")) &&
           trialtest::PageWaitsForClick(app);
}
bool OnLastStatement(CAppMain& app)
{
    return OnPage(app, "OrderCursorEnd") && trialtest::PageWaitsForClick(app);
}
// The judge's page after the last statement, which starts the testimony
// again: the statements' panels put away, no witness leaving.
bool OnTestimonyEnd(CAppMain& app)
{
    return OnPage(app, "OrderCursorHide") && OnPage(app, "HideShake") && !OnPage(app, "StandCharaOut");
}
// The lobby's page, its menu up.
bool InLobby(CAppMain& app)
{
    return OnPage(app, "StartQuest");
}
bool InCourt(CAppMain& app)
{
    CSceneAdventure* scene = Adventure(app);
    return scene && scene->GetDraw().GetInterfaceNo() == kWindowInterface && !CaptionUp(app) &&
           !OnStatement(app) && !OnPage(app, "StartQuest") && trialtest::PageWaitsForClick(app);
}

int SavedLine(const std::vector<unsigned char>& save)
{
    // Line: the int at byte 250 (CSaveData.h).
    constexpr std::size_t kLineAt = 250;
    if (save.size() < kLineAt + 4) return -1;
    return static_cast<int>(save[kLineAt] | save[kLineAt + 1] << 8 | save[kLineAt + 2] << 16 |
                            static_cast<unsigned>(save[kLineAt + 3]) << 24);
}

// A new run of the program that loads the save file from the title's menu:
// the logo and the opening demo skipped with Enter, ファイル → ロード answered
// Yes, and the loaded page left to settle. Step is told each frame until
// it returns true: the loaded game waits on its page, settled, its
// page-end mark watched meanwhile.
class TitleLoad
{
  public:
    TitleLoad(AppHarness& h, POINT cursor) : m_h(h), m_cursor(cursor) {}

    MarkWatch mark;

    bool Step(CAppMain& app, int frame)
    {
        const int scene = app.GetSceneControl() ? app.GetSceneControl()->GetSceneNo() : -1;
        switch (m_stage) {
        case Stage::Start:
            // The pointer stands where the player left it (a list shows the
            // item under it raised).
            if (frame == 0)
                m_h.Play(frame + 1, "mouse " + std::to_string(m_cursor.x) + " " + std::to_string(m_cursor.y));
            if (scene == kLogo || scene == kOpeningDemo) {
                m_h.Play(frame + 1, frame % 2 == 0 ? "key 28 down" : "key 28 up");
            } else if (scene == kTitle) {
                m_h.Play(frame + 1, "key 28 up");
                m_stage = Stage::Title;
                m_nSince = frame;
            }
            return false;
        case Stage::Title:
            if (frame - m_nSince < 30) return false;
            m_h.Play(frame + 1, "answer yes");
            m_h.Play(frame + 1, "command " + std::to_string(menu::kLoad));
            m_stage = Stage::Load;
            return false;
        case Stage::Load:
            if (!WaitsForThePlayer(app)) {
                m_nSettled = -1;
                return false;
            }
            if (m_nSettled < 0) {
                m_nSettled = frame;
                mark.Start(app);
            }
            mark.Look(app);
            if (frame - m_nSettled < kSettleFrames) return false;
            m_stage = Stage::Done;
            return true;
        case Stage::Done:
            return false;
        }
        return false;
    }
    bool Done() const { return m_stage == Stage::Done; }

  private:
    enum class Stage { Start, Title, Load, Done };
    AppHarness& m_h;
    POINT m_cursor;
    Stage m_stage = Stage::Start;
    int m_nSince = 0;
    int m_nSettled = -1;
};

// What a detour left: the page the screen showed when its save was carried
// out, settled.
struct SDetourPage
{
    const SDetour* detour = nullptr;
    std::size_t from = 0; // the waiting page it started from
    SPage page;
    // The page saved turns by itself (a shout, a banner): the loaded game
    // shows it again, and waits on the page after it.
    bool turnsItself = false;
    // Saved while skipping: the picture then is compared in the message
    // window only (the panels, faces and pictures were still coming in).
    bool windowOnly = false;
};

// Runs a detour from the page the chained play stands at, after its save:
// Step is told each frame until it returns true (the run may then end).
class DetourPlay
{
  public:
    DetourPlay(AppHarness& h, const SDetour& detour, SDetourPage& out) : m_h(h), m_detour(detour), m_out(out)
    {
    }

    bool Step(CAppMain& app, int frame)
    {
        CSceneAdventure* scene = Adventure(app);
        if (!scene) return Fail("the adventure scene has gone");
        CMyScenarioDraw& draw = scene->GetDraw();
        // The button pushed in the frame before goes up in this one.
        if (m_bRelease) {
            m_h.Play(frame + 1, "left up");
            m_bRelease = false;
        }
        // The page drawn in this frame: the page-start context that the
        // move of the frame before left (this frame's move may have turned
        // it since).
        const int drawn = m_nLineAfterMove;
        m_nLineAfterMove = PageLine(app);
        switch (m_phase) {
        case Phase::Start:
            m_nSince = frame;
            m_nStartLine = PageLine(app);
            if (m_detour.skipFrames != 0) {
                // The pointer onto ▶▶, a click there a few frames later (a
                // button takes a push that comes while the pointer is over
                // it); the pointer stays.
                m_h.Play(frame + 1,
                         "mouse " + std::to_string(kSkipButton.x) + " " + std::to_string(kSkipButton.y));
                m_phase = Phase::Skipping;
            } else {
                m_phase = Phase::Turning;
            }
            return false;
        case Phase::Skipping:
            if (frame - m_nSince == kPressAfter) {
                m_h.Play(frame + 1, "left down");
                m_bRelease = true;
            }
            if (m_detour.skipFrames == kUntilItEnds) {
                // Skip ends on the player's turn; the page then waits for
                // the player, settles and is saved.
                if (frame - m_nSince <= kPressAfter + 1) return false;
                if (frame - m_nSince > kMaxRunFrames / 4)
                    return Fail("skip did not end on the player's turn");
                if (!HasWaited(app, frame, kSettleFrames)) return false;
                if (m_detour.to ? !m_detour.to(app) : PageLine(app) != m_nStartLine)
                    return Fail("skip ended on another page than the player's turn wanted, line " +
                                std::to_string(PageLine(app)));
                return AskSave(frame);
            }
            if (frame - m_nSince == kPressAfter + 2 && !DrawFields::Skip(draw))
                return Fail("a click on the skip button did not turn skip on");
            if (frame - m_nSince < kPressAfter + m_detour.skipFrames) return false;
            return AskSave(frame);
        case Phase::Turning:
            // A click on the picture every ten frames while the game waits,
            // until the page wanted waits; it settles, then it is saved.
            if (frame - m_nSince > kMaxRunFrames / 4) return Fail("the page wanted did not come");
            if (!HasWaited(app, frame, 0)) return false;
            if (!m_detour.to(app)) {
                if ((frame - m_nWaitingSince) % 10 == 9) {
                    m_h.Play(frame + 1, "mouse 320 240");
                    m_h.Play(frame + 1, "left down");
                    m_bRelease = true;
                }
                return false;
            }
            if (!HasWaited(app, frame, kSettleFrames)) return false;
            return AskSave(frame);
        case Phase::Saving:
            // The menu's command is taken at the end of the next frame, as
            // a player's is: the game stands still on the picture of that
            // frame.
            if (frame == m_nSince + 1) {
                Look(app, frame);
                m_out.page.line = drawn;
                m_out.turnsItself = DrawFields::Lock(draw) > 0;
                m_out.windowOnly = m_detour.skipFrames > 0;
            }
            if (app.m_bySaveRequest != 0 || frame - m_nSince < 2) {
                if (frame - m_nSince < kSaveFrames) return false;
                return Fail("the save was not carried out");
            }
            // The page saved is the one the screen showed when the save was
            // asked for.
            m_out.page.save = m_h.SaveFileBytes();
            m_nSavedLine = SavedLine(m_out.page.save);
            EXPECT_EQ(m_nSavedLine, m_out.page.line)
                << m_detour.name << ": the save keeps another page than the one the screen showed";
            if (m_detour.skipFrames > 0) {
                m_phase = Phase::Done;
                return true;
            }
            m_nSince = frame;
            m_phase = Phase::Settling;
            return false;
        case Phase::Settling:
            if (frame - m_nSince > kMaxRunFrames / 10) return Fail("the page saved did not settle");
            if (!HasWaited(app, frame, kSettleFrames)) return false;
            EXPECT_EQ(PageLine(app), m_nSavedLine) << m_detour.name << ": the page saved did not stay";
            Look(app, frame);
            m_phase = Phase::Done;
            return true;
        case Phase::Done:
            return true;
        }
        return true;
    }

  private:
    enum class Phase { Start, Skipping, Turning, Saving, Settling, Done };
    static constexpr int kPressAfter = 3;

    // Whether the game has waited for the player `frames` frames in a row.
    bool HasWaited(CAppMain& app, int frame, int frames)
    {
        if (!WaitsForThePlayer(app)) {
            m_nWaitingSince = -1;
            return false;
        }
        if (m_nWaitingSince < 0) m_nWaitingSince = frame;
        return frame - m_nWaitingSince >= frames;
    }
    // The page shown: its picture, what blinks on it, its music.
    void Look(CAppMain& app, int frame)
    {
        m_out.page.frame = frame;
        m_out.page.cursor = m_h.cursor.position;
        m_out.page.pictures[0] = m_out.page.pictures[1] = Capture(app);
        m_out.page.mark = NextMarkRect(app);
        m_out.page.caption = CaptionRect(app);
        m_out.page.captionUp = CaptionUp(app);
        m_out.page.music = Music(app);
    }
    bool AskSave(int frame)
    {
        m_nWaitingSince = -1;
        m_h.Play(frame + 1, "answer yes");
        m_h.Play(frame + 1, "command " + std::to_string(menu::kSave));
        m_nSince = frame;
        m_phase = Phase::Saving;
        return false;
    }
    bool Fail(const std::string& what)
    {
        ADD_FAILURE() << m_detour.name << ": " << what;
        m_out.page.save.clear();
        m_phase = Phase::Done;
        return true;
    }

    AppHarness& m_h;
    const SDetour& m_detour;
    SDetourPage& m_out;
    Phase m_phase = Phase::Start;
    int m_nSince = 0;
    int m_nWaitingSince = -1;
    int m_nSavedLine = -1;
    int m_nStartLine = -1;
    int m_nLineAfterMove = -1;
    bool m_bRelease = false;
};

void WriteSaveFile(AppHarness& h, const std::vector<unsigned char>& save)
{
    std::ofstream(h.Dir() / "savedata.dat", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(save.data()), static_cast<std::streamsize>(save.size()));
}

void ExpectEveryPageLoadsAsItWasAndPlaysOn(const SRoute& route)
{
    bool unbrokenEnded = false;
    const std::vector<SPage> pages = PlayUnbroken(route.name, route.lose, route.frames, unbrokenEnded);
    ASSERT_TRUE(unbrokenEnded) << "the unbroken play did not reach its end";
    ASSERT_FALSE(pages.empty());
    const std::string folder = ScratchPath(std::string("save-load/") + route.name);
    std::filesystem::remove_all(folder);

    AppHarness h(std::string("save-load-chained-") + route.name);
    apptest::UseDemoData(h);
    flowplay::FlowPlayer player(h, route.lose);
    int playerFrame = 0;
    std::optional<CSaveData> ownSave; // the play's own snapshot, once it saved
    int failures = 0;
    std::size_t next = 0; // the next waiting page
    std::vector<bool> detoured(route.detours.size(), false);

    // A loaded page against a page of an unbroken play: its line, caption,
    // picture and music.
    const auto expectSame = [&](CAppMain& app, const SPage& page, const std::string& what, const char* how,
                                bool music, std::vector<RECT> leftOut = {}) {
        EXPECT_EQ(PageLine(app), page.line) << route.name << ": " << what << " " << how;
        EXPECT_EQ(CaptionUp(app), page.captionUp)
            << route.name << ": " << what << " " << how << ": the testimony's caption";
        if (music) {
            const SMusic now = Music(app);
            EXPECT_TRUE(now == page.music)
                << route.name << ": " << what << " " << how << ": " << Describe(now)
                << ", where the play had " << Describe(page.music);
        }
        const SPicture got = Capture(app);
        leftOut.insert(leftOut.end(), {page.mark, page.caption, CaptionRect(app)});
        const SDifference d = Compare(page.pictures[0], got, leftOut);
        if (d.count == 0 || Compare(page.pictures[1], got, leftOut).count == 0) return;
        ++failures;
        std::string name = what;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
            '-');
        WritePng(page.pictures[0], folder + "/" + name + "-unbroken.png");
        WritePng(got, folder + "/" + name + "-" + how + ".png");
        ADD_FAILURE() << route.name << ": " << what << " " << how << ": " << d.count
                      << " pixels differ from the unbroken play's, within (" << d.bounds.left << ","
                      << d.bounds.top << ")-(" << d.bounds.right << "," << d.bounds.bottom << "); see "
                      << folder << "/" << name << "-*.png";
    };
    const auto pageName = [&](std::size_t index) {
        char name[64];
        std::snprintf(name, sizeof name, "page %03zu", index);
        return std::string(name) + " (" + Describe(pages[index], index) + ")";
    };

    // A detour's save, loaded into a run of its own.
    const auto loadDetour = [&](const SDetourPage& d) {
        const std::string what = std::string("detour ") + d.detour->name + " from " + pageName(d.from);
        WriteSaveFile(h, d.page.save);
        TitleLoad load(h, d.page.cursor);
        int firstLine = -1; // the first page the loaded game shows
        h.afterFrame = [&](CAppMain& app, int frame) {
            if (firstLine < 0 && app.GetSceneControl() && app.GetSceneControl()->GetSceneNo() == kAdventure)
                firstLine = PageLine(app);
            if (!load.Step(app, frame)) return;
            h.Play(frame + 1, "close");
            EXPECT_EQ(firstLine, d.page.line) << route.name << ": " << what << ": the page loaded";
            // A page that turns by itself was shown again, and the game
            // went on from it.
            if (d.turnsItself) return;
            if (d.windowOnly)
                expectSame(app, d.page, what, "loaded", true, {kAboveTheWindow, kSkipButtonRect});
            else
                expectSame(app, d.page, what, "loaded", true);
            const std::string mark = load.mark.Problem();
            EXPECT_TRUE(mark.empty()) << route.name << ": " << what << " loaded: " << mark;
        };
        const apptest::SRun run = h.Run("", kMaxRunFrames);
        EXPECT_TRUE(load.Done()) << route.name << ": " << what << " did not come back to a waiting page";
        EXPECT_TRUE(run.log.empty()) << route.name << ": " << what << ": " << run.log.front();
    };

    // One run of the program per stretch of the route: the first from the
    // logo, each other one from the title's load of the last page saved; each
    // ends when it has saved on the next waiting page, the last at the
    // route's end.
    for (bool atEnd = false; !atEnd && failures < 3;) {
        const bool loading = next > 0;
        PausingPlay play(h, player, playerFrame);
        std::optional<TitleLoad> load;
        if (loading) load.emplace(h, pages[next - 1].cursor);
        int ownSaveAt = -1;
        bool closed = false, beyond = false, detourEnded = false;
        std::optional<DetourPlay> detour;
        SDetourPage detourPage;
        play.atPage = [&](CAppMain& app, int shot) {
            if (shot != 0 || next >= pages.size()) return;
            expectSame(app, pages[next], pageName(next), "played-on", false);
        };
        play.saved = [&](CAppMain& app) {
            if (next >= pages.size()) {
                ADD_FAILURE() << route.name
                              << ": the chained play waits on a page the unbroken play did not, "
                              << "after its " << pages.size() << " waiting pages: line " << PageLine(app);
                beyond = true;
                closed = true;
                return false;
            }
            const std::vector<unsigned char> save = WithoutDeadLayers(h.SaveFileBytes());
            EXPECT_TRUE(save == WithoutDeadLayers(pages[next].save))
                << route.name << ": " << Describe(pages[next], next)
                << ": the save file differs from the unbroken play's at "
                << FirstDifference(WithoutDeadLayers(pages[next].save), save);
            // The first detour that starts from this page, if any, before the
            // run ends.
            for (std::size_t k = 0; k < route.detours.size() && !detour; ++k) {
                if (detoured[k] || !route.detours[k].from(app)) continue;
                detoured[k] = true;
                detourPage.detour = &route.detours[k];
                detourPage.from = next;
                detour.emplace(h, route.detours[k], detourPage);
            }
            ++next;
            closed = true;
            if (detour) return true;
            return false; // this run ends; the next one loads the file
        };
        h.afterFrame = [&](CAppMain& app, int frame) {
            if (load && !load->Done()) {
                if (!load->Step(app, frame)) return;
                const std::size_t index = next - 1;
                expectSame(app, pages[index], pageName(index), "loaded", true);
                const std::string mark = load->mark.Problem();
                EXPECT_TRUE(mark.empty()) << route.name << ": " << pageName(index) << " loaded: " << mark;
                // The game goes on as the unbroken one, with the play's own
                // snapshot in memory.
                if (ownSave) *app.GetSaveData() = *ownSave;
                player.ContinueIn(Adventure(app)->GetDraw());
                play.Handled(app);
                return;
            }
            if (detour) {
                if (!detourEnded && detour->Step(app, frame)) {
                    detourEnded = true;
                    h.Play(frame + 1, "close");
                }
                return;
            }
            const bool savedBefore = player.Done().count("save") != 0;
            play.Step(app, frame);
            // The play's own save (in the lobby): its snapshot, once the
            // scene has carried it out.
            if (!savedBefore && player.Done().count("save")) ownSaveAt = frame;
            if (ownSaveAt >= 0 && frame > ownSaveAt + 1 && app.m_bySaveRequest == 0) {
                ownSave = *app.GetSaveData();
                ownSaveAt = -1;
            }
        };
        const apptest::SRun run = h.Run("", kMaxRunFrames);
        ASSERT_TRUE(run.setUp);
        EXPECT_TRUE(run.log.empty()) << route.name << ": " << run.log.front();
        if (load && !load->Done()) {
            ADD_FAILURE() << route.name << ": the game saved on " << Describe(pages[next - 1], next - 1)
                          << " did not come back to a waiting page";
            break;
        }
        if (!run.ended) {
            ADD_FAILURE() << route.name << ": a run stopped after " << run.framesRun << " frames";
            break;
        }
        if (beyond) break;
        if (!closed) {
            // The route's end: quit on the title.
            atEnd = true;
            EXPECT_EQ(run.frames.back().scene, kTitle) << route.name;
            break;
        }
        if (detour && !detourPage.page.save.empty()) loadDetour(detourPage);
        // The program wrote the save file again as it ended; the next run
        // loads the page's save (the unbroken play's, which this run's
        // matched).
        WriteSaveFile(h, pages[next - 1].save);
    }
    EXPECT_EQ(next, pages.size()) << route.name << ": waiting pages of the chained play";
    for (std::size_t k = 0; k < route.detours.size(); ++k)
        EXPECT_TRUE(detoured[k]) << route.name << ": no waiting page for the detour "
                                 << route.detours[k].name;
}

// The unbroken own flow runs about 4,000 frames and stands still about 50 at
// each waiting page. Its detours save with skip on within the testimony and
// on a court page; save where skip ended on the player's turn: at once on a
// statement of the cross-examination and in the lobby, and on the first
// statement after skip ran there from the testimony (each saved page with
// its panels, the gauge in its place); and save the judge's page that ends
// the testimony and starts it again.
TEST(SaveAndLoad, EveryWaitingPageOfTheOwnFlowLoadsAsItWasAndPlaysOnToTheEnd)
{
    ExpectEveryPageLoadsAsItWasAndPlaysOn(
        SRoute{"own-flow",
               false,
               20000,
               {{"testimony-end", OnLastStatement, 0, OnTestimonyEnd},
                {"skip-in-testimony", InTestimony, 3},
                {"skip-on-a-statement", OnStatement, kUntilItEnds},
                {"skip-on-court-page", InCourt, 4},
                {"skip-from-testimony-to-a-statement", InTestimony, kUntilItEnds, OnStatement},
                {"skip-in-the-lobby", InLobby, kUntilItEnds}}});
}

TEST(SaveAndLoad, EveryWaitingPageOfThePlayLostByTheGaugeLoadsAsItWasAndPlaysOnToTheEnd)
{
    ExpectEveryPageLoadsAsItWasAndPlaysOn(SRoute{"lose-by-gauge",
                                                 true,
                                                 15000,
                                                 {{"skip-on-court-page", InCourt, 2},
                                                  {"skip-in-testimony", InTestimony, 5},
                                                  {"skip-on-a-statement", OnStatement, kUntilItEnds}}});
}

// A scenario of a game's own may carry a "<FONT size=...>" span across page
// breaks. Here the span opens on a page and closes two pages later; the
// page between starts inside it (its base size the layout's, its current
// size twice that) and draws a glyph in a size relative to the base, the
// page after the span stands outside it. A game saved on the page inside
// the span and loaded from the title in a new run shows that page and the
// two after it as the unbroken play did: the same picture, the glyphs in
// the same places. The span's pages stand in the interface the part opens
// in, or in another interface of another text size that a page before the
// span switches to: the loaded game opens the part in the first one again
// and reads its way to the saved page before it takes the saved interface,
// yet "</FONT>" must give back the size the span's own interface had.
namespace fontspan {

// The demo's full-screen layout, which the part opens in: "#mes_fontsize
// 24" sets the base size and the line height, the size plus the line
// spacing that stands then (2, the context's own: "#mes_Height 4", the
// layout's spacing, comes after it).
constexpr int kBase = 24, kLineHeight = kBase + 2, kSpacing = 4;
// The fake font's glyph of size s is s + 3 high.
constexpr int Height(int size)
{
    return size + 3;
}

// The window interface's layout, which the test gives a text size of its
// own.
constexpr const char* kWindowLayout = "data/interface/layout/layout_define_window.txt";

struct SCase
{
    const char* name;
    // 0: the span's pages stand in the interface the part opens in. Else
    // the size of the window interface's layout ("#mes_fontsize"), which
    // the page before the span's first switches to ("<ChangeInterface 1>",
    // not on the part's first page, whose commands run as the part opens,
    // in the loaded game too).
    int windowFontSize;
};

// The base size and line height of the span's pages. The switch gives
// both of the text's contexts the layout's size as base and current size,
// and the line height that size plus the contexts' line spacing, which the
// switch leaves as the part's opening gave it (the full-screen layout's
// "#mes_Height 4").
struct SSizes
{
    int base, lineHeight;
};
SSizes SpanSizes(const SCase& c)
{
    if (c.windowFontSize == 0) return SSizes{kBase, kLineHeight};
    return SSizes{c.windowFontSize, c.windowFontSize + kSpacing};
}

// The pages before the span's first.
std::vector<const char*> PagesBefore(const SCase& c)
{
    if (c.windowFontSize == 0) return {};
    return {"x<HR>", "<ChangeInterface 1>y<HR>"};
}

std::string Scenario(const SCase& c)
{
    std::string text;
    for (const char* line : PagesBefore(c))
        text += std::string(line) + "\r\n";
    for (const char* line : {"a<FONT size=\"2\">b<HR>", "c<FONT size=\"1\">d</FONT>e<BR>f<HR>",
                             "g</FONT>h<BR>i<HR>", "j<BR>k<HR>", "end<HR>"})
        text += std::string(line) + "\r\n";
    return text;
}

// A page the play stood at, once it had settled.
struct SShown
{
    int line = 0;
    SPicture picture;
    RECT mark{0, 0, 0, 0};
    std::vector<RECT> glyphs;
};

// Turns each page with a click once it waits for the player and has
// settled, after taking what it shows; on the page numbered saveOn (from 0)
// the game is saved through the menu first. The run is closed once `last`
// pages were taken.
class PageTurner
{
  public:
    PageTurner(AppHarness& h, int saveOn, std::size_t last) : m_h(h), m_nSaveOn(saveOn), m_nLast(last) {}

    std::vector<SShown> pages;
    std::vector<unsigned char> save;

    void Step(CAppMain& app, int frame)
    {
        switch (m_phase) {
        case Phase::Wait:
            if (!WaitsForThePlayer(app) || PageKey(app) == m_key) return;
            m_key = PageKey(app);
            m_nSince = frame;
            m_phase = Phase::Settle;
            return;
        case Phase::Settle: {
            if (frame - m_nSince < kSettleFrames) return;
            SShown page;
            page.line = PageLine(app);
            page.picture = Capture(app);
            page.mark = NextMarkRect(app);
            page.glyphs = Adventure(app)->GetDraw().GetTextDraw()->GetGlyphList();
            pages.push_back(std::move(page));
            if (static_cast<int>(pages.size()) - 1 == m_nSaveOn) {
                m_h.Play(frame + 1, "answer yes");
                m_h.Play(frame + 1, "command " + std::to_string(menu::kSave));
                m_nSince = frame;
                m_phase = Phase::Save;
                return;
            }
            m_phase = Phase::Turn;
            return;
        }
        case Phase::Save:
            if (app.m_bySaveRequest != 0 || frame - m_nSince < 2) {
                if (frame - m_nSince < kSaveFrames) return;
                ADD_FAILURE() << "the save asked at frame " << m_nSince << " was not carried out";
            }
            save = m_h.SaveFileBytes();
            m_phase = Phase::Turn;
            return;
        case Phase::Turn:
            if (!WaitsForThePlayer(app)) return;
            if (pages.size() >= m_nLast) {
                m_h.Play(frame + 1, "close");
                m_phase = Phase::Ended;
                return;
            }
            m_h.Play(frame + 1, "left down");
            m_phase = Phase::Release;
            return;
        case Phase::Release: // the button let go in the frame after it went down
            m_h.Play(frame + 1, "left up");
            m_phase = Phase::Wait;
            return;
        case Phase::Ended:
            return;
        }
    }

  private:
    enum class Phase { Wait, Settle, Save, Turn, Release, Ended };
    AppHarness& m_h;
    int m_nSaveOn;
    std::size_t m_nLast;
    Phase m_phase = Phase::Wait;
    int m_nSince = 0;
    std::pair<const void*, unsigned> m_key{nullptr, 0};
};

// The demo data with the trial's scenario replaced by the span's, and the
// window interface's layout in the case's size.
void UseSpanScenario(AppHarness& h, const SCase& c)
{
    std::filesystem::remove_all(h.Dir() / "data");
    apptest::MirrorFolder(BuildPath("demo-out"), h.Dir(),
                          {"savedata.dat", "data/scenario/dorvenka_trial.html", kWindowLayout});
    h.WriteFile("data/scenario/dorvenka_trial.html", Scenario(c));
    const std::vector<unsigned char> bytes = apptest::ReadBytes(BuildPath("demo-out/") + kWindowLayout);
    std::string layout(bytes.begin(), bytes.end());
    if (c.windowFontSize != 0) {
        const std::string size = "#mes_fontsize 24";
        const std::size_t at = layout.find(size);
        ASSERT_NE(at, std::string::npos) << "the demo's window layout sets no size";
        layout.replace(at, size.size(), "#mes_fontsize " + std::to_string(c.windowFontSize));
    }
    h.WriteFile(kWindowLayout, layout);
}

// What the rules of the layout give a page of two lines: the glyphs'
// heights, and the lines' heights (each the tallest glyph's or the line
// height, whichever is more). The glyphs stand on the bottom of their line;
// the second line begins below the first and the line spacing.
struct SExpected
{
    const char* page;
    std::vector<int> heights;
    int firstLine, secondLine;
};

void ExpectLaidOut(const SShown& shown, const SExpected& expected, const char* how)
{
    SCOPED_TRACE(std::string(expected.page) + " " + how);
    ASSERT_EQ(shown.glyphs.size(), expected.heights.size());
    for (std::size_t i = 0; i < shown.glyphs.size(); ++i)
        EXPECT_EQ(shown.glyphs[i].bottom - shown.glyphs[i].top, expected.heights[i]) << "glyph " << i;
    EXPECT_EQ(shown.glyphs.front().bottom, expected.firstLine) << "the first line's bottom";
    EXPECT_EQ(shown.glyphs.back().bottom, expected.firstLine + kSpacing + expected.secondLine)
        << "the second line's bottom";
}

} // namespace fontspan

TEST(SaveAndLoad, APageInsideAFontSpanLoadsInTheSpansSizesAndPlaysOnAsItWas)
{
    using namespace fontspan;
    const SCase cases[] = {
        {"opening-interface", 0},
        {"window-interface-20", 20},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The page inside the span, which is saved: the one after the span's
        // first.
        const std::size_t inside = PagesBefore(c).size() + 1;
        // The page inside: "c", "d" in size "1" (3/2 of the base), "e", then
        // "f" on the second line, all but "d" in the span's size "2" (twice
        // the base); the next: "g" in the span's size, "h" and "i" in the
        // base; the one after: "j" and "k" in the base on two lines.
        const SSizes sizes = SpanSizes(c);
        const int line = sizes.lineHeight;
        const int span = Height(2 * sizes.base), base = Height(sizes.base),
                  relative = Height(3 * sizes.base / 2);
        const SExpected expected[] = {
            {"the page inside the span",
             {span, relative, span, span},
             std::max(span, line),
             std::max(span, line)},
            {"the span's last page", {span, base, base}, std::max(span, line), std::max(base, line)},
            {"the page after the span", {base, base}, std::max(base, line), std::max(base, line)},
        };

        AppHarness unbroken(std::string("font-span-unbroken-") + c.name);
        ASSERT_NO_FATAL_FAILURE(UseSpanScenario(unbroken, c));
        apptest::StartAt(unbroken, kAdventure);
        PageTurner played(unbroken, static_cast<int>(inside), inside + 3);
        unbroken.afterFrame = [&](CAppMain& app, int frame) { played.Step(app, frame); };
        const apptest::SRun first = unbroken.Run("1 mouse 320 300\n", 2000);
        ASSERT_TRUE(first.setUp);
        EXPECT_TRUE(first.log.empty()) << first.log.front();
        ASSERT_EQ(played.pages.size(), inside + 3);
        ASSERT_FALSE(played.save.empty());
        for (std::size_t i = 0; i < 3; ++i)
            ExpectLaidOut(played.pages[inside + i], expected[i], "in the unbroken play");

        AppHarness loaded(std::string("font-span-loaded-") + c.name);
        ASSERT_NO_FATAL_FAILURE(UseSpanScenario(loaded, c));
        loaded.WriteFile("savedata.dat", std::string(played.save.begin(), played.save.end()));
        // The title: ファイル → ロード, answered Yes.
        apptest::StartAt(loaded, kTitle);
        PageTurner replayed(loaded, -1, 3);
        loaded.afterFrame = [&](CAppMain& app, int frame) { replayed.Step(app, frame); };
        const apptest::SRun second = loaded.Run(
            "1 mouse 320 300\n30 answer yes\n30 command " + std::to_string(menu::kLoad) + "\n", 2000);
        ASSERT_TRUE(second.setUp);
        EXPECT_TRUE(second.log.empty()) << second.log.front();
        ASSERT_EQ(replayed.pages.size(), 3u);
        for (std::size_t i = 0; i < replayed.pages.size(); ++i) {
            const SShown& got = replayed.pages[i];
            const SShown& want = played.pages[inside + i];
            SCOPED_TRACE(expected[i].page);
            EXPECT_EQ(got.line, want.line);
            ExpectLaidOut(got, expected[i], "after the load");
            const SDifference d = Compare(want.picture, got.picture, {want.mark, got.mark});
            if (d.count == 0) continue;
            const std::string name = ScratchPath(std::string("save-load/font-span/") + c.name + "/page-" +
                                                 std::to_string(i + 1) + "-");
            WritePng(want.picture, name + "unbroken.png");
            WritePng(got.picture, name + "loaded.png");
            ADD_FAILURE() << d.count << " pixels differ from the unbroken play's within (" << d.bounds.left
                          << "," << d.bounds.top << ")-(" << d.bounds.right << "," << d.bounds.bottom
                          << "); see " << name << "*.png";
        }
    }
}

} // namespace

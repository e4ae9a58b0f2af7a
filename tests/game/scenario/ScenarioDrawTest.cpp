// The game's scenario draw frame by frame: inspection by mask colour, the
// page and input locks, game over, the standing characters, the mouse wheel
// and the trial events sent from inside the object walk.
#include "ScenarioDrawTestSupport.h"

#include "../app/AppHarness.h"
#include "fakes/LoadTable.h"
#include "platform/audio/SoundDevice.h"
#include "platform/window/Messages.h"
#include "sound/SoundTestSupport.h"

#include <algorithm>
#include <functional>

using namespace scenariodrawtest;

namespace {

class ScenarioDraw : public ScenarioDrawTest
{
  protected:
    // A background list of `count` masks of the surface type, size x size,
    // each filled with the colour; entry `empty` (when given) holds no
    // picture.
    void UseMasks(int count, int type, int size, COLORREF colour, int empty = -1)
    {
        draw->SetBGLoader(smart_ptr<CPlaneLoaderBasePre>(new fakes::PlaneLoader(count, [=, this](int n) {
            if (n == empty) return std::unique_ptr<CPlaneBase>(new CFastPlane);
            std::unique_ptr<CFastPlane> mask = MakePlane(type, size, size);
            mask->SetFillColor(colour);
            mask->Clear();
            return std::unique_ptr<CPlaneBase>(std::move(mask));
        })));
    }
    // The label of a click on the mask: the pixel under the click compared with
    // the 12 inspection colours, each reduced to what the screen holds (565:
    // red and blue to 5 bits, green to 6), not to what the mask holds.
    void ExpectInspection(int screenType, int maskType, COLORREF colour, const std::string& label)
    {
        std::unique_ptr<CFastPlane> screen = MakePlane(screenType, 640, 480);
        UseMasks(4, maskType, 32, colour);
        draw->Run("AddMask 2");
        draw->Run("ClickImage");
        mouse->Set(5, 7, 2);
        mouse->Update();
        draw->OnMove(screen.get());
        mouse->Set(5, 7, 0);
        mouse->Update();
        ASSERT_FALSE(draw->labels.empty()) << label;
        EXPECT_EQ(draw->labels.back(), label);
        EXPECT_FALSE(draw->inspectArmed);
        EXPECT_TRUE(draw->m_bShow);
        EXPECT_TRUE(draw->m_bShowWindow);
        EXPECT_EQ(draw->inputResumeFrames, 9) << "10 frames, counting the frame of the click";
        draw->labels.clear();
    }
};

// The 12 inspection colours (red in the low byte) and the digits of their
// labels.
struct InspectColour
{
    COLORREF value;
    const char* digits;
};
constexpr InspectColour kInspectColours[] = {
    {0x0000FF, "FF0000"}, {0x00FF00, "00FF00"}, {0xFF0000, "0000FF"}, {0x00FFFF, "FFFF00"},
    {0xFFFF00, "00FFFF"}, {0xFF00FF, "FF00FF"}, {0x0088FF, "FF8800"}, {0x8800FF, "FF0088"},
    {0xFF8800, "0088FF"}, {0x0080FF, "FF8000"}, {0xFF8000, "0080FF"}, {0x8000FF, "FF0080"},
};

// A game object that runs a function each frame step.
class CallbackObject : public CGameObject
{
  public:
    explicit CallbackObject(std::function<void()> f) : m_f(std::move(f)) {}
    void OnFrame() override
    {
        if (m_f) m_f();
    }

  private:
    std::function<void()> m_f;
};

// Builds the WM_MOUSEWHEEL wParam of a wheel delta.
WPARAM Wheel(int delta)
{
    return static_cast<WPARAM>(static_cast<DWORD>(static_cast<WORD>(static_cast<short>(delta))) << 16);
}

} // namespace

// Each inspection colour read from the mask under the click gives its label,
// on a 16-bit (565) and on a 32-bit screen; a colour of none gives FF00FF.
TEST_F(ScenarioDraw, InspectionLabelsByMaskColour)
{
    draw->jump = false;
    draw->SetSceneName("hall");
    for (int type : {3, 7}) {
        SCOPED_TRACE(type);
        for (const InspectColour& c : kInspectColours)
            ExpectInspection(type, type, c.value, std::string("INSPECT_hall_") + c.digits);
        ExpectInspection(type, type, RGB(0x12, 0x34, 0x56), "INSPECT_hall_FF00FF");
        ExpectInspection(type, type, RGB(0, 0, 0), "INSPECT_hall_FF00FF");
    }
}

// A mask of another precision than the screen's: the colours are reduced to
// the screen's. On a 565 screen a 32-bit mask of pure red (0x0000FF) matches
// nothing (red 0xFF becomes 0xF8), while its reduced value 0x0000F8 matches
// (and 0xFFFF00 becomes 0xF8FC00);
// on a 32-bit screen a 565 mask's red reads 0xF8 and matches nothing.
TEST_F(ScenarioDraw, InspectionComparesAtTheScreensPrecisionNotTheMasks)
{
    draw->jump = false;
    draw->SetSceneName("hall");
    const struct
    {
        int screen, mask;
        COLORREF colour;
        const char* digits;
    } cases[] = {
        {3, 7, 0x0000FF, "FF00FF"}, {3, 7, 0x0000F8, "FF0000"}, {3, 7, 0x0088F8, "FF8800"},
        {3, 7, 0x0084F8, "FF00FF"}, {3, 7, 0xF8FC00, "00FFFF"}, {7, 3, 0x0000FF, "FF00FF"},
        {7, 3, 0x00FF00, "FF00FF"}, {7, 7, 0x0000FF, "FF0000"},
    };
    for (const auto& c : cases)
        ExpectInspection(c.screen, c.mask, c.colour, std::string("INSPECT_hall_") + c.digits);
}

// The scene part of the label is empty while no scene is set; the decide key
// inspects like a click; a right click does not.
TEST_F(ScenarioDraw, InspectionByKeyAndWithoutScene)
{
    draw->jump = false;
    UseMasks(1, 7, 8, 0x00FF00);
    draw->Run("AddMask 0");
    draw->Run("ClickImage");
    mouse->Set(1, 1, 1);
    mouse->Update();
    draw->OnMove(m_lpBack.get());
    EXPECT_TRUE(draw->inspectArmed) << "a right click does not inspect";
    mouse->Set(1, 1, 0);
    mouse->Update();
    keyboard.Press(scenariotest::kEnterKey);
    keys->Input();
    draw->OnMove(m_lpBack.get());
    EXPECT_EQ(draw->labels, (std::vector<std::string>{"INSPECT__00FF00"}));
}

// With no mask the click only disarms: no jump, the window stays hidden and
// input stays off.
TEST_F(ScenarioDraw, InspectionWithoutMaskOnlyDisarms)
{
    draw->jump = false;
    draw->Run("AddMask -1");
    draw->Run("ClickImage");
    for (int i = 0; i < 20; ++i)
        Step(i == 0 ? scenariotest::kLeftButton : 0);
    EXPECT_FALSE(draw->inspectArmed);
    EXPECT_TRUE(draw->labels.empty());
    EXPECT_FALSE(draw->m_bShow);
    EXPECT_FALSE(draw->pageInputOn);
}

// A mask number whose picture does not exist (outside the list, or an entry
// that yields no picture) is kept: a click on it disarms and jumps nowhere,
// not by the colours of the mask armed before it; it is logged once.
TEST_F(ScenarioDraw, InspectionWithAMissingMaskPictureJumpsNowhereAndLogsOnce)
{
    draw->jump = false;
    UseMasks(4, 7, 8, 0x00FF00, 3); // entry 3 holds no picture
    const auto click = [&] {
        draw->Run("ClickImage");
        Step(scenariotest::kLeftButton);
        Step();
        EXPECT_FALSE(draw->inspectArmed);
    };
    draw->Run("AddMask 0");
    click();
    EXPECT_EQ(draw->labels, (std::vector<std::string>{"INSPECT__00FF00"}));
    for (int missing : {9, 3}) {
        SCOPED_TRACE(missing);
        draw->labels.clear();
        const std::size_t logged = LogMessages().size();
        draw->Run("AddMask " + std::to_string(missing));
        EXPECT_EQ(draw->maskNo, missing);
        click();
        click();
        EXPECT_TRUE(draw->labels.empty());
        EXPECT_FALSE(draw->m_bShow) << "the window stays hidden";
        ASSERT_EQ(LogMessages().size(), logged + 1);
        EXPECT_EQ(LogMessages().back(),
                  "CMyScenarioDraw::Inspect 調べる画像" + std::to_string(missing) + "がありません");
    }
}

// NextPage does nothing during the 60-frame lock; the page turns by itself
// at its end, with the message parts back. Page input returns 10 frames
// after the court record closes.
TEST_F(ScenarioDraw, PageLockAndInputResume)
{
    ASSERT_EQ(OpenScenario("<TestimonyStart>a<HR><SetItem 1>b<HR><SetItem 2>c<HR>"), 0);
    EXPECT_EQ(Take(), (Calls{"CS.Command(100,0)"}));
    draw->m_bShowWindow = false;
    EXPECT_EQ(draw->NextPage(), 0);
    EXPECT_TRUE(Take().empty());
    for (int frame = 1; frame < 60; ++frame) {
        Step();
        ASSERT_TRUE(Take().empty()) << "frame " << frame;
    }
    Step();
    EXPECT_EQ(Take(), (Calls{"CS.Command(4,1)"}));
    EXPECT_TRUE(draw->m_bShowWindow);

    draw->OnTrialEvent(1, 0);
    EXPECT_FALSE(draw->IsPageInputOn());
    draw->OnTrialEvent(0, 0);
    for (int frame = 1; frame < 10; ++frame) {
        Step();
        ASSERT_FALSE(draw->IsPageInputOn()) << "frame " << frame;
    }
    Step();
    EXPECT_TRUE(draw->IsPageInputOn());
}

// A page held by a banner or a speech bubble turns by itself when the
// 60-frame lock runs out, clicked or not. Meanwhile its message parts (the
// window's parts, the face, the buttons, the court record) are hidden: the
// banner's command hides them itself, a bubble's page when the court record
// sends event 4 or 5 with its bubble.
TEST_F(ScenarioDraw, AHeldPageTurnsByItselfWhenTheLockRunsOut)
{
    struct Case
    {
        const char* command;
        int event; // the court record's event with its bubble, -1 none
    };
    const Case cases[] = {
        {"TestimonyStart", -1}, {"InterrogationStart", -1}, {"LawyerWait", 4}, {"ProsecutorObjection", 5}};
    for (const Case& c : cases) {
        ASSERT_EQ(OpenScenario(std::string("<") + c.command + ">a<HR><SetItem 1>b<HR><SetItem 2>c<HR>"), 0);
        if (c.event >= 0) draw->OnTrialEvent(c.event, 0);
        Take();
        for (int frame = 1; frame < 60; ++frame) {
            Step(frame % 2 ? scenariotest::kLeftButton : 0);
            ASSERT_TRUE(Take().empty()) << c.command << " frame " << frame;
            ASSERT_FALSE(draw->m_bShowWindow) << c.command << " frame " << frame;
        }
        Step();
        EXPECT_EQ(Take(), (Calls{"CS.Command(4,1)"})) << c.command;
        EXPECT_TRUE(draw->m_bShowWindow) << c.command;
    }
}

// In the bubble interface the page's text is typed out in the speaker's
// bubble only. A shout's or a banner's lock and an inspection hide the
// message parts for a while; when they come back the engine's window step
// stays off as the interface has it, so that the engine never draws the
// page's text at its message origin.
TEST_F(ScenarioDraw, BubbleTextStaysInTheBubbleAfterALockOrAnInspection)
{
    scenariotest::RecordingPlane screen("screen", 640, 480, &journal);
    UseMasks(1, 7, 8, 0x00FF00);
    draw->jump = false;
    const auto runOutTheLock = [&] {
        for (int frame = 0; frame < 60; ++frame)
            Step();
    };
    struct Case
    {
        const char* commands;
        std::function<void()> release; // until the message parts come back
    };
    const Case cases[] = {
        {"<LawyerWait>",
         [&] {
             draw->OnTrialEvent(4, 0);
             runOutTheLock();
         }},
        {"<TestimonyStart>", runOutTheLock},
        {"<AddMask 0><ClickImage>", [&] { Step(scenariotest::kLeftButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands);
        ASSERT_EQ(OpenScenario(std::string("<ChangeInterface 2><MesWindowType 1 0>") + c.commands +
                               "<HR>words<HR>more words<HR>"),
                  0);
        c.release();
        ASSERT_EQ(draw->lockFrames, 0);
        ASSERT_TRUE(draw->m_bShow);
        EXPECT_FALSE(draw->m_bShowWindow);
        // The speaker's bubble shows the page, whole.
        windows[1]->visible = true;
        text->SetPage(48, 24, {RECT{0, 0, 24, 24}, RECT{24, 0, 48, 24}});
        draw->SetMessagePos(40, 300);
        draw->SetAutoPlay(100);
        journal.Clear();
        Take(true);
        draw->OnDraw(&screen);
        EXPECT_EQ(journal.Only("TransparentBlt").find("screen <- page at 40,300"), std::string::npos)
            << "the page's text drawn at the message origin besides the bubble";
        // The bubble interface's own parts are drawn: the speaker's plate.
        const Calls plates = Take(true);
        EXPECT_NE(std::find(plates.begin(), plates.end(), "plate.SetVisible(1)"), plates.end());
    }
}

// While page input is off the engine's input step does not run: a click
// turns no page.
TEST_F(ScenarioDraw, NoPageInputNoClicks)
{
    ASSERT_EQ(OpenScenario("a<HR><SetItem 1>b<HR><SetItem 2>c<HR>"), 0);
    draw->SetPageInputOn(false);
    for (int i = 0; i < 6; ++i)
        Step(i % 2 ? 0 : scenariotest::kLeftButton);
    EXPECT_EQ(Take(), Calls{});
}

// Game over fires once when the gauge is at 0: panels and the choice list
// away, the chapter's script opened; later files are refused.
TEST_F(ScenarioDraw, GameOverOpensTheChapterScriptOnce)
{
    ASSERT_EQ(OpenScenario("<TestimonyStart>a<HR>b<HR>"), 0);
    WriteScript("data/scenario/gameover2_6.html", "<ShowCourtRecord>over<HR>");
    draw->SetChapter(1);
    draw->SetPart(4);
    gauge->value = 0;
    Take();
    Step();
    EXPECT_EQ(Take(), (Calls{"SH.Hide", "TH.Hide", "SL.Hide", "SE.ShowSub", "CS.Show"}));
    EXPECT_TRUE(draw->IsGameOverPending());
    EXPECT_EQ(draw->lockFrames, 0);
    EXPECT_TRUE(draw->IsPageInputOn());
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(draw->Open("trial.html"), 1);
    EXPECT_TRUE(Take().empty());
}

// Which script game over opens, by chapter and part; a chapter without one
// opens nothing.
TEST_F(ScenarioDraw, GameOverScripts)
{
    struct Case
    {
        int chapter;
        int part;
        const char* script;
    };
    const Case cases[] = {
        {0, 5, "data/scenario/gameover1.html"},
        {1, 2, "data/scenario/gameover2_3.html"},
        {1, 3, "data/scenario/gameover2_6.html"},
        {2, 0, "data/scenario/gameover3.html"},
        {3, 1, "data/scenario/gameover4.html"},
        {4, 0, ""},
        {-1, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMyScenarioDraw::GameOverScript(c.chapter, c.part), c.script) << c.chapter << " " << c.part;

    // Chapter 4: the text being played goes on; nothing is opened.
    ASSERT_EQ(OpenScenario("a<HR><SetItem 1>b<HR>"), 0);
    draw->SetChapter(4);
    gauge->value = 0;
    Step();
    EXPECT_TRUE(draw->IsGameOverPending());
    EXPECT_EQ(Take(), (Calls{"SH.Hide", "TH.Hide", "SL.Hide", "SE.ShowSub"}));
    EXPECT_TRUE(LogMessages().empty());
}

// Standing characters: centred on their slot, short pictures in the middle,
// tall ones on the bottom edge, clamped to the screen while a foreground
// shows; nothing while hidden.
TEST_F(ScenarioDraw, StandCharaPlacement)
{
    struct Case
    {
        int w, h, slot;
        bool fg;
        int x, y;
    };
    const Case cases[] = {
        {200, 400, 0, false, 60, 80}, {400, 300, 2, true, 240, 180},  {400, 300, 2, false, 280, 180},
        {400, 300, 0, true, 0, 180},  {100, 149, 1, false, 270, 165}, {100, 150, 1, false, 270, 330},
        {100, 479, 1, false, 270, 1}, {100, 480, 1, false, 270, 0},   {100, 600, 1, false, 270, 0},
    };
    for (const Case& c : cases) {
        scenariotest::Journal mine;
        draw->SetSCLoader(smart_ptr<CPlaneLoaderBasePre>(
            new scenariotest::RecordingPlaneLoader("sc", {{c.w, c.h, true}}, &mine)));
        for (int s = 0; s < 3; ++s)
            draw->m_anStandChara[s] = s == c.slot ? 0 : -1;
        draw->m_aStandCharaFade[c.slot].Set(256);
        draw->m_nFG = c.fg ? 0 : -1;
        scenariotest::RecordingPlane screen("screen", 640, 480, &mine);
        mine.Clear();
        draw->DrawStandChara(&screen);
        EXPECT_EQ(mine.Only("TransparentBlt"),
                  "TransparentBlt screen <- sc0 at " + std::to_string(c.x) + "," + std::to_string(c.y))
            << c.w << "x" << c.h << " slot " << c.slot;
        draw->Run("StandCharaHide");
        mine.Clear();
        draw->DrawStandChara(&screen);
        EXPECT_EQ(mine.All(), "");
        draw->Run("StandCharaShow");
    }
}

// The wheel towards the user turns the page, away from the user scrolls the
// back log; neither while page input is off or the page has selections.
TEST_F(ScenarioDraw, MouseWheel)
{
    ASSERT_EQ(OpenScenario("a<HR><SetItem 1>b<HR><SetItem 2>c<HR><SetItem 3>d<HR>"), 0);
    Take();
    EXPECT_EQ(draw->WndProc(nullptr, WM_MOUSEWHEEL, Wheel(-120), 0), 1);
    EXPECT_EQ(Take(), (Calls{"CS.Command(4,1)"}));
    EXPECT_EQ(draw->WndProc(nullptr, WM_MOUSEMOVE, Wheel(-120), 0), 0);
    EXPECT_TRUE(Take().empty());

    draw->SetPageInputOn(false);
    EXPECT_EQ(draw->WndProc(nullptr, WM_MOUSEWHEEL, Wheel(-120), 0), 1);
    draw->SetPageInputOn(true);
    draw->m_bSelect = true;
    EXPECT_EQ(draw->WndProc(nullptr, WM_MOUSEWHEEL, Wheel(-120), 0), 1);
    EXPECT_EQ(draw->WndProc(nullptr, WM_MOUSEWHEEL, Wheel(120), 0), 1);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(draw->GetBackLog()->IsViewMode());
    draw->m_bSelect = false;

    // Auto-play turns the pages itself: the wheel leaves them.
    draw->SetAutoPlay(100);
    draw->WndProc(nullptr, WM_MOUSEWHEEL, Wheel(-120), 0);
    EXPECT_TRUE(Take().empty());
    draw->SetAutoPlay(0);

    ASSERT_GT(draw->GetBackLog()->GetPageCount(), 0);
    EXPECT_EQ(draw->WndProc(nullptr, WM_MOUSEWHEEL, Wheel(120), 0), 1);
    EXPECT_TRUE(draw->GetBackLog()->IsViewMode());
    EXPECT_TRUE(Take().empty()) << "a logged page runs no commands";
}

// A label jump shows the page after the label page, rewinding without
// replaying the music.
TEST_F(ScenarioDraw, JumpLabelShowsThePageAfterTheLabel)
{
    ASSERT_EQ(OpenScenario("<SetItem 0>a<HR><SetItem 1>b<HR><JUMPLABEL \"X\"><SetItem 2>c<HR>"
                           "<SetItem 3>d<HR><SetItem 4>e<HR>"),
              0);
    draw->NextPage();
    draw->NextPage();
    draw->NextPage();
    Take();
    draw->JumpLabel("X");
    EXPECT_EQ(Take(), (Calls{"CS.Command(4,3)"})) << "the rewound pages run no game commands";
    EXPECT_EQ(draw->GetBackLog()->GetPageCount(), 0);
}

// A choice of the select panel that jumps (a destination, a talk topic) shows
// the page after its label, and the push that chose it does not also turn
// that page in the same frame's page input; a choice that only answers the
// page (no select mode) turns the page with the same push, as the engine's
// own selections do. Each page is known by its SetItem.
TEST_F(ScenarioDraw, AJumpingChoiceIsNotTurnedByItsOwnPush)
{
    struct Case
    {
        int mode;
        const char* item;
        Calls shown;
    };
    const Case cases[] = {
        {1, "dest", {"CS.Command(4,3)"}},
        {2, "a", {"CS.Command(4,2)"}},
        {0, "x", {"CS.Command(4,1)"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(OpenScenario("<SetItem 0>ask<HR><SetItem 1>next<JUMPLABEL \"SPEAKING__a\"><HR>"
                               "<SetItem 2>reply<JUMPLABEL \"dest\"><HR><SetItem 3>there<HR>"
                               "<SetItem 4>more<HR>"),
                  0);
        for (int i = 0; i < 10; ++i)
            Step();
        select->items = {c.item};
        draw->selectMode = c.mode;
        Take();
        // One frame of the adventure scene: the push, the select panel's
        // choice in the object pass, then the page input.
        mouse->SetButtons(scenariotest::kLeftButton);
        mouse->Update();
        keys->Input();
        draw->OnDraw(m_lpBack.get());
        draw->OnMove(m_lpBack.get());
        draw->JumpSpeaking(1, 0);
        draw->OnInput();
        EXPECT_EQ(Take(), c.shown) << "mode " << c.mode;
        Step();
    }
}

// Trial events sent from inside the object walk of the engine's drawing
// turn pages and jump while the walk runs.
TEST_F(ScenarioDraw, EventsFromInsideTheObjectWalk)
{
    ASSERT_EQ(OpenScenario("<SetScene \"hall\">a<HR><JUMPLABEL \"SHOW_hall_K\"><SetItem 1>b<HR>"
                           "<SetItem 2><ShowShake>c<HR><SetItem 3>d<HR>"),
              0);
    draw->Run("AddShowItem 9 K");
    int fired = 0;
    new CallbackObject([&] {
        if (fired++ == 0)
            draw->OnTrialEvent(6, 9);
        else if (fired == 2)
            draw->OnTrialEvent(2, 1);
    });
    new CallbackObject([&] {
        if (fired == 1) draw->NextPage();
    });
    windows[0]->visible = true;
    Take();
    draw->OnDraw(m_lpBack.get());
    draw->OnDraw(m_lpBack.get());
    EXPECT_EQ(draw->labels, (std::vector<std::string>{"SHOW_hall_K"}));
    EXPECT_EQ(Take(), (Calls{"CS.Command(4,2)", "SH.Show", "CS.Hide", "CS.Command(4,3)", "SH.Hide", "TH.Hide",
                             "SE.ShowSub"}));
}

// The standing characters' changes reach the draw through its listener: in
// speech bubbles the speaker's window follows the slot, and leaves with it.
TEST_F(ScenarioDraw, SpeechBubblesFollowTheSpeaker)
{
    // The engine runs its own page commands before the game's: the
    // interface changes on one page, the characters move on the next.
    ASSERT_EQ(OpenScenario("<ChangeInterface 2>a<HR><StandCharaIn 1 1>b<HR><StandCharaOut 1>c<HR>"
                           "<ChangeInterface 0>d<HR><StandCharaIn 2 0>e<HR>"),
              0);
    EXPECT_EQ(draw->GetCurrentWindow(), -1);
    draw->NextPage();
    EXPECT_EQ(draw->GetCurrentWindow(), 1);
    Take();
    draw->NextPage();
    EXPECT_EQ(draw->GetCurrentWindow(), -1);
    EXPECT_EQ(Take(), (Calls{"mes1.SetVisible(0)"}));
    draw->NextPage();
    draw->NextPage();
    EXPECT_EQ(draw->GetCurrentWindow(), -1) << "full-screen windows do not follow";
}

// The name plates follow the engine's name plate while a window shows; the
// page text is drawn only then.
TEST_F(ScenarioDraw, NamePlatesAndTextOnlyWithAWindow)
{
    EXPECT_TRUE(plate->context.get() != nullptr);
    EXPECT_TRUE(plate->text.get() != nullptr);
    EXPECT_TRUE(windows[0]->hasText);
    draw->SetNamePlatePos(30, 320);
    draw->DrawNamePlate(m_lpBack.get());
    EXPECT_EQ(Take(true), (Calls{"plate.SetVisible(0)"}));
    windows[1]->visible = true;
    draw->DrawNamePlate(m_lpBack.get());
    EXPECT_EQ(Take(true), (Calls{"plate.SetNameNo(-1)", "plate.SetPos(30,320)", "plate.SetVisible(1)"}));
}

// Where the engine draws the page's text in a frame: over the whole picture
// in the full-screen interface, which has no window; in the window interface
// only while a message window shows it; never while the player has hidden
// the text (the X button, an inspection) or in the bubble interface, whose
// windows draw their own text.
TEST_F(ScenarioDraw, ThePageTextShowsWhereTheInterfacePutsIt)
{
    struct Case
    {
        int interfaceNo;
        bool windowShown;
        bool showFlag;
        bool drawn;
    };
    const Case cases[] = {
        {0, false, true, true},  {0, false, false, false}, {1, false, true, false}, {1, true, true, true},
        {1, true, false, false}, {2, false, true, false},  {2, true, true, false},
    };
    scenariotest::RecordingPlane screen("screen", 640, 480, &journal);
    text->SetPage(48, 24, {RECT{0, 0, 24, 24}, RECT{24, 0, 48, 24}});
    draw->SetMessagePos(40, 300);
    draw->SetAutoPlay(100); // the whole page at once
    for (const Case& c : cases) {
        ASSERT_TRUE(draw->Run("ChangeInterface " + std::to_string(c.interfaceNo)));
        windows[0]->visible = c.windowShown;
        draw->m_bShow = c.showFlag;
        journal.Clear();
        draw->OnDraw(&screen);
        const bool drawn =
            journal.Only("TransparentBlt").find("screen <- page at 40,300") != std::string::npos;
        EXPECT_EQ(drawn, c.drawn) << "interface " << c.interfaceNo << " window " << c.windowShown << " show "
                                  << c.showFlag;
    }
}

// With the text windows hidden (the X button, an inspection) the engine draws
// only the background; the game still draws the standing characters.
TEST_F(ScenarioDraw, HiddenWindowsKeepTheStandingCharacters)
{
    scenariotest::RecordingPlane screen("screen", 640, 480, &journal);
    draw->m_anStandChara[0] = 3;
    draw->m_aStandCharaFade[0].Set(256);
    draw->m_bShow = false;
    journal.Clear();
    draw->OnDraw(&screen);
    EXPECT_EQ(journal.Only("TransparentBlt"), "TransparentBlt screen <- sc3 at 60,80");
}

// The sound numbers are recorded as the engine reports them, also those the
// lists do not hold; voices never play while none is asked for.
TEST_F(ScenarioDraw, SoundNumbersAreRecorded)
{
    platform::OutputMode saved = platform::GetOutputMode();
    platform::SetOutputMode(platform::OutputMode::Manual);
    {
        draw->SetAudioManager(smart_ptr<CAudioManager>(new CAudioManager));
        draw->PlayBGM(5, false);
        EXPECT_EQ(draw->GetBGM(), 5);
        EXPECT_FALSE(draw->IsBGMLoop());
        draw->PlayBGM(7, true);
        EXPECT_EQ(draw->GetBGM(), 7);
        EXPECT_TRUE(draw->IsBGMLoop());
        draw->StopBGM();
        EXPECT_EQ(draw->GetBGM(), -1);
        draw->PlayVoice(3);
        EXPECT_FALSE(draw->IsVoicePlaying(-1));
        EXPECT_FALSE(draw->IsVoicePlaying(3)) << "an entry the list does not hold";
        draw.reset();
    }
    platform::SetOutputMode(saved);
}

// The sound-effect operations of the scenario engine reach the audio
// manager by mode: below 0 a repeat (-mode times, at the interval), above 0
// a loop unless playing, 0 a play unless playing; numbers outside the
// effect list ask nothing, and StopSE(-1) releases the list instead of
// stopping one entry: every effect, whatever its level, playing or not, gives
// its sound buffer back to the mixer.
TEST_F(ScenarioDraw, SoundEffectOperationsByMode)
{
    platform::OutputMode saved = platform::GetOutputMode();
    platform::SetOutputMode(platform::OutputMode::Manual);
    {
        auto* audio = new CAudioManager;
        const std::string dir = soundtest::WorkDir() + "/scenario-draw-se";
        std::vector<std::string> names;
        for (int i = 0; i < 3; ++i) {
            const std::string path = dir + "/se" + std::to_string(i) + ".wav";
            soundtest::WriteBytes(
                path, soundtest::PcmWave(1, 22050, 16, audiotest::Tone16(440.0, 22050, 11025, 1, 8000)));
            names.push_back(soundtest::Kit(path));
        }
        fakes::LoadTable table(names, {0, 7, 0x7FFFFFFF});
        audio->GetSELoader()->SetTable(table.get());
        draw->SetAudioManager(smart_ptr<CAudioManager>(audio));
        const struct
        {
            std::function<void()> call;
            const char* request; // "" none
        } cases[] = {
            {[&] { draw->PlaySE(2, -3, 4); }, "setup PlaySERepeat 2 3 4"},
            {[&] { draw->PlaySE(1, -1, 0); }, "setup PlaySERepeat 1 1 0"},
            {[&] { draw->PlaySE(1, 5, 7); }, "setup PlaySELoopIfStopped 1"},
            {[&] { draw->PlaySE(0, 0, 9); }, "setup PlaySEIfStopped 0"},
            {[&] { draw->PlaySE(3, 0, 0); }, ""},
            {[&] { draw->PlaySE(-1, 1, 0); }, ""},
            {[&] { draw->StopSE(2); }, "setup StopSE 2"},
            {[&] { draw->StopSE(3); }, ""},
            {[&] { draw->StopSE(9); }, ""},
            {[&] { draw->StopSE(-1); }, ""},
        };
        for (const auto& c : cases) {
            apptest::AudioRequestLog requests;
            c.call();
            EXPECT_EQ(requests.lines, std::string(c.request).empty() ? std::vector<std::string>{}
                                                                     : std::vector<std::string>{c.request})
                << c.request;
        }

        CSELoader& effects = *audio->GetSELoader();
        const std::size_t before = platform::SharedMixer().BufferCount();
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(effects.GetSound(i), nullptr);
        effects.PlayLoopIfStopped(2);
        effects.Step();
        ASSERT_TRUE(effects.GetSound(2)->IsPlay());
        ASSERT_EQ(platform::SharedMixer().BufferCount(), before + 3) << "each effect holds a buffer";
        draw->StopSE(-1);
        EXPECT_EQ(platform::SharedMixer().BufferCount(), before) << "every effect released";
        draw.reset();
    }
    platform::SetOutputMode(saved);
}

// The page-end mark's blend ratio runs 0 to 255 in steps of 16 and back, one
// step per frame the mark shows; a page turn starts it again at 0.
TEST_F(ScenarioDraw, NextMarkRatioRunsBackAndForth)
{
    ASSERT_EQ(OpenScenario("a<HR>b<HR>c<HR>"), 0);
    std::vector<int> seen;
    for (int i = 0; i < 18; ++i) {
        draw->MoveNextMark(m_lpBack.get());
        seen.push_back(draw->nextMarkCounter.Get());
    }
    EXPECT_EQ(seen, (std::vector<int>{16, 32, 48, 64, 80, 96, 112, 128, 144, 160, 176, 192, 208, 224, 240,
                                      255, 239, 223}));
    draw->NextPage();
    EXPECT_EQ(draw->nextMarkCounter.Get(), 0);
    draw->MoveNextMark(m_lpBack.get());
    EXPECT_EQ(draw->nextMarkCounter.Get(), 16);
}

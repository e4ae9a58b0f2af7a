/*
 * Test fixtures for the game's scenario draw. Fake trial objects built on CGameObject write each
 * call as "<name>.<call>" into one shared Calls list. ScenarioDrawTest wires those objects, the
 * recording loaders, the mouse, the keys and the condition listener into a TestDraw before each
 * test. The draw is given registry IDs rather than pointers, and the list is cleared once wiring
 * ends. Take drains the list, and Step drives a frame: input update, then OnDraw, OnMove and
 * OnInput in that order.
 */
#pragma once

// The game's scenario draw with its protected state in view, wired to the
// kit engine's recording collaborators (tests/scenario), fake trial objects
// in the real game-object registry that write every call into one list, and
// the condition listener. Scenario files go into the test's scratch folder,
// which is the kit's current directory.
#include "game/scenario/CMyScenarioDraw.h"
#include "game/scenario/CMyScenarioIfListener.h"
#include "game/trial/ICourtRecord.h"
#include "game/trial/IMesWindow.h"
#include "game/trial/INamePlate.h"
#include "game/trial/IQuest.h"
#include "game/trial/ISelect.h"
#include "game/trial/ISentiment.h"
#include "game/trial/IShake.h"
#include "game/trial/IThrust.h"
#include "game/trial/TrialTestSupport.h"
#include "platform/font/FakeFontBackend.h"
#include "scenario/PlayTestSupport.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace scenariodrawtest {

using Calls = std::vector<std::string>;

// A game object that writes "<name>.<call>" into the shared list.
class RecordingObject : public CGameObject
{
  public:
    // The list is not owned and is dereferenced on every Note, so it must outlive the object; the
    // fixture passes the address of its own calls member.
    RecordingObject(Calls* calls, std::string name) : m_lpCalls(calls), m_strName(std::move(name)) {}
    // With name "SL" and call "Show", this appends "SL.Show".
    void Note(const std::string& call) { m_lpCalls->push_back(m_strName + "." + call); }
    // A bool argument converts to int, so SetVisible(true) is recorded as "SetVisible(1)".
    static std::string Args(int a) { return "(" + std::to_string(a) + ")"; }
    // Two values are joined with a comma and no space: Args(2, 0) gives "(2,0)".
    static std::string Args(int a, int b) { return "(" + std::to_string(a) + "," + std::to_string(b) + ")"; }

  private:
    Calls* m_lpCalls;
    std::string m_strName;
};

// The calls every panel has: drawing, visibility, Show and Hide.
template <class I> class RecordingPanel : public RecordingObject, public I
{
  public:
    using RecordingObject::RecordingObject;
    void OnDraw() override {}
    void OnMove() override {}
    // Records only; the state behind IsVisible changes just through Show and Hide.
    void SetVisible(bool on) override { Note("SetVisible" + Args(on)); }
    bool IsVisible() override { return shown; }
    void Show() override
    {
        shown = true;
        Note("Show");
    }
    void Hide() override
    {
        shown = false;
        Note("Hide");
    }
    bool IsShown() override { return shown; }
    // Starts false, so a fresh panel reports hidden and not shown until Show is called.
    bool shown = false;
};

// Shake, thrust and quest add nothing beyond the panel's recorded Show, Hide and visibility calls.
class FakeShake : public RecordingPanel<IShake>
{
    using RecordingPanel::RecordingPanel;
};
class FakeThrust : public RecordingPanel<IThrust>
{
    using RecordingPanel::RecordingPanel;
};
class FakeQuest : public RecordingPanel<IQuest>
{
    using RecordingPanel::RecordingPanel;
};

class FakeSentiment : public RecordingPanel<ISentiment>
{
  public:
    using RecordingPanel::RecordingPanel;
    // ShowSub clears aside and HideSub sets it, so IsAside reads the opposite of the sub panel
    // being shown.
    void ShowSub() override
    {
        aside = false;
        Note("ShowSub");
    }
    void HideSub() override
    {
        aside = true;
        Note("HideSub");
    }
    bool IsAside() override { return aside; }
    bool aside = false;
    // Inc and Dec only record, leaving value untouched, so Get keeps returning what Set last
    // stored.
    void Inc() override { Note("Inc"); }
    void Dec() override { Note("Dec"); }
    int Get() override { return value; }
    // Set is not recorded, and the value starts at 5.
    void Set(int n) override { value = n; }
    int value = 5;
};

class FakeSelect : public RecordingPanel<ISelect>
{
  public:
    using RecordingPanel::RecordingPanel;
    void SetItem(int index, const std::string& text) override
    {
        // The call is recorded with the raw text, as in "SetItem(1,Yes)".
        Note("SetItem(" + std::to_string(index) + "," + text + ")");
        // Grows the list so the index fits: SetItem(2,"x") on an empty list leaves three items,
        // the first two empty.
        if (index >= static_cast<int>(items.size())) items.resize(static_cast<std::size_t>(index) + 1);
        items[static_cast<std::size_t>(index)] = text;
    }
    void SetItemFlag(int index, bool flag) override { Note("SetItemFlag" + Args(index, flag)); }
    std::string GetItemText(int index) override
    {
        // An index outside the stored items yields an empty string rather than failing.
        return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)]
                                                                    : std::string();
    }
    // Counts blank gap entries left by out-of-order SetItem calls.
    int GetCount() override { return static_cast<int>(items.size()); }
    std::vector<std::string> items;
};

class FakeCourtRecord : public RecordingPanel<ICourtRecord>
{
  public:
    using RecordingPanel::RecordingPanel;
    void Command(int op, int arg) override { Note("Command" + Args(op, arg)); }
    void Wait(int who, int unused) override { Note("Wait" + Args(who, unused)); }
    void Objection(int who, int unused) override { Note("Objection" + Args(who, unused)); }
    void OnSelect(int code, int n) override { Note("OnSelect" + Args(code, n)); }
    // The mode is kept so GetCursorMode reads it back; only the set is recorded.
    void SetCursorMode(int mode) override
    {
        cursorMode = mode;
        Note("SetCursorMode" + Args(mode));
    }
    int GetCursorMode() const override { return cursorMode; }
    void SetBackLabel(const std::string& label) override
    {
        backLabel = label;
        Note("SetBackLabel(" + label + ")");
    }
    std::string GetBackLabel() const override { return backLabel; }
    // Nothing in this fake changes captionShown; a test sets the field directly to steer the draw.
    bool IsTestimonyCaptionShown() override { return captionShown; }
    // The record-state and window calls neither record nor keep state.
    void SetRecordState(int) override {}
    int GetRecordState() override { return 0; }
    void RequestWindowShow(bool) override {}
    // Always reports kind 0 and index 0.
    void GetWindowEntry(int& kind, int& index) override
    {
        kind = 0;
        index = 0;
    }
    void RequestWindowEntry(int, int) override {}
    bool IsWindowVisible() override { return false; }
    void RequestWindowCursorMode(int) override {}
    int GetWindowCursorMode() override { return 0; }
    int cursorMode = 0;
    std::string backLabel;
    bool captionShown = false;
};

// A message window is not a panel: it has no Show or Hide, only SetVisible, which stores the flag
// as well as recording it.
class FakeMesWindow : public RecordingObject, public IMesWindow
{
  public:
    using RecordingObject::RecordingObject;
    void OnDraw() override {}
    void OnMove() override {}
    // Only notes whether a text object was given; this is not recorded.
    void SetTextDraw(smart_ptr<CTextDrawBase> text) override { hasText = text.get() != nullptr; }
    void SetScenarioDraw(ITrialHost*) override {}
    void SetLock(bool lock) override
    {
        locked = lock;
        Note("SetLock" + Args(lock));
    }
    void SetStyle(int style) override
    {
        this->style = style;
        Note("SetStyle" + Args(style));
    }
    void SetWindowNo(int n) override { Note("SetWindowNo" + Args(n)); }
    void SetPos(int x, int y) override { Note("SetPos" + Args(x, y)); }
    void SetVisible(bool visible) override
    {
        this->visible = visible;
        Note("SetVisible" + Args(visible));
    }
    bool IsVisible() override { return visible; }
    void SetAutoClose(bool on) override
    {
        autoClose = on;
        Note("SetAutoClose" + Args(on));
    }
    int GetStyle() const override { return style; }
    bool IsLocked() const override { return locked; }
    bool IsAutoClose() const override { return autoClose; }
    bool visible = false;
    // Stays -1 until SetStyle is called, so a test can tell when no style was set.
    int style = -1;
    bool locked = false;
    bool autoClose = false;
    bool hasText = false;
};

// The name plate keeps the text objects it is given. IsVisible always answers false, whatever
// SetVisible recorded.
class FakeNamePlate : public RecordingObject, public INamePlate
{
  public:
    using RecordingObject::RecordingObject;
    void OnDraw() override {}
    void OnMove() override {}
    void SetTextDrawContext(smart_ptr<CTextDrawContext> c) override { context = c; }
    void SetTextDraw(smart_ptr<CTextDrawBase> t) override { text = t; }
    void SetNameNo(int n) override { Note("SetNameNo" + Args(n)); }
    void SetPos(int x, int y) override { Note("SetPos" + Args(x, y)); }
    void SetVisible(bool visible) override { Note("SetVisible" + Args(visible)); }
    bool IsVisible() override { return false; }
    smart_ptr<CTextDrawContext> context;
    smart_ptr<CTextDrawBase> text;
};

// The draw with its state in view; every label it jumps to is recorded
// before the jump runs.
class TestDraw : public CMyScenarioDraw
{
  public:
    // Both constructor strings are empty.
    TestDraw() : CMyScenarioDraw("", "") {}
    using CMyScenarioDraw::condTimer;
    using CMyScenarioDraw::currentWindow;
    using CMyScenarioDraw::destination;
    using CMyScenarioDraw::inputResumeFrames;
    using CMyScenarioDraw::inspectArmed;
    using CMyScenarioDraw::interfaceNo;
    using CMyScenarioDraw::lockFrames;
    using CMyScenarioDraw::m_anStandChara;
    using CMyScenarioDraw::m_aStandCharaFade;
    using CMyScenarioDraw::m_bSelect;
    using CMyScenarioDraw::m_bShow;
    using CMyScenarioDraw::m_bShowWindow;
    using CMyScenarioDraw::m_bTextRevealed;
    using CMyScenarioDraw::m_lpBackLog;
    using CMyScenarioDraw::m_lpTransListener;
    using CMyScenarioDraw::m_nFG;
    using CMyScenarioDraw::m_nSelected;
    using CMyScenarioDraw::maskNo;
    using CMyScenarioDraw::nextMarkCounter;
    using CMyScenarioDraw::pageInputOn;
    using CMyScenarioDraw::RunGameCommand;
    using CMyScenarioDraw::savedShakeShown;
    using CMyScenarioDraw::savedThrustShown;
    using CMyScenarioDraw::selectMode;
    using CMyScenarioDraw::showCount;
    using CMyScenarioDraw::showLabel;
    using CMyScenarioDraw::showNo;
    using CMyScenarioDraw::standCharaHidden;

    // Setting jump to false records the label without moving the draw.
    void JumpLabel(const std::string& label) override
    {
        labels.push_back(label);
        if (jump) CMyScenarioDraw::JumpLabel(label);
    }
    // Every layout file asked for, in order, then read as usual.
    int SetConfigFile(std::string name) override
    {
        configFiles.push_back(name);
        return CMyScenarioDraw::SetConfigFile(name);
    }
    // Runs one command line as a page's walk would.
    bool Run(const std::string& line) { return RunGameCommand(line); }

    std::vector<std::string> labels;
    std::vector<std::string> configFiles;
    bool jump = true;
};

// The draw with the kit engine's recording loaders (stand charas "sc": 0-9
// 200 x 400, 10 201 x 300), the fake font backend, the condition listener and
// every trial object registered: windows 0 and 1 (none for 2), one name
// plate, the court record, shake, thrust, gauge, select panel and quest menu.
class ScenarioDrawTest : public trialtest::TrialTest
{
  protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the rest of this method builds on it.
        trialtest::TrialTest::SetUp();
        // The backend is installed process-wide from the fixture's unique_ptr. TearDown uninstalls
        // it before the fixture frees it.
        m_lpFont = std::make_unique<platform::FakeFontBackend>();
        platform::SetFontBackend(m_lpFont.get());
        draw = std::make_unique<TestDraw>();
        // The fixture keeps raw pointers (text, mouse, keys, conditions) for reading and steering,
        // while the draw holds the same objects in smart_ptrs.
        text = new scenariotest::RecordingText(&journal);
        draw->SetTextDraw(smart_ptr<CTextDrawBase>(text));
        std::vector<scenariotest::RecordingPlaneLoader::Entry> sc = scenariotest::Entries(10, 200, 400);
        sc.push_back({201, 300, true});
        draw->SetSCLoader(
            smart_ptr<CPlaneLoaderBasePre>(new scenariotest::RecordingPlaneLoader("sc", sc, &journal)));
        mouse = new trialtest::GameMouse;
        mouse->SetGuard(0);
        draw->SetMouse(smart_ptr<CMouseEx>(mouse));
        keys = new CVirtualKey;
        // Tests press keys on the scripted keyboard. The draw sees them as virtual keys 5 (Enter)
        // and 6 (Backspace) once Step calls Input.
        keys->AddDevice(&keyboard);
        keys->AddKey(5, &keyboard, scenariotest::kEnterKey);
        keys->AddKey(6, &keyboard, scenariotest::kBackspaceKey);
        draw->SetKey(smart_ptr<CVirtualKey>(keys));
        conditions = new CMyScenarioIfListener;
        draw->SetIfListener(smart_ptr<CScenarioIfListener>(conditions));

        // Only windows 0 and 1 get IDs, so the draw has no window to find for number 2.
        windows[0] = new FakeMesWindow(&calls, "mes0");
        windows[1] = new FakeMesWindow(&calls, "mes1");
        draw->SetMesWindowId(0, windows[0]->GetID());
        draw->SetMesWindowId(1, windows[1]->GetID());
        plate = new FakeNamePlate(&calls, "plate");
        draw->AddNamePlateId(plate->GetID());
        record = new FakeCourtRecord(&calls, "CS");
        shake = new FakeShake(&calls, "SH");
        thrust = new FakeThrust(&calls, "TH");
        gauge = new FakeSentiment(&calls, "SE");
        select = new FakeSelect(&calls, "SL");
        quest = new FakeQuest(&calls, "QU");
        draw->SetCourtRecordId(record->GetID());
        draw->SetShakeId(shake->GetID());
        draw->SetThrustId(thrust->GetID());
        draw->SetSentimentId(gauge->GetID());
        draw->SetSelectId(select->GetID());
        draw->SetQuestId(quest->GetID());
        // Drops anything recorded while wiring, so a test's first Take holds only calls made by
        // the test.
        calls.clear();
    }
    void TearDown() override
    {
        // The draw is dropped before the registry is reset, then the font backend is cleared, and
        // the base teardown runs last.
        draw.reset();
        GameObjectsReset();
        platform::SetFontBackend(nullptr);
        trialtest::TrialTest::TearDown();
    }

    // The calls recorded since the last Take, which forgets them; the name
    // plate's, which every drawn frame makes, only when asked for.
    Calls Take(bool withPlates = false)
    {
        Calls out;
        for (const std::string& call : calls)
            if (withPlates || call.rfind("plate.", 0) != 0) out.push_back(call);
        calls.clear();
        return out;
    }
    // Writes a scenario (lines joined, CR LF) into the scratch folder and
    // opens it.
    int OpenScenario(const std::string& body)
    {
        // Always the same file name, so each call overwrites the previous scenario; Open's result
        // is passed back.
        WriteScript("trial.html", body);
        return draw->Open("trial.html");
    }
    // Writes a file of the scratch folder, making its folders.
    void WriteScript(const std::string& name, const std::string& body)
    {
        // For "sub/a.html" this creates the sub folder under the scratch root first. For a bare
        // name, the parent is the root itself.
        std::filesystem::create_directories((m_root / name).parent_path());
        WriteFile(name, body);
    }
    // One frame as the adventure scene runs it on the back plane.
    int Step(int buttons = 0)
    {
        // Buttons are set before Update so this frame's mouse state carries them.
        mouse->SetButtons(buttons);
        mouse->Update();
        keys->Input();
        draw->OnDraw(m_lpBack.get());
        draw->OnMove(m_lpBack.get());
        // The frame's result is what OnInput returns; drawing and moving always happen first.
        return draw->OnInput();
    }

    scenariotest::Journal journal;
    Calls calls;
    std::unique_ptr<TestDraw> draw;
    scenariotest::RecordingText* text = nullptr;
    trialtest::GameMouse* mouse = nullptr;
    ScriptedKeyboard keyboard;
    CVirtualKey* keys = nullptr;
    CMyScenarioIfListener* conditions = nullptr;
    // Indexed by window number; only two slots exist, matching the two registered windows.
    FakeMesWindow* windows[2] = {};
    FakeNamePlate* plate = nullptr;
    FakeCourtRecord* record = nullptr;
    FakeShake* shake = nullptr;
    FakeThrust* thrust = nullptr;
    FakeSentiment* gauge = nullptr;
    FakeSelect* select = nullptr;
    FakeQuest* quest = nullptr;

  private:
    std::unique_ptr<platform::FakeFontBackend> m_lpFont;
};

} // namespace scenariodrawtest

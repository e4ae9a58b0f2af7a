#pragma once

// Shared helpers of the trial-object tests: a recording fake of the scenario
// draw (the trial host), a scripted mouse, a 640 x 480 screen plane of
// 32-bit pixels, a scratch folder as the kit's current directory (so the
// objects' data files are the test's), and the fake object owner.
#include "draw/CFastPlane.h"
#include "effect/quad/ScreenPlane.h"
#include "file/CPlaneLoaderBase.h"
#include "game/input/CMyMouse.h"
#include "game/object/ObjectTestSupport.h"
#include "game/trial/CCourtRecordTable.h"
#include "game/trial/ITrialHost.h"
#include "sprite/SpriteTestSupport.h"
#include "support/ScriptedInput.h"

#include <memory>
#include <string>
#include <vector>

namespace trialtest {

// The game's mouse (a push the game acts on is taken from the rest of the
// frame) driven by the test.
using GameMouse = ScriptedMouseOf<CMyMouse>;

// The scenario draw as the objects see it: the state they read is plain
// fields; every call they make is recorded, in order, as a line such as
// "OnTrialEvent(2,3)" or "JumpLabel(X)".
class FakeTrialHost : public ITrialHost
{
  public:
    int GetCurrentWindow() override { return currentWindow; }
    bool IsShowFlag() override { return showFlag; }
    int GetMessageCount() override { return messageCount; }
    int GetAutoPlay() override { return autoPlay; }
    bool IsSkipMode() override { return skip; }
    bool IsPageInputOn() override { return pageInputOn; }
    void SetPageInputOn(bool on) override
    {
        pageInputOn = on;
        Record("SetPageInputOn(" + std::to_string(on) + ")");
    }
    void SetInputResumeFrames(int frames) override
    {
        Record("SetInputResumeFrames(" + std::to_string(frames) + ")");
    }
    int NextPage() override
    {
        Record("NextPage");
        return 0;
    }
    void JumpLabel(const std::string& label) override { Record("JumpLabel(" + label + ")"); }
    void OnTrialEvent(int code, int value) override { Record(Call("OnTrialEvent", code, value)); }
    void OnPress(int a, int b) override { Record(Call("OnPress", a, b)); }
    void CourtRecordCommand(int op, int arg) override { Record(Call("CourtRecordCommand", op, arg)); }
    void JumpSpeaking(int n, int ignored) override { Record(Call("JumpSpeaking", n, ignored)); }
    void JumpSpeakingOther(int command, int choice) override
    {
        Record(Call("JumpSpeakingOther", command, choice));
    }
    CCourtRecordTable& GetCourtRecordTable() override
    {
        if (!table) table = std::make_unique<CCourtRecordTable>();
        return *table;
    }

    // The calls recorded since the last Take, which forgets them.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

    int currentWindow = -1;
    bool showFlag = true;
    int messageCount = 0;
    int autoPlay = 0;
    bool skip = false;
    bool pageInputOn = true;
    // Made from the game's two files (of the current directory) on first use
    // unless a test sets it.
    std::unique_ptr<CCourtRecordTable> table;
    std::vector<std::string> calls;

  private:
    static std::string Call(const char* name, int a, int b)
    {
        return std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) + ")";
    }
    void Record(const std::string& call) { calls.push_back(call); }
};

// A screen of 32-bit pixels with a 640 x 480 back plane as the screen plane,
// the fake owner with the scripted mouse, the fake host, and the objects'
// registry emptied before and after each test.
class TrialTest : public spritetest::SpriteTest
{
  protected:
    void SetUp() override
    {
        spritetest::SpriteTest::SetUp();
        GameObjectsReset();
        m_lpBack = MakePlane(7, 640, 480);
        ClearBack();
        g_screenPlane = m_lpBack.get();
        m_mouse.SetGuard(0);
        m_owner.mouse = &m_mouse;
    }
    void TearDown() override
    {
        g_screenPlane = nullptr;
        GameObjectsReset();
        m_lpBack.reset();
        spritetest::SpriteTest::TearDown();
    }

    void ClearBack(COLORREF colour = RGB(0, 0, 0))
    {
        m_lpBack->SetFillColor(colour);
        m_lpBack->Clear();
    }
    COLORREF Pixel(int px, int py) { return m_lpBack->GetPixelColor(px, py); }

    // One frame of the adventure scene: the mouse latched, the move step.
    void Frame()
    {
        m_mouse.Update();
        GameObjectStepStates();
        GameObjectStepStates();
        GameObjectMoveAll();
        GameObjectsSweep();
    }
    // A left click: pressed in one frame, released in the next.
    void Click(int px, int py)
    {
        m_mouse.Set(px, py, 2);
        Frame();
        m_mouse.Set(px, py, 0);
        Frame();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Draws layers 0 to 4 as the adventure scene does.
    static void DrawLayers()
    {
        for (int key = 0; key <= 4; ++key)
            GameObjectDrawLayer(key);
    }
    // A plane of the screen's type in one colour, keyed on magenta.
    std::unique_ptr<CFastPlane> Solid(int w, int h, COLORREF colour)
    {
        auto plane = MakePlane(7, w, h);
        plane->SetFillColor(colour);
        plane->Clear();
        plane->SetColorKey(RGB(255, 0, 255));
        return plane;
    }
    // A new object of the type, or null, with the test's owner.
    template <class T> T* Make(int type) { return dynamic_cast<T*>(m_owner.CreateObject(type)); }

    objecttest::FakeObjectOwner m_owner;
    GameMouse m_mouse;
    FakeTrialHost m_host;
    std::unique_ptr<CFastPlane> m_lpBack;
};

} // namespace trialtest

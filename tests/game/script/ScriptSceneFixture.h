#pragma once

// A script scene on a 640 x 480 screen with a fake clock, a recording host,
// fake fonts (unless a test wants the real ones), a fake owner with a frame
// timer, save data and a transiter, and a scene control whose factory makes
// recording scenes, so that the scene a script scene leaves for can be read.
#include "ScriptTestSupport.h"

#include "app/CFrameRateTimer.h"
#include "draw/DrawTestSupport.h"
#include "game/save/CSaveData.h"
#include "game/scene/CSceneTransiter.h"
#include "game/scene/CScriptScene.h"
#include "game/scene/IGameState.h"
#include "game/scene/SceneTestSupport.h"
#include "platform/Clock.h"
#include "platform/font/FakeFontBackend.h"
#include "platform/font/FontBackend.h"

#include <gtest/gtest.h>

#include <memory>

namespace scripttest {

// The game state the script scenes reach: the 200 picture marks; the rest
// holds plain values.
class MarksState : public IGameState
{
  public:
    int& StoryNo() override { return numbers[0]; }
    int& HighestStoryNo() override { return numbers[1]; }
    int& Chapter() override { return numbers[2]; }
    int& Part() override { return numbers[3]; }
    int& Line() override { return numbers[4]; }
    int& StoryCounter(int index) override { return numbers[5 + (index & 1)]; }
    bool IsPictureUnlocked(int mark) override { return mark >= 0 && mark < kMarks && marks[mark] != 0; }
    void UnlockPicture(int mark) override
    {
        if (mark >= 0 && mark < kMarks) marks[mark] = 1;
    }
    int& GalleryPicture() override { return numbers[7]; }
    int& GalleryLeft() override { return numbers[8]; }
    bool IsTitleRequest() override { return false; }
    void ClearTitleRequest() override {}
    void SetDebugFlag(bool) override {}
    bool IsDebugFlag() override { return false; }
    void ClearGameState() override {}
    void RestoreGameState() override {}

    static constexpr int kMarks = CSaveData::kCGCount;
    unsigned char marks[kMarks] = {};
    int numbers[9] = {};
};

// The save data is there too: the marks must not go into it (the game
// writes it from its own marks).
class ScriptOwner : public scenetest::FakeOwner
{
  public:
    ScriptOwner() { save.CG.assign(CSaveData::kCGCount, 0); }
    CFrameRateTimer* GetFrameTimer() override { return &frameTimer; }
    CSaveData* GetSaveData() override { return &save; }
    CSpriteLoader* GetSpriteLoader() override { return sprites; }
    IGameState* GetGameState() override { return &state; }

    CFrameRateTimer frameTimer;
    CSaveData save;
    MarksState state;
    CSpriteLoader* sprites = nullptr;
};

class ScriptSceneTest : public drawtest::ScreenTest
{
  protected:
    // The clock starts near the half-way point of the 32-bit clock.
    explicit ScriptSceneTest(bool fakeFonts = true, DWORD clockStart = 0x7FFFF000u)
        : clock(clockStart), m_bFakeFonts(fakeFonts)
    {
    }
    void SetUp() override
    {
        ScreenTest::SetUp();
        SetDisplay(5, 640, 480);
        platform::SetClockSource(&clock);
        if (m_bFakeFonts) {
            m_lpFonts = std::make_unique<platform::FakeFontBackend>();
            platform::SetFontBackend(m_lpFonts.get());
        }
        owner.transiter = &transiter;
        factory->owner = &owner;
        transiter.SetSceneControl(control);
    }
    void TearDown() override
    {
        if (m_bFakeFonts) platform::SetFontBackend(nullptr);
        platform::SetClockSource(nullptr);
        ScreenTest::TearDown();
    }

    CPlaneBase* Back() { return m_lpScreen->GetSecondary(); }

    // Gives the scene its owner and control and starts it.
    void Start(CScriptScene& scene)
    {
        scene.SetOutClass(&owner);
        scene.SetSceneControl(control.get());
        scene.OnInit();
    }
    // One frame at the frame rate: the clock moves on, then the scene draws and moves.
    void Frame(CScriptScene& scene)
    {
        clock.Advance(1000 / static_cast<DWORD>(owner.frameTimer.GetFPS()));
        scene.OnDraw(Back());
        scene.OnMove(Back());
    }
    // The scene the scene control holds after carrying out the scene's
    // request (-1: none was made).
    int RequestedScene()
    {
        control->OnFrame(Back());
        return control->GetSceneNo();
    }

    platform::FakeClock clock;
    RecordingHost host;
    ScriptOwner owner;
    scenetest::SceneLog log;
    scenetest::RecordingFactory* factory = new scenetest::RecordingFactory(log);
    smart_ptr<CSceneControl> control{new CSceneControl(smart_ptr<CSceneFactory>(factory))};
    CSceneTransiter transiter;

  private:
    bool m_bFakeFonts;
    std::unique_ptr<platform::FakeFontBackend> m_lpFonts;
};

} // namespace scripttest

/*
 * Checks what a scene's leave does through the transiter in one OnDraw. With a transition, it sets
 * the mouse guard, saves the leaving scene's picture and starts the next scene in the same frame;
 * without one, only the scene request is made. The fixture hands a fake owner the transiter and
 * mouse, and the recording factory that owner. It then gives the scene control to the transiter.
 * SetUp makes scene 1 current with one drawn frame and empties the log. log.Once hands a recording
 * scene an action that runs during the next frame.
 */
#include "SceneTestSupport.h"
#include "game/input/CMyMouse.h"
#include "game/scene/CSceneTransiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace scenetest;
using Events = std::vector<std::string>;

namespace {

// The game's mouse with its guard count readable.
class GuardMouse : public CMyMouse
{
  public:
    // Reads the base mouse's m_nGuard, so tests can see the count a leave sets.
    int Guard() const { return m_nGuard; }
};

class SceneChangeStepTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(screen.Create(32, 24), 0);
        log.screen = &screen;
        owner.transiter = &transiter;
        owner.mouse = &mouse;
        // Starting at 0 means any guard a test sees was set by the leave.
        mouse.SetGuardTime(0);
        factory->owner = &owner;
        transiter.SetSceneControl(control);
        control->JumpScene(1);
        transiter.OnDraw(&screen);
        // Empties the log so each test sees only its own frame's events.
        log.Take();
    }

    DIBPlanes planes;
    SceneLog log;
    FakeOwner owner;
    GuardMouse mouse;
    CDIB32 screen;
    // Declared before control because members initialise in order; the factory exists when
    // control's smart_ptr takes it over.
    RecordingFactory* factory = new RecordingFactory(log);
    smart_ptr<CSceneControl> control{new CSceneControl(smart_ptr<CSceneFactory>(factory))};
    CSceneTransiter transiter;
};

TEST_F(SceneChangeStepTest, WithATransitionTheGuardIsSetThePictureSavedAndTheNextSceneRunsInTheFrame)
{
    log.Once([this](RecordingScene& s) { s.LeaveWithTransition(&screen, 5, CBaseScene::Leave::Jump, 2); });
    transiter.OnDraw(&screen);
    EXPECT_EQ(mouse.Guard(), CBaseScene::kSceneChangeGuard);
    EXPECT_TRUE(transiter.IsTransiting());
    ASSERT_NE(transiter.GetPlane(1), nullptr);
    EXPECT_EQ(PixelOf(transiter.GetPlane(1), 5, 5), SceneColour(1)) << "the leaving scene's picture is saved";
    const Events events = log.Take();
    EXPECT_NE(std::find(events.begin(), events.end(), "init 2#2"), events.end());
}

TEST_F(SceneChangeStepTest, AGuardOfTheScenesOwnAndNoGuard)
{
    log.Once(
        [this](RecordingScene& s) { s.LeaveWithTransition(&screen, 5, CBaseScene::Leave::Call, 2, 30); });
    transiter.OnDraw(&screen);
    EXPECT_EQ(mouse.Guard(), 30);

    // The guard is set to 3 first. The transition is then run out, so the next leave starts from
    // an idle transiter.
    mouse.SetGuardTime(3);
    while (transiter.IsTransiting())
        transiter.OnDraw(&screen);
    log.Take();
    log.Once([this](RecordingScene& s) {
        s.LeaveWithTransition(&screen, 5, CBaseScene::Leave::Return, 0, CBaseScene::kNoGuard);
    });
    transiter.OnDraw(&screen);
    EXPECT_EQ(mouse.Guard(), 3) << "kNoGuard leaves the guard as it is";
    EXPECT_TRUE(transiter.IsTransiting());
    auto* back = dynamic_cast<RecordingScene*>(control->GetScene());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->number, 1) << "the calling scene is back";
}

TEST_F(SceneChangeStepTest, WithoutATransitionOnlyTheRequestIsMade)
{
    log.Once([](RecordingScene& s) { s.LeaveWithoutTransition(CBaseScene::Leave::Jump, 2); });
    transiter.OnDraw(&screen);
    EXPECT_EQ(mouse.Guard(), 0);
    EXPECT_FALSE(transiter.IsTransiting());
    // Without a transition the leave runs as a plain jump. The old scene is destroyed before the
    // new one initialises and runs, all in this frame.
    EXPECT_EQ(log.Take(),
              (Events{"draw 1#1", "move 1#1", "new 2#2", "dtor 1#1", "init 2#2", "draw 2#2", "move 2#2"}));

    log.Once([](RecordingScene& s) { s.LeaveWithoutTransition(CBaseScene::Leave::Exit); });
    // OnDraw returns non-zero for an exit, and the caller's frame loop stops on that.
    EXPECT_NE(transiter.OnDraw(&screen), 0) << "an exit ends the loop";
}

} // namespace

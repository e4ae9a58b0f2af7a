// The scene control carries out jumps, calls, returns and exits at its point
// of the frame, seen through the events of scenes that write them down.
#include "SceneTestSupport.h"

#include "fakes/LogCapture.h"

#include <gtest/gtest.h>

using namespace scenetest;

namespace {

using Events = std::vector<std::string>;

class SceneControlTest : public ::testing::Test
{
  protected:
    SceneControlTest() : factory(new RecordingFactory(log)), control(smart_ptr<CSceneFactory>(factory)) {}

    // Scene `number` current and run once; its events are taken.
    void Start(int number)
    {
        control.JumpScene(number);
        EXPECT_EQ(control.OnFrame(nullptr), 0);
        log.Take();
    }

    SceneLog log;
    RecordingFactory* factory;
    CSceneControl control;
};

TEST_F(SceneControlTest, TheFirstJumpMakesInitialisesAndRunsTheScene)
{
    EXPECT_TRUE(control.IsEnd());
    EXPECT_EQ(control.GetSceneNo(), -1);
    control.JumpScene(0);
    EXPECT_TRUE(log.events.empty()) << "a request only records";
    EXPECT_EQ(control.OnFrame(nullptr), 0);
    EXPECT_EQ(log.Take(), (Events{"new 0#1", "init 0#1", "draw 0#1", "move 0#1"}));
    EXPECT_EQ(control.GetSceneNo(), 0);
    EXPECT_FALSE(control.IsEnd());
    auto* scene = dynamic_cast<RecordingScene*>(control.GetScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->controlAtInit, &control);
    // Every later frame runs the scene's draw and move once.
    EXPECT_EQ(control.OnFrame(nullptr), 0);
    EXPECT_EQ(log.Take(), (Events{"draw 0#1", "move 0#1"}));
}

TEST_F(SceneControlTest, AJumpAskedInOnMoveRunsTheNewSceneInTheSameFrame)
{
    Start(1);
    log.Once([](RecordingScene& s) { s.Control().JumpScene(2); });
    EXPECT_EQ(control.OnFrame(nullptr), 0);
    // The new scene is made before the old one goes, so that a number without
    // a scene could leave the old one current.
    EXPECT_EQ(log.Take(),
              (Events{"draw 1#1", "move 1#1", "new 2#2", "dtor 1#1", "init 2#2", "draw 2#2", "move 2#2"}));
    EXPECT_EQ(control.GetSceneNo(), 2);
}

TEST_F(SceneControlTest, TheLastRequestOfAMoveWins)
{
    Start(1);
    log.Once([](RecordingScene& s) {
        s.Control().CallSceneFast(3);
        s.Control().ExitScene();
        s.Control().CallScene(4);
        s.Control().JumpScene(2);
    });
    EXPECT_EQ(control.OnFrame(nullptr), 0);
    EXPECT_EQ(log.Take(),
              (Events{"draw 1#1", "move 1#1", "new 2#2", "dtor 1#1", "init 2#2", "draw 2#2", "move 2#2"}));
    // No call was carried out: nothing to return to.
    log.Once([](RecordingScene& s) { s.Control().ReturnScene(); });
    EXPECT_EQ(control.OnFrame(nullptr), 0);
    EXPECT_TRUE(control.IsEnd());
}

// A call replaces its caller, which is rebuilt from its number on return; a
// call keeping the caller returns to the same object with its state. Either
// way the caller learns the returning number.
TEST_F(SceneControlTest, CallRebuildsTheCallerAndCallFastKeepsIt)
{
    struct Case
    {
        bool keep;
        Events call;
        Events back;
    };
    const Case cases[] = {
        {false,
         {"draw 3#1", "move 3#1", "new 9#2", "dtor 3#1", "init 9#2", "draw 9#2", "move 9#2"},
         {"draw 9#2", "move 9#2", "new 3#3", "dtor 9#2", "init 3#3", "comeback 9 3#3", "draw 3#3",
          "move 3#3"}},
        {true,
         {"draw 3#1", "move 3#1", "new 9#2", "init 9#2", "draw 9#2", "move 9#2"},
         {"draw 9#2", "move 9#2", "dtor 9#2", "comeback 9 3#1", "draw 3#1", "move 3#1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep ? "CallSceneFast" : "CallScene");
        SceneLog log;
        CSceneControl control(smart_ptr<CSceneFactory>(new RecordingFactory(log)));
        control.JumpScene(3);
        control.OnFrame(nullptr);
        auto* caller = dynamic_cast<RecordingScene*>(control.GetScene());
        ASSERT_NE(caller, nullptr);
        log.Take();

        log.Once([&](RecordingScene& s) {
            if (c.keep)
                s.Control().CallSceneFast(9);
            else
                s.Control().CallScene(9);
        });
        EXPECT_EQ(control.OnFrame(nullptr), 0);
        EXPECT_EQ(log.Take(), c.call);
        EXPECT_EQ(control.GetSceneNo(), 9);

        log.Once([](RecordingScene& s) { s.ReturnScene(); });
        EXPECT_EQ(control.OnFrame(nullptr), 0);
        EXPECT_EQ(log.Take(), c.back);
        EXPECT_EQ(control.GetSceneNo(), 3);
        if (c.keep) {
            EXPECT_EQ(control.GetScene(), caller);
            EXPECT_EQ(caller->moves, 3)
                << "the kept caller counts its moves before the call and after the return";
        }
    }
}

TEST_F(SceneControlTest, ReturnsUnwindCallsInReverseOrder)
{
    Start(3);
    log.Once([](RecordingScene& s) { s.Control().CallScene(9); });
    log.Once([](RecordingScene& s) { s.Control().CallSceneFast(10); });
    log.Once([](RecordingScene& s) { s.Control().CallScene(12); });
    // Three calls in one frame: each new scene runs and calls the next.
    EXPECT_EQ(control.OnFrame(nullptr), 0);
    EXPECT_EQ(control.GetSceneNo(), 12);
    log.Take();
    log.Once([](RecordingScene& s) { s.ReturnScene(); });
    log.Once([](RecordingScene& s) { s.ReturnScene(); });
    control.OnFrame(nullptr);
    EXPECT_EQ(control.GetSceneNo(), 9);
    EXPECT_EQ(log.Take(),
              (Events{"draw 12#4", "move 12#4", "new 10#5", "dtor 12#4", "init 10#5", "comeback 12 10#5",
                      "draw 10#5", "move 10#5", "dtor 10#5", "comeback 10 9#2", "draw 9#2", "move 9#2"}));
}

TEST_F(SceneControlTest, AReturnWithNoCallerEndsTheGame)
{
    Start(3);
    log.Once([](RecordingScene& s) { s.ReturnScene(); });
    EXPECT_EQ(control.OnFrame(nullptr), 0);
    EXPECT_EQ(log.Take(), (Events{"draw 3#1", "move 3#1", "dtor 3#1"}));
    EXPECT_TRUE(control.IsEnd());
    EXPECT_EQ(control.GetScene(), nullptr);
    // A later frame runs nothing, and a further return reads nothing below the stack.
    control.ReturnScene();
    EXPECT_EQ(control.OnFrame(nullptr), 0);
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(control.IsEnd());
}

TEST_F(SceneControlTest, ExitMakesOnFrameReturnOneWithoutRunningTheScene)
{
    Start(3);
    // Asked in the move: the scene has run once and is not run again.
    log.Once([](RecordingScene& s) { s.Control().ExitScene(); });
    EXPECT_EQ(control.OnFrame(nullptr), 1);
    EXPECT_EQ(log.Take(), (Events{"draw 3#1", "move 3#1"}));
    // Asked before the frame: the scene is not run at all.
    control.ExitScene();
    EXPECT_EQ(control.OnFrame(nullptr), 1);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(control.GetSceneNo(), 3);
    EXPECT_FALSE(control.IsEnd());
}

TEST_F(SceneControlTest, ANumberWithoutASceneIsLoggedOnceAndKeepsTheScene)
{
    LogCapture capture("scene-control-missing");
    Start(3);
    // Asked every move: the scene stays current, runs once a frame, and one line is logged.
    for (int frame = 0; frame < 3; ++frame) {
        log.Once([](RecordingScene& s) { s.Control().JumpScene(13); });
        EXPECT_EQ(control.OnFrame(nullptr), 0);
        EXPECT_EQ(log.Take(), (Events{"draw 3#1", "move 3#1"}));
        EXPECT_EQ(control.GetSceneNo(), 3);
    }
    // A call to it neither deletes nor stacks the caller.
    log.Once([](RecordingScene& s) { s.Control().CallScene(13); });
    control.OnFrame(nullptr);
    log.Once([](RecordingScene& s) { s.Control().CallSceneFast(13); });
    control.OnFrame(nullptr);
    EXPECT_EQ(control.GetSceneNo(), 3);
    EXPECT_EQ(capture.Lines(), (Events{"CSceneControl::CreateSceneでSCENE(13)の作成に失敗"}));
    log.Take();
    log.Once([](RecordingScene& s) { s.ReturnScene(); });
    control.OnFrame(nullptr);
    EXPECT_TRUE(control.IsEnd()) << "nothing was stacked";
}

TEST_F(SceneControlTest, ACallerThatCannotBeRebuiltKeepsTheReturningScene)
{
    LogCapture capture("scene-control-rebuild");
    Start(3);
    control.PushScene(13);
    log.Once([](RecordingScene& s) { s.ReturnScene(); });
    EXPECT_EQ(control.OnFrame(nullptr), 0);
    EXPECT_EQ(log.Take(), (Events{"draw 3#1", "move 3#1"}));
    EXPECT_EQ(control.GetSceneNo(), 3);
    EXPECT_EQ(capture.Lines(), (Events{"CSceneControl::CreateSceneでSCENE(13)の作成に失敗"}));
}

TEST_F(SceneControlTest, AFirstSceneThatCannotBeMadeEndsTheGame)
{
    LogCapture capture("scene-control-first");
    control.JumpScene(13);
    EXPECT_EQ(control.OnFrame(nullptr), 0);
    EXPECT_TRUE(control.IsEnd());
    EXPECT_EQ(capture.Lines(), (Events{"CSceneControl::CreateSceneでSCENE(13)の作成に失敗"}));
    // CreateScene(-1) does nothing at all.
    control.CreateScene(-1);
    EXPECT_TRUE(control.IsEnd());
    EXPECT_EQ(factory->made, 0);
}

TEST_F(SceneControlTest, APushedNumberIsRebuiltOnReturn)
{
    Start(5);
    control.PushScene(3);
    log.Once([](RecordingScene& s) { s.ReturnScene(); });
    control.OnFrame(nullptr);
    EXPECT_EQ(log.Take(), (Events{"draw 5#1", "move 5#1", "new 3#2", "dtor 5#1", "init 3#2", "comeback 5 3#2",
                                  "draw 3#2", "move 3#2"}));
}

TEST_F(SceneControlTest, OnMoveAndOnDrawRunOnlyTheirStep)
{
    control.JumpScene(1);
    EXPECT_EQ(control.OnMove(nullptr), 0);
    EXPECT_EQ(log.Take(), (Events{"new 1#1", "init 1#1", "move 1#1"}));
    log.Once([](RecordingScene& s) { s.Control().JumpScene(2); });
    EXPECT_EQ(control.OnMove(nullptr), 0);
    EXPECT_EQ(log.Take(), (Events{"move 1#1", "new 2#2", "dtor 1#1", "init 2#2", "move 2#2"}));
    EXPECT_EQ(control.OnDraw(nullptr), 0);
    EXPECT_EQ(log.Take(), (Events{"draw 2#2"}));
    control.ExitScene();
    EXPECT_EQ(control.OnMove(nullptr), 1);
}

TEST_F(SceneControlTest, ScenesShareTheControlsParameterBlockAndTransitOffFlag)
{
    EXPECT_FALSE(control.IsTransitOff());
    Start(1);
    CScene* scene = control.GetScene();
    ASSERT_NE(scene->GetSceneParam(), nullptr);
    EXPECT_EQ(scene->GetSceneParam(), control.GetSceneParam());
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(control.GetSceneParam()[i], 0);
    EXPECT_FALSE(control.IsTransitOff());
    scene->SetTransitOff(true);
    EXPECT_TRUE(control.IsTransitOff());
}

TEST(SceneControl, DestructionReleasesTheStackThenTheSceneThenTheFactory)
{
    SceneLog log;
    struct Factory : RecordingFactory
    {
        using RecordingFactory::RecordingFactory;
        ~Factory() override { log->events.push_back("factory gone"); }
        SceneLog* log = nullptr;
    };
    auto* factory = new Factory(log);
    factory->log = &log;
    {
        CSceneControl control{smart_ptr<CSceneFactory>(factory)};
        control.JumpScene(3);
        log.Once([](RecordingScene& s) { s.Control().CallSceneFast(9); });
        log.Once([](RecordingScene& s) { s.Control().CallSceneFast(10); });
        control.OnFrame(nullptr);
        log.Take();
    }
    EXPECT_EQ(log.Take(), (Events{"dtor 9#2", "dtor 3#1", "dtor 10#3", "factory gone"}));
    EXPECT_TRUE(log.alive.empty());
}

} // namespace

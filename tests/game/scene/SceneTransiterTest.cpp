// The transiter runs the scenes, and after a scene change with a transition
// draws the saved old screen and the new scene's first picture through a
// transition routine for sixteen frames while the scenes stand still.
#include "SceneTestSupport.h"

#include "effect/transition/TransitionBlt.h"
#include "game/scene/CSceneTransiter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scenetest;

namespace {

using Events = std::vector<std::string>;

// One call of the recording transition, with what the two planes held then.
struct BltCall
{
    int frame;
    CPlaneBase* dst;
    CPlaneBase* src;
    int x, y, phase, mode, ratio;
    const RECT* clip;
    DWORD dstColour, srcColour;
};

class RecordingTransition : public IUserTransition
{
  public:
    RecordingTransition(std::vector<BltCall>& calls, const int& frame) : m_calls(calls), m_frame(frame) {}
    int Blt(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
            const RECT* clip) override
    {
        m_calls.push_back(
            {m_frame, dst, src, x, y, phase, mode, ratio, clip, PixelOf(dst, 5, 5), PixelOf(src, 5, 5)});
        return 0;
    }

  private:
    std::vector<BltCall>& m_calls;
    const int& m_frame;
};

class SceneTransiterTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Effect -1 is the recording transition.
        m_savedUserList.swap(TransitionUserList);
        TransitionUserList.push_back(smart_ptr<IUserTransition>(new RecordingTransition(blts, frame)));
        ASSERT_EQ(screen.Create(32, 24), 0);
        log.screen = &screen;
        owner.transiter = &transiter;
        factory->owner = &owner;
        transiter.SetSceneControl(control);
    }
    void TearDown() override
    {
        TransitionUserList.clear();
        m_savedUserList.swap(TransitionUserList);
    }

    // One frame of the loop; the frame's events and transiter result.
    int Frame()
    {
        const int r = transiter.OnDraw(&screen);
        ++frame;
        return r;
    }

    // Scene 1 current after `frames` frames; scene 1's move in frame `frames` begins
    // a change to scene 2 with the recording transition.
    void ChangeWithTransition(int frames)
    {
        control->JumpScene(1);
        for (int i = 0; i < frames; ++i)
            EXPECT_EQ(Frame(), 0);
        log.Take();
        log.Once([this](RecordingScene& s) {
            CSceneTransiter* t = s.GetOutClass()->GetTransiter();
            t->BackupScreen(&screen, 1);
            t->BeginTransit(-1, 16, 0, 256);
            s.Control().JumpScene(2);
        });
    }

    DIBPlanes planes;
    SceneLog log;
    FakeOwner owner;
    CDIB32 screen;
    RecordingFactory* factory = new RecordingFactory(log);
    smart_ptr<CSceneControl> control{new CSceneControl(smart_ptr<CSceneFactory>(factory))};
    CSceneTransiter transiter;
    std::vector<BltCall> blts;
    int frame = 0;

  private:
    std::vector<smart_ptr<IUserTransition>> m_savedUserList;
};

TEST_F(SceneTransiterTest, WithoutATransitionTheScenesRunOnTheFrame)
{
    control->JumpScene(1);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(log.Take(), (Events{"new 1#1", "init 1#1", "draw 1#1", "move 1#1"}));
    log.Once([](RecordingScene& s) { s.Control().JumpScene(2); });
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(log.Take(),
              (Events{"draw 1#1", "move 1#1", "new 2#2", "dtor 1#1", "init 2#2", "draw 2#2", "move 2#2"}));
    EXPECT_FALSE(transiter.IsTransiting());
    EXPECT_TRUE(blts.empty());
    EXPECT_EQ(PixelOf(&screen, 5, 5), SceneColour(2));
}

TEST_F(SceneTransiterTest, ATransitionShowsPhases0To240InSixteenFramesThenTheSceneRunsAgain)
{
    const int k = 3;
    ChangeWithTransition(k);
    // Frame k: the old scene's last frame, the new scene made and run on the
    // frame, then once more on the off-screen plane.
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(log.Take(), (Events{"draw 1#1", "move 1#1", "new 2#2", "dtor 1#1", "init 2#2", "draw 2#2",
                                  "move 2#2", "draw 2#2 off", "move 2#2 off"}));
    CPlaneBase* picture = transiter.GetPlane(2);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(transiter.GetPlane(1), nullptr);
    EXPECT_EQ(PixelOf(transiter.GetPlane(1), 5, 5), SceneColour(1)) << "the old screen is saved";
    EXPECT_EQ(PixelOf(picture, 5, 5), SceneColour(2));
    int w = 0, h = 0;
    picture->GetSize(&w, &h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 24);

    // Frames k+1 .. k+15: the scenes stand still.
    for (int i = 1; i < 16; ++i) {
        EXPECT_EQ(Frame(), 0);
        EXPECT_TRUE(log.events.empty()) << "frame k+" << i;
    }
    EXPECT_FALSE(transiter.IsTransiting());
    ASSERT_EQ(blts.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const BltCall& b = blts[i];
        EXPECT_EQ(b.frame, k + i);
        EXPECT_EQ(b.phase, 16 * i);
        EXPECT_EQ(b.dst, &screen);
        EXPECT_EQ(b.src, picture);
        EXPECT_EQ(b.x, 0);
        EXPECT_EQ(b.y, 0);
        EXPECT_EQ(b.mode, 0);
        EXPECT_EQ(b.ratio, 255);
        EXPECT_EQ(b.clip, nullptr);
        // The old screen is copied onto the frame before each phase is drawn over it.
        EXPECT_EQ(b.dstColour, SceneColour(1));
        EXPECT_EQ(b.srcColour, SceneColour(2));
    }
    // Frame k+16: the new scene's third run, on the frame, with no transition.
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(log.Take(), (Events{"draw 2#2", "move 2#2"}));
    EXPECT_EQ(blts.size(), 16u);
    EXPECT_EQ(PixelOf(&screen, 5, 5), SceneColour(2));
}

TEST_F(SceneTransiterTest, ATransitOffSceneRunsEveryFrameAndTheTransitionWaits)
{
    ChangeWithTransition(1);
    EXPECT_EQ(Frame(), 0); // phase 0
    EXPECT_EQ(Frame(), 0); // phase 16
    log.Take();
    control->GetScene()->SetTransitOff(true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Frame(), 0);
        EXPECT_EQ(log.Take(), (Events{"draw 2#2", "move 2#2"}));
    }
    EXPECT_EQ(blts.size(), 2u);
    EXPECT_TRUE(transiter.IsTransiting());
    control->GetScene()->SetTransitOff(false);
    EXPECT_EQ(Frame(), 0);
    EXPECT_TRUE(log.events.empty());
    ASSERT_EQ(blts.size(), 3u);
    EXPECT_EQ(blts[2].phase, 32);
}

TEST_F(SceneTransiterTest, AnExitAskedInTheFirstPictureRunEndsAtOnceWithoutDrawing)
{
    ChangeWithTransition(1);
    log.actions.push_back([](RecordingScene& s, CPlaneBase* plane) {
        if (plane == s.GetOutClass()->GetTransiter()->GetPlane(2)) {
            s.Control().ExitScene();
            return true;
        }
        return false;
    });
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(log.Take(), (Events{"draw 1#1", "move 1#1", "new 2#2", "dtor 1#1", "init 2#2", "draw 2#2",
                                  "move 2#2", "draw 2#2 off", "move 2#2 off"}));
    EXPECT_TRUE(blts.empty());
}

TEST_F(SceneTransiterTest, AnExitAskedBeforeTheTransitionReturnsAtOnce)
{
    control->JumpScene(1);
    Frame();
    control->ExitScene();
    EXPECT_EQ(Frame(), 1);
}

TEST_F(SceneTransiterTest, BackupScreenCopiesTheWholePlaneIntoANewOne)
{
    CDIB32 source;
    ASSERT_EQ(source.Create(7, 5), 0);
    source.GetDIB32BasePtr()->Clear(0x123456, nullptr);
    transiter.BackupScreen(&source, 1);
    CPlaneBase* saved = transiter.GetPlane(1);
    ASSERT_NE(saved, nullptr);
    EXPECT_NE(saved, &source);
    int w = 0, h = 0;
    saved->GetSize(&w, &h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(PixelOf(saved, 6, 4), 0x123456u);
    // Saving the saved plane onto itself replaces it with a copy of itself.
    transiter.BackupScreen(saved, 1);
    EXPECT_EQ(PixelOf(transiter.GetPlane(1), 6, 4), 0x123456u);
    // Other holders stay empty; indexes outside 0-3 and null planes do nothing.
    transiter.BackupScreen(&source, 4);
    transiter.BackupScreen(&source, -1);
    transiter.BackupScreen(nullptr, 0);
    EXPECT_EQ(transiter.GetPlane(0), nullptr);
    EXPECT_EQ(transiter.GetPlane(3), nullptr);
}

TEST_F(SceneTransiterTest, WithoutPlanesTheNewSceneGoesOnWithoutATransition)
{
    PlaneBaseFactory().Release(); // CreatePlane now makes nothing (there is no screen)
    ChangeWithTransition(1);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(log.Take(),
              (Events{"draw 1#1", "move 1#1", "new 2#2", "dtor 1#1", "init 2#2", "draw 2#2", "move 2#2"}));
    EXPECT_FALSE(transiter.IsTransiting());
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(log.Take(), (Events{"draw 2#2", "move 2#2"}));
    EXPECT_TRUE(blts.empty());
}

// A transit-off scene that begins a transition leaves it to the next frame;
// when no plane can be made then, that frame still runs the new scene.
TEST_F(SceneTransiterTest, ATransitionBegunByATransitOffSceneStartsInTheNextFrame)
{
    ChangeWithTransition(1);
    control->GetScene()->SetTransitOff(true);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(log.Take(),
              (Events{"draw 1#1", "move 1#1", "new 2#2", "dtor 1#1", "init 2#2", "draw 2#2", "move 2#2"}));
    EXPECT_TRUE(transiter.IsTransiting());
    EXPECT_TRUE(blts.empty());

    PlaneBaseFactory().Release();
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(log.Take(), (Events{"draw 2#2", "move 2#2"}));
    EXPECT_FALSE(transiter.IsTransiting());
    EXPECT_TRUE(blts.empty());
}

} // namespace

// The object factory and the simple objects: which types it makes, the
// simple object's start delay, life time and zoom, the particle and the shot.
#include "ObjectTestSupport.h"
#include "game/object/CObjectParticle.h"
#include "game/object/CObjectShot.h"
#include "game/object/CObjectSimple.h"

#include <memory>

using namespace objecttest;

namespace {

// With a single-frame motion each draw would wrap straight back to frame 0 and Drawn could never
// see a change; 64 frames let every draw move the frame number.
class Factory : public ObjectTest
{
  protected:
    void SetUp() override
    {
        ObjectTest::SetUp();
        // Set 0: motion 0 is 20 x 10 with 64 frames, so draws show as frame steps.
        m_owner.loader.SetSets({{FakeSpriteLoader::Motion(64, Frame(20, 10))}});
    }
    // A started object of the type at (x, y), through its first step pass.
    template <class T> T* Started(int type, int x, int y)
    {
        // The type goes through the owner's real CMyObjectFactory. dynamic_cast gives null when
        // the type makes some other class. EXPECT_NE records that failure, and the early return
        // keeps the helper from calling through the null pointer.
        auto* object = dynamic_cast<T*>(m_owner.CreateObject(type));
        EXPECT_NE(object, nullptr);
        if (object == nullptr) return nullptr;
        EXPECT_TRUE(object->BindSprite(0, 0));
        object->SetPos(x, y);
        // Setting eState_Start and running one state pass starts the object. The tests that follow
        // expect it to be active at that point.
        object->SetState(eState_Start);
        GameObjectStepStates();
        return object;
    }
    // Draws layer 2 and tells whether the object's sprite was drawn (its frame
    // stepped).
    static bool Drawn(CGameObject* object)
    {
        // Drawing is detected only through the frame advance, so this needs the 64-frame motion.
        // GameObjectDrawLayer draws every object on layer 2, not just this one.
        const int before = object->GetSprite().GetFrameNo();
        GameObjectDrawLayer(2);
        return object->GetSprite().GetFrameNo() != before;
    }
};

} // namespace

TEST_F(Factory, TypesWithoutAClassAreLoggedAndGiveNull)
{
    // Each type, -1 included, gives null and leaves a log line naming it, e.g. "OBJECT(-1)".
    for (int type : {2, 6, 7, 21, -1}) {
        EXPECT_EQ(m_owner.CreateObject(type), nullptr) << type;
        EXPECT_EQ(m_lpLog->Last(),
                  "CMyObjectFactory::CreateObjectでOBJECT(" + std::to_string(type) + ")の作成に失敗");
    }
}

TEST_F(Factory, TrialTypesMakeNothingYet)
{
    // Only the null result is checked for these types; their log lines are not.
    for (int type : {4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
        EXPECT_EQ(m_owner.CreateObject(type), nullptr) << type;
}

TEST_F(Factory, MakesTheClassOfEachTypeWithOwnerAndType)
{
    struct Case
    {
        int type;
        bool (*isClass)(CGameObject*);
    };
    // Types 0, 1 and 3 are the ones that make an object. Each must come back unstarted
    // (eState_Created), with this owner, its own type, and movable.
    const Case cases[] = {
        {0, [](CGameObject* o) { return dynamic_cast<CObjectShot*>(o) != nullptr; }},
        {1, [](CGameObject* o) { return dynamic_cast<CObjectParticle*>(o) != nullptr; }},
        {3, [](CGameObject* o) { return dynamic_cast<CObjectSimple*>(o) != nullptr; }},
    };
    for (const Case& c : cases) {
        CGameObject* object = m_owner.CreateObject(c.type);
        ASSERT_NE(object, nullptr) << c.type;
        EXPECT_TRUE(c.isClass(object)) << c.type;
        EXPECT_EQ(object->GetType(), c.type);
        EXPECT_EQ(object->GetOutClass(), &m_owner);
        EXPECT_EQ(object->GetState(), eState_Created);
        EXPECT_TRUE(object->IsMovable());
    }
    // An empty log shows that none of the three creations went down the failure path.
    EXPECT_TRUE(m_lpLog->Lines().empty());
}

TEST_F(Factory, FactoryIsDeletedThroughItsBase)
{
    // The factory is held and destroyed through a CObjectFactory pointer.
    std::unique_ptr<CObjectFactory> factory = std::make_unique<CMyObjectFactory>(&m_owner);
    EXPECT_NE(factory->CreateObject(3), nullptr);
}

TEST_F(Factory, SimpleObjectEndsInTheStepItsCountPassesItsLifeTime)
{
    auto* object = Started<CObjectSimple>(3, 10, 10);
    // Delay 0 and life 30: steps 1 to 30 keep the object active. Step 31 raises the count to 31,
    // past 30, and destroys it in that same pass.
    object->SetLifeTime(0, 30);
    for (int step = 1; step <= 30; ++step) {
        GameObjectMoveAll();
        ASSERT_EQ(object->GetState(), eState_Active) << "step " << step;
    }
    GameObjectMoveAll();
    EXPECT_EQ(object->GetFrameCount(), 31);
    EXPECT_EQ(object->GetState(), eState_Destroy);
}

TEST_F(Factory, StartDelayHoldsMovingAndDrawing)
{
    // A frame draws, then moves.
    auto* object = Started<CObjectSimple>(3, 10, 10);
    // Delay 10 with velocity 1.0 (0x10000). For frames 1 to 10 the frame count rises but nothing
    // is drawn and x stays 10. Frame 11 draws first and then moves to x 11, because a frame draws
    // before it moves.
    object->SetLifeTime(10, 0);
    object->SetVelocity(0x10000, 0);
    object->SetMoved();
    int x = 0;
    int y = 0;
    for (int frame = 1; frame <= 10; ++frame) {
        EXPECT_FALSE(Drawn(object)) << "frame " << frame;
        GameObjectMoveAll();
        object->GetScreenPos(x, y);
        EXPECT_EQ(x, 10) << "frame " << frame;
        EXPECT_EQ(object->GetFrameCount(), frame);
    }
    EXPECT_TRUE(Drawn(object));
    GameObjectMoveAll();
    object->GetScreenPos(x, y);
    EXPECT_EQ(x, 11);
}

TEST_F(Factory, SimpleObjectZoomIsClampedAndKeptCentred)
{
    auto* object = Started<CObjectSimple>(3, 100, 100);
    // The expected values show the zoom starting at 0x10000, stepping by -0x4000 and stopping at
    // 0x8000: 0x10000 gives 0xC000, then 0x8000, then stays at 0x8000. The centring offsets are
    // halves truncated: (20 - 15) / 2 = 2 and (10 - 5) / 2 = 2.
    object->SetZoomAnimation(0x8000, 0x10000, -0x4000);
    // Sprite 20 x 10: zoom 0.75 draws 15 x 7, centred by (2, 1); 0.5 draws
    // 10 x 5, centred by (5, 2); then it stays at the minimum.
    const int expected[][3] = {{0xC000, 102, 101}, {0x8000, 105, 102}, {0x8000, 105, 102}};
    for (const auto& e : expected) {
        GameObjectMoveAll();
        int z = 0;
        object->GetZoom(z);
        int x = 0;
        int y = 0;
        object->GetScreenPos(x, y);
        EXPECT_EQ(z, e[0]);
        EXPECT_EQ(x, e[1]);
        EXPECT_EQ(y, e[2]);
    }
}

TEST_F(Factory, ParticleSinksFadesAndEndsInItsTwentyFourthStep)
{
    auto* object = Started<CObjectParticle>(1, 50, 60);
    // Layer key 2 is the layer GameObjectDrawLayer(2) draws.
    EXPECT_EQ(object->GetLayerKey(), 2);
    // Each step moves it down 1 pixel, takes 8 off its alpha and 1310 off its zoom. At step 24 it
    // reaches alpha 63 and zoom 0x10000 - 31440, and is destroyed in that step.
    for (int step = 1; step <= 24; ++step) {
        GameObjectMoveAll();
        int x = 0;
        int y = 0;
        object->GetScreenPos(x, y);
        EXPECT_EQ(y, 60 + step);
        EXPECT_EQ(object->GetAlpha(), 255 - 8 * step);
        int z = 0;
        object->GetZoom(z);
        EXPECT_EQ(z, 0x10000 - 1310 * step);
        EXPECT_EQ(object->GetState(), step < 24 ? eState_Active : eState_Destroy) << "step " << step;
    }
}

TEST_F(Factory, ShotStaysDrawnThroughItsEnding)
{
    auto* shot = Started<CObjectShot>(0, 200, 200);
    EXPECT_TRUE(shot->IsHitSource());
    EXPECT_TRUE(shot->IsHitEnabled());
    GameObjectMoveAll();
    shot->SetState(eState_Ending);
    // A single state pass moves Ending to Ended with the end count at 1. Each further pass adds
    // one. It is still drawn for 19 passes, and when the count reaches 20 it becomes
    // eState_Destroy and is no longer drawn.
    GameObjectStepStates();
    EXPECT_EQ(shot->GetState(), eState_Ended);
    EXPECT_EQ(shot->GetEndCount(), 1);
    for (int step = 1; step <= 19; ++step) {
        EXPECT_TRUE(Drawn(shot)) << "ending step " << step;
        GameObjectStepStates();
        EXPECT_EQ(shot->GetEndCount(), 1 + step);
        EXPECT_EQ(shot->GetState(), step < 19 ? eState_Ended : eState_Destroy) << "ending step " << step;
    }
    EXPECT_FALSE(Drawn(shot));
}

TEST_F(Factory, ShotEndsWhenAStrongerBlockerOfAnotherTeamHitsIt)
{
    struct Case
    {
        int kind;
        int otherTeam;
        bool blocking;
        int otherStrength;
        bool ends;
    };
    // Only kinds 0 and 2 end the shot; kind 1 does not. Team -1 does not end it, nor does a
    // non-blocking other. Strength 11 ends it and 10 does not, so the cut-off lies between those
    // two.
    const Case cases[] = {
        {0, 1, true, 11, true},   {2, 1, true, 11, true},   {1, 1, true, 11, false},
        {0, -1, true, 11, false}, {0, 1, false, 11, false}, {0, 1, true, 10, false},
    };
    for (const Case& c : cases) {
        auto* shot = Started<CObjectShot>(0, 0, 0);
        auto* other = Started<CObjectShot>(0, 0, 0);
        other->SetTeam(c.otherTeam);
        other->SetBlocking(c.blocking);
        other->SetStrength(c.otherStrength);
        EXPECT_EQ(shot->OnHit(c.kind, other, 0), 0);
        EXPECT_EQ(shot->GetState() == eState_Ending, c.ends) << c.kind << c.otherTeam << c.blocking;
        // A hit with no other object returns 0 and does not change the outcome checked above.
        EXPECT_EQ(shot->OnHit(0, nullptr, 0), 0);
        // Resetting the registry clears both shots, so each case starts with fresh objects.
        GameObjectsReset();
    }
}

TEST_F(Factory, ShotsHitEachOtherInTheMovePass)
{
    // The shots overlap, 20 x 10 each and 5 pixels apart. Only the wall is blocking and strong, so
    // only the weak shot ends.
    auto* weak = Started<CObjectShot>(0, 100, 100);
    auto* wall = Started<CObjectShot>(0, 105, 100);
    weak->SetTeam(1);
    wall->SetTeam(2);
    wall->SetBlocking(true);
    wall->SetStrength(50);
    // The wall's hit pass tests the weak shot, whose OnHit ends it.
    GameObjectMoveAll();
    EXPECT_EQ(weak->GetState(), eState_Ending);
    EXPECT_EQ(wall->GetState(), eState_Active);
}

// The movable object's move step: velocity and carry, clamping, bounce,
// follow, swing, the curve path, angles, the trail and off-screen rules.
#include "ObjectTestSupport.h"
#include "game/object/CMovableObject.h"

using namespace objecttest;

namespace {

class Movable : public ObjectTest
{
  protected:
    void SetUp() override
    {
        ObjectTest::SetUp();
        // Set 0: motion 0 is 10 x 6.
        m_owner.loader.SetSets({{{Frame(10, 6)}}});
        m_object = Make();
    }
    CMovableObject* Make()
    {
        auto* object = new CMovableObject;
        object->SetOutClass(&m_owner);
        EXPECT_TRUE(object->BindSprite(0, 0));
        return object;
    }
    // Starts the object at (x, y) and runs its start.
    void Start(CMovableObject* object, int x, int y)
    {
        object->SetPos(x, y);
        object->SetState(eState_Start);
        GameObjectStepStates();
    }
    POINT Step(CMovableObject* object)
    {
        object->StepMotion(object->GetMotionFlags());
        POINT p;
        object->GetScreenPos(p.x, p.y);
        return p;
    }

    CMovableObject* m_object = nullptr;
};

} // namespace

TEST_F(Movable, StandsStillWithoutVelocityAndRecordsItsPlace)
{
    Start(m_object, 30, 40);
    const POINT p = Step(m_object);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 40);
    EXPECT_EQ(m_object->GetTrailCount(), 1);
    int hx = 0;
    int hy = 0;
    m_object->GetTrailEntry(0, hx, hy);
    EXPECT_EQ(hx, 30);
    EXPECT_EQ(hy, 40);
    EXPECT_EQ(m_object->GetMode(), 2) << "the movable object's alpha step";
}

TEST_F(Movable, HalfPixelsCarryOver)
{
    Start(m_object, 100, 100);
    m_object->SetVelocity(0x18000, -0x18000);
    const int steps[] = {1, 2, 1, 2, 1, 2};
    int x = 100;
    int y = 100;
    for (int step : steps) {
        const POINT p = Step(m_object);
        x += step;
        y -= step;
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.y, y);
    }
}

TEST_F(Movable, VelocityIsClampedToSixteenPixels)
{
    m_object->SetDestroyOffScreen(false);
    Start(m_object, 0, 0);
    m_object->SetVelocity(0x200000, -0x7FFFFFFF);
    POINT p = Step(m_object);
    EXPECT_EQ(p.x, 16);
    EXPECT_EQ(p.y, -16);
    m_object->SetVelocity(0x100000, -0x100000);
    p = Step(m_object);
    EXPECT_EQ(p.x, 32);
    EXPECT_EQ(p.y, -32);
}

TEST_F(Movable, AngleVelocityPointsUpForAnglesBelowHalfATurn)
{
    // Angle 128 (straight up) at speed 2.0, added once per frame.
    m_object->SetMotionFlags(CMovableObject::eMotion_AngleVelocity);
    m_object->SetAngle(128);
    m_object->SetSpeed(0x20000);
    m_object->SetAngleRepeat(1);
    Start(m_object, 50, 50);
    const POINT p = Step(m_object);
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 48);
}

TEST_F(Movable, BounceTurnsAtTheTopAndBottom)
{
    m_object->SetMotionFlags(CMovableObject::eMotion_Bounce);
    Start(m_object, 0, 470);
    m_object->SetVelocity(0, 0x50000);
    POINT p = Step(m_object); // 475 + 6 >= 480
    EXPECT_EQ(p.y, 474);
    int vx = 0;
    int vy = 0;
    m_object->GetVelocity(vx, vy);
    EXPECT_EQ(vy, -0x50000);
    m_object->SetPos(0, 3);
    p = Step(m_object); // -2 <= 0
    EXPECT_EQ(p.y, 0);
    m_object->GetVelocity(vx, vy);
    EXPECT_EQ(vy, 0x50000);
}

TEST_F(Movable, FollowTakesTheTargetsPosition)
{
    CMovableObject* target = Make();
    target->SetPos(200, 120);
    target->SetOffset(5, 5);
    m_object->SetMotionFlags(CMovableObject::eMotion_Follow);
    m_object->SetTarget(target);
    Start(m_object, 0, 0);
    m_object->SetVelocity(0x50000, 0);
    POINT p = Step(m_object);
    EXPECT_EQ(p.x, 205);
    EXPECT_EQ(p.y, 125);
    target->SetState(eState_Destroy);
    target->SetPos(300, 300);
    p = Step(m_object);
    EXPECT_EQ(p.x, 205) << "a target no longer live is not followed; follow ignores the velocity";
}

TEST_F(Movable, SwingMovesTheSubOffset)
{
    // Radius 100 at a quarter turn per frame: sin 128 = 1.0.
    m_object->SetMotionFlags(CMovableObject::eMotion_Swing);
    m_object->SetSwing(100, 40, 128);
    m_object->SetDestroyOffScreen(false);
    Start(m_object, 300, 200);
    POINT p = Step(m_object);
    EXPECT_EQ(p.x, 400);
    EXPECT_EQ(p.y, 240);
    p = Step(m_object); // angle 256: sin 0
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 200);
}

TEST_F(Movable, BezierByHand)
{
    // a = 3 (p1 - p0), b = 3 (p2 - p1) - a, c = p3 - p0 - a - b.
    // 10, 40, -20, 70: a = 90, b = -270, c = 240; at 1/3: 240/27 - 30 + 30 + 10 = 18.888...
    EXPECT_NEAR(CMovableObject::EvalCurve(10, 40, -20, 70, 1.0 / 3), 18.8888889, 1e-6);
    // 0, 0, 100, 100: a = 0, b = 300, c = -200; at 1/2: -25 + 75 = 50; at 1/4: -3.125 + 18.75.
    EXPECT_DOUBLE_EQ(CMovableObject::EvalCurve(0, 0, 100, 100, 0.5), 50.0);
    EXPECT_DOUBLE_EQ(CMovableObject::EvalCurve(0, 0, 100, 100, 0.25), 15.625);
    EXPECT_DOUBLE_EQ(CMovableObject::EvalCurve(7, 1, 2, 3, 0.0), 7.0);
    EXPECT_DOUBLE_EQ(CMovableObject::EvalCurve(7, 1, 2, 3, 1.0), 3.0);
}

TEST_F(Movable, CurvePathPlacesTheObject)
{
    // From (0, 0) to (100, 40) over 4 steps; points 1 and 2 unset become
    // p0 + d * 2/4 = (50, 20) and p0 + d * 3/4 = (75, 30).
    // x: a = 150, b = 3 * 25 - 150 = -75, c = 100 - 150 + 75 = 25.
    // y: a = 60, b = 30 - 60 = -30, c = 40 - 60 + 30 = 10.
    m_object->SetMotionFlags(CMovableObject::eMotion_Curve);
    Start(m_object, 0, 0);
    m_object->SetCurvePoint(0, 0, 0);
    m_object->SetCurvePoint(3, 100, 40);
    m_object->SetCurveSteps(4);
    // t 0, 1/4, 1/2, 3/4, 1: x 0, 33.20, 59.38, 80.86, 100; y 0, 13.28, 23.75, 32.34, 40.
    const POINT expected[] = {{0, 0}, {33, 13}, {59, 23}, {80, 32}, {100, 40}};
    for (const POINT& e : expected) {
        const POINT p = Step(m_object);
        EXPECT_EQ(p.x, e.x);
        EXPECT_EQ(p.y, e.y);
    }
    const POINT p = Step(m_object);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 40);
}

TEST_F(Movable, CurvePointIndexOutsideZeroToThreeIsRefused)
{
    EXPECT_FALSE(m_object->SetCurvePoint(-1, 5, 5));
    EXPECT_FALSE(m_object->SetCurvePoint(4, 5, 5));
    EXPECT_EQ(m_lpLog->Last(), "CMovableObject::SetCurvePointで、 nIndexが範囲外(4)");
    EXPECT_TRUE(m_object->SetCurvePoint(3, 5, 5));
}

TEST_F(Movable, AngleToByHand)
{
    // atan2(centre y - py, px - centre x) * 256 / pi, truncated toward zero.
    // The object at (20, 30), 10 x 6: centre (25, 33).
    m_object->SetPos(20, 30);
    struct Case
    {
        int px;
        int py;
        int angle;
    };
    const Case cases[] = {
        {35, 33, 0},    // right
        {15, 33, 256},  // left
        {25, 43, -128}, // down
        {28, 29, 75},   // atan2(4, 3) = 0.9273 rad: 75.56
        {28, 37, -75},  // -75.56 toward zero, not -76
        {125, 0, 25},   // atan2(33, 100) = 0.3190 rad: 25.97
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_object->AngleTo(c.px, c.py), c.angle) << c.px << "," << c.py;
    // atan2(33 - 34, 20 - 25) = atan2(-1, -5) = -(pi - 0.1974) = -2.9442 rad: -239.91 -> -239.
    EXPECT_EQ(m_object->AngleTo(20, 34), -239);
    // atan2(1, -5) = 2.9442 rad: 239.91 -> 239.
    EXPECT_EQ(m_object->AngleTo(20, 32), 239);
}

TEST_F(Movable, DefaultTrailDrawsOneSpriteAtTheNewestPosition)
{
    // Each drawn sprite steps the frame of a 4-frame motion: one draw, one step.
    m_owner.loader.SetSets({{{Frame(10, 6), Frame(10, 6), Frame(10, 6), Frame(10, 6)}}});
    CMovableObject* object = Make();
    Start(object, 10, 10);
    object->SetVelocity(0x10000, 0);
    for (int i = 0; i < 3; ++i)
        Step(object);
    EXPECT_EQ(object->GetTrailCount(), 1);
    object->OnDraw();
    EXPECT_EQ(object->GetSprite().GetFrameNo(), 1);
    int hx = 0;
    int hy = 0;
    object->GetTrailEntry(0, hx, hy);
    EXPECT_EQ(hx, 13);
    EXPECT_EQ(hy, 10);
}

TEST_F(Movable, LongerTrailDrawsEveryRecordedPosition)
{
    m_owner.loader.SetSets({{{Frame(10, 6), Frame(10, 6), Frame(10, 6), Frame(10, 6), Frame(10, 6)}}});
    CMovableObject* object = Make();
    object->SetTrail(3, 1, 50);
    Start(object, 10, 10);
    object->SetVelocity(0x10000, 0);
    for (int i = 0; i < 5; ++i)
        Step(object);
    EXPECT_EQ(object->GetTrailCount(), 3);
    const int xs[] = {15, 14, 13};
    for (int i = 0; i < 3; ++i) {
        int hx = 0;
        int hy = 0;
        object->GetTrailEntry(i, hx, hy);
        EXPECT_EQ(hx, xs[i]) << "slot " << i;
    }
    object->OnDraw();
    EXPECT_EQ(object->GetSprite().GetFrameNo(), 3) << "three sprites drawn";
}

TEST_F(Movable, TrailLengthStaysInsideItsArray)
{
    m_object->SetTrail(100000, 1, 0);
    Start(m_object, 10, 10);
    for (int i = 0; i < 600; ++i)
        Step(m_object);
    EXPECT_EQ(m_object->GetTrailCount(), CMovableObject::kTrailSlots - 1);
    m_object->SetTrail(-5, 1, 0);
    EXPECT_EQ(m_object->GetTrailCount(), 1);
    m_object->OnDraw();
}

TEST_F(Movable, OffScreenCountsTheTrail)
{
    m_object->SetTrail(4, 1, 0);
    m_object->SetDestroyOffScreen(false);
    Start(m_object, 625, 0);
    Step(m_object); // trail 625
    m_object->SetVelocity(0x100000, 0);
    Step(m_object); // 641, trail 641 625
    EXPECT_TRUE(m_object->IsOffScreenX());
    EXPECT_FALSE(m_object->IsOffScreenH(12, 0)) << "the trail still overlaps";
    Step(m_object);
    Step(m_object); // 673, trail 673 657 641 625
    EXPECT_FALSE(m_object->IsOffScreenH(12, 0));
    EXPECT_FALSE(m_object->IsOffScreenH(12, 0));
    Step(m_object); // 689, trail 689 673 657 641
    EXPECT_TRUE(m_object->IsOffScreenH(12, 0));
    EXPECT_FALSE(m_object->IsOffScreenH(12, 49)) << "margin";
    EXPECT_FALSE(m_object->IsOffScreenH(8, 0)) << "left side only";
    EXPECT_TRUE(m_object->IsOffScreenByAngle(0, 0));
    EXPECT_FALSE(m_object->IsOffScreenByAngle(256, 0));
}

TEST_F(Movable, LeavingTheScreenDestroysUnlessSwitchedOff)
{
    CMovableObject* stays = Make();
    stays->SetDestroyOffScreen(false);
    Start(stays, 100, -76);
    Start(m_object, 100, 10);
    const int id = m_object->GetID();
    m_object->SetVelocity(0, -0x100000);
    MoveFrame(); // y -6: the bottom edge touches 0
    EXPECT_EQ(m_object->GetState(), eState_Active);
    MoveFrame(); // y -22
    EXPECT_EQ(m_object->GetState(), eState_Destroy);
    MoveFrame(); // killed and deleted
    EXPECT_EQ(CGameObject::FindByID(id), nullptr);
    EXPECT_EQ(stays->GetState(), eState_Active) << "waits above the top edge";
    EXPECT_EQ(GameObjectFindLive(stays->GetID()), stays);
}

TEST_F(Movable, PausedObjectDoesNotMove)
{
    Start(m_object, 10, 10);
    m_object->SetVelocity(0x10000, 0);
    m_owner.pause = true;
    EXPECT_EQ(Step(m_object).x, 10);
    m_owner.pause = false;
    EXPECT_EQ(Step(m_object).x, 11);
}

TEST_F(Movable, FadeByBlendMode)
{
    m_object->SetBlendMode(2);
    m_object->SetAlpha(3);
    Start(m_object, 10, 10);
    Step(m_object);
    EXPECT_EQ(m_object->GetAlpha(), 1);
    Step(m_object);
    EXPECT_EQ(m_object->GetAlpha(), 0);
    m_object->SetBlendMode(3);
    m_object->SetAlpha(254);
    Step(m_object);
    EXPECT_EQ(m_object->GetAlpha(), 255);
}

TEST_F(Movable, HitsCallTheOtherAndAreRecorded)
{
    struct Hittable : CMovableObject
    {
        std::vector<int> kinds;
        int OnHit(int kind, CGameObject*, int) override
        {
            kinds.push_back(kind);
            return 0;
        }
    };
    auto* other = new Hittable;
    other->SetOutClass(&m_owner);
    other->BindSprite(0, 0);
    other->SetHitEnabled(true);
    other->SetType(7);
    Start(other, 105, 50);
    m_object->SetType(4);
    m_object->SetHitSource(true);
    Start(m_object, 100, 50); // (100, 50)-(110, 56) overlaps (105, 50)-(115, 56)
    Step(m_object);
    EXPECT_EQ(other->kinds, std::vector<int>{4});
    ASSERT_EQ(m_object->GetHitRecords().size(), 1u);
    EXPECT_EQ(m_object->GetHitRecords()[0]->id, other->GetID());
    m_object->SetPos(95, 50); // only touching
    Step(m_object);
    EXPECT_EQ(other->kinds.size(), 1u);
    EXPECT_TRUE(m_object->GetHitRecords().empty());
}

TEST_F(Movable, StatusStepsRunForTheirDurationThenTheObjectEnds)
{
    // Two steps: 2 frames moving right at 4 pixels, then 1 frame moving up. A
    // step's flags reach the move step from the next frame on (the move step
    // runs with the flags it was called with); its angle at once.
    CObjectStatus right;
    right.flags = CMovableObject::eMotion_AngleVelocity;
    right.angle = 0;
    right.angleRepeat = 1;
    right.duration = 2;
    CObjectStatus up = right;
    up.angle = 128;
    up.duration = 1;
    m_object->SetSpeed(0x40000);
    m_object->SetDestroyOffScreen(false);
    m_object->AddStatus(right);
    m_object->AddStatus(up);
    m_object->StartStatus();
    Start(m_object, 100, 100);
    const POINT expected[] = {{100, 100}, {104, 100}, {104, 96}};
    for (const POINT& e : expected) {
        const POINT p = Step(m_object);
        EXPECT_EQ(p.x, e.x);
        EXPECT_EQ(p.y, e.y);
    }
    EXPECT_EQ(m_object->GetState(), eState_Active);
    Step(m_object);
    EXPECT_EQ(m_object->GetState(), eState_Destroy) << "past the last step";
}

TEST_F(Movable, AimingTurnsToAFixedPointWhenTheDelayRunsOut)
{
    // Centre (25, 33); the point (28, 29) lies at angle 75 (see AngleToByHand).
    m_object->SetMotionFlags(CMovableObject::eMotion_Aim1);
    m_object->SetFixedAim(28, 29);
    m_object->SetAim(0, 5, 2);
    m_object->SetDestroyOffScreen(false);
    Start(m_object, 20, 30);
    Step(m_object);
    EXPECT_EQ(m_object->GetAngle(), 0);
    m_object->SetPos(20, 30);
    Step(m_object);
    EXPECT_EQ(m_object->GetAngle(), 75);
}

// Aimers without a target take the targets in turn by distance: each the
// nearest live, active, hittable type-7 object of another team inside the
// extended area that no other aimer holds; with every one held, the nearest.
TEST_F(Movable, AimersTakeTheNearestTargetsInTurn)
{
    const auto object = [&](int type, int team, bool hittable, int x, int y) {
        CMovableObject* o = Make();
        o->SetType(type);
        o->SetTeam(team);
        o->SetHitEnabled(hittable);
        o->SetDestroyOffScreen(false);
        Start(o, x, y);
        return o;
    };
    // Aimers' centre (25, 33); the targets' centres 40, 75 and 170 away.
    CMovableObject* nearest = object(7, 1, true, 60, 30);
    CMovableObject* second = object(7, 1, true, 100, 30);
    CMovableObject* third = object(7, 1, true, 20, 200);
    // Nearer, but none of them may be taken.
    object(3, 1, true, 30, 30);   // another type
    object(7, 0, true, 34, 30);   // the aimers' team
    object(7, 1, false, 38, 30);  // cannot be hit
    object(7, 1, true, 1300, 30); // outside the extended area (x up to 1280)
    std::vector<CMovableObject*> aimers;
    for (int i = 0; i < 4; ++i) {
        CMovableObject* a = object(0, 0, false, 20, 30);
        a->SetMotionFlags(CMovableObject::eMotion_Aim1);
        a->SetAim(0, 1000, 0);
        aimers.push_back(a);
    }
    GameObjectStepStates();
    ASSERT_EQ(nearest->GetState(), eState_Active);
    const int expected[] = {nearest->GetID(), second->GetID(), third->GetID(), nearest->GetID()};
    for (int i = 0; i < 4; ++i) {
        Step(aimers[static_cast<std::size_t>(i)]);
        EXPECT_EQ(aimers[static_cast<std::size_t>(i)]->GetAimTargetId(), expected[i]) << "aimer " << i;
    }
    // The first aimer keeps its target while it lives; when it goes, the
    // nearest of the others, all held, is taken.
    Step(aimers[0]);
    EXPECT_EQ(aimers[0]->GetAimTargetId(), nearest->GetID());
    nearest->SetState(eState_Destroy); // gone: it ends
    Step(aimers[0]);
    EXPECT_EQ(aimers[0]->GetAimTargetId(), second->GetID());
}

// With the application as the source, an aimer without a target takes the
// object the application picks at random, whatever its type or team, and
// not the type-7 object nearer to it.
TEST_F(Movable, AnAimerCanTakeAnObjectNamedByTheApplication)
{
    const auto object = [&](int type, int x, int y) {
        CMovableObject* o = Make();
        o->SetType(type);
        o->SetTeam(1);
        o->SetHitEnabled(true);
        o->SetDestroyOffScreen(false);
        Start(o, x, y);
        return o;
    };
    object(7, 40, 30);
    CMovableObject* first = object(3, 300, 200);
    CMovableObject* other = object(3, 400, 100);
    m_owner.named = {first, other};
    m_object->SetMotionFlags(CMovableObject::eMotion_Aim1);
    m_object->SetAim(0, 1000, 0);
    m_object->SetAimSource(CMovableObject::eAimSource_Application);
    m_object->SetDestroyOffScreen(false);
    Start(m_object, 20, 30);
    GameObjectStepStates();
    Step(m_object);
    EXPECT_EQ(m_object->GetAimTargetId(), first->GetID());
    EXPECT_EQ(m_owner.picks, 1);
    Step(m_object);
    EXPECT_EQ(m_owner.picks, 1) << "a live target is kept";
    first->SetState(eState_Destroy);
    Step(m_object);
    EXPECT_EQ(m_owner.picks, 2);
    EXPECT_EQ(m_object->GetAimTargetId(), other->GetID());
    // A pick that names nothing (the game names none): no target.
    m_owner.named.clear();
    other->SetState(eState_Destroy);
    Step(m_object);
    EXPECT_EQ(m_object->GetAimTargetId(), 0);
}

#pragma once

#include "game/object/CGameObject.h"
#include "game/object/CObjectStatus.h"
#include "util/CRootCounter.h"
#include "util/smart_ptr.h"

#include <vector>

// A game object that moves by itself: a 16.16 velocity with sub-pixel carry,
// an angle (1/512 of a turn, 0 pointing right, 1 to 255 pointing up) with a
// speed, a trail of its last positions drawn as fading after-images, motion
// features chosen by a word of flags, scripted status steps, collision tests
// against the other movable objects and destruction off the screen. Every
// object class of the game derives from it.
class CMovableObject : public CGameObject
{
  public:
    // The motion flags.
    enum {
        eMotion_AngleVelocity = 0x001,
        eMotion_EdgeAdjust = 0x004,
        eMotion_Bounce = 0x008,
        eMotion_Aim1 = 0x010,
        eMotion_Aim2 = 0x020,
        eMotion_Aim3 = 0x040,
        eMotion_Swing = 0x080,
        eMotion_Accelerate = 0x100,
        eMotion_Orbit = 0x200,
        eMotion_Follow = 0x400,
        eMotion_Curve = 0x800,
    };
    // Where an aimer without a target finds one: the nearest live, active,
    // hittable object of type 7 of another team inside the extended area,
    // taken in turn (the nearest that no other object aims at); or one of
    // the objects the application names, chosen at random.
    enum { eAimSource_NearestInTurn = 0, eAimSource_Application = 1 };
    // The history slots of the trail; a trail keeps at most kTrailSlots - 1.
    static constexpr int kTrailSlots = 512;
    static constexpr int kEmpty = static_cast<int>(0x80000000u);

    struct SHitObject
    {
        int kind;
        int id;
        bool flag;
    };

    CMovableObject();
    ~CMovableObject() override;

    // The trail drawing: one sprite per recorded position, oldest first.
    void OnDraw() override;
    // StepMotion with the motion flags.
    void OnMove() override;
    // The base position := the resulting position; the angle velocity from
    // angle and speed; bit 0x100 starts the acceleration.
    void OnStart() override;
    // With the hit rectangle in use, that rectangle moved to (x, y).
    const RECT* GetRect(int index) override;
    bool IsMovable() override { return true; }

    // The move step (see the source for its order).
    virtual void StepMotion(int flags);
    virtual void ProcessHits();
    // Decision hooks of the aiming rules; 0 here.
    virtual int DecideTurn(int, int) { return 0; }
    virtual int DecideAim(int, int) { return 0; }
    // Off the screen over the position and every recorded trail position:
    // dir 4 right, 8 left, 12 both; 1 up, 2 down, 3 both.
    virtual bool IsOffScreenH(int dir, int margin);
    virtual bool IsOffScreenV(int dir, int margin);
    virtual bool IsOffScreenByAngle(int angle, int margin);

    // 16.16 velocities; each also becomes the last value set.
    virtual void SetVelocity(int vx, int vy);
    virtual void SetVelocityX(int vx);
    virtual void SetVelocityY(int vy);
    virtual void AddVelocityX(int dvx);
    virtual void AddVelocityY(int dvy);
    void GetVelocity(int& vx, int& vy) const
    {
        vx = velocityX;
        vy = velocityY;
    }

    void ApplyStatus();
    // Curve path: steps := n, current step := 0.
    void SetCurveSteps(int n);
    // Control point i (0 to 3); other indexes are logged and refused.
    bool SetCurvePoint(int i, int px, int py);
    // The angle from this object's centre to a point, in 1/512 of a turn,
    // truncated toward zero.
    int AngleTo(int px, int py);
    // The cubic Bezier of p0 to p3 at t in 0 to 1 (polynomial form).
    static double EvalCurve(int p0, int p1, int p2, int p3, double t);

    int GetMotionFlags() const { return motionFlags; }
    void SetMotionFlags(int f) { motionFlags = f; }
    void SetAngle(int a) { angle = a; }
    int GetAngle() const { return angle; }
    void SetSpeed(int s) { speed = s; }
    void SetAngleRepeat(int n) { angleRepeat = n; }
    void SetGrowingRepeat(bool on) { growingRepeat = on; }
    void SetVelocityLimits(int minX, int maxX, int minY, int maxY);
    void SetAcceleration(int ax, int ay);
    void SetSwing(int radiusX, int radiusY, int angleSpeed);
    void SetDrawAngle(int a, int spin);
    int GetDrawAngle() const { return drawAngle; }
    int GetDirection() const { return direction; }
    void SetDirection(int d) { direction = d; }
    void SetUsePlaneList(bool on) { usePlaneList = on; }
    void SetFixedAim(int px, int py);
    void SetAimTarget(CGameObject* target);
    void SetAim(int interval, int count, int turnDelay);
    void SetAimSource(int source) { aimSource = source; }
    int GetAimTargetId() const { return aimTargetId; }

    // Trail: length 1 to 511 entries (clamped), step, alpha drop per entry.
    void SetTrail(int length, int step, int alphaStep);
    void ResetTrail();
    int GetTrailCount() const { return trailCount; }
    void GetTrailEntry(int i, int& hx, int& hy) const;

    void SetHitRect(const RECT& r);
    void SetTeam(int t) { team = t; }
    int GetTeam() const { return team; }
    void SetStrength(int s) { strength = s; }
    int GetStrength() const { return strength; }
    void SetBlocking(bool on) { blocking = on; }
    bool IsBlocking() const { return blocking; }
    void SetHitMode(int mode) { hitMode = mode; }
    void SetHitOnce(bool on) { hitOnce = on; }
    const std::vector<smart_ptr<SHitObject>>& GetHitRecords() const { return hitRecords; }

    // Appends a status step; StartStatus applies the first one at the next
    // move step.
    void AddStatus(const CObjectStatus& step);
    void StartStatus();
    void SetFoldOffsets(bool on) { foldOffsets = on; }
    void SetDestroyOffScreen(bool on) { destroyOffScreen = on; }
    int GetFrameCount() const { return frameCount; }

  protected:
    // The angle velocity from angle and speed (bit 0x100 also starts the
    // acceleration); used by OnStart and by each status step.
    void ComputeVelocities();
    // The aim point of this frame, if any.
    bool FindAimPoint(POINT& point);
    CGameObject* TakeNearestInTurn();
    CGameObject* PickNamedTarget();
    // Whether another live object has chosen `other` as its target and still aims at it.
    bool IsAimedAtByAnother(const CMovableObject& other) const;
    void StepAiming(int flags);
    void StepCurvePoints(bool aimFound, const POINT& aim);
    bool IsOffScreenBySides(int flags);

    int motionFlags;
    int angle;
    int speed;
    int angleVelocityX;
    int angleVelocityY;
    bool growingRepeat;
    int velocityX;
    int velocityY;
    int lastSetVelocityX;
    int lastSetVelocityY;
    int prevVelocityX;
    int prevVelocityY;
    int minVelocityX;
    int maxVelocityX;
    int minVelocityY;
    int maxVelocityY;
    int accelX;
    int accelY;
    int accelVelocityX;
    int accelVelocityY;
    bool accelerating;
    int carryX;
    int carryY;

    int radiusX;
    int radiusY;
    int swingAngle;
    int swingSpeed;

    int aimTargetId;
    int aimSource;
    int aimInterval;
    int aimTimer;
    int aimCount;
    int turnDelay;
    POINT fixedAim;
    bool hasFixedAim;
    POINT lastAim;
    bool keepLastAim;
    bool hasLastAim;
    int lockerId;
    int lockValue;
    bool locked;
    CRootCounter lockCycle;

    POINT curvePoints[4];
    int curveSteps;
    int curveStep;

    int drawAngle;
    int drawSpin;
    int direction;
    bool usePlaneList;

    int trailLength;
    int trailStep;
    int trailCount;
    int trailAlphaStep;
    int histX[kTrailSlots];
    int histY[kTrailSlots];
    int trailAlpha[kTrailSlots];

    RECT hitRect;
    bool useHitRect;
    int team;
    int strength;
    bool blocking;
    int hitMode;
    bool hitOnce;
    std::vector<int> hitIds;
    int forgetInterval;
    int forgetCounter;
    std::vector<smart_ptr<SHitObject>> hitRecords;

    std::vector<smart_ptr<CObjectStatus>> statusList;
    int statusIndex;
    bool statusAdvance;
    int statusCountdown;
    bool foldOffsets;

    bool destroyOffScreen;
    int frameCount;
};

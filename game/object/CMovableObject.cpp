/*
 * Moves an object each frame in the fixed order of StepMotion, which OnMove calls with the motion
 * flags: status step, aiming, curve points, velocity with carry into the base position, bounce,
 * swing or orbit, follow, fades, trail history, hits and the off-screen test. ApplyStatus loads
 * the next CObjectStatus into flags, angle, sprite, offset and curve and recomputes the angle
 * velocity, so motion changes take hold at step boundaries. Target search and hit tests walk the
 * registry and consider only live, active CMovableObject instances. The locker fields on a target
 * let several aimers pick different targets.
 */
#include "game/object/CMovableObject.h"

#include "log/CErrorLog.h"
#include "game/object/CGameObjectRegistry.h"
#include "game/object/FixedPoint.h"
#include "game/object/GameObjects.h"
#include "util/CosTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace {
// 1.0 in the 16.16 fixed point that velocities, speed and carries use.
constexpr int kOne = 0x10000;
// Marks a curve control point not yet given; IsSet tests for it and StepCurvePoints fills such
// points.
constexpr POINT kUnset = {-1, -1};

bool IsSet(const POINT& p)
{
    return !(p.x == kUnset.x && p.y == kUnset.y);
}

int Saturate(std::int64_t v)
{
    // Clamps a 64-bit intermediate into int range; INT_MAX + 1 computed in 64 bits stays INT_MAX
    // instead of wrapping.
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

int Cos(int a)
{
    InitCosTable();
    // Masking with 511 wraps any angle, negative ones included, onto the 512-entry table: -128 &
    // 511 is 384.
    return CosTable[a & 511];
}

int Sin(int a)
{
    // A quarter turn is 128 of the 512 units, and sine equals cosine shifted back a quarter turn.
    return Cos(a - 128);
}

// Whole pixels of a 16.16 accumulator move into the coordinate; what is left
// lies strictly between -1.0 and 1.0 (as taking 1.0 off while at least 1.0,
// and adding it while at most -1.0, would leave it).
void Carry(std::int64_t& accumulator, LONG& coordinate)
{
    // Integer division truncates toward zero, so the remainder keeps the accumulator's sign:
    // 0x18000 moves 1 pixel and leaves 0x8000, while -0x18000 moves -1 and leaves -0x8000.
    const std::int64_t whole = accumulator / kOne;
    accumulator -= whole * kOne;
    coordinate = Saturate(static_cast<std::int64_t>(coordinate) + whole);
}

// The extended area in which aim points count.
bool InAimArea(int px, int py)
{
    // One full screen width or height beyond each edge of the 640 by 480 area that the off-screen
    // tests use.
    return px >= -640 && px <= 1280 && py >= -480 && py <= 960;
}
} // namespace

CMovableObject::CMovableObject()
    : motionFlags(0), angle(0), speed(kOne), angleVelocityX(0), angleVelocityY(0), growingRepeat(false),
      velocityX(0), velocityY(0), lastSetVelocityX(0), lastSetVelocityY(0), prevVelocityX(0),
      prevVelocityY(0), minVelocityX(-16 * kOne), maxVelocityX(16 * kOne), minVelocityY(-16 * kOne),
      maxVelocityY(16 * kOne), accelX(0), accelY(228356), accelVelocityX(0), accelVelocityY(0),
      accelerating(false), carryX(0), carryY(0), radiusX(0), radiusY(0), swingAngle(0), swingSpeed(0),
      aimTargetId(0), aimSource(eAimSource_NearestInTurn), aimInterval(0), aimTimer(0), aimCount(INT_MAX),
      turnDelay(0), fixedAim{0, 0}, hasFixedAim(false), lastAim{0, 0}, keepLastAim(false), hasLastAim(false),
      lockerId(0), lockValue(10), locked(false), curveSteps(30), curveStep(0), drawAngle(0), drawSpin(0),
      direction(0), usePlaneList(false), trailLength(1), trailStep(1), trailCount(0),
      trailAlphaStep(0), hitRect{0, 0, 0, 0}, useHitRect(false), team(-1), strength(10), blocking(false),
      hitMode(3), hitOnce(false), forgetInterval(8), forgetCounter(8), statusIndex(0), statusAdvance(false),
      statusCountdown(0), foldOffsets(false), destroyOffScreen(true), frameCount(0)
{
    mode = 2;
    lockCycle.Set(0, 120, 1);
    lockCycle.Reset();
    // The curve starts at the current position; the other three points stay unset until
    // StepCurvePoints or a status step supplies them.
    curvePoints[0] = {x, y};
    curvePoints[1] = curvePoints[2] = curvePoints[3] = kUnset;
    // kEmpty marks unrecorded history slots, which the off-screen tests and OnDraw skip.
    std::fill(std::begin(histX), std::end(histX), kEmpty);
    std::fill(std::begin(histY), std::end(histY), kEmpty);
    std::fill(std::begin(trailAlpha), std::end(trailAlpha), 0);
}

CMovableObject::~CMovableObject() {}

void CMovableObject::OnMove()
{
    StepMotion(motionFlags);
}

void CMovableObject::OnStart()
{
    int sx = 0;
    int sy = 0;
    GetScreenPos(sx, sy);
    SetPos(sx, sy);
    ComputeVelocities();
}

void CMovableObject::ComputeVelocities()
{
    // 0x1FC covers the bits from EdgeAdjust (0x004) to Accelerate (0x100), so any of them switches
    // on angle velocity; Orbit, Follow and Curve alone do not.
    if (motionFlags & 0x1FC) motionFlags |= eMotion_AngleVelocity;
    // Computed only here, from angle and speed as they stand at the call.
    angleVelocityX = FixedMul(Cos(angle), speed);
    angleVelocityY = FixedMul(Sin(angle), speed);
    if (motionFlags & eMotion_Accelerate) accelerating = true;
}

const RECT* CMovableObject::GetRect(int index)
{
    if (!useHitRect) return CGameObject::GetRect(index);
    // rect is a member, so the pointer holds only until the next call, which is why ProcessHits
    // copies it. Example: hitRect {2, 2, 14, 14} at x 100, y 50 gives {102, 52, 114, 64}.
    rect = {x + hitRect.left, y + hitRect.top, x + hitRect.right, y + hitRect.bottom};
    return &rect;
}

void CMovableObject::StepMotion(int flags)
{
    // 1-2: pause, status steps.
    if (IsPaused()) return;
    // The status step runs first so its angle and velocities shape this frame; flags was passed in
    // before it, so a changed motionFlags governs from the next frame.
    ApplyStatus();

    // 3: aiming.
    POINT aim = {0, 0};
    bool aimFound = false;
    // Aiming runs only while aimCount is above 0 and uses up one per frame, so SetAim's count
    // bounds how many frames the object steers.
    if ((flags & (eMotion_Aim1 | eMotion_Aim2 | eMotion_Aim3)) && aimCount > 0) {
        // A lookup happens once every aimInterval frames: with 3, on the 3rd, 6th and 9th; with 0
        // or 1, every frame. On other frames aimFound stays false and no turn is made.
        if (++aimTimer >= aimInterval) {
            aimTimer = 0;
            aimFound = FindAimPoint(aim);
        }
        // turnDelay counts only frames with an aim point; when it reaches 0 the angle snaps
        // straight at the aim, and DecideTurn still adds its turn in the same frame.
        if (aimFound && turnDelay > 0 && --turnDelay == 0) angle = AngleTo(aim.x, aim.y);
        if (aimFound) {
            // With several aim bits set, the lowest one is passed to DecideTurn.
            const int bit = flags & eMotion_Aim1   ? eMotion_Aim1
                            : flags & eMotion_Aim2 ? eMotion_Aim2
                                                   : eMotion_Aim3;
            angle += DecideTurn(bit, AngleTo(aim.x, aim.y));
        }
        // Keeps angle in 0 to 511, since AngleTo and DecideTurn can push it below 0 or past a full
        // turn.
        angle &= 511;
        --aimCount;
        lockCycle.Inc();
        // After lockCycle steps, a reading of 0 clears this object's own locked flag, which
        // IsAimedAtByAnother reads when others choose targets.
        if (lockCycle.Get() == 0) locked = false;
    }

    // 4: curve control points.
    if (flags & eMotion_Curve) {
        // Looks up the end point here only when aiming found none this frame and a fixed aim or a
        // target id exists.
        if (!aimFound && (hasFixedAim || aimTargetId != 0)) aimFound = FindAimPoint(aim);
        StepCurvePoints(aimFound, aim);
    }

    // 5: velocity and carry.
    std::int64_t cx = carryX;
    // 64-bit copies of the carries absorb several 16.16 terms without overflow before Carry moves
    // the whole pixels out.
    std::int64_t cy = carryY;
    if (flags & eMotion_AngleVelocity) {
        // angleRepeat multiplies the per-frame angle step; y is subtracted because angles 1 to 255
        // point up while y grows downward. Example: angleVelocityX 0x8000 with angleRepeat 2 adds
        // 0x10000, one whole pixel.
        cx += static_cast<std::int64_t>(angleVelocityX) * angleRepeat;
        cy -= static_cast<std::int64_t>(angleVelocityY) * angleRepeat;
    }
    // Following objects take their position from the target below, so velocity and acceleration
    // are not applied to them.
    if (!(flags & eMotion_Follow)) {
        if (accelerating) {
            // accelVelocity gathers acceleration each frame with no limit of its own; only its sum
            // with velocity is limited.
            accelVelocityX = Saturate(static_cast<std::int64_t>(accelVelocityX) + accelX);
            accelVelocityY = Saturate(static_cast<std::int64_t>(accelVelocityY) + accelY);
        }
        // Positive sums are capped at hi and negative ones at lo: with the default limits of 16.0,
        // 10.0 plus 8.0 gives 16.0.
        auto limit = [](std::int64_t v, int lo, int hi) {
            return v >= 0 ? std::min<std::int64_t>(v, hi) : std::max<std::int64_t>(v, lo);
        };
        cx += limit(static_cast<std::int64_t>(velocityX) + accelVelocityX, minVelocityX, maxVelocityX);
        cy += limit(static_cast<std::int64_t>(velocityY) + accelVelocityY, minVelocityY, maxVelocityY);
    }
    Carry(cx, pos.x);
    Carry(cy, pos.y);
    // The casts keep the values, since Carry left less than one pixel, under 0x10000 in magnitude.
    carryX = static_cast<int>(cx);
    carryY = static_cast<int>(cy);

    // The curve path places the base position itself.
    if ((flags & eMotion_Curve) && IsSet(curvePoints[3]) && curveStep <= curveSteps) {
        // The curve runs for curveSteps + 1 frames with t from 0 to 1: with 30 steps, step 15
        // gives t 0.5; with 0 steps the end point is placed at once. Afterwards velocity alone
        // moves the object again from where the curve ended.
        const double t = curveSteps > 0 ? static_cast<double>(curveStep) / curveSteps : 1.0;
        const POINT* p = curvePoints;
        pos.x = Saturate(static_cast<std::int64_t>(EvalCurve(p[0].x, p[1].x, p[2].x, p[3].x, t)));
        pos.y = Saturate(static_cast<std::int64_t>(EvalCurve(p[0].y, p[1].y, p[2].y, p[3].y, t)));
        ++curveStep;
    }

    // 6: bounce at the top and bottom edges.
    if (flags & eMotion_Bounce) {
        // Only the y axis bounces: velocityY flips and y is clamped to 0 or 480 - height, so the
        // object starts the next frame inside.
        if (pos.y <= 0 || static_cast<std::int64_t>(pos.y) + height >= 480) {
            velocityY = -velocityY;
            pos.y = pos.y <= 0 ? 0 : 480 - height;
        }
    }

    // 7: swing and orbit.
    POINT swing = {0, 0};
    if (flags & (eMotion_Swing | eMotion_Orbit)) {
        // Orbit pairs cosine for x with sine for y, tracing a circle or, with unequal radii, an
        // ellipse; Swing uses sine for both, so the offset runs back and forth along one line. The
        // product drops 16 fraction bits.
        swingAngle = (swingAngle + swingSpeed) & 511;
        const std::int64_t s = Sin(swingAngle);
        const std::int64_t c = Cos(swingAngle);
        const std::int64_t horizontal = flags & eMotion_Swing ? s : c;
        swing.x = static_cast<int>((radiusX * horizontal) >> 16);
        swing.y = static_cast<int>((radiusY * s) >> 16);
    }

    // 8: follow the target.
    if (flags & eMotion_Follow) {
        // The base position is copied from the target's resulting position; with no target it
        // stays where the carry left it.
        if (CGameObject* target = GetTarget()) target->GetScreenPos(pos.x, pos.y);
    }

    // 9-11: growing repeat, spin, fades.
    if (growingRepeat && angleRepeat < INT_MAX) ++angleRepeat;
    // drawAngle is only passed to Draw; it does not steer.
    drawAngle = (drawAngle + drawSpin) & 511;
    // blendMode 2 lowers alpha and 3 raises it by mode per frame, clamped to 0 to 255; with the
    // constructor's mode of 2, alpha 255 reaches 0 in 128 frames.
    if (blendMode == 2) alpha = std::max(0, alpha - mode);
    if (blendMode == 3) alpha = std::min(255, alpha + mode);

    // 12: write the pairs back.
    prevVelocityX = velocityX;
    prevVelocityY = velocityY;
    // swing stays apart from pos in subOffset, so it never accumulates into the base position
    // unless a status step folds offsets.
    subOffset = swing;
    UpdatePosition();

    // 13: trail, slot 0 the newest.
    for (int i = trailLength - 1; i >= 0; --i) {
        // Every slot moves one place older; trailLength is at most 511, so the highest write is
        // slot 511, the last one.
        histX[i + 1] = histX[i];
        histY[i + 1] = histY[i];
    }
    histX[0] = x;
    histY[0] = y;
    // trailCount grows by one per frame up to trailLength, so a new object's tests and drawing use
    // only the slots recorded so far.
    trailCount = std::min(trailCount + 1, trailLength);

    // 14: hits.
    ProcessHits();

    // 15: destruction off the screen.
    if (!destroyOffScreen || (flags & eMotion_Follow)) return;
    // Following objects are never destroyed here, since their position belongs to the target.
    bool off = false;
    if (flags & (eMotion_Aim1 | eMotion_Aim2 | eMotion_Aim3)) {
        // Aiming objects are tested only with Aim3 set, aiming frames left and no status countdown
        // running; like Swing objects, they must be more than 320 pixels past a side or 240 past
        // the top or bottom.
        if ((flags & eMotion_Aim3) && aimCount > 0 && statusCountdown == 0)
            off = IsOffScreenH(12, 320) || IsOffScreenV(3, 240);
    } else if (flags & eMotion_Swing) {
        off = IsOffScreenH(12, 320) || IsOffScreenV(3, 240);
    } else if (flags & eMotion_Accelerate) {
        // Accelerating objects are tested only on the sides their acceleration points to.
        off = IsOffScreenBySides(flags);
    } else {
        // Otherwise leaving past any edge, with no margin, counts.
        off = IsOffScreenH(12, 0) || IsOffScreenV(3, 0);
    }
    // Only the state changes here; the object is not deleted in this step.
    if (off) state = eState_Destroy;
}

bool CMovableObject::IsOffScreenBySides(int)
{
    bool off = false;
    // Positive accelX tests the right side and negative the left; positive accelY tests the bottom
    // and negative the top. With zero on both axes the object never counts as off.
    if (accelX > 0) off = off || IsOffScreenH(4, 0);
    if (accelX < 0) off = off || IsOffScreenH(8, 0);
    if (accelY > 0) off = off || IsOffScreenV(2, 0);
    if (accelY < 0) off = off || IsOffScreenV(1, 0);
    return off;
}

void CMovableObject::StepCurvePoints(bool aimFound, const POINT& aim)
{
    if (!IsSet(curvePoints[0])) curvePoints[0] = {x, y};
    if (aimFound) curvePoints[3] = aim;
    if (!IsSet(curvePoints[3])) return;
    const std::int64_t dx = static_cast<std::int64_t>(curvePoints[3].x) - curvePoints[0].x;
    const std::int64_t dy = static_cast<std::int64_t>(curvePoints[3].y) - curvePoints[0].y;
    // Missing inner points go half and three quarters along the straight line from p0 to p3: p0
    // (0, 0) and p3 (100, 40) give p1 (50, 20) and p2 (75, 30). Once set, they stay when p3 moves
    // with the aim.
    if (!IsSet(curvePoints[1]))
        curvePoints[1] = {Saturate(curvePoints[0].x + dx * 2 / 4), Saturate(curvePoints[0].y + dy * 2 / 4)};
    if (!IsSet(curvePoints[2]))
        curvePoints[2] = {Saturate(curvePoints[0].x + dx * 3 / 4), Saturate(curvePoints[0].y + dy * 3 / 4)};
}

bool CMovableObject::IsAimedAtByAnother(const CMovableObject& other) const
{
    if (!other.locked || other.lockerId == id) return false;
    auto* aimer = dynamic_cast<CMovableObject*>(GameObjectFindLive(other.lockerId));
    // The lock counts only while the locker is alive and still names other as its target, so locks
    // left by dead or retargeted aimers are ignored.
    return aimer != nullptr && aimer->aimTargetId == other.id;
}

CGameObject* CMovableObject::TakeNearestInTurn()
{
    int cx = 0;
    int cy = 0;
    GetCenter(cx, cy);
    std::vector<std::pair<std::int64_t, CMovableObject*>> candidates;
    CGameObjectRegistry::Walk([&](CGameObjectBase& base) {
        auto* other = dynamic_cast<CMovableObject*>(&base);
        if (other == nullptr || other == this || !other->IsAlive() || other->state != eState_Active) return;
        if (other->team == team || !other->hitEnabled || other->type != 7) return;
        int ox = 0;
        int oy = 0;
        other->GetCenter(ox, oy);
        if (!InAimArea(ox, oy)) return;
        const std::int64_t dx = static_cast<std::int64_t>(ox) - cx;
        const std::int64_t dy = static_cast<std::int64_t>(oy) - cy;
        // Squared distances in 64 bits order candidates like distances, with no square root and no
        // overflow.
        candidates.emplace_back(dx * dx + dy * dy, other);
    });
    if (candidates.empty()) return nullptr;
    // stable_sort keeps registry order among equal distances, so a tie goes to the earlier-created
    // object.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // In turn: the nearest one that no other object aims at, so that several
    // aimers spread over the targets by distance; the nearest when every one
    // is taken.
    CMovableObject* chosen = candidates.front().second;
    // Example: distances 10, 20 and 30, with the nearest already aimed at by another object, pick
    // the one at 20.
    for (const auto& candidate : candidates) {
        if (!IsAimedAtByAnother(*candidate.second)) {
            chosen = candidate.second;
            break;
        }
    }
    // The chosen target records this object as its locker, which other aimers then see.
    chosen->lockerId = id;
    chosen->locked = true;
    return chosen;
}

CGameObject* CMovableObject::PickNamedTarget()
{
    IObjectOwner* owner = GetOutClass();
    CGameObject* named = owner != nullptr ? owner->PickTargetObject() : nullptr;
    // The owner's choice is looked up again by id, so only a live object is returned; no owner or
    // no pick gives nullptr.
    return named != nullptr ? GameObjectFindLive(named->GetID()) : nullptr;
}

bool CMovableObject::FindAimPoint(POINT& point)
{
    // A fixed aim overrides every target and every search.
    if (hasFixedAim) {
        point = fixedAim;
        return true;
    }
    CGameObject* target = GameObjectFindLive(aimTargetId);
    if (target == nullptr) {
        // A new target from the source the caller chose.
        aimTargetId = 0;
        target = aimSource == eAimSource_Application ? PickNamedTarget() : TakeNearestInTurn();
        if (target != nullptr) aimTargetId = target->GetID();
    }
    if (target != nullptr) {
        const RECT r = *target->GetRect(0);
        // The aim point is the target rectangle's centre less half this object's size, the
        // top-left that would centre this object on it: rect {100, 100, 120, 140} with width 10
        // and height 20 gives (105, 110).
        const int px = static_cast<int>((static_cast<std::int64_t>(r.left) + r.right) / 2) - width / 2;
        const int py = static_cast<int>((static_cast<std::int64_t>(r.top) + r.bottom) / 2) - height / 2;
        if (InAimArea(px, py)) {
            point = lastAim = {px, py};
            hasLastAim = true;
            return true;
        }
        // A target outside the area is dropped, so the next lookup searches anew.
        aimTargetId = 0;
    }
    // keepLastAim lets the object keep heading for the last point after its target is lost.
    if (keepLastAim && hasLastAim) {
        point = lastAim;
        return true;
    }
    return false;
}

void CMovableObject::ProcessHits()
{
    if (!hitSource) return;
    hitRecords.clear();
    // Hit-once memory is forgotten every forgetInterval calls: with 8, on the 8th, 16th and so on;
    // with 0 it is never forgotten.
    if (forgetInterval > 0 && --forgetCounter <= 0) {
        hitIds.clear();
        forgetCounter = forgetInterval;
    }
    CGameObjectRegistry::Walk([&](CGameObjectBase& base) {
        auto* other = dynamic_cast<CMovableObject*>(&base);
        if (other == nullptr || other == this || !other->IsAlive() || other->state != eState_Active) return;
        const int otherId = other->id;
        // The hit-once check runs before the rectangle loops, so one object can still be recorded
        // for several rectangle pairs in one call.
        if (hitOnce && std::find(hitIds.begin(), hitIds.end(), otherId) != hitIds.end()) return;
        for (int i = 0; i < GetHitRectCount(); ++i) {
            const RECT mine = *GetRect(i);
            for (int j = 0; j < other->GetHitRectCount(); ++j) {
                // Each overlapping pair, this object's rectangle i against the other's j, calls
                // OnHit on the other object and adds one record.
                if (!other->HitTest(&mine, j)) continue;
                other->OnHit(type, this, i);
                hitRecords.push_back(smart_ptr<SHitObject>(new SHitObject{other->type, otherId, false}));
                // Only hit modes 2 and 3 remember the id for hit-once.
                if (hitOnce && (hitMode == 2 || hitMode == 3)) hitIds.push_back(otherId);
            }
        }
    });
}

bool CMovableObject::IsOffScreenH(int dir, int margin)
{
    // Extents cover the current position and every recorded trail slot, so the object stays while
    // an after-image can still be inside. Example: x 700 with a trail slot at 630 gives left 630,
    // not past 640.
    std::int64_t left = x;
    std::int64_t right = static_cast<std::int64_t>(x) + width;
    for (int i = 0; i < trailCount; ++i) {
        if (histX[i] == kEmpty) continue;
        left = std::min<std::int64_t>(left, histX[i]);
        right = std::max<std::int64_t>(right, static_cast<std::int64_t>(histX[i]) + width);
    }
    if ((dir == 4 || dir == 12) && left > 640 + static_cast<std::int64_t>(margin)) return true;
    if ((dir == 8 || dir == 12) && right < -static_cast<std::int64_t>(margin)) return true;
    return false;
}

bool CMovableObject::IsOffScreenV(int dir, int margin)
{
    std::int64_t top = y;
    std::int64_t bottom = static_cast<std::int64_t>(y) + height;
    for (int i = 0; i < trailCount; ++i) {
        if (histY[i] == kEmpty) continue;
        top = std::min<std::int64_t>(top, histY[i]);
        bottom = std::max<std::int64_t>(bottom, static_cast<std::int64_t>(histY[i]) + height);
    }
    if ((dir == 1 || dir == 3) && bottom < -static_cast<std::int64_t>(margin)) return true;
    if ((dir == 2 || dir == 3) && top > 480 + static_cast<std::int64_t>(margin)) return true;
    return false;
}

bool CMovableObject::IsOffScreenByAngle(int a, int margin)
{
    a &= 511;
    // Angles 0 to 127 and 384 to 511 head right, the rest left; 0 to 255 head up, the rest down.
    // Example: 300 tests the left side and the bottom.
    const int horizontal = a <= 127 || a >= 384 ? 4 : 8;
    const int vertical = a <= 255 ? 1 : 2;
    return IsOffScreenH(horizontal, margin) || IsOffScreenV(vertical, margin);
}

void CMovableObject::SetVelocity(int vx, int vy)
{
    SetVelocityX(vx);
    SetVelocityY(vy);
}

void CMovableObject::SetVelocityX(int vx)
{
    // lastSetVelocity keeps the value explicitly set; Bounce later flips velocityY but leaves
    // lastSetVelocityY.
    velocityX = lastSetVelocityX = vx;
}

void CMovableObject::SetVelocityY(int vy)
{
    velocityY = lastSetVelocityY = vy;
}

void CMovableObject::AddVelocityX(int dvx)
{
    // The 64-bit sum saturates, so large additions stop at INT_MAX or INT_MIN instead of wrapping.
    velocityX = lastSetVelocityX = Saturate(static_cast<std::int64_t>(velocityX) + dvx);
}

void CMovableObject::AddVelocityY(int dvy)
{
    velocityY = lastSetVelocityY = Saturate(static_cast<std::int64_t>(velocityY) + dvy);
}

void CMovableObject::ApplyStatus()
{
    // A running countdown moves to the next step when it reaches 0; a duration of 0 leaves the
    // step in place until StartStatus.
    if (statusCountdown > 0 && --statusCountdown == 0) {
        statusAdvance = true;
        ++statusIndex;
    }
    if (!statusAdvance) return;
    statusAdvance = false;
    // Running past the last step, or any other out-of-range index, marks the object for
    // destruction.
    if (statusIndex < 0 || statusIndex >= static_cast<int>(statusList.size())) {
        state = eState_Destroy;
        return;
    }
    const CObjectStatus& step = *statusList[static_cast<std::size_t>(statusIndex)];
    // Compared before SetSpriteNo below changes spriteNo.
    const bool newSprite = step.spriteNo != spriteNo;
    motionFlags = step.flags;
    statusParam1 = step.statusParam1;
    angleRepeat = step.angleRepeat;
    statusParam2 = step.statusParam2;
    // An angle of -1 keeps the current angle.
    if (step.angle != -1) angle = step.angle;
    hitOnce = step.hitOnce;
    blendMode = step.blendMode;
    statusCountdown = step.duration;
    if (step.hasCurve) {
        curvePoints[1] = step.curvePoint1;
        curvePoints[2] = step.curvePoint2;
    }
    // With foldOffsets the old offsets join the base position before the new offset replaces them,
    // so their displacement is kept in pos.
    if (foldOffsets) {
        pos.x += offset.x + subOffset.x;
        pos.y += offset.y + subOffset.y;
        offset = subOffset = {0, 0};
    }
    SetSpriteNo(step.spriteNo);
    offset = step.offset;
    // Angle 256 points left and 128 up; the adjustment moves the base position a full width or
    // height in that direction.
    if ((motionFlags & eMotion_EdgeAdjust) && (step.angle == 256 || step.angle == 128 || newSprite)) {
        if (angle == 256) pos.x -= width;
        if (angle == 128) pos.y -= height;
    }
    UpdatePosition();
    // aimTimer restarts so the new step's aim interval counts from the step's start.
    aimTimer = 0;
    ComputeVelocities();
    // The curve lasts the step's own curveSteps if given, else its duration in frames, and starts
    // again from the new position.
    SetCurveSteps(step.hasCurve && step.curveSteps > 0 ? step.curveSteps : step.duration);
    curvePoints[0] = {x, y};
}

void CMovableObject::SetCurveSteps(int n)
{
    curveSteps = n;
    curveStep = 0;
}

bool CMovableObject::SetCurvePoint(int i, int px, int py)
{
    if (i < 0 || i > 3) {
        Err.Out("CMovableObject::SetCurvePointで、 nIndexが範囲外(%d)", i);
        return false;
    }
    curvePoints[i] = {px, py};
    return true;
}

int CMovableObject::AngleTo(int px, int py)
{
    // The y difference is reversed because screen y grows down: a point straight above gives 128,
    // one to the left 256, one below -128 (384 after masking).
    const double cy = static_cast<double>(y) + height / 2;
    const double cx = static_cast<double>(x) + width / 2;
    return static_cast<int>(std::atan2(cy - py, px - cx) * 256.0 / std::numbers::pi);
}

double CMovableObject::EvalCurve(int p0, int p1, int p2, int p3, double t)
{
    // a, b and c are the Bernstein form multiplied out; at t 0 the sum is p0, and at t 1 it is p0
    // + a + b + c, which equals p3.
    const double a = 3.0 * (static_cast<double>(p1) - p0);
    const double b = 3.0 * (static_cast<double>(p2) - p1) - a;
    const double c = static_cast<double>(p3) - p0 - a - b;
    return c * t * t * t + b * t * t + a * t + p0;
}

void CMovableObject::OnDraw()
{
    int level = alpha;
    for (int i = 0; i <= trailLength && i < kTrailSlots; ++i) {
        // Alphas fall by trailAlphaStep per slot and stop at 0: alpha 200 with step 50 gives 200,
        // 150, 100, 50, 0, 0 and so on.
        trailAlpha[i] = level;
        level = std::max(0, static_cast<int>(std::max<std::int64_t>(0, static_cast<std::int64_t>(level) -
                                                                           trailAlphaStep)));
    }
    const int count = std::max(1, trailCount);
    // Slot 0 takes the current position so the newest sprite matches x, y even if they changed
    // after the last move step.
    histX[0] = x;
    histY[0] = y;
    int zoom = 0;
    GetZoom(zoom);
    const bool stepFrame = !IsPaused();
    const bool additive = blendMode > 0;
    auto ratio = [](int a) { return static_cast<unsigned char>(std::clamp(a, 0, 255)); };
    auto empty = [this](int i) { return histX[i] == kEmpty && histY[i] == kEmpty; };
    if (trailStep > 0) {
        // Draws every trailStep-th slot from the oldest multiple down to slot 0: count 7 with step
        // 3 draws slots 6, 3 and 0.
        for (int i = (count - 1) / trailStep * trailStep; i >= 0; i -= trailStep) {
            if (empty(i)) continue;
            Draw(histX[i], histY[i], additive, ratio(trailAlpha[i]), drawAngle, zoom, stepFrame,
                 usePlaneList);
        }
        return;
    }
    // A trailStep of 0 also lands here and draws nothing, because between is then 0.
    if (count < 2) return;
    // A smoothed trail: -trailStep sprites between neighbouring slots, on a
    // curve whose control points sit on the two slots.
    const int between =
        static_cast<int>(std::min<std::int64_t>(-static_cast<std::int64_t>(trailStep), kTrailSlots));
    for (int i = count - 1; i >= 1; --i) {
        if (empty(i) || empty(i - 1)) continue;
        for (int k = 0; k < between; ++k) {
            // With 4 sprites between slots, t takes 0, 0.25, 0.5 and 0.75.
            const double t = static_cast<double>(k) / between;
            const int px = static_cast<int>(EvalCurve(histX[i], histX[i], histX[i - 1], histX[i - 1], t));
            const int py = static_cast<int>(EvalCurve(histY[i], histY[i], histY[i - 1], histY[i - 1], t));
            Draw(px, py, additive, ratio(trailAlpha[i]), drawAngle, zoom, stepFrame, usePlaneList);
        }
    }
}

void CMovableObject::SetVelocityLimits(int minX, int maxX, int minY, int maxY)
{
    minVelocityX = minX;
    maxVelocityX = maxX;
    minVelocityY = minY;
    maxVelocityY = maxY;
}

void CMovableObject::SetAcceleration(int ax, int ay)
{
    accelX = ax;
    accelY = ay;
}

void CMovableObject::SetSwing(int rx, int ry, int angleSpeed)
{
    radiusX = rx;
    radiusY = ry;
    swingSpeed = angleSpeed;
}

void CMovableObject::SetDrawAngle(int a, int spin)
{
    drawAngle = a;
    drawSpin = spin;
}

void CMovableObject::SetFixedAim(int px, int py)
{
    fixedAim = {px, py};
    hasFixedAim = true;
}

void CMovableObject::SetAimTarget(CGameObject* target)
{
    // A null target clears the id, so the next aim lookup chooses one through aimSource.
    aimTargetId = target != nullptr ? target->GetID() : 0;
}

void CMovableObject::SetAim(int interval, int count, int delay)
{
    aimInterval = interval;
    // count is the number of frames aiming runs; delay is the number of aim-found frames before
    // the angle snaps to the aim.
    aimCount = count;
    turnDelay = delay;
}

void CMovableObject::SetTrail(int length, int step, int alphaStep)
{
    // The 511 cap keeps StepMotion's shift, which writes slot trailLength, inside the 512 slots.
    trailLength = std::clamp(length, 1, kTrailSlots - 1);
    trailStep = step;
    trailAlphaStep = alphaStep;
    trailCount = std::min(trailCount, trailLength);
}

void CMovableObject::ResetTrail()
{
    SetTrail(1, 1, 0);
}

void CMovableObject::GetTrailEntry(int i, int& hx, int& hy) const
{
    if (i < 0 || i >= kTrailSlots) {
        // Out-of-range indexes read as kEmpty on both axes, like an unrecorded slot.
        hx = hy = kEmpty;
        return;
    }
    hx = histX[i];
    hy = histY[i];
}

void CMovableObject::SetHitRect(const RECT& r)
{
    hitRect = r;
    useHitRect = true;
}

void CMovableObject::AddStatus(const CObjectStatus& step)
{
    // Each step is stored as its own copy, so later changes to the caller's object leave the list
    // unchanged.
    statusList.push_back(smart_ptr<CObjectStatus>(new CObjectStatus(step)));
}

void CMovableObject::StartStatus()
{
    // statusAdvance with index 0 makes the next ApplyStatus apply step 0 itself, without the
    // increment a finished countdown makes.
    statusIndex = 0;
    statusCountdown = 0;
    statusAdvance = true;
}

/*
 * Shot behaviour: a shot moves by its motion flags, and a hit from a stronger blocking object of
 * another team sends it into ending. Ending is counted by endCounter across OnEnding and OnEnded
 * until kEndSteps, and then the shot asks to be destroyed.
 */
#include "game/object/CObjectShot.h"

CObjectShot::CObjectShot() : cancelsShots(false), leavesTrail(false), trailSpriteSet(0), trailSpriteNo(0) {}

void CObjectShot::OnInit()
{
    endCounter.Set(0, kEndSteps, 1);
    endCounter.Reset();
    cancelsShots = false;
    leavesTrail = false;
    hitSource = true;
    hitEnabled = true;
}

void CObjectShot::OnMove()
{
    StepMotion(motionFlags);
    if (!IsPaused()) ++frameCount;
}

void CObjectShot::OnEnding()
{
    endCounter.IncClamp();
    ResetTrail();
}

void CObjectShot::OnEnded()
{
    // A count still at 0 means OnEnding has not run, so nothing is counted. From 1, each step adds
    // one, and the shot is destroyed when the count reaches 20.
    if (endCounter.Get() <= 0) return;
    endCounter.IncClamp();
    if (endCounter.Get() >= kEndSteps) state = eState_Destroy;
}

int CObjectShot::OnHit(int kind, CGameObject* other, int)
{
    // Other hit kinds and objects that are not movable leave the shot untouched.
    if (kind != 0 && kind != 2) return 0;
    auto* movable = dynamic_cast<CMovableObject*>(other);
    if (movable == nullptr) return 0;
    if (movable->GetTeam() != team && movable->IsBlocking() && strength < movable->GetStrength())
        state = eState_Ending;
    return 0;
}

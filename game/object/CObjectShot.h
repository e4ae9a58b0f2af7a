#pragma once

#include "game/object/CMovableObject.h"
#include "game/object/CSaturationCounter.h"

// A shot: a movable object that hits and can be hit. When it ends (state 5)
// it stays drawn through 20 counted steps before it is destroyed.
class CObjectShot : public CMovableObject
{
  public:
    static constexpr int kEndSteps = 20;

    CObjectShot();

    void OnInit() override;
    void OnMove() override;
    void OnEnding() override;
    void OnEnded() override;
    // Kinds 0 and 2: a blocking object of another team that is stronger than
    // this shot ends it. Always 0.
    int OnHit(int kind, CGameObject* other, int index) override;

    int GetEndCount() const { return endCounter.Get(); }

  protected:
    CSaturationCounter endCounter;
    bool cancelsShots;
    bool leavesTrail;
    int trailSpriteSet;
    int trailSpriteNo;
};

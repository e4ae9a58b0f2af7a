#pragma once

#include "game/object/CMovableObject.h"

// A falling spark: each move step it sinks 1 pixel, fades by 8 and shrinks;
// it ends in its 24th step.
class CObjectParticle : public CMovableObject
{
  public:
    static constexpr int kLife = 24;

    void OnInit() override;
    void OnMove() override;
};

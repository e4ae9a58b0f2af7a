#pragma once

#include "game/effect/CEffectBase.h"

// Effect kind 0: darkens the whole plane: the grey (g, g, g), g the
// value cut to 0-255, is subtracted from every pixel (floor 0).
class CEffect1a : public CEffectBase
{
  public:
    CEffect1a() : CEffectBase("CEffect1a") {}
    void OnDraw(CPlaneBase* plane, int value) override;
};

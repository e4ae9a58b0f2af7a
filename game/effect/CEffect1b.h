#pragma once

#include "game/effect/CEffectBase.h"

// Effect kind 1: brightens the whole plane: the grey (g, g, g), g the
// value cut to 0-255, is added to every pixel (saturating at 255).
class CEffect1b : public CEffectBase
{
  public:
    CEffect1b() : CEffectBase("CEffect1b") {}
    void OnDraw(CPlaneBase* plane, int value) override;
};

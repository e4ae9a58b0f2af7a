#pragma once

#include "scenario/CScenarioEffectFactory.h"

// The game's scenario effects, by kind: 0 darken, 1 brighten, 2 snow, 3 rain,
// 4 spotlight, 5 rising lights, 6 mosaic, 7 picture cross-fade, 8 noise,
// 9 shake. The effects draw on fast planes (the screen's back plane); those
// with pictures load them from "data/images/effect/" when they are made,
// so a screen must exist by then.
class CMyScenarioEffectFactory : public CScenarioEffectFactory
{
  public:
    // A new effect the caller owns; null for a kind outside 0-9 or when
    // memory runs out.
    CScenarioEffect* CreateEffect(int kind) override;
};

#pragma once

class CScenarioEffect;

// Makes the game's effects for the scenario engine's effect layers.
class CScenarioEffectFactory
{
  public:
    // A new effect of that kind (the caller's holder owns it), or null for a
    // kind the game does not know.
    virtual CScenarioEffect* CreateEffect(int kind) = 0;
    virtual ~CScenarioEffectFactory() = default;
};

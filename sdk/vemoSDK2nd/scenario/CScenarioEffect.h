#pragma once

class CPlaneBase;

// An effect drawn on one of the scenario engine's effect layers. The game
// derives its effects from it; `value` is the layer's running counter.
class CScenarioEffect
{
  public:
    // Nothing here.
    virtual void OnDraw(CPlaneBase* plane, int value)
    {
        (void)plane;
        (void)value;
    }
    // Nothing here.
    virtual void OnMove(CPlaneBase* plane, int value)
    {
        (void)plane;
        (void)value;
    }
    // OnDraw, then OnMove with the same arguments.
    virtual void OnDrawAndMove(CPlaneBase* plane, int value)
    {
        OnDraw(plane, value);
        OnMove(plane, value);
    }
    // The picture the effect works on (a background image); null for none.
    // The engine gives it again whenever the plane may have changed, so an
    // effect must not keep an older pointer. Nothing here.
    virtual void SetPlane(CPlaneBase* plane) { (void)plane; }
    virtual ~CScenarioEffect() = default;
};

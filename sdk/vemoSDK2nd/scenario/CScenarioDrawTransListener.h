#pragma once

class CRootCounter;

// Told by the scenario engine of every picture change. The pointers are the
// engine's own members, so the listener may read or change the transition
// number, the fade counter and the image number before the picture is drawn.
class CScenarioDrawTransListener
{
  public:
    virtual void OnBGChange(int* transition, CRootCounter* fade, int* image) = 0;
    virtual void OnFGChange(int* transition, CRootCounter* fade, int* image) = 0;
    virtual void OnLayerCGChange(int* transition, CRootCounter* fade, int* image, int* layer) = 0;
    virtual void OnStandCharaIn(int* transition, CRootCounter* fade, int* image, int* slot) = 0;
    virtual void OnStandCharaOut(int* transition, CRootCounter* fade, int* image, int* slot) = 0;
    virtual ~CScenarioDrawTransListener() = default;
};

#pragma once

#include "scenario/CScenarioDrawTransListener.h"
#include "util/smart_ptr.h"

class CMyScenarioDraw;

// Passes the engine's standing-character changes on to the game's scenario
// draw (the speech bubbles follow the speaker); the other picture changes are
// left as the engine made them. Holds its draw without owning it.
class CMyScenarioDrawTransListener : public CScenarioDrawTransListener
{
  public:
    void OnBGChange(int* transition, CRootCounter* fade, int* image) override;
    void OnFGChange(int* transition, CRootCounter* fade, int* image) override;
    void OnLayerCGChange(int* transition, CRootCounter* fade, int* image, int* layer) override;
    void OnStandCharaIn(int* transition, CRootCounter* fade, int* image, int* slot) override;
    void OnStandCharaOut(int* transition, CRootCounter* fade, int* image, int* slot) override;
    void SetOwner(smart_ptr<CMyScenarioDraw> owner) { m_lpOwner = owner; }

  private:
    smart_ptr<CMyScenarioDraw> m_lpOwner;
};

#pragma once

#include "dib/CDIB32.h"
#include "game/effect/CEffectBase.h"

// Effect kind 6, mosaic: MosaicBlt of the whole plane with the layer's value
// as the block size (below 2 nothing is drawn). The plane's pixels go
// through a 32-bit work DIB of the plane's size and back; 16-bit planes get
// the same pixels worked out on their words in place.
class CEffect6 : public CEffectBase
{
  public:
    CEffect6() : CEffectBase("CEffect6") {}
    void OnDraw(CPlaneBase* plane, int value) override;

  private:
    CDIB32 m_Work;
};

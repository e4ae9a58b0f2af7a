#pragma once

#include "draw/CLayerBase.h"

// A layer of the screen's after list, drawn third, with OnDrawFastDraw. Made while the thread
// has a screen, it is in that screen's list (and in those of the thread's
// other screen kinds) until it is destroyed.
class CAfterLayer : public CLayerBase
{
  public:
    CAfterLayer();
    ~CAfterLayer() override;
};

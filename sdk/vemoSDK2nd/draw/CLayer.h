#pragma once

#include "draw/CLayerBase.h"

// A layer of the screen's plain list, drawn first, with OnDrawFastDraw. Made while the thread
// has a screen, it is in that screen's list (and in those of the thread's
// other screen kinds) until it is destroyed.
class CLayer : public CLayerBase
{
  public:
    CLayer();
    ~CLayer() override;
};

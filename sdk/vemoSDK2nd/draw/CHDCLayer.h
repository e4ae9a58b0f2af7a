#pragma once

#include "draw/CLayerBase.h"

// A layer of the screen's HDC list, drawn second, with OnDrawHDC on a drawing context of the back plane. Made
// while the thread has a screen, it is in that screen's list until it is destroyed.
class CHDCLayer : public CLayerBase
{
  public:
    CHDCLayer();
    ~CHDCLayer() override;
};

#pragma once

#include "game/trial/CTrialBanner.h"

// The banner that opens a testimony (factory type 8): halves 17 and 18 and
// caption 16 of the fixed-text set; the halves leave sideways.
class CObjectTestimonyStart : public CTrialBanner
{
  public:
    CObjectTestimonyStart();
};

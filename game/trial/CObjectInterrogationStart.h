#pragma once

#include "game/trial/CTrialBanner.h"

// The banner that opens a cross-examination (factory type 10): halves 19 and 20 and
// caption 15 of the fixed-text set; the halves leave upward and downward.
class CObjectInterrogationStart : public CTrialBanner
{
  public:
    CObjectInterrogationStart();
};

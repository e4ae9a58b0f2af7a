#pragma once

#include "util/CRootCounterS.h"

// One effect layer of the scenario engine: which effect runs on it, its
// running value and the background picture it was given.
struct SScenarioEffectLayer
{
    int nKind = 0;         // the kind the effect was made for
    CRootCounterS counter; // stepped once a frame towards its end
    bool bEnable = false;  // the effect is moved and drawn
    int nBackground = -1;  // BG-loader image given to the effect (-1 none)
};

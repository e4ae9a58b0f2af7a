#pragma once

#include "util/CRootCounter.h"

// A counter built in back-and-forth mode: Inc runs from start to end, then
// back to start, and so on (the pulsing of selected menu items).
class CReverseCounter : public CRootCounter
{
  public:
    CReverseCounter();
    // Set (start, end, step), then Reset: the count begins at start.
    CReverseCounter(int start, int end, int step);
};

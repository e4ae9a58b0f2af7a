#pragma once

#include "util/CRootCounter.h"

// A counter driven with IncClamp, so that it stops at its end.
class CSaturationCounter : public CRootCounter
{
};

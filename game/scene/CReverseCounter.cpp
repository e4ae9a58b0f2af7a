/*
 * Both constructors put the counter into reverse mode before any Set or Reset.
 */
#include "game/scene/CReverseCounter.h"

CReverseCounter::CReverseCounter()
{
    SetReverse(true);
}

CReverseCounter::CReverseCounter(int start, int end, int step)
{
    SetReverse(true);
    Set(start, end, step);
    Reset();
}

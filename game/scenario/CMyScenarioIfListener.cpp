/*
 * Answers the scenario's numbered conditions from the public flags the trial code writes, and
 * appends items to the bounded kurae list.
 */
#include "game/scenario/CMyScenarioIfListener.h"

bool CMyScenarioIfListener::IsTrue(int condition)
{
    switch (condition) {
    case 0:
        return debugMode;
    case 1:
        return pressed;
    case 2:
        return thrustDone && thrustResult == thrustExpected;
    case 3:
        return thrustDone && thrustResult != thrustExpected;
    case 4:
        return kuraeDone && kuraeResult == kuraeExpected;
    case 5:
        if (!kuraeDone) return false;
        // Only entries below both kuraeCount and the capacity are compared, so a count past 3
        // never reads further. With an empty list, condition 5 is true as soon as kuraeDone is
        // set.
        for (int i = 0; i < kuraeCount && i < kKuraeCapacity; ++i)
            if (kuraeList[i] == kuraeResult) return false;
        return true;
    case 6:
        return fourthDone && fourthExpected == fourthValue;
    default:
        return false;
    }
}

bool CMyScenarioIfListener::AddKuraeItem(int item)
{
    // A negative count also refuses the item.
    if (kuraeCount < 0 || kuraeCount >= kKuraeCapacity) return false;
    kuraeList[kuraeCount++] = item;
    return true;
}

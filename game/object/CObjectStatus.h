#pragma once

#include "platform/Types.h"

// One scripted step of a movable object's status list (see
// CMovableObject::ApplyStatus).
struct CObjectStatus
{
    int spriteNo = 0;
    int flags = 0;
    int statusParam1 = 0;
    int angleRepeat = 0;
    int statusParam2 = 0;
    // -1 keeps the current angle.
    int angle = -1;
    bool hitOnce = false;
    int blendMode = 0;
    // Frames the step lasts; 0 = no automatic end.
    int duration = 0;
    bool hasCurve = false;
    POINT curvePoint1 = {-1, -1};
    POINT curvePoint2 = {-1, -1};
    int curveSteps = 0;
    POINT offset = {0, 0};
};

#pragma once

#include "platform/Types.h"

class CPlaneBase;

// One frame of a sprite motion, copied by value: a rectangle of a plane and
// the offset added to the position it is drawn at.
struct SSpriteFrame
{
    CPlaneBase* lpPlane = nullptr; // not owned; null when no plane was given
    RECT rcRect = {0, 0, 0, 0};    // source rectangle inside the plane
    int nOx = 0;
    int nOy = 0;
    bool bCopyBlt = false; // drawn opaque (CopyBlt) instead of with the plane's colour key
};

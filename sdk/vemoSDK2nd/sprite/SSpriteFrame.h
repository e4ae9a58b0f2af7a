#pragma once

#include "platform/Types.h"

class CPlaneBase;

// One frame of a sprite: a rectangle of a plane and the offset it is drawn
// at. Frames are copied by value into motions.
struct SSpriteFrame
{
    // The image; it belongs to the plane list of the sprite set that built the
    // frame. Null when no plane was given.
    CPlaneBase* lpPlane = nullptr;
    // The source rectangle in the plane (right and bottom exclusive).
    RECT rcRect = {0, 0, 0, 0};
    // Added to the position the frame is drawn at.
    int nOx = 0;
    int nOy = 0;
    // false: drawn with the plane's colour key; true: drawn opaque.
    bool bCopyBlt = false;
};

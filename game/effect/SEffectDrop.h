#pragma once

class CFastPlane;

// One rain drop: its screen position and its speed in pixels a frame, with
// the speed range new speeds are drawn from.
struct SEffectDrop
{
    int x = 0;
    int y = 0;
    int speed = 0;
    bool active = true;
    CFastPlane* picture = nullptr;
    int minSpeed = 15;
    int speedRange = 30;

    // The blend ratio of the drop (its source weight; the destination keeps
    // 255 minus it): 255 - 2 x (2 x (minSpeed + speedRange) - speed), with
    // the usual constants 2 x speed + 75, so faster drops show stronger.
    int Strength() const { return 255 - 2 * (2 * (minSpeed + speedRange) - speed); }
};

#pragma once

class CFastPlane;

// One snow flake or rising light: its screen position, its size (1-4), the
// column it sways about, its speed in pixels a frame and its sway phase in
// 1/512 of a turn.
struct SEffectFlake
{
    int x = 0;
    int y = 0;
    int size = 1;
    int baseX = 0;
    int speed = 0;
    int phase = 0;
    int swayShift = 14; // the sway is CosTable >> swayShift: up to 4 pixels either way
    bool active = true;
    CFastPlane* picture = nullptr;

    // The size that goes with a speed: 1 or 2 -> 4, 3 -> 3, 4 or 5 -> 2,
    // any other -> 1 (faster particles are nearer and drawn larger).
    static int SizeFromSpeed(int speed);
    // A picture length (width or height) as drawn at a size: the length
    // times 1 - 0.2 x size in double precision, truncated towards zero.
    static int DrawnLength(int length, int size);
    // x := baseX + the sway of the phase.
    void Sway();
};

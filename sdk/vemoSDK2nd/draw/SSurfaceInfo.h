#pragma once

#include "platform/Types.h"

// The record through which every blit worker reads a plane: whether it
// describes usable pixel memory, the first byte of row 0, the distance in
// bytes from one row to the next, and the plane rectangle (0, 0, width,
// height). The pixel at (x, y) starts at bits + y * pitch + x * bytes per pixel.
struct SSurfaceInfo
{
    bool bValid = false;
    BYTE* lpBits = nullptr;
    int lPitch = 0;
    RECT rcRect{0, 0, 0, 0};
};

#pragma once

namespace platform {
class Surface;
}

// Classifies display surfaces by their pixel format.
class CDirectDrawSurfaceManager
{
  public:
    // The surface type (draw/SurfaceType.h) of a surface from its bit count
    // and masks: -1 for no surface; 2 for 8 bits; 3, 4 for the 565 and 555
    // masks; 5, 7 for red 0xFF0000 / green 0xFF00 / blue 0xFF at 24 and 32
    // bits, 6, 8 for red 0xFF / blue 0xFF0000. Anything else, or a surface
    // that does not describe itself, is 1 and is logged.
    static int GetSurfaceType(platform::Surface* surface);
};

#pragma once

// What the movie players share for drawing a frame: where a frame of the
// video's size goes into the target size, the drawing itself, and the frame
// plane's pixels as the target the decoders write into.
#include "platform/Types.h"

class CFastPlane;
class CPlaneBase;
namespace platform {
struct FrameTarget;
}

// A frame drawn from the part `src` of the frame to (x, y) at width x height
// (the size of src unless stretched).
struct SMovieBlt
{
    RECT src{0, 0, 0, 0};
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A vw x vh frame into tw x th at (x, y):
// - stretched: to tw x th; keeping the aspect, the width vw / vh x th
//   (truncated) when that fits tw, else the height vh x tw / vw; centred,
//   offset by half the room left on each side;
// - not stretched, the frame fitting: 1:1, centred the same way;
// - not stretched, the frame larger in either direction: its top-left part of
//   up to tw x th, 1:1 at (x, y).
SMovieBlt CalcMovieBlt(int vw, int vh, int tw, int th, int x, int y, bool stretch, bool aspect, bool center);

// Copies the frame (the frame plane onto a fast plane, the frame DIB onto a
// DIB) onto the destination as computed, with the destination's copy blit:
// its result (0 also when nothing is visible).
int DrawMovieFrame(CPlaneBase* dst, CPlaneBase* frame, const SMovieBlt& blt);

// Locks the plane and describes its top-left width x height pixels for a
// decoder; false (nothing locked) when the plane cannot be locked, is smaller,
// or has a layout a decoder does not write. Unlock the plane afterwards.
bool LockFrameTarget(CFastPlane* plane, int width, int height, platform::FrameTarget* target);

#pragma once

#include "draw/blit/SBlt.h"
#include "draw/blit/SBltClipInfo.h"

// The clip and stretch setup of every software blit.
//
// Of the record (SBlt.h) only the planes' rectangles and the geometry are
// read, not the layout codes. The clip is cut to the destination plane.
//
// Returns 0 and fills info when something is to be drawn; 1 when nothing is
// visible (then info must not be used): an empty or inverted source rectangle,
// a zero or negative size, a destination outside the clip.
//
// The source rectangle is also clipped to the source plane (sprite data can
// name rectangles outside it): unstretched, the cut-off part simply is not
// drawn; stretched, the destination pixels that would read outside the source
// plane are not drawn, and the others read what they would read anyway.
// Clipping never changes which source pixel a visible destination pixel reads.
int BltClipSetup(const SBlt& blt, SBltClipInfo* info);

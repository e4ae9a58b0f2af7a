#pragma once

#include "draw/SSurfaceInfo.h"
#include "draw/blit/SBltClipInfo.h"

// The clip and stretch setup of every software blit.
//
// dest, src: the planes' surface information (only their plane rectangles are
// read). x, y: where the source rectangle's top-left corner lands. srcRect:
// the part of the source (null = the whole source plane). dstSize: the size on
// the destination (null, or equal to the source rectangle's size = no
// stretching). clip: the destination clip (null = the destination plane); it
// is cut to the destination plane.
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
int BltClipSetup(const SSurfaceInfo* dest, const SSurfaceInfo* src, int x, int y, SBltClipInfo* info,
                 const RECT* srcRect, const SIZE* dstSize, const RECT* clip);

#pragma once

// Rotated and zoomed rectangles: a rectangle of a source plane, zoomed by a
// 16.16 factor (0x10000 = 1.0) and turned by an angle (1/512 of a turn, only
// angle mod 512 counts; a growing angle turns clockwise on the screen) about
// an anchor, drawn by one of the quad blits. Only the polygon is built here:
//
//   w' = MulDiv(w, zoom, 65536), h' likewise (halves away from zero); zoom 0,
//   w' 0 or h' 0 draw nothing (result 0, nothing locked);
//   the unrotated zoomed rectangle has its top-left corner at (x, y); the
//   anchor picks the pivot: 0 (x, y), 1 (x + w', y), 2 (x, y + h'),
//   3 (x + w', y + h'), 4 (x + (w' >> 1), y + (h' >> 1)); any other anchor
//   draws nothing (result 0);
//   each corner (top-left, top-right, bottom-right, bottom-left), d = corner
//   - pivot, becomes pivot + ((d.x c - d.y s) >> 16, (d.x s + d.y c) >> 16)
//   with c = CosTable[angle & 511], s = CosTable[(angle - 128) & 511];
//   the source points are (left, top), (right - 1, top), (right - 1,
//   bottom - 1), (left, bottom - 1) of the source rectangle (null = the
//   whole source plane).
// Products are taken in 64 bits; a polygon whose corners do not fit in 32
// bits draws nothing (result 0).
//
// The blend and additive forms draw onto the screen plane (g_screenPlane) and
// hand the ratio on unchanged; CFastPlane::RotateZoomBlt (the keyed copy)
// draws onto its own plane. All three pass no extra step and 4 corners, and
// answer the quad blit's result; a missing source answers 1.
#include "platform/Types.h"

class CFastPlane;

// The source and destination corners; false when nothing is to be drawn.
bool RotateZoomCorners(CFastPlane* src, int x, int y, int angle, int zoom, int anchor, const RECT* srcRect,
                       POINT srcPoints[4], POINT dstPoints[4]);

// Colour-keyed, blended at the ratio (QuadBlendBlt).
int RotateZoomBlendBlt(CFastPlane* src, int x, int y, int ratio, int angle, int zoom, int anchor,
                       const RECT* srcRect = nullptr, const RECT* clip = nullptr);
// Added at the ratio (QuadAddBlt).
int RotateZoomAddBlt(CFastPlane* src, int x, int y, int ratio, int angle, int zoom, int anchor,
                     const RECT* srcRect = nullptr, const RECT* clip = nullptr);

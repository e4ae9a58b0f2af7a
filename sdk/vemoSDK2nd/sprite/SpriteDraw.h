#pragma once

// The sprite draw adapters: the current frame of a sprite drawn onto the
// screen plane (g_screenPlane) with one of the kit's effects. Each reads the
// frame and the sprite's offset, places the frame's source rectangle with its
// top-left corner at
//   X = x + sprite offset x + frame offset x,  Y likewise,
// and calls one blit of the screen plane with no clip; the blit's result is
// not passed on. Nothing is drawn for a hidden sprite, a sprite without a
// current frame, a frame whose plane is missing or is not a fast plane, or
// while there is no screen plane.
//
// DrawSprite routes by the additive flag, the angle (the whole integer
// compared with 0) and the ratio (its low byte compared with 255):
//   plain,    angle 0, ratio 255   CFastPlane::ColorKeyBltInner
//   plain,    angle 0, other       CFastPlane::KeyBlendBlt
//   plain,    rotated, ratio 255   CFastPlane::RotateZoomBlt, anchor 4
//   plain,    rotated, other       RotateZoomBlendBlt, anchor 4
//   additive, angle 0, ratio 255   CFastPlane::AddBlt
//   additive, angle 0, other       CFastPlane::AddRatioBlt
//   additive, rotated, any         RotateZoomAddBlt, anchor 4
// The unrotated blits get the size {(w zoom) >> 16, (h zoom) >> 16} when the
// zoom is not 0x10000, otherwise none; the rotated ones zoom by their own rule
// (effect/quad/RotateZoom.h) about the centre of the zoomed frame.
//
// Plane swap (swapPlanes set, a sprite set with at least two planes): the
// frame's plane is looked for in the set's plane list; found first, plane 1
// is drawn instead; found later, plane 0; not found, plane 1. The frame's
// rectangle stays.
#include "platform/Types.h"

class CSprite;
class CSpriteChara;

// The frame size (source rectangle width and height); a hidden sprite, or
// one without a current frame, leaves both outputs as they were.
void GetSpriteFrameSize(CSprite* sprite, int* w, int* h);

void DrawSprite(CSprite* sprite, int x, int y, bool additive, int ratio, int angle, int zoom, bool swapPlanes,
                CSpriteChara* chara);

// CFastPlane::ColorKeyBltInner, stretched to the size when one is given.
void DrawSpriteKeyed(CSprite* sprite, int x, int y, const SIZE* size = nullptr);
// CFastPlane::KeyBlendBlt at the ratio.
void DrawSpriteKeyBlend(CSprite* sprite, int x, int y, int ratio, const SIZE* size = nullptr);
// CFastPlane::RatioBlendBlt at the ratio.
void DrawSpriteBlend(CSprite* sprite, int x, int y, int ratio, const SIZE* size = nullptr);
// CFastPlane::AlphaBlendBlt at the ratio; the fourth argument has no effect.
void DrawSpriteAlphaRatio(CSprite* sprite, int x, int y, int ratio, int unused, const SIZE* size = nullptr);
// SilhouetteBlt with the colour (a pixel of the screen's layout).
void DrawSpriteSilhouette(CSprite* sprite, int x, int y, DWORD colour, int ratio, const SIZE* size = nullptr);

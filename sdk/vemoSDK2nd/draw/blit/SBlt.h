#pragma once

// One blit as every family's worker sees it: the two planes (their surface
// information and layout codes) and where the source lands. The planes'
// public blit methods keep their own argument lists; behind them, the
// dispatchers, the workers and the clip set-ups (BltClipSetup.h,
// dib/DibBltSetup.h) take this record. A family's own operands (a ratio, a
// key, a pattern, the corners of a quad) travel beside it, never inside.
#include "draw/SSurfaceInfo.h"
#include "platform/Types.h"

// Where a rectangle blit lands. x, y: where the source rectangle's top-left
// corner lands. srcRect: the part of the source (null = the whole source
// plane). dstSize: the size on the destination (null, or equal to the source
// rectangle's size = no stretching). clip: the destination clip (null = the
// destination plane). The pointers are the caller's and are only read.
struct SBltGeometry
{
    int x = 0;
    int y = 0;
    const RECT* srcRect = nullptr;
    const SIZE* dstSize = nullptr;
    const RECT* clip = nullptr;
};

struct SBlt
{
    const SSurfaceInfo* dst = nullptr;
    int dstType = 0;
    const SSurfaceInfo* src = nullptr;
    int srcType = 0;
    // Read by the rectangle families; the quad families take their corners
    // and clip beside the record instead.
    SBltGeometry at;
};
